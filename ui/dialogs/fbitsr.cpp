/*
 * Implements a drop-down bit-field editor for a cell, together with the helpers it draws on.
 * MakeFBitsRLines turns a label range into the markup of a one-row check sheet, with labels from
 * FBitsRLabel. The dialog loads that markup into a private catalog unless it is given a named
 * sheet. Every cell of the sheet is routed to OnBitCell, which toggles value_ on a click or key
 * and paints the cell's mark, using CheckMarkPoints for the check shape. The optional validator is
 * consulted after each toggle to enable OK and flag cells, and again by OnOkClick and Answer
 * before the value is handed back.
 */
#include "ui/dialogs/fbitsr.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu_common.h"
#include "ui/menus/popup_form.h"
#include "ui/sheet/cell_services.h"
#include "ui/sheet/private_catalog.h"
#include "ui/sheet/sheet.h"

namespace {

// Key codes compared with capsule.keyCode in OnBitCell.
constexpr int kKeySpace = 32;
constexpr int kKeyBackSpace = 8;
constexpr int kFrame = 5;       // border of the client and button panels
constexpr int kButtonGap = 8;   // between OK and Cancel

// The generated sheet's name: held by the program, not by the catalogs.
const std::string kOwnSheet = std::string("GI_Sheet_") + "FBitsR";

// Sets the model catalog for the cell models of markup parsed meanwhile.
class ModelCatalogScope {
public:
    // Scoped: the model catalog is reset to null on exit, even if Build throws.
    explicit ModelCatalogScope(cmcGTex* catalog) { cmcCellObj::SetModelCatalog(catalog); }
    ~ModelCatalogScope() { cmcCellObj::SetModelCatalog(nullptr); }
};

}  // namespace

std::string FBitsRLabel(int style, int b, int last)
{
    // Examples: hex with b 12 gives "C"; letter with b 1 gives 'A' (64 + 1); two-digit with b 5
    // gives "05"; bit number with b 3 and last 15 gives "B12". Any style not listed falls back to
    // plain decimal.
    switch (style) {
    case kBitsLabelHex: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(b));
        return buf;
    }
    case kBitsLabelTenAsZero: return std::to_string(b == 10 ? 0 : b);
    case kBitsLabelLetter: return std::string(1, static_cast<char>(b + 64));
    case kBitsLabelTwoDigit: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d", b);
        return buf;
    }
    case kBitsLabelBitNumber: return "B" + std::to_string(last - b);
    default: return std::to_string(b);
    }
}

std::vector<std::string> MakeFBitsRLines(int first, int last, int labelStyle)
{
    // For example, first 1 and last 40 become 1..26; the dialog's constructor clamps the same way,
    // so the generated cell indices match bits_.
    last = std::min(last, first + cuiFBitsR::kMaxBits - 1);
    std::string labels;
    for (int b = first; b <= last; ++b)
        labels += "|{($iChI)}" + FBitsRLabel(labelStyle, b, last) + "|";
    std::string bits;
    const int n = last - first + 1;
    // Bit cells are indexed from 1, not from first, and a spacer cell separates neighbours but
    // does not follow the last one.
    for (int k = 1; k <= n; ++k) {
        bits += "|{($eWh)^(%CL_FBits[" + std::to_string(k) + "])}9|";
        if (k < n)
            bits += "{($iQp)}";
    }
    std::vector<std::string> lines = {
        "#" + kOwnSheet + "_Style",
        "(FixedCols=1)(FixedRows=1)",
        "#" + kOwnSheet + "_BasicCell",
        "{($Basic)(PopupMenu=GI_PMenu_NoItem)}",
        "#" + kOwnSheet + "_Cells",
        "",
        labels,
        "",
        bits,
        "",
        "",
        "#",
        "#CellModel_iChI",
        "^-WH(Color=clGray)(Font=,,clWhite,,,fsBold,)",
        "#CellModel_eWh",
        "S<_WHB",
        "#CellModel_iQp",
        "(%CT_Null.CL_Misc_QuarterPillar)",
        "#CellModel_Basic",
        "<-(Color=clWindow)(Font=DEFAULT_CHARSET,,clWindowText,-17,,,)(PopupMenu=GI_PMenu_Edit)",
        "#GI_PMenu_NoItem_BasicCell",
        "{($Basic)}",
        "#GI_PMenu_NoItem_Body",
        "+No item\t{(%CT_PopupMenu.CL_PMenu_NoItem)}",
        "#",
    };
    AppendEditMenuAndEnd(lines);
    return lines;
}

