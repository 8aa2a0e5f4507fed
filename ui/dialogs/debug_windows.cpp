/*
 * Builds two self-deleting developer windows, each on a top-level Qt dialog. Each window object
 * creates a DebugForm, listens on the event bus and is tied to the form both ways: closing the
 * form destroys it, and its onDestroy callback deletes the object, while deleting the object first
 * detaches that callback and deletes the form. The image window shows either a named sheet of a
 * given catalog or one built from BuiltInLines, sizes a panel to it and places three buttons by
 * hand below it; bus events repaint it or move to an address. The free window appends each text
 * line event to a plain text box.
 */
#include "ui/dialogs/debug_windows.h"

#include <QApplication>
#include <QFrame>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "bus/evman.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "settings/gui/placement_qt.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu_common.h"
#include "ui/sheet/private_catalog.h"
#include "ui/sheet/sheet.h"

namespace {

// The generated sheet's name. It also prefixes the section keys that BuiltInLines produces, and
// the constructor falls back to it whenever no external sheet is used.
const std::string kOwnSheet = std::string("GI_Sheet_") + "EeDebugWin";
// BuiltInLines pads or cuts its result to exactly this many lines.
constexpr int kBuiltInLines = 32;
constexpr int kButtonGap = 5;
constexpr int kPanelBorder = 8;
constexpr int kBevelWidth = 2;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// A window whose owner object goes with it.
class DebugForm : public QWidget {
public:
    DebugForm(QWidget* owner, const QString& caption) : QWidget(owner, Qt::Dialog)
    {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // Closing the form deletes it, and its destructor then deletes the window object through
        // onDestroy.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(caption);
    }
    ~DebugForm() override
    {
        // The flag is set before the callback runs, so ReleaseForm, reached from the window
        // object's destructor, does not delete this form a second time. The object's QPointer
        // still points here, because Qt clears it only later, in the QObject destructor.
        destroying = true;
        // Moving the callback out empties onDestroy, so it runs at most once.
        if (const std::function<void()> done = std::move(onDestroy))
            done();
    }

    std::function<void()> onDestroy;
    bool destroying = false;
};

// Runs the layouts of a widget tree that is not shown yet. Qt lays a hidden
// widget out only when it is shown, so its children (a scroll area's
// viewport among them) would keep their first sizes until then.
void LayOutHidden(QWidget* widget)
{
    if (QLayout* layout = widget->layout()) {
        // Invalidating first makes activate recompute even a layout that considers itself current.
        layout->invalidate();
        layout->activate();
    }
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(widget, &request);
    // Direct children only, since the recursion reaches the deeper ones.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        LayOutHidden(child);
}

// The bus stores a plain function with a context pointer, so each trampoline casts the context
// back to the window that registered it.
void OnEeEvent(void* context, const stEvent& event) { static_cast<cuiEeDebugWin*>(context)->OnEvent(event); }
void OnFreeEvent(void* context, const stEvent& event) { static_cast<cuiDebugWin*>(context)->OnEvent(event); }

// Deletes a window object with its form; from the form's destruction only the object goes.
template <class Window>
void BindLifetime(DebugForm* form, Window* window)
{
    // The form holds only this callback to the window, which is otherwise owned by no one.
    form->onDestroy = [window] { delete window; };
}

void ReleaseForm(QPointer<QWidget>& form)
{
    auto* f = static_cast<DebugForm*>(form.data());
    // A null pointer (form already gone) or a form inside its own destructor is left alone;
    // otherwise onDestroy is cleared first so deleting the form does not delete the window object
    // again.
    if (f && !f->destroying) {
        f->onDestroy = nullptr;
        delete f;
    }
}

}  // namespace

// ---- image debug window --------------------------------------------------------------

