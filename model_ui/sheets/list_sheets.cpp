/*
 * iuiSh_ChNew holds one list's group, first index and count, which each subclass's SetParam takes
 * from the current image. During AssignCells the LoopFrom and LoopTo directives mark the entry
 * anchor, the rows per entry and the trailer rows. BuildCells then pads the cell table with spare
 * entry rows up to the capacity, and GetCellId maps grid rows into that table, with the trailer
 * rows after the spares. ev::ListRowsAppended and ev::ListRowsRemoved move the empty row by
 * changing counts, multi-select marks and row heights. ev::RedisplayLists refreshes the title, and
 * ev::AskListGroup is answered with the group and count.
 */
#include "model_ui/sheets/list_sheets.h"

#include <algorithm>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "catalog/scrblock.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model/radio_groups.h"
#include "model_ui/hub/cell_groups.h"
#include "platform/fatal.h"
#include "settings/language.h"
#include "ui/grid/grid.h"

namespace {

constexpr const char* kTitleGap = "      ";  // between a caption and the room left

// Each call asks indMain again, so titles and counts follow whatever image is current at that
// moment.
const std::uint8_t* Image() { return indMain::Instance().CurrentBytes(); }

// The list's own texts: "%c" takes a letter (the catalog formats take texts
// and numbers only).
std::string WithLetter(std::string line, char letter)
{
    // Only the first "%c" is replaced; a line without one comes back unchanged.
    const std::size_t at = line.find("%c");
    if (at != std::string::npos)
        line.replace(at, 2, 1, letter);
    return line;
}

std::string Remaining(cmcGTex& catalog, const char* key, long long left)
{
    return kTitleGap + FormatCatalogText(catalog.GetLine(key, 0), {left});
}

}  // namespace

// ---- iuiSh_ChNew ---------------------------------------------------------------------------

iuiSh_ChNew::iuiSh_ChNew(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                         cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages, int capacity)
    : iuiSh_ColCut(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages), capacity_(capacity)
{
    // Matched by Unlisten in the destructor, so the event manager drops this sheet before it goes
    // away.
    cmcEvMan::Instance().Listen<&iuiSh_ChNew::OnEvent>(this);
}

iuiSh_ChNew::~iuiSh_ChNew() { cmcEvMan::Instance().Unlisten<&iuiSh_ChNew::OnEvent>(this); }

void iuiSh_ChNew::SetList(int group, int firstIndex, int count)
{
    group_ = group;
    firstIndex_ = firstIndex;
    // Counts come from files and radios: the cell table holds no more than
    // the capacity.
    count_ = std::clamp(count, 0, capacity_);
}

int iuiSh_ChNew::ParamGroup() const
{
    // Trimmed first, so blanks around the text do not change the fields; without field 1 the group
    // is 0.
    std::string trimmed = paramText_;
    TrimBlanks(trimmed);
    const std::optional<std::string> field = GetField(trimmed, ',', 1);
    return field ? LeadingInt(cmcScrBlock(*field).GetArg(0)) : 0;
}

