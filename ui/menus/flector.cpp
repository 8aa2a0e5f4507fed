/*
 * Places pop-ups at a cell and hosts sheets in two self-deleting windows. PlacePopupAtCell works
 * out a corner from a screen rectangle, CellScreenRect maps a capsule's cell rectangle onto the
 * screen, and PlaceFormAtCell joins them with the work area of the monitor nearest the cell.
 * cuiFlector builds a pop-up form around a sheet, sizes it to the sheet or to the work area, and
 * closes it on bus events. The form's destruction deletes the picker. cuiInformation builds a
 * fixed-size dialog and disables its owner; closing the form deletes the dialog object, which
 * enables the owner again.
 */
#include "ui/menus/flector.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "bus/evman.h"
#include "catalog/cellobj.h"
#include "catalog/gui/colorfont_qt.h"
#include "settings/gui/placement_qt.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu_common.h"
#include "ui/menus/popup_form.h"
#include "ui/sheet/cell_services.h"
#include "ui/sheet/private_catalog.h"
#include "ui/sheet/sheet.h"

namespace {

// The number by which bus events name a control: a grid's own, else the
// component number of menus and trees.
int ControlHandle(QObject* control)
{
    // qobject_cast gives null for anything that is not a grid, so menus, trees and null controls
    // fall through to ComponentHandle.
    if (auto* grid = qobject_cast<cuiGrid*>(control))
        return grid->Handle();
    return ComponentHandle(control);
}

// The client area of a control: a grid's viewport, which its cell
// rectangles are measured in.
QWidget* ClientOf(QObject* control)
{
    if (auto* grid = qobject_cast<cuiGrid*>(control))
        return grid->viewport();
    return qobject_cast<QWidget*>(control);
}

// Selects the first shown, selectable cell with this id and index.
void SelectItem(cuiSheet& sheet, int cellId, int index)
{
    // Rows are scanned before columns, so the first match in reading order wins; with no match the
    // current cell stays as built.
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < sheet.ColCount(); ++c) {
            const cmcCellObj* cell = sheet.GetCell(c, r);
            if (cell->IsShown() && cell->IsSelectable() && cell->cellId == cellId && cell->index == index) {
                sheet.SetCurrentCell(c, r, false);
                return;
            }
        }
}

}  // namespace

// ---- Placement -----------------------------------------------------------------------------

cuiPoint PlacePopupAtCell(const stRect& cell, int width, int height, const stRect& work)
{
    const int x = cell.left;
    const int y = cell.top;
    const int h = cell.bottom - cell.top;
    // 64-bit sums cannot overflow near the int range; SaturatedInt clamps the result back.
    // Example: cell (100,500)-(160,520), pop-up 200x300, work area (0,0)-(1000,700): top 520+300
    // passes 700, and 300 < 500 fits above, so top = 200; left = 108 ends at 308, so the corner is
    // (108,200).
    std::int64_t top = std::int64_t{y} + h;
    std::int64_t left = std::int64_t{x} + 8;
    bool overlaps = false;
    if (top + height > work.bottom) {
        // Room above is strict: a pop-up exactly as tall as the space above goes to the bottom of
        // the work area and covers the cell.
        if (height < std::int64_t{y} - work.top) {
            top = std::int64_t{y} - height;
        } else {
            top = std::int64_t{work.bottom} - height;
            overlaps = true;
        }
    }
    if (left + width > work.right) {
        // Only a pop-up that already covers the cell may jump to the cell's left, and only if it
        // fits strictly there; otherwise its right edge meets the work area's.
        if (overlaps && width < std::int64_t{x} - work.left)
            left = std::int64_t{x} - width;
        else
            left = std::int64_t{work.right} - width;
    }
    // A cell partly off the work area (a window pushed past the screen's
    // edge) must not take its picker out of reach.
    left = std::max<std::int64_t>(left, work.left);
    top = std::max<std::int64_t>(top, work.top);
    return {SaturatedInt(left), SaturatedInt(top)};
}

stRect CellScreenRect(const cmcCellCapsule& capsule)
{
    QWidget* client = ClientOf(capsule.ownerControl);
    // The cell rectangle is preferred; the draw rectangle stands in when the capsule has none.
    const cmcCellCapsule::Rect* r = capsule.cellRect ? capsule.cellRect : capsule.drawRect;
    if (!client || !r)
        return {};
    // The capsule's rectangle is in client coordinates, so the client's screen origin is added to
    // every edge.
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    return {origin.x() + r->left, origin.y() + r->top, origin.x() + r->right, origin.y() + r->bottom};
}