std::array<cuiPoint, 6> CheckMarkPoints(const cuiRect& cell)
{
    // Worked example: a 30 by 20 cell gives s 20, dx (10 + 6) × 0.5 = 8 and dy 0.3 × 20 × 0.5 = 3;
    // the shape is scaled to 0.7 × 20 = 14, so it spans x 8..22 and y 3..17, centred in the cell.
    const int w = cell.right - cell.left;
    const int h = cell.bottom - cell.top;
    const int s = std::min(w, h);
    const int dx = w > h ? static_cast<int>(((w - h) + 0.3 * h) * 0.5) : static_cast<int>(0.3 * w * 0.5);
    const int dy = h > w ? static_cast<int>(((h - w) + 0.3 * w) * 0.5) : static_cast<int>(0.3 * h * 0.5);
    static constexpr double kShape[6][2] = {{0, 0.4}, {0, 0.6}, {0.4, 1.0}, {1.0, 0.35}, {1.0, 0.15}, {0.4, 0.7}};
    std::array<cuiPoint, 6> points;
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<int>(cell.left + dx + s * kShape[i][0] * 0.7),
                     static_cast<int>(cell.top + dy + s * kShape[i][1] * 0.7)};
    return points;
}

// ---- The dialog -----------------------------------------------------------------------

cuiFBitsR::cuiFBitsR(const cmcCellCapsule& capsule, cmcGTex* catalog, std::uint32_t value, int firstLabel,
                     int lastLabel, int labelStyle, int markStyle, const char* sheetName, Validator validator)
    : cuiCellDialog(capsule),
      value_(value),
      first_(firstLabel),
      last_(std::min(lastLabel, firstLabel + kMaxBits - 1)),
      bits_(std::max(0, last_ - first_ + 1)),
      labelStyle_(labelStyle),
      markStyle_(markStyle),
      validator_(validator)
{
    // The client stretches; the button row below keeps its own height.
    auto* outer = new QVBoxLayout(form_);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(0);
    auto* client = new QWidget(form_);
    auto* buttons = new QWidget(form_);
    outer->addWidget(client, 1);
    outer->addWidget(buttons);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    // MakeButtons must run before ok_ and cancel_ are added to the row below.
    MakeButtons(buttons);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(kFrame, 0, kFrame, kFrame);
    row->setSpacing(kButtonGap);
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);

    cmcGTex* sheetCatalog = catalog;
    std::string name = sheetName ? sheetName : kOwnSheet;
    // Only without a sheet name is the private catalog built; a named sheet is looked up in the
    // catalog as given.
    if (!sheetName) {
        private_ = std::make_unique<cuiPrivateCatalog>(MakeFBitsRLines(first_, last_, labelStyle_));
        sheetCatalog = private_.get();
    }
    const cuiImageList* images = capsule.sheet ? capsule.sheet->MarkImages() : nullptr;
    sheet_ = std::make_unique<cuiSheet>(client, &capsule, 1, 0, sheetCatalog, name, images);
    // Every cell of the sheet comes through OnBitCell, which passes cells other than the bit cells
    // on to ExecuteOnce.
    sheet_->SetCellHandler([this](cmcCellCapsule& c, int notify) { return OnBitCell(c, notify); });
    {
        // The generated sheet brings its own cell models.
        ModelCatalogScope models(private_ ? private_.get() : nullptr);
        sheet_->Build();
    }
    cuiGrid* sheetGrid = sheet_->Grid();
    sheetGrid->SetScrollBars(cuiGrid::ScrollBars::None);
    // A click toggles the bit under it; a double click is two clicks.
    const auto sheetMouseUp = sheetGrid->OnMouseUp;
    // The sheet's own mouse-up handler runs first. A toggle follows only when the released cell is
    // the sheet's current cell, and it goes through ExecuteCell with the click key, so OnBitCell
    // does the work.
    sheetGrid->OnMouseUp = [this, sheetMouseUp](QMouseEvent* event) {
        if (sheetMouseUp)
            sheetMouseUp(event);
        if (event->button() != Qt::LeftButton || !sheet_)
            return;
        const QPoint p = event->position().toPoint();
        int col, row;
        sheet_->Grid()->GetMouseCell(p.x(), p.y(), col, row);
        if (col == sheet_->GetCol() && row == sheet_->GetRow())
            sheet_->ExecuteCell(col, row, cmcCellCapsule::kKeyClick);
    };
    sheetGrid->OnDblClick = nullptr;

    // Size: the sheet, at least the two buttons.
    outer->activate();
    // Example: two 75-pixel buttons need 75 + 75 + 10 + 8 = 168, the narrowest the content can be
    // before the client's own frame is added.
    const int buttonsWidth = ok_->sizeHint().width() + cancel_->sizeHint().width() + 2 * kFrame + kButtonGap;
    const int sheetWidth = sheet_->GetPreferredWidth();
    const int sheetHeight = sheet_->GetPreferredHeight();
    client->setFixedSize(std::max(sheetWidth, buttonsWidth) + 2 * kFrame, sheetHeight + 2 * kFrame);
    form_->adjustSize();
    // Without a validator, OK stays enabled throughout.
    if (validator_)
        ok_->setEnabled(!IsRefused());

    QObject::connect(ok_, &QPushButton::clicked, form_, [this] { OnOkClick(); });
    Show(capsule, sheetGrid);
}