void iuiSh_ChNew::Build()
{
    cuiSheet::Build();
    // Sent after the base build; this sheet's own OnEvent answers it with RefreshTitle.
    cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

void iuiSh_ChNew::ApplyRowDirective(const std::string& directive)
{
    // "LoopFrom" without a count: the entries, and on the screen the empty
    // row after them.
    if (directive.compare(0, 8, "LoopFrom") == 0 && directive.find(' ') == std::string::npos) {
        // On the screen the loop runs count_ + 1 times: 4 entries give 5 rows, the last one empty.
        // Printing gives 4.
        loopStart_ = currentLine_;
        loopCount_ = IsPrinting() ? count_ : count_ + 1;
        entryLoopCount_ = loopCount_;
        // Only the first LoopFrom of a pass sets the anchor; AssignCells resets it to -1 before
        // each pass.
        if (entryAnchorRow_ == -1)
            entryAnchorRow_ = rowCount_;
        // This LoopFrom never reaches cuiSheet::ApplyRowDirective; the loop fields above take its
        // place.
        return;
    }
    // The first LoopTo after the anchor measures one entry: with the anchor at 2 and rowCount_ at
    // 3, the body is 1 row.
    if (directive.compare(0, 6, "LoopTo") == 0 && entryAnchorRow_ >= 0 && entryBodyRows_ < 0)
        entryBodyRows_ = rowCount_ - entryAnchorRow_;
    cuiSheet::ApplyRowDirective(directive);
}

void iuiSh_ChNew::AssignCells(const std::string& key)
{
    // Reset, so a new assignment measures the loop again instead of keeping the last sheet's rows.
    entryAnchorRow_ = entryBodyRows_ = -1;
    entryLoopCount_ = 0;
    cuiSheet::AssignCells(key);
    trailerRows_ = 0;
    // Markup without a complete entry loop keeps trailerRows_ at 0 and leaves the rows alone.
    if (entryAnchorRow_ < 0 || entryBodyRows_ < 0)
        return;
    if (entryLoopCount_ == 0) {
        // Printing an empty list: the entry row read once goes again.
        auto& rows = rowAttrs_.entries;
        const auto first = rows.begin() + entryAnchorRow_;
        // One entry's worth of row attributes goes at the anchor, and the grid shrinks to match.
        rows.erase(first, first + entryBodyRows_);
        rowCount_ -= entryBodyRows_;
        grid_->SetRowCount(rowCount_);
    }
    // The rows after the laid-out entries: rowCount_ 10, anchor 2 and 5 loops of 1 row give 3
    // trailer rows.
    trailerRows_ = rowCount_ - (entryAnchorRow_ + entryLoopCount_ * entryBodyRows_);
    // The empty row takes no part in a multi-selection (the fill copies the
    // row attributes into the cells' marks).
    const int emptyRow = entryAnchorRow_ + count_;
    // With one row per entry, anchor 2 and 4 entries put the empty row at 6. Printing lays out no
    // empty row, so the mark stays.
    if (!IsPrinting() && emptyRow < rowCount_)
        rowAttrs_.entries[static_cast<std::size_t>(emptyRow)].flags &= static_cast<std::uint8_t>(~1u);
}

void iuiSh_ChNew::BuildCells()
{
    // The base lays out and fills the table row for row, as the grid shows
    // it (no index offset is set on these sheets).
    tableRows_ = 0;
    // With tableRows_ at 0, GetCellId defers to cuiSheet::GetCellId for the whole base build.
    cuiSheet::BuildCells();
    // Rows for the entries to come go between the empty row and the trailer
    // rows, each a copy of the row above with the next index.
    const int spare = capacity_ - count_;
    // Capacity 50, count 4, rowCount_ 9 and 2 trailer rows: 46 blank rows go in at row 7, and the
    // trailers move to 53 and 54.
    const int firstSpare = rowCount_ - trailerRows_;
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(firstSpare) * colCount_,
                  static_cast<std::size_t>(spare) * static_cast<std::size_t>(colCount_), clsSheetCellId{});
    // A nonzero tableRows_ switches GetCellId to the table mapping below.
    tableRows_ = rowCount_ + spare;
    // Each spare row copies the row just filled, so the indices run on from the empty row one by
    // one. Starting at no less than 1 keeps r - 1 inside the table.
    for (int r = std::max(firstSpare, 1); r < firstSpare + spare; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            clsSheetCellId& entry = TableEntry(c, r);
            entry = TableEntry(c, r - 1);
            entry.cell.index += 1;
        }
    }
}

void iuiSh_ChNew::OnFillRow(int row)
{
    // Counter 0 restarts at the list's first index each time the fill reaches the anchor row.
    if (row == entryAnchorRow_)
        counters_[0] = firstIndex_;
}

clsSheetCellId& iuiSh_ChNew::TableEntry(int col, int tableRow)
{
    // Row-major: with 5 columns, row 7, column 2 is cells_[37]. Callers keep col and tableRow in
    // range.
    return cells_[static_cast<std::size_t>(tableRow) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col)];
}