std::vector<std::string> cuiEeDebugWin::BuiltInLines()
{
    std::string title = "|{($iChN)^!B(@ch0=0)}Adr|";
    std::string data = "|{($iChN)^(%CL_EeDebugWin_Adr[@ch0])}}BBB0||";
    // Each of the 16 bytes of a row gets a header cell with its hex digit and a data cell followed
    // by a spacer cell, so a byte takes two columns, which is the factor 2 in ColumnOfAddress.
    for (int digit = 0; digit < kBytesPerRow; ++digit) {
        const char d = kHexDigits[digit];
        title += std::string("|{($iChI)}") + d + "|";
        data += std::string("{($eWh)(%CL_EeDebugWin_") + d + "[@ch0])}BB|{($iSp)}|";
    }
    std::vector<std::string> lines = {
        "",
        "#" + kOwnSheet + "_Style",
        "(FixedCols=3)(FixedRows=3)",
        "#" + kOwnSheet + "_BasicCell",
        "{($Basic)}",
        "#" + kOwnSheet + "_Cells",
        "",
        title,
        "",
        ":(LoopFrom " + std::to_string(kRows) + ")",
        data,
        ":(LoopTo)",
        "#",
    };
    AppendEditMenuAndEnd(lines);
    lines.resize(kBuiltInLines);
    return lines;
}

cuiEeDebugWin::cuiEeDebugWin(QWidget* owner, const std::string& caption, cmcGTex* catalog, const char* sheetKey,
                             const cuiImageList* images)
{
    cmcEvMan::Instance().Listen(&OnEeEvent, this);
    auto* form = new DebugForm(owner, ToDisplayText(caption));
    form_ = form;
    auto* panel = new QFrame(form);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(kBevelWidth);
    panel->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);

    cmcGTex* sheetCatalog = catalog;
    std::string name = sheetKey ? sheetKey : kOwnSheet;
    // An external sheet needs both a key and a catalog; with either missing the window builds its
    // own catalog and uses kOwnSheet, ignoring any key given.
    if (!sheetKey || !catalog) {
        catalog_ = std::make_unique<cuiPrivateCatalog>(BuiltInLines());
        sheetCatalog = catalog_.get();
        name = kOwnSheet;
    }
    sheet_ = std::make_unique<cuiSheet>(panel, nullptr, 0, 0, sheetCatalog, name, images);
    sheet_->Build();
    sheet_->Grid()->SetScrollBars(cuiGrid::ScrollBars::Vertical);
    // A provisional size and a forced layout, so the preferred sizes read below come from laid-out
    // children rather than their first sizes.
    panel->resize(800, 600);
    LayOutHidden(panel);

    // The panel as wide as the sheet wants and at most half the screen high.
    // The sheet's preferred size is that of the panel it fills, its border
    // included.
    const QScreen* screen = (owner ? owner->screen() : nullptr) ? owner->screen() : QApplication::primaryScreen();
    // For example, on a screen 1080 high the panel is at most 540 high, however many rows the
    // sheet has.
    const int maxHeight = screen ? screen->geometry().height() / 2 : 384;
    panel->resize(sheet_->GetPreferredWidth(), std::min(sheet_->GetPreferredHeight(), maxHeight));

    // The three buttons, all as large as OK, at the bottom right.
    cmcGTex& buttons = catalog ? *catalog : cmcGTex::Instance();
    ok_ = new QPushButton(ToDisplayText(buttons.GetLine("GI_AppInd_Button_OkCancel", 0)), form);
    setComp_ = new QPushButton(QStringLiteral("Set Comp"), form);
    redraw_ = new QPushButton(QStringLiteral("Redraw"), form);
    // All three buttons share the widest size hint and OK's height.
    const QSize button(std::max({ok_->sizeHint().width(), setComp_->sizeHint().width(), redraw_->sizeHint().width()}),
                       ok_->sizeHint().height());
    const int width = panel->width();
    const int height = panel->height() + button.height() + 2 * kButtonGap;
    panel->move(0, 0);
    // Worked example: a panel 600 wide with 80 by 30 buttons puts OK at x 515, Set Comp at 430 and
    // Redraw at 345, all at y = panel height + 5, in a form 40 higher than the panel.
    ok_->setGeometry(width - button.width() - kButtonGap, height - button.height() - kButtonGap, button.width(),
                     button.height());
    setComp_->setGeometry(ok_->x() - kButtonGap - button.width(), ok_->y(), button.width(), button.height());
    redraw_->setGeometry(setComp_->x() - kButtonGap - button.width(), ok_->y(), button.width(), button.height());
    // The fixed size keeps the hand-placed buttons where they were put.
    form->setFixedSize(width, height);
    QObject::connect(ok_, &QPushButton::clicked, form, [form] { form->close(); });
    QObject::connect(setComp_, &QPushButton::clicked, form, [this] { OnSetComp(); });
    QObject::connect(redraw_, &QPushButton::clicked, form, [] { cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0); });

    if (owner) {
        CenterFormOver(form, owner->window());
        owner->window()->setEnabled(true);
    }
    // From here on, closing the form deletes this object.
    BindLifetime(form, this);
    form->show();
}

