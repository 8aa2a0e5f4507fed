// Drawing one cell of a sheet, on the screen, the printer or the preview.
#include <algorithm>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "ui/grid/grid.h"
#include "ui/grid/imagelist.h"
#include "ui/sheet/sheet.h"

namespace {

constexpr ColorValue kWhite = RgbColor(255, 255, 255);
constexpr ColorValue kDarkGrey = RgbColor(0x60, 0x60, 0x60);
constexpr ColorValue kGrey = RgbColor(0x80, 0x80, 0x80);
constexpr ColorValue kSilver = RgbColor(0xC0, 0xC0, 0xC0);

// Bytes of the character that starts at i (2 for a first byte with its second).
std::size_t CharLength(std::string_view text, std::size_t i)
{
    return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The longest start of text of at most n bytes that ends on a character boundary.
std::size_t CharBoundary(std::string_view text, std::size_t n)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = i + CharLength(text, i);
        if (next > n)
            break;
        i = next;
    }
    return i;
}

// Rebuilds the text with line breaks so that no line is wider than `limit`:
// a character that would make its line too wide starts the next line (so a
// first character wider than the limit leaves an empty first line). Double-
// byte characters stay whole.
std::string WrapText(cuiCanvas& canvas, const std::string& text, int limit)
{
    std::string out;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = CharLength(text, i);
        if (text[i] == '\n') {
            out.append(text, lineStart, i + 1 - lineStart);
            lineStart = i + 1;
        } else if (canvas.TextWidth(std::string_view(text).substr(lineStart, i + len - lineStart)) > limit) {
            out.append(text, lineStart, i - lineStart);
            out += '\n';
            lineStart = i;
        }
        i += len;
    }
    out.append(text, lineStart, std::string::npos);
    return out;
}

}  // namespace

