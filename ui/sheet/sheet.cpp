/*
 * Builds a sheet, on screen or for print, from catalog markup. The style line sets the title, the
 * fixed and frozen columns and the print options. The cell lines are counted into rows, with loop
 * directives repeating rows, and then parsed into cells whose text can widen columns and heighten
 * rows. SetPrinter or SetBitmapTarget has to come before Build, because building reads the draw
 * scale and the measuring canvas. Column widths are saved in the settings store under a name from
 * the catalog's width list; on screen they are saved, and for print they are scaled to printer
 * pixels. Selection tints are mixed from the window text colour and the window colour.
 */
#include "ui/sheet/sheet.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/gtex.h"
#include "catalog/gui/colorfont_qt.h"
#include "platform/codepage.h"
#include "platform/fatal.h"
#include "platform/settings_store.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu.h"
#include "ui/sheet/cell_services.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares as a shorter substring and never matches. Options
    // are matched by prefix, so "FixedRowsX=2" still counts as FixedRows.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The text after the first '=' of an option, or nothing without one.
std::optional<std::string> OptionValue(const std::string& option)
{
    // "FixedRows=2" gives "2" and "TitleString=" gives an empty value; "NoPrint" gives nothing.
    const std::size_t eq = option.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return option.substr(eq + 1);
}