clsSheetCellId* iuiSh_ChNew::GetCellId(int col, int row)
{
    // While the table is built, rows are the grid's.
    if (tableRows_ == 0)
        return cuiSheet::GetCellId(col, row);
    int tableRow = row;
    // A grid trailer row maps past the spares: with capacity 50, count 4 and rowCount_ 9, grid row
    // 7 maps to 7 - 4 + 50 = 53. Because the append and remove handlers change count_ and
    // rowCount_ together, the mapping stays fixed.
    if (trailerRows_ > 0 && row >= rowCount_ - trailerRows_ && row < rowCount_)
        tableRow = row - count_ + capacity_;
    // Any selection outside the table goes to platform::Fatal instead of indexing outside cells_.
    if (cells_.empty() || col < 0 || col >= colCount_ || row < 0 || tableRow < 0 || tableRow >= tableRows_)
        platform::Fatal("Illegal Cell selection");
    return &TableEntry(col, tableRow);
}

void iuiSh_ChNew::SetRowActive(int tableRow, bool on)
{
    // Only a multi-selection sheet lets rows take part (as its fill did).
    on = on && multiSelect_ != kMultiOff;
    // Every column of the table row gets or loses kMultiSelect; the other mark bits stay.
    for (int c = 0; c < colCount_; ++c) {
        std::uint8_t& marks = TableEntry(c, tableRow).marks;
        marks = static_cast<std::uint8_t>(on ? marks | clsSheetCellId::kMultiSelect
                                             : marks & ~clsSheetCellId::kMultiSelect);
    }
}

void iuiSh_ChNew::OnRowsAppended()
{
    // A full list has no row left in the table.
    if (!grid_ || IsPrinting() || count_ >= capacity_)
        return;
    // With t 2 and r 9, table row 6 (the old empty row) joins the selection and spare row 7
    // becomes the new empty row.
    const int t = trailerRows_;
    const int r = rowCount_;
    SetRowActive(r - t - 1, true);  // the former empty row holds the new entry
    SetRowActive(r - t, false);     // the new empty row
    ++count_;
    ++rowCount_;
    grid_->SetRowCount(rowCount_);
    // The trailer rows move down one row; the new empty row takes the height
    // of the row above.
    for (int i = 0; i <= t; ++i)
        grid_->SetRowHeight(r - i, grid_->RowHeight(r - i - 1));
}

void iuiSh_ChNew::OnRowsRemoved(int n)
{
    n = std::min(n, count_);  // never more rows than the entries shown
    if (!grid_ || IsPrinting() || n <= 0)
        return;
    const int t = trailerRows_;
    const int r = rowCount_;
    // r 10, n 2, t 2: r0 is 8, and table row 5 becomes the empty row.
    const int r0 = r - n;
    SetRowActive(r0 - t - 1, false);  // the new empty row
    if (t != 0) {
        // The empty row and the trailer rows move up by n rows.
        for (int i = t; i >= 0; --i)
            grid_->SetRowHeight(r0 - i - 1, grid_->RowHeight(r - i - 1));
    }
    count_ -= n;
    rowCount_ -= n;
    grid_->SetRowCount(rowCount_);
    // Repaints the whole grid, since the rows above the old end changed their roles.
    grid_->InvalidateGrid();
}

void iuiSh_ChNew::OnEvent(const stEvent& event)
{
    switch (event.id) {
    case ev::RedisplayLists: RefreshTitle(); return;
    case ev::AskListGroup:
        // Only the question form gets an answer: the group and the number of entries.
        if (event.mode == stEvent::Asked)
            cmcEvMan::Instance().AnswerPair(group_, count_);
        return;
    case ev::ListRowsAppended: OnRowsAppended(); return;
    // A p2 of 0 counts as one row removed.
    case ev::ListRowsRemoved: OnRowsRemoved(event.p2 == 0 ? 1 : event.p2); return;
    default: return;
    }
}

// ---- memory groups -----------------------------------------------------------------------

iuiSh_ChNew_GroupOpe::iuiSh_ChNew_GroupOpe(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                           int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                           const cuiImageList* markImages)
    : iuiSh_ChNew(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages,
                  GetChTypeCount(kChMemGroup))
{
}