void cuiSheet::DrawCell(cuiGrid*, int col, int row, const cuiRect& rect, std::uint8_t)
{
    // Nothing is drawn while the sheet has no cells or is being built, when there is no grid, or
    // when the column or row is hidden (width or height of zero or less).
    if (cells_.empty() || building_ || !grid_ || grid_->ColWidth(col) <= 0 || grid_->RowHeight(row) <= 0)
        return;
    cuiCanvas& canvas = DrawingCanvas();
    // The brush colour and style are put back at the end, so the next drawing on this canvas
    // starts from the brush it had before this cell.
    const ColorValue savedBrush = canvas.BrushColor();
    const cuiCanvas::BrushStyle savedStyle = canvas.GetBrushStyle();
    CheckSelectionTints();

    // A right line only where the cell is not joined to its right neighbour
    // and something right of it shows.
    bool anyRight = false;
    // Only a column of nonzero width to the right allows a right line, so the last visible column
    // never gets one.
    for (int c = col + 1; c < colCount_ && !anyRight; ++c)
        anyRight = grid_->ColWidth(c) != 0;
    const bool rightAllowed = anyRight && !IsJoinedToRight(col, row);

    clsSheetCellId* entry = GetCellId(col, row);
    cmcCellObj* cell = &entry->cell;
    // drawRect may grow to the left over joined cells and is where the text goes; cellRect keeps
    // the cell's own rectangle for the handler; cr, the grid's rectangle, gets the background,
    // lines and mark.
    cmcCellCapsule::Rect drawRect{rect.left, rect.top, rect.right, rect.bottom};
    const cmcCellCapsule::Rect cellRect = drawRect;
    const cuiRect& cr = rect;
    int drawnCol = col;
    // A joined cell draws the text of the cell it joins, across all of them.
    if (cell->layoutFlags & cmcCellObj::kJoinLeft) {
        // Each step left adds that column's width to drawRect.left until a cell without kJoinLeft
        // is found. With col 3 and col 2 joined and col 1 not, drawRect spans columns 1 to 3 and
        // shows column 1's text. If every cell to the left is joined, the rectangle reaches column
        // 0 and this cell's own text is kept.
        for (int c = col - 1; c >= 0; --c) {
            drawRect.left -= grid_->ColWidth(c);
            cmcCellObj* head = GetCell(c, row);
            if (!(head->layoutFlags & cmcCellObj::kJoinLeft)) {
                cell = head;
                drawnCol = c;
                break;
            }
        }
    }

    bool selected = IsCellSelected(entry);
    if (!selected && (cell->cellFlags & cmcCellObj::kTrails) && row == grid_->Row()) {
        // owner is a scratch copy, so the search cannot change drawnCol.
        int owner = drawnCol;
        selected = FindSelectableCellLeft(owner, row);
    }

    // Background.
    const bool printing = IsPrinting();
    // Only the window colour and white count as plain. When printing, any other colour becomes
    // dark grey with white text (see the font colour below).
    const bool plainCell = cell->color == kClWindow || cell->color == kWhite;
    bool darkGrey = false;
    ColorValue background = cell->color;
    if (printing) {
        if (!plainCell) {
            darkGrey = true;
            canvas.SetBrushColor(kDarkGrey);
            canvas.FillRect(cr);
        }
    } else {
        // A selected cell is white while the editor shows, highlight when the grid has focus or
        // the sheet is a picker, and darkTint_ otherwise. Other cells of the current row at or
        // right of the first frozen column get lightTint_ under kColorSelectLine, except in a
        // picker.
        if (selected)
            background = IsEditorVisible() ? kWhite : (grid_->hasFocus() || popup_) ? kClHighlight : darkTint_;
        else if ((styleBits_ & kColorSelectLine) && row == grid_->Row()
                 && drawnCol >= grid_->FixedCols() - frozenInEffect_ && !popup_)
            background = lightTint_;
        canvas.SetBrushColor(background);
        canvas.FillRect(cr);
    }

    // Bottom and right lines.
    const ColorValue lineColor = !printing ? kGrey : plainCell ? kClBlack : kWhite;
    // Lines are grey on screen. On paper they are black on plain cells and white on dark grey
    // ones.
    if (cell->cellFlags & cmcCellObj::kBottomLine) {
        canvas.SetBrushColor(lineColor);
        canvas.FillRect({cr.left, cr.bottom - 1, cr.right, cr.bottom});
    }
    // The column just left of the frozen divider always gets a full-height black right line,
    // whatever its own setting. With FixedCols 5, frozenInEffect_ 3 and frozenRequested_ 2, that
    // is column 3.
    if (frozenInEffect_ != 0 && col == grid_->FixedCols() - (frozenInEffect_ - frozenRequested_) - 1) {
        canvas.SetBrushColor(kClBlack);
        canvas.FillRect({cr.right - 1, cr.top, cr.right, cr.bottom});
    } else if (cell->RightLine() != 0 && rightAllowed) {
        // Mark 1 is a full-height line; any other mark starts 7/10 down the cell, so with top 0
        // and bottom 20 it starts at 14. Mark 2 is resolved by GetRightLineMark only when the cell
        // draws its own text.
        int mark = cell->RightLine();
        if (mark == 2 && drawnCol == col)
            mark = GetRightLineMark(col, row);
        const int top = mark == 1 ? cr.top : cr.top + (cr.bottom - cr.top) * 7 / 10;
        canvas.SetBrushColor(lineColor);
        canvas.FillRect({cr.right - 1, top, cr.right, cr.bottom});
    }

    // Font and text colour.
    stFont font;
    ApplyCellFont(cell, font);
    canvas.SetFont(font);
    // The highlight text colour is used only when the background really is the highlight colour.
    if (selected && !printing && background == kClHighlight)
        canvas.SetFontColor(kClHighlightText);

    // The text: the cell handler's, or the caption of a cell without an id.
    std::string text;
    // The masked line length below is at most 255, so with 255 the silver tail can never start: a
    // caption cell is drawn wholly in its colour.
    int normalLength = 255;
    cmcCellCapsule& capsule = *drawCapsule_;
    // The shared draw capsule is cleared and filled for each cell that has an id. The handler,
    // called here with 0, fills displayText, normalColorLength, markPosition and the error and
    // warning state flags.
    if (cell->cellId != kNoCell) {
        capsule.Clear();
        capsule.callerCapsule = callerCapsule_.get();
        capsule.cell = cell;
        capsule.canvas = &canvas;
        capsule.drawRect = &drawRect;
        capsule.cellRect = &cellRect;
        capsule.column = col;
        capsule.row = row;
        capsule.stateFlags = static_cast<std::uint8_t>((selected ? cmcCellCapsule::kStateCurrent : 0)
                                                       | (printing ? cmcCellCapsule::kStatePrinting : 0));
        capsule.drawScale = drawScale_;
        capsule.callText = callText_.c_str();
        capsule.paramText = paramText_.c_str();
        if (cellHandler_)
            cellHandler_(capsule, 0);
        text = capsule.displayText;
        normalLength = capsule.normalColorLength & 0xFF;
    } else {
        text = cell->GetCaption();
    }

    if (printing) {
        canvas.SetFontColor(darkGrey ? kWhite : kClBlack);
    } else if (selected && background == darkTint_) {
        const ColorValue c = canvas.FontColor();
        // On the dark tint these four font colours are replaced by the window colour.
        if (c == kClBtnFace || c == darkTint_ || c == kSilver || c == kClGrayText)
            canvas.SetFontColor(kClWindow);
    }

    // The height of the text's lines (an empty text has none).
    int textHeight = 0;
    // Line heights are summed until GetField runs out of fields; an empty text gives 0.
    for (int n = 0; !text.empty(); ++n) {
        const std::optional<std::string> line = GetField(text, '\n', n);
        if (!line)
            break;
        textHeight += canvas.TextHeight(*line);
    }
    const cuiRect textRect{drawRect.left, drawRect.top, drawRect.right, drawRect.bottom};
    // The top is worked out from the unwrapped lines, so wrapping that adds lines does not move
    // the first line.
    int y = CalcTextTop(textRect, cell->VAlign(), drawScale_, textHeight);
    if (cell->layoutFlags & cmcCellObj::kWrap) {
        const int w = drawRect.right - drawRect.left;
        // A wrapping cell leaves 10% of its width free: a 100-pixel drawRect wraps at 90, the same
        // limit the in-place editor uses.
        text = WrapText(canvas, text, w - w * 10 / 100);
    }

    // A stale pen position of another cell must not place this cell's mark.
    canvas.MoveTo(cr.right, cr.top);
    const ColorValue textColor = canvas.FontColor();
    int remaining = normalLength;
    for (int n = 0;; ++n) {
        const std::optional<std::string> line = GetField(text, '\n', n);
        if (!line)
            break;
        const int w = canvas.TextWidth(*line);
        // The text never starts left of drawRect, so centred or right-aligned text wider than the
        // cell is cut on the right.
        const int x = std::max(CalcTextLeft(textRect, cell->HAlign(), drawScale_, w), drawRect.left);
        canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
        // Text that fits with a pixel to spare is drawn as it is; wider text is clipped to the
        // text rectangle.
        const bool unclipped = drawRect.left + w + 1 < drawRect.right;
        const auto out = [&](std::string_view t) {
            if (unclipped)
                canvas.TextOut(x, y, t);
            else
                canvas.TextRect(textRect, x, y, t);
        };
        const int length = static_cast<int>(line->size() & 0xFF);
        // The tail shows when the line has at least one byte past the remaining normal count. With
        // normalLength 5, a 6-byte line is drawn in silver and its first 5 bytes are drawn over it
        // in the text colour, while a 5-byte line is drawn plainly. Printing, or a text colour
        // equal to the window colour, turns this off.
        if (!printing && textColor != kClWindow && length - 1 >= remaining) {
            // The silver tail: all of the line in silver, then its normal
            // start again in the text colour, never half a character.
            canvas.SetFontColor(kSilver);
            out(*line);
            canvas.SetFontColor(textColor);
            if (remaining > 0)
                out(std::string_view(*line).substr(0, CharBoundary(*line, static_cast<std::size_t>(remaining))));
        } else {
            out(*line);
        }
        // The normal count runs on across lines without counting the breaks: with 5, a first line
        // of 3 bytes leaves 2 for the next.
        remaining = std::max(0, remaining - length);
        y += canvas.TextHeight(*line);
    }

    // The record's error or warning mark.
    const bool error = capsule.stateFlags & cmcCellCapsule::kStateError;
    const bool warning = capsule.stateFlags & cmcCellCapsule::kStateWarning;
    if (markImages_ && cell->cellId != kNoCell && (error || warning)) {
        // On paper the mark is half the cell height; on screen it has the image's own size.
        const int size = printing ? (cr.bottom - cr.top) >> 1 : markImages_->Width();
        int mode = capsule.markPosition;
        // Position 0 means left (1) for HAlign 2 and after the text (3) otherwise. Mode 3 uses the
        // pen's x when that lies left of the limit, else the cell's right edge less the mark and a
        // pixel. With right 100 and size 16 the limit is 83.
        if (mode == 0)
            mode = cell->HAlign() == 2 ? 1 : 3;
        int x;
        if (mode == 1) {
            x = cr.left + size / 8;
        } else {
            const int limit = cr.right - size - 1;
            x = mode == 3 && canvas.PenPos().x < limit ? canvas.PenPos().x : std::max(cr.left, limit);
        }
        if (!printing) {
            canvas.DrawImage(*markImages_, error ? 6 : 5, x, cr.bottom - markImages_->Height() - 1);
        } else {
            // A printed mark fills a size-by-size box whose bottom is e above the cell's bottom:
            // size 16 gives h 8 and e 2, and the box starts 18 above the bottom.
            const int h = size / 2;
            const int e = size / 8;
            const int ox = x;
            const int oy = cr.bottom - size - e;
            const auto shape = [&](std::initializer_list<cuiPoint> points) {
                std::vector<cuiPoint> moved;
                for (const cuiPoint& p : points)
                    moved.push_back({p.x + ox, p.y + oy});
                canvas.Polygon(moved);
            };
            if (error) {
                canvas.SetPen(kClBlack, 1);
                canvas.SetBrushColor(kClBlack);
                // The error mark is a twelve-corner X filled black across the box.
                shape({{e, 0}, {h, h - e}, {size - 1 - e, 0}, {size - 1, e}, {h + e, h}, {size - 1, size - 1 - e},
                       {size - 1 - e, size - 1}, {h, h + e}, {e, size - 1}, {0, size - 1 - e}, {h - e, h}, {0, e}});
            } else {
                // The warning mark is a white triangle, outlined with a pen that grows by one
                // pixel per 16 of size, with two black quadrilaterals inside it.
                canvas.SetPen(kClBlack, size / 16 + 1);
                canvas.SetBrushColor(kWhite);
                shape({{h, 0}, {size - 1, size - 1}, {0, size - 1}});
                canvas.SetPen(kClBlack, 1);
                canvas.SetBrushColor(kClBlack);
                const int t = size / 10;
                shape({{h - e, size / 3}, {h + e, size / 3}, {h + t, 2 * size / 3}, {h - t, 2 * size / 3}});
                shape({{h - t, 3 * size / 4}, {h + t, 3 * size / 4}, {h + t, size / 6 + 3 * size / 4},
                       {h - t, size / 6 + 3 * size / 4}});
            }
        }
    }
    // The draw capsule is reused, and cells without an id do not clear it, so these flags are
    // removed here to keep them from marking the next cell drawn.
    capsule.stateFlags &= static_cast<std::uint8_t>(~(cmcCellCapsule::kStateError | cmcCellCapsule::kStateWarning));

    canvas.SetBrushColor(savedBrush);
    canvas.SetBrushStyle(savedStyle);
}