// A whole decimal number with optional blanks around it and a sign; nothing
// for anything else (letters, an empty text, a value beyond the int range).
std::optional<int> WholeNumber(const std::string& text)
{
    // For example, " -12 " skips the blank, notes the sign, reads 12, skips the trailing blank and
    // gives -12.
    std::size_t i = 0;
    while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    const std::size_t digits = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The loop stops only above max+1, so "-2147483648" still parses; "2147483648" gets
        // through here and is rejected after the sign is applied.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    // No digits at all, as in "", "+" or "x", gives nothing.
    if (i == digits)
        return std::nullopt;
    while (i < text.size() && IsBlank(static_cast<unsigned char>(text[i])))
        ++i;
    if (i != text.size())
        return std::nullopt;
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// The inner text of a style group with its escapes resolved: a doubled
// backslash gives one, a single one is dropped. Bytes of double-byte
// characters are taken as they are (0x5C is a valid second byte).
std::string UnescapeGroup(const std::string& text)
{
    // For example, `a\(b` gives "a(b" and `a\\b` gives `a\b`. A lead byte is checked first, so a
    // second byte of 0x5C is never read as an escape.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IsSjisLeadByte(b) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
        } else if (b == '\\') {
            if (i + 1 < text.size() && text[i + 1] == '\\')
                out += text[++i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// Calls `group` with the inner text of each "(...)" group of a line. Bytes of
// double-byte characters have no effect; with escapes, a backslash makes the
// next single-byte character literal. An unclosed group is dropped.
template <typename Fn>
void ForEachGroup(const std::string& line, bool escapes, Fn group)
{
    // Tracks one open group at a time. A '(' inside an open group is copied as text, and the first
    // unescaped ')' closes the group. Outside a group, every character other than '(' is skipped.
    bool open = false;
    std::string inner;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (IsSjisLeadByte(b) && i + 1 < line.size()) {
            if (open)
                inner.append(line, i, 2);
            ++i;
            continue;
        }
        // The backslash and its character are both kept in the inner text, so the group's owner
        // resolves them; in "(B=x\)y)" the group is `B=x\)y`, which UnescapeGroup turns into
        // "B=x)y". A backslash in front of a lead byte is a plain character.
        if (escapes && b == '\\' && i + 1 < line.size() && !IsSjisLeadByte(static_cast<unsigned char>(line[i + 1]))) {
            if (open)
                inner.append(line, i, 2);
            ++i;
            continue;
        }
        if (!open) {
            if (b == '(') {
                open = true;
                inner.clear();
            }
        } else if (b == ')') {
            open = false;
            group(inner);
        } else {
            inner += line[i];
        }
    }
}

// Cuts toward zero; callers add 0.5 first to round their positive values.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

void clsSheeRowAtr::Reserve(int n)
{
    // Grows the list so that index n is valid; it never shrinks.
    if (n >= static_cast<int>(entries.size()))
        entries.resize(static_cast<std::size_t>(n) + 1);
}

stSheetCall SplitSheetCall(const std::string& callText)
{
    stSheetCall call;
    std::size_t nameStart = 0;
    const std::size_t open = callText.find('[');
    const std::size_t close = open == std::string::npos ? std::string::npos : callText.find(']', open + 1);
    if (close != std::string::npos) {
        call.style = callText.substr(open + 1, close - open - 1);
        nameStart = close + 1;
    }
    const std::size_t nameEnd = callText.find(',', nameStart);
    call.name = callText.substr(nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart);
    const std::size_t comma = callText.find(',');
    if (comma != std::string::npos)
        call.param = callText.substr(comma + 1);
    return call;
}

// ---- Construction ------------------------------------------------------------------

cuiSheet::cuiSheet(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                   cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages)
    : owner_(owner),
      catalog_(catalog),
      sheetName_(sheetName),
      callerCapsule_(caller ? std::make_unique<cmcCellCapsule>(*caller) : nullptr),
      markImages_(markImages),
      initialCategory_(initialCategory),
      initialCellId_(initialCellId),
      callText_(sheetName),
      drawCapsule_(std::make_unique<cmcCellCapsule>())
{
    // Tints are set before any drawing. Without installed services there is no executor, and Build
    // then installs no cell handler.
    CheckSelectionTints();
    if (cuiCellServices* services = CellServices())
        executor_ = services->NewExecutor(this);
    cmcEvMan::Instance().Listen<&cuiSheet::OnBusEvent>(this);
}

cuiSheet::~cuiSheet()
{
    // Stops listening first, so no bus event reaches the sheet while it is torn down.
    cmcEvMan::Instance().Unlisten<&cuiSheet::OnBusEvent>(this);
    // Widths are saved only for sheets on screen that are not pop-ups, the same sheets FillCells
    // loads and saves for.
    if (!IsPrinting() && !popup_)
        SaveColWidths();
    // The grid's handle is announced as destroyed while the grid still exists; it is deleted with
    // its panel below.
    if (grid_)
        cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, grid_->Handle());
    // Going away with the panel, the editor hands nothing to a cell.
    editorExitSuspended_ = true;
    // Clearing the exit callback means that deleting the grid panel cannot call back into this
    // half-destroyed sheet through the editor.
    if (editor_)
        editor_->OnExit = nullptr;
    cellMenu_.reset();
    colCutCellMenu_.reset();
    delete titlePanel_;
    delete gridPanel_;  // with the grid, its menus and the editor
}

std::string cuiSheet::SetParam(const std::string& text)
{
    std::string trimmed = text;
    TrimBlanks(trimmed);
    const std::string first = GetFieldString(trimmed, ',', 0);
    // A first field that is not a number counts as no number.
    paramNumber_ = first.empty() ? -1 : WholeNumber(first).value_or(-1);
    paramText_ = text;
    return paramText_;
}

void cuiSheet::SetStartPosition(int col, int row, int leftCol, int topRow)
{
    startCol_ = col;
    startRow_ = row;
    startLeftCol_ = leftCol;
    startTopRow_ = topRow;
}

void cuiSheet::SetPrinter(cuiCanvas* printer)
{
    printer_ = printer;
    // Integer division: a printer with four times the screen's pixels per inch scales by 4, a
    // ratio of 2.5 scales by 2, and anything below 2 scales by 1. A null printer gives 1.0.
    drawScale_ = printer ? std::max(1, printer->PixelsPerInch() / cuiCanvas::kScreenPixelsPerInch) : 1.0;
}

void cuiSheet::SetBitmapTarget(cuiCanvas* printer, cuiCanvas* bitmap)
{
    printer_ = printer;
    previewBitmap_ = bitmap;
    // The scale stays 1 here, so padding and default sizes are not multiplied as they are for a
    // printer.
    drawScale_ = 1.0;
}

cuiCanvas& cuiSheet::MeasuringCanvas()
{
    // The preview bitmap is used only when drawing to the bitmap and a bitmap is set; otherwise
    // the printer is used. Without a printer the grid's canvas is used, which needs the grid to
    // exist.
    if (printer_)
        return drawToBitmap_ && previewBitmap_ ? *previewBitmap_ : *printer_;
    return grid_->Canvas();
}

cuiCanvas& cuiSheet::DrawingCanvas() { return MeasuringCanvas(); }

// Empty when the style line had no non-empty TitleString.
std::string cuiSheet::GetTitle() { return titleText_.value_or(std::string()); }
// Only the NoPrint style bit decides this.
bool cuiSheet::IsPrintable() { return !(styleBits_ & kNoPrint); }
bool cuiSheet::CanPrint() { return IsPrintable(); }

// ---- Build ---------------------------------------------------------------------------

void cuiSheet::Build()
{
    // A handler set before Build is kept; otherwise cells run through the executor, when there is
    // one.
    if (!cellHandler_ && executor_)
        cellHandler_ = [this](cmcCellCapsule& capsule, int notify) { return executor_->Execute(capsule, notify); };
    building_ = 1;
    CreateGrid();
    // A start beyond the grid or a negative row drops the saved position, and the sheet falls back
    // to searching for the initial cell.
    if (startCol_ >= colCount_ || startRow_ >= rowCount_ || startRow_ < 0)
        startCol_ = startRow_ = -1;
    if (startCol_ >= 0) {
        RestorePosition(startCol_, startRow_, startLeftCol_, startTopRow_);
    } else if (initialCategory_ != 0) {
        // Searches from the first non-fixed row, row by row and left to right; the first cell that
        // is selectable and matches both the category and the cell id becomes current.
        for (int r = grid_->FixedRows(); r < rowCount_; ++r) {
            bool found = false;
            for (int c = 0; c < colCount_ && !found; ++c) {
                const cmcCellObj* cell = GetCell(c, r);
                if (IsShownSelectable(cell) && cell->category == initialCategory_ && cell->cellId == initialCellId_) {
                    GoToCell(c, r, false);
                    found = true;
                }
            }
            if (found)
                break;
        }
    }
    // When CreateGrid found no selectable cell, the current cell cannot be used, so the whole grid
    // is disabled.
    if (!IsShownSelectable(GetCell(GetCol(), GetRow())))
        grid_->setEnabled(false);
    building_ = 0;
    // Repainted once, after building_ is cleared.
    grid_->InvalidateGrid();
    UpdateCellPopupMenu(GetCol(), GetRow(), false);
    UpdateImeForCell(GetCol(), GetRow());
}

void cuiSheet::CreateGrid()
{
    // The style line is parsed first, because the title panel and the fixed and frozen counts
    // below depend on it.
    ParseStyleLine(catalog_->GetLine(sheetName_ + "_Style", 0));

    // The owner's box layout is reused; any other layout is deleted and replaced by a vertical one
    // with no margins or spacing.
    auto* layout = qobject_cast<QBoxLayout*>(owner_->layout());
    if (!layout) {
        delete owner_->layout();
        layout = new QVBoxLayout(owner_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // A title panel is built only when the style gave a title. The panels stay hidden while they
    // are assembled and are shown at the end.
    if (titleText_) {
        titlePanel_ = new QFrame(owner_);
        titlePanel_->hide();
        titlePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        titlePanel_->setLineWidth(2);
        titleLabel_ = new QLabel(titlePanel_);
        auto* box = new QVBoxLayout(titlePanel_);
        box->setContentsMargins(2, 2, 2, 2);
        box->addWidget(titleLabel_);
        titleLabel_->setTextFormat(Qt::PlainText);
        titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (titleFont_)
            titleLabel_->setFont(ToQFont(*titleFont_));
        titleLabel_->setText(platform::DecodeDisplayText(*titleText_, IsJapaneseEnvironment() != 0));
        titleLabel_->setAutoFillBackground(true);
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::Window, ToQColor(titleColor_));
        titleLabel_->setPalette(palette);
        titlePanel_->setFixedHeight(titleLabel_->fontMetrics().height() + 2 + 8);
        layout->addWidget(titlePanel_);
    }
    gridPanel_ = new QFrame(owner_);
    gridPanel_->hide();
    // A pop-up gets a raised one-pixel frame with 3-pixel margins; other sheets get a sunken
    // two-pixel frame with 2-pixel margins.
    gridPanel_->setFrameStyle(QFrame::Panel | (popup_ ? QFrame::Raised : QFrame::Sunken));
    gridPanel_->setLineWidth(popup_ ? 1 : 2);
    auto* box = new QVBoxLayout(gridPanel_);
    box->setContentsMargins(popup_ ? 3 : 2, popup_ ? 3 : 2, popup_ ? 3 : 2, popup_ ? 3 : 2);
    // A stretch of 1 lets the grid panel take all the remaining height, while the title keeps its
    // fixed height.
    layout->addWidget(gridPanel_, 1);

    grid_ = new cuiGrid(gridPanel_);
    box->addWidget(grid_);
    grid_->Canvas().SetJapanese(IsJapaneseEnvironment() != 0);
    grid_->SetDefaultDrawing(false);
    grid_->setFrameShape(QFrame::NoFrame);
    BuildCells();
    grid_->SetOptions(cuiGrid::goThumbTracking | ((styleBits_ & kColSizing) ? cuiGrid::goColSizing : 0));
    // A printed sheet freezes nothing, so frozenInEffect_ is 0 before the fixed columns are set.
    if (IsPrinting())
        SetFreezeEnabled(false);
    // Frozen columns count as fixed. Both counts are capped so that one column and one row can
    // still scroll; for example, 1 fixed plus 2 frozen in 3 columns gives 2.
    grid_->SetFixedCols(std::min(fixedCols_ + frozenInEffect_, colCount_ - 1));
    grid_->SetFixedRows(std::min(fixedRows_, rowCount_ - 1));
    grid_->SetScrollBars(cuiGrid::ScrollBars::Both);

    grid_->SetPopupMenu(NewGridPopupMenu());

    // The grid's own current cell to the start, then the first cell that can
    // be current (fixed rows never hold the current cell).
    grid_->MoveColRow(0, 0, true, false);
    bool found = false;
    for (int r = grid_->FixedRows(); r < rowCount_ && !found; ++r)
        for (int c = 0; c < colCount_ && !found; ++c)
            if (IsShownSelectable(GetCell(c, r))) {
                SetCurrentCell(c, r, false);
                found = true;
            }
    MoveCurrentCell(0, 0);

    // Handlers are bound only after the cells and the current cell exist.
    BindGridHandlers();

    if (titlePanel_)
        titlePanel_->show();
    gridPanel_->show();
    // Lay the panels out now, so that positions restored next scroll within
    // the grid's real size.
    layout->activate();
}

// ---- Style line and row directives -----------------------------------------------------

void cuiSheet::ParseStyleLine(const std::string& line)
{
    // Escapes are on, and each group is unescaped before it is applied.
    // "(TitleString=A\)B)(FixedRows=1)" sets the title "A)B" and one fixed row.
    ForEachGroup(line, true, [this](const std::string& inner) { ApplyStyleOption(UnescapeGroup(inner)); });
}

void cuiSheet::ApplyStyleOption(const std::string& option)
{
    const std::optional<std::string> value = OptionValue(option);
    // A number option without '=' leaves its field as it was; with one, only the leading integer
    // of the value is read.
    const auto number = [&](int& field) {
        if (value)
            field = LeadingInt(*value);
    };
    if (StartsWith(option, "TitleString")) {
        // An empty title leaves the sheet without a title panel.
        if (value && !value->empty())
            titleText_ = *value;
    } else if (StartsWith(option, "TitleColor")) {
        if (value)
            LookUpColorName(*value, titleColor_);
    } else if (StartsWith(option, "TitleFont")) {
        if (value) {
            // A later TitleFont replaces the earlier font completely.
            titleFont_ = std::make_unique<stFont>();
            ApplyFontSpec(*value, *titleFont_);
        }
    } else if (StartsWith(option, "FixedCols")) {
        number(fixedCols_);
    } else if (StartsWith(option, "FixedRows")) {
        number(fixedRows_);
    } else if (StartsWith(option, "FreezeCols")) {
        if (value) {
            // Applied at once; while the cells do not exist yet, this only sets the requested
            // counts.
            frozenStyle_ = LeadingInt(*value);
            UpdateFrozenCols();
        }
    } else if (option == "NoPrint") {
        styleBits_ |= kNoPrint;
    } else if (StartsWith(option, "PrintFontRatio")) {
        number(printFontRatio_);
    } else if (StartsWith(option, "MultiSelect")) {
        // "=Cell" and "=Line" pick their modes; no value or any other value turns multi-select
        // off.
        multiSelect_ = !value ? kMultiOff : *value == "Cell" ? kMultiCell : *value == "Line" ? kMultiLine : kMultiOff;
    } else if (StartsWith(option, "ColCutMenu")) {
        colCutMenu_ = 1;
    } else if (StartsWith(option, "ColSizing")) {
        styleBits_ |= kColSizing;
    } else if (StartsWith(option, "ColorSelectLine")) {
        styleBits_ |= kColorSelectLine;
    }
}

void cuiSheet::ParseRowDirectives(const std::string& line)
{
    // Row directives have no escapes, so each group's inner text is used as it is.
    ForEachGroup(line, false, [this](const std::string& inner) { ApplyRowDirective(inner); });
}

void cuiSheet::ApplyRowDirective(const std::string& directive)
{
    if (StartsWith(directive, "LoopFrom")) {
        // "LoopFrom n": the blank and at least one character after it.
        if (directive.size() >= 10 && directive[8] == ' ') {
            // The loop start is the directive's own line index, and a count below 1 becomes 1;
            // "LoopFrom 3" gives 3.
            loopStart_ = currentLine_;
            loopCount_ = std::max(1, LeadingInt(std::string_view(directive).substr(9)));
        }
    } else if (StartsWith(directive, "LoopTo")) {
        loopEnd_ = currentLine_;
    } else if (StartsWith(directive, "SelectON")) {
        // The flag applies to the rows that follow, since appendRow stores it with each row.
        selectFlag_ = 1;
    } else if (StartsWith(directive, "SelectOFF")) {
        selectFlag_ = 0;
    }
}

// ---- Cells ------------------------------------------------------------------------------

void cuiSheet::BuildCells()
{
    // Order matters. The basic cell goes first, because counting cells parses against it;
    // AssignCells sets the grid's counts, and then cells_ is sized to them.
    ReadBasicCell();
    AssignCells(sheetName_ + "_Cells");
    cells_.assign(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_), clsSheetCellId{});
    int defaultSize = 1;
    // Only a real printer scales the default sizes; the preview bitmap and the screen use 1.
    if (IsPrinting() && !drawToBitmap_)
        defaultSize = std::max(1, printer_->PixelsPerInch() / cuiCanvas::kScreenPixelsPerInch);
    grid_->SetDefaultColWidth(defaultSize);
    grid_->SetDefaultRowHeight(defaultSize);
    // Both start past the end, so the first selectable cell lowers them; with no selectable cell
    // they stay at the counts.
    firstSelCol_ = colCount_;
    firstSelRow_ = rowCount_;
    FillCells(sheetName_ + "_Cells");
    // The offset is added after filling, so it also lands on the +1 indexes of repeated rows.
    for (clsSheetCellId& entry : cells_)
        entry.cell.index += indexOffset_;
    basicCell_->index += indexOffset_;
}

void cuiSheet::ReadBasicCell()
{
    basicCell_ = std::make_unique<cmcCellObj>();
    std::string markup = catalog_->GetLine(sheetName_ + "_BasicCell", 0);
    // An explicit basic font size is used as an absolute size; otherwise the environment's
    // percentage is used.
    if (basicFontSize_ != 0)
        markup += "{(Font=,,," + std::to_string(basicFontSize_) + ",,,)}";
    else
        markup += "{(Font=,,,%" + std::to_string(Environ().fontSizePercentage) + ",,,)}";
    // For print, a ratio other than 100 appends a second percentage spec after the size spec, for
    // example "%80".
    if (IsPrinting() && printFontRatio_ != 100)
        markup += "{(Font=,,,%" + std::to_string(printFontRatio_) + ",,,)}";
    basicCell_->Parse(markup, nullptr, nullptr);
    // The cells' own fonts are written for the screen; printed, they keep
    // their size on paper as the basic font does.
    if (IsPrinting())
        basicCell_->fontPixelsPerInch = MeasuringCanvas().PixelsPerInch();
    // Without a grid only the cell is read; with one, its colour and font go to the grid and its
    // panel.
    if (grid_) {
        grid_->SetColor(basicCell_->color);
        if (basicCell_->GetFont())
            gridPanel_->setFont(ToQFont(*basicCell_->GetFont()));
    }
}

void cuiSheet::AssignCells(const std::string& key)
{
    // All row and loop state is reset, so the sheet can be counted again. Rows start as selectable
    // until a SelectOFF appears.
    loopStart_ = loopEnd_ = loopCount_ = -1;
    colCount_ = 0;
    rowCount_ = 0;
    selectFlag_ = 1;
    bodyRows_ = 0;
    rowAttrs_.entries.clear();
    const auto appendRow = [this](int line) {
        rowAttrs_.Reserve(rowCount_);
        rowAttrs_.entries[static_cast<std::size_t>(rowCount_)] = {static_cast<std::uint32_t>(line),
                                                                  static_cast<std::uint8_t>(selectFlag_ ? 1 : 0)};
        ++rowCount_;
    };
    // A scratch cell, used only to count the cells of each line.
    cmcCellObj counter;
    for (int i = 0;; ++i) {
        currentLine_ = i;
        const std::string line = catalog_->GetLine(key, i);
        // A line that starts with '#' ends the rows.
        if (!line.empty() && line[0] == '#')
            break;
        if (linesToSkip_ > 0) {
            --linesToSkip_;
            continue;
        }
        if (!line.empty() && line[0] == ':') {
            ParseRowDirectives(line);
            if (loopStart_ >= 0 && loopEnd_ >= 0 && loopCount_ >= 1) {
                for (int k = 1; k < loopCount_; ++k)
                    for (int j = 0; j < bodyRows_; ++j)
                        appendRow(loopStart_ + j + 1);
                loopStart_ = loopEnd_ = loopCount_ = -1;
                bodyRows_ = 0;
            }
            continue;
        }
        int cells = 0;
        // Parsing repeats until no text is left; an empty line gives 0 cells but still adds a row.
        for (std::string rest = line; !rest.empty(); ++cells)
            rest = counter.Parse(rest, nullptr, basicCell_.get(), true);
        colCount_ = std::max(colCount_, cells);
        appendRow(i);
        // bodyRows_ counts the rows between LoopFrom and LoopTo; outside a loop it stays 0.
        bodyRows_ = loopStart_ >= 0 && loopEnd_ < 0 ? bodyRows_ + 1 : 0;
    }
    // A sheet with no cell or no row is fatal.
    if (colCount_ == 0 || rowCount_ == 0)
        platform::Fatal("Illegal Cell assign");
    grid_->SetColCount(colCount_);
    grid_->SetRowCount(rowCount_);
}

void cuiSheet::FillCells(const std::string& key)
{
    cuiCanvas& canvas = MeasuringCanvas();
    // Widths and heights start at the defaults and only grow.
    std::vector<int> widths(static_cast<std::size_t>(colCount_), grid_->DefaultColWidth());
    std::vector<int> heights(static_cast<std::size_t>(rowCount_), grid_->DefaultRowHeight());
    std::string line;
    int cellsInRow = 0;
    for (int r = 0; r < rowCount_; ++r) {
        OnFillRow(r);
        const clsSheeRowAtr::Entry& attr = rowAttrs_.entries[static_cast<std::size_t>(r)];
        // Only a row whose line equals the line just before it counts as a repeat, which happens
        // when a loop body has one row. Copies of a two-row body alternate lines and are parsed
        // again.
        const bool repeat = r > 0 && attr.line == rowAttrs_.entries[static_cast<std::size_t>(r) - 1].line;
        const bool multi = multiSelect_ != kMultiOff && (attr.flags & 1);
        if (repeat)
            heights[static_cast<std::size_t>(r)] = heights[static_cast<std::size_t>(r) - 1];
        else
            line = catalog_->GetLine(key, static_cast<int>(attr.line));
        std::string rest = repeat ? std::string() : line;
        int c = 0;
        // A repeat copies as many cells as the row before it had; a new line is parsed until its
        // text runs out.
        for (; repeat ? c < cellsInRow : !rest.empty(); ++c) {
            OnFillCell(c, r);
            clsSheetCellId* entry = GetCellId(c, r);
            cmcCellObj& cell = entry->cell;
            if (repeat) {
                // Each copy takes the index of the cell above plus 1, so the rows of a one-row
                // loop number their cells 0, 1, 2 and so on.
                cell.Assign(GetCellId(c, r - 1)->cell);
                cell.index += 1;
            } else {
                rest = cell.Parse(rest, counters_.data(), basicCell_.get());
                stFont font;
                ApplyCellFont(&cell, font);
                canvas.SetFont(font);
                if (cell.layoutFlags & (cmcCellObj::kWiden | cmcCellObj::kHeighten)) {
                    int textWidth = 0, textHeight = 0;
                    MeasureTextLines(canvas, cell.GetCaption().c_str(), textWidth, textHeight);
                    int& w = widths[static_cast<std::size_t>(c)];
                    int& h = heights[static_cast<std::size_t>(r)];
                    if (cell.layoutFlags & cmcCellObj::kWiden)
                        w = std::max(w, Trunc(8 * drawScale_ + 0.5 + textWidth));
                    if (cell.layoutFlags & cmcCellObj::kHeighten)
                        h = std::max(h, Trunc(2 * drawScale_ + 0.5 + textHeight));
                }
            }
            if (IsShownSelectable(&cell)) {
                firstSelCol_ = std::min(firstSelCol_, c);
                firstSelRow_ = std::min(firstSelRow_, r);
            }
            // Only the multi-select mark is set or cleared; the cell's other marks are kept.
            entry->marks = static_cast<std::uint8_t>((entry->marks & ~clsSheetCellId::kMultiSelect)
                                                     | (multi ? clsSheetCellId::kMultiSelect : 0));
        }
        cellsInRow = c;
    }
    grid_->SetColWidths(widths);
    grid_->SetRowHeights(heights);

    // On screen, outside pop-ups, widths are reset or loaded and then saved, so the store holds
    // what is shown. For print they are only loaded, and scaled. Pop-ups do neither.
    if (!IsPrinting() && !popup_) {
        if (resetWidths_)
            ResetSavedColWidths();
        else
            LoadColWidths();
        SaveColWidths();
    } else if (IsPrinting()) {
        LoadColWidths();
    }
    // A reset is done only once.
    resetWidths_ = false;
}

// ---- Column widths ----------------------------------------------------------------

namespace {

constexpr const char* kWidthList = "GI_CellWidthRegList";

std::string WidthGroup(const std::string& regName) { return "Display/" + regName + "/colwidth"; }

}  // namespace

std::string cuiSheet::GetColWidthRegName(const std::string& sheetName)
{
    if (!catalog_->HasKey(kWidthList))
        return {};
    for (int i = 0;; ++i) {
        const std::string line = catalog_->GetLine(kWidthList, i);
        const std::size_t colon = line.find(':');
        // Width list lines are "SheetName:RegName". An empty line, a '#' line or a line without a
        // colon ends the list.
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            return {};
        // The name has to match exactly: for "Orders:ord", "Orders" gives "ord" but "Order" does
        // not.
        if (line.compare(0, colon, sheetName) == 0 && colon == sheetName.size())
            return line.substr(colon + 1);
    }
}

void cuiSheet::LoadColWidths()
{
    loadingWidths_ = true;
    // Looked up by the call's name, without its style and its parameter.
    const std::string regName = GetColWidthRegName(SplitSheetCall(callText_).name);
    if (!regName.empty()) {
        const platform::SettingsStore store;
        // A column is used only where the cell in the first non-fixed row, or the last row, is
        // selectable.
        const int refRow = std::min(fixedRows_, rowCount_ - 1);
        cuiCanvas& canvas = MeasuringCanvas();
        // Screen pixels to printer pixels, by the font sizes the two are laid out in.
        const int percent = 16 * Environ().fontSizePercentage / 100;
        // For example, percentage 100 gives 16, and a font size of 10 with a pixel ratio of 4
        // gives 10 * 4 * 16 / 16 * 0.1 = 4. A percentage below 7 gives 0, and printed widths then
        // stay as laid out.
        const double factor = percent > 0 ? canvas.Font().Size()
                                                * (static_cast<double>(canvas.PixelsPerInch()) / cuiCanvas::kScreenPixelsPerInch)
                                                * 16 / percent * 0.1
                                          : 0.0;
        for (int c = 0; c < colCount_; ++c) {
            if (!IsShownSelectable(GetCell(c, refRow)))
                continue;
            const std::optional<int> stored = store.ReadInt(WidthGroup(regName), std::to_string(c));
            if (!stored)
                continue;
            // A damaged settings file must not hide or blow up a column: the
            // width is kept within the user's sizing limits, widened to the
            // markup's own width, which the sheet saves as it is.
            const int present = grid_->ColWidth(c);
            // A printed width is divided back by the scale to compare it in screen units.
            const int markup = IsPrinting() ? Trunc(present / drawScale_) : present;
            const int width = std::clamp(*stored, std::min(kMinColWidth, markup), std::max(kMaxColWidth, markup));
            // On screen the stored width is used as it is. For print it is scaled, for example 50
            // * 4 = 200, and never made wider than the laid-out width.
            if (!IsPrinting())
                grid_->SetColWidth(c, width);
            else if (factor > 0)
                grid_->SetColWidth(c, std::min(present, Trunc(width * factor + 0.5)));
        }
    }
    loadingWidths_ = false;
}

void cuiSheet::SaveColWidths()
{
    // Nothing is saved while printing or before the grid exists.
    if (IsPrinting() || !grid_)
        return;
    const std::string regName = GetColWidthRegName(SplitSheetCall(callText_).name);
    if (regName.empty())
        return;
    platform::SettingsStore store;
    // The grid's fixed rows are already capped at rowCount_-1, so this is the same reference row
    // that LoadColWidths uses.
    const int refRow = grid_->FixedRows();
    for (int c = 0; c < colCount_; ++c) {
        if (!IsShownSelectable(GetCell(c, refRow)))
            continue;
        const int width = grid_->ColWidth(c);
        // Unchanged widths are not written again.
        if (store.ReadInt(WidthGroup(regName), std::to_string(c)) != width)
            store.WriteInt(WidthGroup(regName), std::to_string(c), width);
    }
    // All the writes are committed once, at the end.
    store.Commit();
}

void cuiSheet::ResetSavedColWidths()
{
    // Removes the saved widths of every sheet in the list, not only this one, and stops at the
    // same end lines as the lookup.
    if (!catalog_->HasKey(kWidthList))
        return;
    platform::SettingsStore store;
    for (int i = 0;; ++i) {
        const std::string line = catalog_->GetLine(kWidthList, i);
        const std::size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            break;
        store.RemoveGroup(WidthGroup(line.substr(colon + 1)));
    }
    store.Commit();
}

void cuiSheet::AutoFitColumn(int col)
{
    // A column out of range is ignored.
    if (col < 0 || col >= colCount_)
        return;
    cuiCanvas& canvas = MeasuringCanvas();
    cuiCellServices* services = CellServices();
    int best = 0;
    for (int r = 0; r < rowCount_; ++r) {
        cmcCellObj* cell = GetCell(col, r);
        std::string text;
        // A fixed-row cell that is not joined to its right shows its own caption and is measured
        // even when empty. Other cells use their display text and are skipped when it is empty.
        if (r < fixedRows_ && !IsJoinedToRight(col, r))
            text = cell->GetCaption();
        else if (services)
            text = services->GetCellText(cell, 0, paramText_);
        if (text.empty() && !(r < fixedRows_ && !IsJoinedToRight(col, r)))
            continue;
        stFont font;
        ApplyCellFont(cell, font);
        canvas.SetFont(font);
        int textWidth = 0, textHeight = 0;
        MeasureTextLines(canvas, text.c_str(), textWidth, textHeight);
        // The same padding as in FillCells, so a fitted column matches a widened one.
        best = std::max(best, Trunc(8 * drawScale_ + 0.5 + textWidth));
    }
    grid_->SetColWidth(col, best);
}

// ---- Frozen columns -----------------------------------------------------------------

void cuiSheet::UpdateFrozenCols()
{
    // With freezing off, both counts are zero whatever the style asked for.
    if (!freezeEnabled_) {
        frozenInEffect_ = frozenRequested_ = 0;
        return;
    }
    frozenInEffect_ = frozenRequested_ = frozenStyle_;
    // Before the cells exist, or with nothing to freeze, only the counts are set.
    if (cells_.empty() || !grid_ || frozenStyle_ == 0)
        return;
    // Hidden columns next to the frozen ones are frozen with them.
    const int row = grid_->FixedRows();
    for (int c = grid_->FixedCols() + frozenInEffect_ + 2; c < colCount_; ++c) {
        if (GetCell(c, row)->IsShown())
            break;
        ++frozenInEffect_;
    }
}

void cuiSheet::SetFreezeEnabled(bool on)
{
    if (freezeEnabled_ == on)
        return;
    freezeEnabled_ = on;
    UpdateFrozenCols();
}

// ---- Selection tints ----------------------------------------------------------------

namespace {

ColorValue MixChannels(ColorValue text, ColorValue window, int textPart, int windowPart)
{
    // Each of the three low bytes is a weighted mean, rounded; the bits above them are cleared.
    const int total = textPart + windowPart;
    ColorValue out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int t = static_cast<int>(text >> shift & 0xFF);
        const int w = static_cast<int>(window >> shift & 0xFF);
        out |= static_cast<ColorValue>((t * textPart + w * windowPart + total / 2) / total) << shift;
    }
    return out;
}

ColorValue ToRgbValue(const QColor& c) { return RgbColor(c.red(), c.green(), c.blue()); }

}  // namespace