cuiEeDebugWin::~cuiEeDebugWin()
{
    // Unlistening comes first so no bus event reaches a half torn-down object; the sheet goes
    // before the form because it was built on the form's panel.
    cmcEvMan::Instance().Unlisten(&OnEeEvent, this);
    sheet_.reset();
    ReleaseForm(form_);
}

void cuiEeDebugWin::OnSetComp()
{
    // The comparison base is taken before the grid refresh is queued.
    cmcEvMan::Instance().Send(ev::TakeDebugBase, 0, 0);
    cmcEvMan::Instance().Post(ev::RefreshDebugGrid, 0, 0);
}

void cuiEeDebugWin::RepaintCells()
{
    if (!sheet_)
        return;
    // No particular cell: category and id 0, index -1; the capsule points at this local, which
    // lives through the call.
    cmcCellObj any;
    any.category = 0;
    any.cellId = 0;
    any.index = -1;
    cmcCellCapsule capsule;
    capsule.cell = &any;
    sheet_->OnCellDone(capsule, 32);
}

// Example: address 0x12345 lies in column 3 + 2 × 5 = 13 and row 3 + 0x1234 = 4663. A negative
// address, or no sheet, changes nothing.
void cuiEeDebugWin::ShowAddress(int address)
{
    // The found byte becomes the current cell, scrolled into view.
    if (sheet_ && address >= 0)
        sheet_->Grid()->MoveColRow(ColumnOfAddress(address), RowOfAddress(address), true, true);
}

void cuiEeDebugWin::OnEvent(const stEvent& event)
{
    // Other event ids are ignored.
    switch (event.id) {
    case ev::RefreshDebugGrid: RepaintCells(); break;
    case ev::ShowDebugAddress: ShowAddress(event.p2); break;
    default: break;
    }
}

// ---- free debug window ---------------------------------------------------------------

cuiDebugWin::cuiDebugWin(QWidget* owner)
{
    auto* form = new DebugForm(owner, QStringLiteral("Free Debug Window"));
    form_ = form;
    text_ = new QPlainTextEdit(form);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);

    // The application's main window is the reference.
    QWidget* main = nullptr;
    // The last QMainWindow among the top-level widgets wins; failing that, the owner's window is
    // used.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top))
            main = top;
    if (!main && owner)
        main = owner->window();
    // Example: a reference window 700 high gives 560; with no reference the 0 is raised to
    // kMinHeight, 100.
    const int height = main ? static_cast<int>(0.8 * main->height()) : 0;
    form->resize(form->sizeHint().width(), std::max(kMinHeight, height));
    if (main)
        CenterFormOver(form, main);
    // Listening starts only after text_ is set, since OnEvent writes to it.
    cmcEvMan::Instance().Listen(&OnFreeEvent, this);
    BindLifetime(form, this);
    form->show();
}

cuiDebugWin::~cuiDebugWin()
{
    // Unlistening comes before the form and its text box are released.
    cmcEvMan::Instance().Unlisten(&OnFreeEvent, this);
    ReleaseForm(form_);
}

void cuiDebugWin::OnEvent(const stEvent& event)
{
    if (event.id != ev::DebugLine || !text_)
        return;
    // While text is selected the line is dropped, not kept for later.
    if (!text_->textCursor().hasSelection())
        text_->appendPlainText(ToDisplayText(event.Text()));
}