void PlaceFormAtCell(const cmcCellCapsule& capsule, QWidget* form)
{
    const stRect cell = CellScreenRect(capsule);
    const stRect work = GetWorkAreaOfRect(GetMonitors(), cell);
    const cuiPoint at = PlacePopupAtCell(cell, form->width(), form->height(), work);
    form->move(at.x, at.y);
}

// ---- The picker ----------------------------------------------------------------------------

cuiFlector::cuiFlector(const cmcCellCapsule& capsule, int itemCellId, int currentValue, cmcGTex* catalog,
                       const std::string& name)
    : ownerHandle_(ControlHandle(capsule.ownerControl)),
      name_(name),
      catalog_(std::make_unique<cuiCatalogHold>(catalog))
{
    QWidget* ownerWidget = qobject_cast<QWidget*>(capsule.ownerControl);
    form_ = new cuiPopupForm(ownerWidget);
    // The picker lives only as long as its form: the form's destruction runs this, which runs the
    // picker's destructor.
    form_->OnDestroy = [this] { delete this; };
    auto* layout = new QVBoxLayout(form_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const cuiImageList* images = capsule.sheet ? capsule.sheet->MarkImages() : nullptr;
    sheet_ = std::make_unique<cuiSheet>(form_, &capsule, 0, 0, catalog_->Get(), name_, images);
    // Without cell services there is no executor, and OnCell then returns 0 for every
    // notification, so picks do nothing.
    if (cuiCellServices* services = CellServices())
        executor_ = services->NewExecutor(sheet_.get());
    sheet_->SetCellHandler([this](cmcCellCapsule& c, int notify) { return OnCell(c, notify); });
    sheet_->SetPopupMode(true);
    sheet_->Build();
    SelectItem(*sheet_, itemCellId, currentValue);

    // Size: the sheet's whole extent, or the work area with scroll bars.
    cuiGrid* grid = sheet_->Grid();
    // No scroll bars yet, so the preferred size measures the sheet alone.
    grid->SetScrollBars(cuiGrid::ScrollBars::None);
    layout->activate();
    int width = sheet_->GetPreferredWidth();
    int height = sheet_->GetPreferredHeight();
    const stRect work = GetWorkAreaOfRect(GetMonitors(), CellScreenRect(capsule));
    // A bar is added across the other axis. Example: work area 800x600, sheet 300x900: only tall,
    // so width = min(300 + bar, 800) and height = min(900, 600) = 600.
    if (width > work.Width() || height > work.Height()) {
        const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
        const bool tall = height > work.Height();
        const bool wide = width > work.Width();
        grid->SetScrollBars(cuiGrid::ScrollBars::Both);
        width = std::min(width + (tall ? bar : 0), work.Width());
        height = std::min(height + (wide ? bar : 0), work.Height());
    }
    form_->resize(width, height);
    layout->activate();
    // The scroll position is reset after the final size, before the form is placed and shown.
    sheet_->ResetScroll();
    PlaceFormAtCell(capsule, form_);

    form_->OnDeactivate = [this] { CloseForm(); };
    form_->OnKeyPreview = [this](QKeyEvent* event) { return OnFormKeyDown(event); };
    form_->ShowWithFocus(grid);
    // A list longer than the screen opens scrolled to its selected item,
    // measured as the form shows it.
    if (grid->GetScrollBars() != cuiGrid::ScrollBars::None)
        grid->ScrollInView(grid->Col(), grid->Row());
    cmcEvMan::Instance().Listen<&cuiFlector::OnEvent>(this);
}

cuiFlector::~cuiFlector()
{
    // Listening stops first, so no bus event reaches a picker that is being taken apart.
    cmcEvMan::Instance().Unlisten<&cuiFlector::OnEvent>(this);
    sheet_.reset();
}

void cuiFlector::CloseForm()
{
    if (form_)
        form_->Release();
}

int cuiFlector::OnCell(cmcCellCapsule& capsule, int notify)
{
    if (!executor_)
        return 0;
    // Input other than a pick goes to the executor with the picker still open.
    if (capsule.inputSource != 2)
        return executor_->Execute(capsule, notify);
    // A pick: the picker goes first (whatever the opener's cell then shows,
    // a message box or a new picker, is not under it), but it is destroyed
    // only after the pick has been handed over.
    cuiCommandScope scope;
    CloseForm();
    return executor_->Execute(capsule, notify);
}

bool cuiFlector::OnFormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        CloseForm();
    // Returning false lets every key, Escape included, go on to the form as usual.
    return false;
}