// Text 0 on window 255 gives (0 + 765 + 2) / 4 = 191.
ColorValue cuiSheet::DarkTintOf(ColorValue text, ColorValue window) { return MixChannels(text, window, 1, 3); }
// Text 0 on window 255 gives (0 + 1785 + 4) / 8 = 223.
ColorValue cuiSheet::LightTintOf(ColorValue text, ColorValue window) { return MixChannels(text, window, 1, 7); }

void cuiSheet::CheckSelectionTints()
{
    const ColorValue text = ToRgbValue(ToQColor(kClWindowText));
    const ColorValue window = ToRgbValue(ToQColor(kClWindow));
    // Recomputed only when a system colour changed, or while both tints are still 0.
    if (text == tintText_ && window == tintWindow_ && (darkTint_ || lightTint_))
        return;
    tintText_ = text;
    tintWindow_ = window;
    darkTint_ = DarkTintOf(text, window);
    lightTint_ = LightTintOf(text, window);
}

// ---- Layout helpers ----------------------------------------------------------------

void cuiSheet::ResetScroll()
{
    if (!grid_)
        return;
    // Scrolls back to the first non-fixed row and column, then makes the current cell current
    // again.
    grid_->SetTopRow(grid_->FixedRows());
    grid_->SetLeftCol(grid_->FixedCols());
    SetCurrentCell(GetCol(), GetRow(), true);
}

int cuiSheet::GetPreferredWidth() const
{
    // The grid's full width plus whatever the owner adds around the viewport; an owner 500 wide
    // with a viewport 480 wide and a grid 600 wide gives 620.
    return grid_->TotalWidth() + (owner_->width() - grid_->viewport()->width());
}

int cuiSheet::GetPreferredHeight() const
{
    // The same for height: the grid's full height plus the owner's height around the viewport.
    return grid_->TotalHeight() + (owner_->height() - grid_->viewport()->height());
}
