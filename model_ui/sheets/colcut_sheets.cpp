/*
 * Sheets that hide columns their judge calls cut. FillCells zero-widths cut columns after the base
 * fills the cells. RebuildColumns later shows or hides columns whose judgement changed, restoring
 * saved or caption-based widths. iuiSh_ColCut_A stores the mode mask before each build and
 * recomputes it on RecomputeColumnCuts, rebuilding only when it moved. The group, scan link and RX
 * history sheets supply their judge, title and answers to list events. Each event listener is
 * registered in a constructor and removed in the destructor.
 */
#include "model_ui/sheets/colcut_sheets.h"

#include <algorithm>

#include <QLabel>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model_ui/editors/value_tables.h"
#include "platform/codepage.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "ui/grid/canvas.h"
#include "ui/grid/grid.h"

namespace {

constexpr const char* kTitleGap = "      ";  // between a group's caption and the channels left

// Field 1 of the trimmed parameter text as a number; 0 without it.
int Field1(const std::string& param)
{
    // The text is trimmed before GetField splits it by commas, so blanks around the parameter
    // don't hide field 1.
    std::string trimmed = param;
    TrimBlanks(trimmed);
    const std::optional<std::string> field = GetField(trimmed, ',', 1);
    return field ? LeadingInt(*field) : 0;
}

// Truncates toward zero; callers add 0.5 to round a positive width.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// ---- iuiSh_ColCut --------------------------------------------------------------------------

iuiSh_ColCut::iuiSh_ColCut(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                           cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages)
    : cuiSheet(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages),
      judge_(std::make_unique<ColCutJudgeExecution>())
{
}

void iuiSh_ColCut::FillCells(const std::string& key)
{
    // The base fills the cells first; the judge needs them in place.
    cuiSheet::FillCells(key);
    cuiGrid* grid = Grid();
    // A column is cut if any one of its cells is judged cut; the first such row ends the scan.
    for (int c = 0; c < ColCount(); ++c) {
        for (int r = 0; r < RowCount(); ++r) {
            if (judge_->IsCut(*GetCell(c, r)) != 1)
                continue;
            grid->SetColWidth(c, 0);
            // A one-pixel separator on the cut column's left goes with it
            // (column 0 is never taken for a separator).
            if (c - 1 >= 1 && grid->ColWidth(c - 1) == 1)
                grid->SetColWidth(c - 1, 0);
            break;
        }
    }
    // Every zero-width column, cut here or not, has kShown cleared on all its cells.
    for (int c = 0; c < ColCount(); ++c) {
        if (grid->ColWidth(c) != 0)
            continue;
        for (int r = 0; r < RowCount(); ++r)
            GetCell(c, r)->cellFlags &= static_cast<std::uint8_t>(~cmcCellObj::kShown);
    }
}

std::string iuiSh_ColCut::GetTitle() { return MakeTitle(true); }

bool iuiSh_ColCut::HasTitleLabel() const { return !titleLabel_.isNull(); }

void iuiSh_ColCut::RefreshTitle()
{
    // Without a label, or with an empty title, nothing changes.
    if (!titleLabel_)
        return;
    const std::string title = MakeTitle(false);
    if (title.empty())
        return;
    titleLabel_->setText(platform::DecodeDisplayText(title, IsJapaneseEnvironment() != 0));
    titleLabel_->repaint();
}

int iuiSh_ColCut::CaptionWidth(int col)
{
    cuiCanvas& canvas = MeasuringCanvas();
    const int fixedRows = Grid()->FixedRows();
    int best = 0;
    // Cells joined to their right neighbour are skipped, because their caption spans more than
    // this column.
    for (int r = 0; r < RowCount(); ++r) {
        if (IsJoinedToRight(col, r))
            continue;
        const cmcCellObj* cell = GetCell(col, r);
        stFont font;
        ApplyCellFont(cell, font);
        if (r < fixedRows)
            font.styles |= kFsBold;
        canvas.SetFont(font);
        int width = 0, height = 0;
        MeasureTextLines(canvas, cell->GetCaption().c_str(), width, height);
        // Caption plus 8 scaled pixels, rounded: width 40 at scale 1.5 gives 52.5, so 52.
        best = std::max(best, Trunc(width + 8 * drawScale_ + 0.5));
    }
    return best;
}

void iuiSh_ColCut::RebuildColumns()
{
    cuiGrid* grid = Grid();
    if (!grid || IsPrinting())
        return;
    // Current widths are saved before any column changes; the saved widths are then read per sheet
    // name under the display key.
    SaveColWidths();
    const std::string regName = GetColWidthRegName(SplitSheetCall(callText_).name);
    const std::string key = std::string(indEnviron::kProgramKey) + "\\Display\\" + regName + "\\colwidth";

    // Painting stays off until every column is settled, then the whole grid is invalidated once.
    grid->setUpdatesEnabled(false);
    // Each column is judged by its cell in the first row below the fixed rows.
    const int row = grid->FixedRows();
    // ColCount means no selectable column yet; the right-to-left loop lowers it to the leftmost
    // uncut selectable column.
    firstSelCol_ = ColCount();
    for (int col = ColCount() - 1; col >= 0; --col) {
        const bool cut = judge_->IsCut(*GetCell(col, row)) == 1;
        // Only columns whose shown state disagrees with the judge change: a shown cut column is
        // hidden, a hidden uncut column is shown.
        if (GetCell(col, row)->IsShown() == cut) {
            int width = 0;
            if (!cut) {
                const int saved =
                    regName.empty() ? -1 : indEnviron::ReadRegInteger(RegRoot::CurrentUser, key, std::to_string(col));
                for (int r = 0; r < RowCount(); ++r)
                    GetCell(col, r)->cellFlags |= cmcCellObj::kShown;
                // A saved width of -1, always the case without a registry name, falls back to the
                // caption width.
                width = saved == -1 ? CaptionWidth(col) : saved;
            } else {
                for (int r = 0; r < RowCount(); ++r)
                    GetCell(col, r)->cellFlags &= static_cast<std::uint8_t>(~cmcCellObj::kShown);
            }
            // Not a width the user set: the sheet's width handling leaves it.
            grid->SetColWidth(col, width);
        }
        if (!cut && firstSelRow_ < RowCount() && GetCell(col, firstSelRow_)->IsSelectable() && col < firstSelCol_)
            firstSelCol_ = col;
    }
    // Position is restored only after all widths are final, since the widths move the cells.
    RestorePosition(GetCol(), GetRow(), grid->LeftCol(), grid->TopRow());

    // The current row stays in view.
    const int current = grid->Row();
    // A current row above the top becomes the top row.
    if (current < grid->TopRow()) {
        grid->SetTopRow(current);
    } else {
        // Otherwise the grid scrolls one row at a time until the current row is fully visible; it
        // stops when the top row no longer moves.
        while (current > grid->TopRow()) {
            const cuiRect rect = grid->GetCellRect(grid->Col(), current);
            if (rect.bottom - rect.top >= grid->RowHeight(current))
                break;
            const int top = grid->TopRow();
            grid->SetTopRow(top + 1);
            if (grid->TopRow() == top)
                break;
        }
    }
    grid->setUpdatesEnabled(true);
    grid->InvalidateGrid();
}

// ---- iuiSh_ColCut_A ------------------------------------------------------------------------

iuiSh_ColCut_A::iuiSh_ColCut_A(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                               int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                               const cuiImageList* markImages)
    : iuiSh_ColCut(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages)
{
    // The A judge keeps the mode mask; derived sheets replace it with their own judge after this.
    SetJudge(std::make_unique<ColCutJudgeExecution_A>());
    cmcEvMan::Instance().Listen<&iuiSh_ColCut_A::OnEvent>(this);
}

// Unlistening here leaves the event manager no pointer to a destroyed sheet.
iuiSh_ColCut_A::~iuiSh_ColCut_A() { cmcEvMan::Instance().Unlisten<&iuiSh_ColCut_A::OnEvent>(this); }

std::string iuiSh_ColCut_A::SetParam(const std::string& text)
{
    cuiSheet::SetParam(text);
    // indexOffset_ is set only on this path; the group-titled SetParam does not update it.
    indexOffset_ = Field1(text);
    return paramText_;
}

void iuiSh_ColCut_A::Build()
{
    SetFreezeEnabled(Environ().fixation != 0);
    // The mask is stored before the base build, so FillCells judges with it.
    JudgeA().SetModeMask(GetSheetModeMask(GetParamNumber()));
    cuiSheet::Build();
}

// A sheet whose tree node has no used channel is not printable.
bool iuiSh_ColCut_A::IsPrintable() { return cuiSheet::IsPrintable() && TreeIdHasUsedChannel(GetParamNumber()); }

std::string iuiSh_ColCut_A::MakeTitle(bool) { return titleText_.value_or(std::string()); }

std::uint32_t iuiSh_ColCut_A::ModeMask() const
{
    // Every judge this class or its subclasses set derives from ColCutJudgeExecution_A, which this
    // cast relies on.
    return static_cast<const ColCutJudgeExecution_A&>(Judge()).GetModeMask();
}

int iuiSh_ColCut_A::ParamField1() const { return Field1(paramText_); }

void iuiSh_ColCut_A::OnEvent(const stEvent& event)
{
    // Events before the grid exists, and all other events, are ignored.
    if (event.id != ev::RecomputeColumnCuts || !Grid())
        return;
    const std::uint32_t old = JudgeA().GetModeMask();
    JudgeA().SetModeMask(GetSheetModeMask(GetParamNumber()));
    // Columns are rebuilt only when the mask actually moved.
    if (JudgeA().GetModeMask() != old)
        RebuildColumns();
}

// ---- group-titled sheets -------------------------------------------------------------------

template <class Base>
iuiGroupTitledSheet<Base>::iuiGroupTitledSheet(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                               int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                               const cuiImageList* markImages)
    : Base(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages)
{
    // The channel judge replaces the A judge set by the base constructor.
    this->SetJudge(std::make_unique<ColCutJudgeExecution_Mch>());
    cmcEvMan::Instance().Listen<&iuiGroupTitledSheet::OnGroupEvent>(this);
}

template <class Base>
iuiGroupTitledSheet<Base>::~iuiGroupTitledSheet()
{
    cmcEvMan::Instance().Unlisten<&iuiGroupTitledSheet::OnGroupEvent>(this);
}

template <class Base>
std::string iuiGroupTitledSheet<Base>::SetParam(const std::string& text)
{
    // The base SetParam stores the text; ParamField1 reads field 1 from that stored copy.
    cuiSheet::SetParam(text);
    groupNumber_ = this->ParamField1();
    return text;
}

template <class Base>
void iuiGroupTitledSheet<Base>::OnGroupEvent(const stEvent& event)
{
    // A list redisplay refreshes the title; a group question is answered with this sheet's group
    // number.
    if (event.id == ev::RedisplayLists)
        this->RefreshTitle();
    else if (event.id == ev::AskListGroup && event.mode == stEvent::Asked)
        cmcEvMan::Instance().AnswerPair(groupNumber_, 0);
}

// The two bases the group-titled sheet is built over.
template class iuiGroupTitledSheet<iuiSh_ColCut_A>;
template class iuiGroupTitledSheet<iuiSectionSkipSheet<iuiSh_ColCut_A>>;

// ---- iuiSh_ColCutGroup -------------------------------------------------------------------

void iuiSh_ColCutGroup::Build()
{
    iuiSh_ColCut_A::Build();
    // Building is followed by a list redisplay, which this sheet's handler also receives,
    // refreshing its title.
    cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

std::string iuiSh_ColCutGroup::MakeTitle(bool captionOnly)
{
    if (!HasTitleLabel())
        return {};
    const std::uint8_t* image = indMain::Instance().CurrentBytes();
    std::string title;
    // The remaining count is kMemChCount minus the channels in use, appended only for the label
    // title, not for the caption-only title.
    FormatMemGroupLabel(title, image, GroupNumber(), 1);
    if (!captionOnly)
        title += kTitleGap + FormatCatalogText(catalog_->GetText("GI_RemainCH"),
                                               {static_cast<long long>(layout::kMemChCount - GetMemChTotal(image))});
    return FilterJapaneseText(title);
}

// ---- iuiSh_ColCutSimplexCh ------------------------------------------------------------------

void iuiSh_ColCutSimplexCh::Build()
{
    iuiSh_ColCut_A::Build();
    // Freezing is set again after the base build.
    SetFreezeEnabled(Environ().fixation != 0);
}

// ---- iuiSh_ColCutScanLink -----------------------------------------------------------------

iuiSh_ColCutScanLink::iuiSh_ColCutScanLink(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                           int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                           const cuiImageList* markImages)
    : iuiSh_ColCut_A(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages)
{
    // Listens in addition to the A sheet's own handler.
    cmcEvMan::Instance().Listen<&iuiSh_ColCutScanLink::OnLinkEvent>(this);
}

iuiSh_ColCutScanLink::~iuiSh_ColCutScanLink()
{
    cmcEvMan::Instance().Unlisten<&iuiSh_ColCutScanLink::OnLinkEvent>(this);
}

void iuiSh_ColCutScanLink::Build()
{
    iuiSh_ColCut_A::Build();
    cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

std::string iuiSh_ColCutScanLink::MakeTitle(bool)
{
    if (!HasTitleLabel())
        return {};
    // The label comes from the scan link that indexOffset_ names.
    return FilterJapaneseText(
        GetScanLinkLabel(indMain::Instance().CurrentBytes(), GetScanLinkNumber(indexOffset_), true));
}

void iuiSh_ColCutScanLink::OnLinkEvent(const stEvent& event)
{
    if (event.id == ev::RedisplayLists)
        RefreshTitle();
    else if (event.id == ev::AskListGroup && event.mode == stEvent::Asked)
        cmcEvMan::Instance().AnswerPair(TreeIdToGroupNumber(GetParamNumber()), 0);
}

// ---- iuiSh_ColCutRxHis --------------------------------------------------------------------

iuiSh_ColCutRxHis::iuiSh_ColCutRxHis(QWidget* owner, const cmcCellCapsule* caller, int initialCategory,
                                     int initialCellId, cmcGTex* catalog, const std::string& sheetName,
                                     const cuiImageList* markImages)
    : iuiSh_ColCut_A(owner, caller, initialCategory, initialCellId, catalog, sheetName, markImages)
{
    // The RX history judge replaces the A judge.
    SetJudge(std::make_unique<ColCutJudgeExecution_RxHis>());
}