void cuiFlector::OnEvent(const stEvent& event)
{
    switch (event.id) {
    case ev::ObjectDestroyed:
        if (event.p2 == ownerHandle_)
            CloseForm();
        break;
    // Any end of editing closes the picker, whichever control it belongs to.
    case ev::EndEditing: CloseForm(); break;
    case ev::AskPopupOwner:
        // Only questions about its own owner are answered, and not once the form is released, so a
        // closing picker stops claiming its owner.
        if (event.mode == stEvent::Asked && event.p2 == ownerHandle_ && !form_->IsReleased())
            cmcEvMan::Instance().Answer(1);
        break;
    default: break;
    }
}

// ---- The information dialog ----------------------------------------------------------------

void ApplyDialogFont(QWidget* form)
{
    cmcGTex& catalog = cmcGTex::Instance();
    // Without that catalog key the form keeps its inherited font.
    if (!catalog.HasKey("CellModel_BasicDialog"))
        return;
    cmcCellObj layout;
    layout.Parse(catalog.GetLine("CellModel_BasicDialog", 0), nullptr, nullptr);
    if (const stFont* font = layout.GetFont())
        form->setFont(ToQFont(*font));
}

namespace {

// The dialog's window: its destruction takes the dialog object.
class cuiInformationForm : public QWidget {
public:
    cuiInformationForm(QWidget* owner, std::function<void()> onDestroy)
        : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowCloseButtonHint),
          onDestroy_(std::move(onDestroy))
    {
        // Closing by the button, Escape or the title bar deletes the form, and its destructor then
        // deletes the dialog object.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    ~cuiInformationForm() override
    {
        if (onDestroy_)
            onDestroy_();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> onDestroy_;
};

}  // namespace

cuiInformation::cuiInformation(QWidget* owner, const std::string& caption, cmcGTex* catalog,
                               const std::string& sheetName, const cuiImageList* images)
    : owner_(owner)
{
    // The dialog object is deleted from the form's destructor; owner_ being a QPointer lets a
    // destroyed owner read as null there.
    auto* form = new cuiInformationForm(owner, [this] { delete this; });
    form_ = form;
    form_->setWindowTitle(ToDisplayText(caption));
    ApplyDialogFont(form_);

    auto* outer = new QVBoxLayout(form_);
    outer->setContentsMargins(0, 0, 0, 5);
    outer->setSpacing(5);
    auto* panel = new QFrame(form_);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    auto* sheetHost = new QWidget(panel);
    panelLayout->addWidget(sheetHost);
    outer->addWidget(panel);

    sheet_ = std::make_unique<cuiSheet>(sheetHost, nullptr, 0, 0, catalog, sheetName, images);
    sheet_->Build();
    sheet_->Grid()->SetScrollBars(cuiGrid::ScrollBars::None);
    sheetHost->layout()->activate();
    // This first fixed size is measured before the form is on screen and is checked again after
    // show.
    sheetHost->setFixedSize(sheet_->GetPreferredWidth(), sheet_->GetPreferredHeight());

    auto* button = new QPushButton(ToDisplayText(catalog->GetLine("GI_AppInd_Button_OkCancel", 0)), form_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 5, 0);
    row->addStretch(1);
    row->addWidget(button);
    outer->addLayout(row);
    button->setDefault(true);
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, form_, &QWidget::close);

    form_->adjustSize();
    // Fixing the adjusted size keeps the dialog from being resized.
    form_->setFixedSize(form_->size());
    if (owner_) {
        CenterFormOver(form_, owner_->window());
        // The owner stays disabled until the destructor enables it again.
        owner_->setEnabled(false);
    }
    form_->setEnabled(true);
    form_->show();
    // The grid's frame is known only once the form is laid out on screen: a
    // sheet measured before would lose its last pixels of rows and columns.
    const QSize fitted(sheet_->GetPreferredWidth(), sheet_->GetPreferredHeight());
    if (sheetHost->size() != fitted) {
        sheetHost->setFixedSize(fitted);
        // The earlier fixed size is lifted so adjustSize can grow or shrink the form to the new
        // sheet size.
        form_->setMinimumSize(0, 0);
        form_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        form_->adjustSize();
        form_->setFixedSize(form_->size());
        if (owner_)
            CenterFormOver(form_, owner_->window());
    }
    button->setFocus();
}

cuiInformation::~cuiInformation()
{
    // The sheet goes before the owner is enabled and takes the focus back.
    sheet_.reset();
    if (owner_) {
        owner_->setEnabled(true);
        owner_->activateWindow();
        owner_->setFocus();
    }
}

QWidget* cuiInformation::Form() const { return form_; }