cuiFBitsR::~cuiFBitsR() { sheet_.reset(); }

// Without a validator, nothing is ever refused.
bool cuiFBitsR::IsRefused() const { return validator_ && validator_(value_, first_, last_) != 0; }

void cuiFBitsR::OnOkClick()
{
    // A refused value commits nothing.
    if (!IsRefused())
        Commit();
}

std::optional<std::string> cuiFBitsR::Answer() const
{
    if (IsRefused())
        return std::nullopt;  // a refused value never reaches the calling cell
    return std::to_string(value_);
}

int cuiFBitsR::OnBitCell(cmcCellCapsule& capsule, int notify)
{
    capsule.callerCapsule = nullptr;
    if (!capsule.cell || capsule.cell->cellId != cell::CL_FBits)
        return ExecuteOnce(capsule, 0);
    const int k = capsule.cell->index;
    const bool inRange = k >= 1 && k <= kMaxBits;
    // Item k maps to bit 26 − k: k 1 is 1 << 25 and k 26 is bit 0. An index outside 1..26 gets
    // mask 0, so it neither toggles nor shows a mark.
    const std::uint32_t mask = inRange ? std::uint32_t{1} << (kMaxBits - k) : 0;
    const int key = capsule.keyCode;
    // Only Space, BackSpace and the click code toggle, and none of them does while
    // form_->IsReleased() is true.
    const bool toggle =
        inRange && !form_->IsReleased() && (key == kKeySpace || key == cmcCellCapsule::kKeyClick || key == kKeyBackSpace);
    if (toggle)
        value_ ^= mask;

    // The text is cleared first, so a clear bit shows nothing; a mark is drawn only when the
    // capsule carries a canvas.
    capsule.displayText.clear();
    if (capsule.canvas && (value_ & mask)) {
        if (markStyle_ == 0) {
            capsule.displayText = "o";
        } else if (markStyle_ == 1 && capsule.cellRect) {
            cuiCanvas& canvas = *capsule.canvas;
            const cmcCellCapsule::Rect& r = *capsule.cellRect;
            const auto points = CheckMarkPoints({r.left, r.top, r.right, r.bottom});
            canvas.SetBrushColor(canvas.FontColor());
            canvas.SetPen(canvas.FontColor());
            canvas.Polygon(points);
        }
    }
    // The error flag goes on every bit cell painted while the value is refused, not only on the
    // toggled one.
    if (IsRefused())
        capsule.stateFlags |= cmcCellCapsule::kStateError;
    if (notify && capsule.redraw)
        capsule.redraw(capsule, 1);
    if (toggle) {
        if (validator_)
            ok_->setEnabled(!IsRefused());
        // After a toggle the sheet is redrawn by a posted event, so every mark and error flag
        // follows the new value.
        cmcEvMan::Instance().Post(ev::RedrawSheet, 0, 0);
    }
    return 0;
}