void iuiSh_ChNew_GroupOpe::TakeGroups()
{
    // The parameter's tree id yields the group, its first index and count. The count is taken
    // again on SetParam and on Build.
    const stGroupId g = MakeGroupIdOfTreeId(GetParamNumber(), false);
    SetList(g.group, g.first, g.count);
}

std::string iuiSh_ChNew_GroupOpe::SetParam(const std::string& text)
{
    cuiSheet::SetParam(text);
    TakeGroups();
    return paramText_;
}

void iuiSh_ChNew_GroupOpe::Build()
{
    TakeGroups();
    iuiSh_ChNew::Build();
}

std::string iuiSh_ChNew_GroupOpe::MakeTitle(bool captionOnly)
{
    // Without a TitleString the caption is empty, and the full form still adds the groups left.
    // There is no title-label check or text filter here.
    std::string title = titleText_.value_or(std::string());
    if (!captionOnly)
        title += Remaining(*catalog_, "GI_RemainGroup", GetChTypeCount(kChMemGroup) - GetMemGroupCount(Image()));
    return title;
}

// ---- your-call list ----------------------------------------------------------------------

iuiSh_ChNew_Ur::iuiSh_ChNew_Ur(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                               cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages)
    : iuiSh_ChNew(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages, layout::kUrCount)
{
}

std::string iuiSh_ChNew_Ur::SetParam(const std::string& text)
{
    cuiSheet::SetParam(text);
    // The your-call list is a single list: group 0, starting at index 0.
    SetList(0, 0, GetUrListCount(Image()));
    return paramText_;
}

// Printable only while at least one call sign is stored.
bool iuiSh_ChNew_Ur::IsPrintable() { return cuiSheet::IsPrintable() && GetUrListCount(Image()) != 0; }

std::string iuiSh_ChNew_Ur::MakeTitle(bool captionOnly)
{
    if (!HasTitleLabel())
        return {};
    std::string title = catalog_->GetLine("GI_YourCallSignList_Title", 0);
    // With kUrCount 300 and 296 stored, 4 entries are left.
    if (!captionOnly)
        title += Remaining(*catalog_, "GI_RemainMemories", layout::kUrCount - GetUrListCount(Image()));
    return FilterJapaneseText(title);
}

// ---- repeater list -----------------------------------------------------------------------

iuiSh_ChNew_Rpt::iuiSh_ChNew_Rpt(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                 int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                 const cuiImageList* markImages)
    : iuiSh_ChNew(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages, layout::kRptCount)
{
}

std::string iuiSh_ChNew_Rpt::SetParam(const std::string& text)
{
    cuiSheet::SetParam(text);
    const int g = ParamGroup();
    const std::uint8_t* image = Image();
    // first is the group's start in the whole list: with kRptCount 2500, first 2490 and a group
    // count of 20, the sheet shows 10 entries.
    const int first = GetRptGroupFirst(image, g);
    // Entries past the list's end do not exist, whatever the group counts say.
    SetList(g, first, std::min(GetRptGroupCount(image, g), layout::kRptCount - first));
    return paramText_;
}

// GroupNumber is the group the last SetParam stored.
bool iuiSh_ChNew_Rpt::IsPrintable() { return cuiSheet::IsPrintable() && GetRptGroupCount(Image(), GroupNumber()) != 0; }

std::string iuiSh_ChNew_Rpt::MakeTitle(bool captionOnly)
{
    if (!HasTitleLabel())
        return {};
    std::string title;
    FormatRptGroupLabel(title, Image(), GroupNumber(), 1);
    if (!captionOnly)
        title += Remaining(*catalog_, "GI_RemainMemories", layout::kRptCount - GetRptListCount(Image()));
    return FilterJapaneseText(title);
}

// ---- GPS memories ------------------------------------------------------------------------

std::string FormatGpsAlarmText(cmcGTex& catalog, const std::uint8_t* image)
{
    constexpr const char* key = "GI_GPS_Alarm_Select";
    const auto line = [&](int n) { return catalog.GetLine(key, n); };
    const int type = image[layout::kGpsAlarmType];
    const int group = image[layout::kGpsAlarmGroup];
    const long long number = GetGpsAlarmMemory(image);
    switch (type) {
    case 0: return line(0);
    case 1: return line(1);
    case 2:
        if (group == 0 || group == 1)
            return line(2 + group);
        if (group <= layout::kGpsGroupCount)
            return WithLetter(line(4), static_cast<char>('A' + group - 2));
        // A type-2 group past kGpsGroupCount gives an empty alarm text.
        return {};
    case 3:
        if (group == 0)
            return FormatCatalogText(line(5), {number});
        return FormatCatalogText(WithLetter(line(6), static_cast<char>('A' + group - 1)), {number});
    default: return {};
    }
}

iuiSh_ChNew_GpsMemory::iuiSh_ChNew_GpsMemory(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                             int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                             const cuiImageList* markImages)
    : iuiSh_ChNew(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages, layout::kGpsCount)
{
}

std::string iuiSh_ChNew_GpsMemory::SetParam(const std::string& text)
{
    cuiSheet::SetParam(text);
    const int g = ParamGroup();
    SetList(g, GetGpsGroupFirst(Image(), g), GetGpsGroupCount(Image(), g));
    return paramText_;
}

bool iuiSh_ChNew_GpsMemory::IsPrintable()
{
    return cuiSheet::IsPrintable() && GetGpsGroupCount(Image(), GroupNumber()) != 0;
}

std::string iuiSh_ChNew_GpsMemory::MakeTitle(bool captionOnly)
{
    if (!HasTitleLabel())
        return {};
    const std::uint8_t* image = Image();
    const int g = GroupNumber();
    // Group 0 takes the no-group caption with a leading blank. Group g otherwise takes label g -
    // 1, so group 1 is label 0.
    std::string title = g == 0 ? " " + catalog_->GetLine("GI_GPS_Memory_NoGroup", 0) : FormatGpsGroupLabel(image, g - 1, 1);
    // The alarm is part of the caption, so it appears even with the caption-only flag.
    title += kTitleGap + FormatCatalogText(catalog_->GetLine("GI_GPS_Memory_Alarm", 0), {FormatGpsAlarmText(*catalog_, image)});
    if (!captionOnly)
        title += Remaining(*catalog_, "GI_RemainMemories", GetGpsMemFree(image));
    return FilterJapaneseText(title);
}

// ---- radio memories ----------------------------------------------------------------------

iuiSh_ChNew_Radio::iuiSh_ChNew_Radio(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                     int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                     const cuiImageList* markImages)
    : iuiSh_ChNew(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages,
                  layout::kRadioMemPerGroup)
{
}

std::string iuiSh_ChNew_Radio::SetParam(const std::string& text)
{
    cuiSheet::SetParam(text);
    const int n = ParamGroup();
    // n is twice the radio group: n 4 starts at 4 x kRadioMemPerGroup and counts the entries of
    // radio group 2.
    SetList(n, n * layout::kRadioMemPerGroup, CountRadioGroupEntries(Image(), n / 2));
    return paramText_;
}

bool iuiSh_ChNew_Radio::IsPrintable()
{
    // GroupNumber() holds n, so halving it gives the radio group again.
    return cuiSheet::IsPrintable() && CountRadioGroupEntries(Image(), GroupNumber() / 2) != 0;
}

std::string iuiSh_ChNew_Radio::MakeTitle(bool captionOnly)
{
    if (!HasTitleLabel())
        return {};
    const std::uint8_t* image = Image();
    const int g = GroupNumber() / 2;
    std::string title;
    GetRadioGroupLabel(title, image, g, 1);
    if (!captionOnly)
        title += kTitleGap + FormatCatalogText(catalog_->GetLine("GI_RemainRadio", 0),
                                               {static_cast<long long>(layout::kRadioMemPerGroup - CountRadioGroupMemories(image, g)),
                                                static_cast<long long>(layout::kRadioMemCount - CountRadioMemories(image))});
    return FilterJapaneseText(title);
}
