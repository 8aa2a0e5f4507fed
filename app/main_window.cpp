/*
 * Builds the program's main window around the controller and serves as its cuiMainUi. The
 * constructor registers itself and a clone-progress UI with the controller, loads the default
 * image, lays out the toolbar, a splitter holding the tree panel and the sheet panel, and a
 * two-panel status bar, then creates the printer, the dialogs and the repeater-import question,
 * and starts the controller's timer last. The controller drives the tree and the sheet through the
 * methods here, while bus events reach OnEvent to refresh the toolbar, rebuild group nodes, switch
 * language or disable the form during clone operations. OnFormClose drops the form pointer, after
 * which every method that checks it does nothing.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/main_commands.h"
#include "app/main_dialogs.h"
#include "app/sheet_factory.h"
#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "csv/rpt_import_mode.h"
#include "image/dstar_route.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "link/cloneman.h"
#include "link/gui/clone_progress_form.h"
#include "link/vqdfile.h"
#include "model/indmain.h"
#include "model/memory_group_commands.h"
#include "model_ui/cells/memory_cells.h"
#include "model_ui/sheets/model_tree.h"
#include "platform/codepage.h"
#include "platform/fatal.h"
#include "platform/gui/msgbox_qt.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "settings/language.h"
#include "settings/msgbox.h"
#include "ui/grid/grid.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/menu.h"
#include "ui/menus/menu_common.h"
#include "ui/menus/toolbar.h"
#include "ui/menus/tree.h"
#include "ui/print/printer.h"
#include "ui/sheet/sheet.h"

namespace {

constexpr const char* kMenuName = "GI_Menu_Main";
constexpr const char* kToolBarName = "GI_ToolBar_Main";
constexpr const char* kTreeName = "GI_Tree_Main";
// The floor both for the tree panel's minimum width and for the stored splitter width read at
// startup.
constexpr int kMinTreeWidth = 8;
constexpr int kSplitterWidth = 3;
// The least width of the stretching first status panel.
constexpr int kMinStatusPanel = 100;
// Node ids of the group-named nodes whose captions follow the data.
constexpr int kScanLinkNode = 107;
constexpr int kRadioGroupNode = 119;
constexpr int kRepeaterGroupNode = 149;
constexpr int kGpsGroupNode = 253;
// Counts of consecutive nodes from each base id above: scan links 107 to 116, radio groups 119 to
// 144, repeater groups 149 to 198, GPS groups 253 to 278.
constexpr int kScanLinks = 10;
constexpr int kRadioGroups = 26;
constexpr int kRepeaterGroups = 50;
constexpr int kGpsGroups = 26;

cmcGTex& Catalog() { return cmcGTex::Instance(); }

// The repeater list import asks its method with the window's dialog.
class RptImportQuestion : public cmcRptImportModeQuestion {
public:
    explicit RptImportQuestion(indMain& main) : main_(main) {}
    // Only the answer 1 counts as yes; any other value is false.
    bool AskRepeaterImportMode() override { return main_.AskRepeaterImportMode() == 1; }

private:
    indMain& main_;
};

// A name field of the image up to its first zero byte.
std::string NameField(const std::uint8_t* image, int offset)
{
    const char* p = reinterpret_cast<const char*>(image + offset);
    // At most layout::kNameLen bytes are read, so a name with no zero byte ends at its field's end
    // instead of running into the next field.
    return std::string(p, strnlen(p, layout::kNameLen));
}

// A scan link's tree text: the link number, ": " and its name.
std::string ScanLinkLabel(const std::uint8_t* image, int link)
{
    // Links count from 0: link 3 reads the name at kScanLinkNames + 3 * kNameLen and gives "3: "
    // followed by it.
    return std::to_string(link) + ": " + NameField(image, layout::kScanLinkNames + layout::kNameLen * link);
}

// A radio-memory group's tree text: its letter, ": " and its name.
std::string RadioGroupLabel(const std::uint8_t* image, int group)
{
    // Group 0 is "A" and group 25 is "Z"; kRadioGroups (26) keeps the letters within A to Z.
    return std::string(1, static_cast<char>('A' + group)) + ": "
           + NameField(image, layout::kRadioMemGroupNames + layout::kNameLen * group);
}

// Calls a function when a widget is resized.
class ResizeWatcher : public QObject {
public:
    // The watcher is a child of the widget, so it is deleted with it.
    ResizeWatcher(QWidget* widget, std::function<void()> onResize) : QObject(widget), onResize_(std::move(onResize))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            onResize_();
        // Resize events are only observed, never swallowed.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onResize_;
};

// A sunken two-pixel frame with a zero-spacing vertical layout, so the tree view or sheet added
// later fills it; CreateTree adds to this layout.
QFrame* NewPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    return panel;
}

void OnEventEntry(void* context, const stEvent& event) { static_cast<cuiMainWindow*>(context)->OnEvent(event); }

}  // namespace

// ---- building ------------------------------------------------------------------------------

cuiMainWindow::cuiMainWindow(indMain& controller, QMainWindow* form, const cuiImageList* treeImages,
                             const cuiImageList* toolBarImages, const cuiImageList* largeImages)
    : main_(controller), form_(form), treeImages_(treeImages), toolBarImages_(toolBarImages),
      largeImages_(largeImages)
{
    // Registered first, before the controller is asked to load or build anything.
    main_.SetUi(this);
    // The clone manager's progress form and message boxes belong to the form.
    cloneUi_ = std::make_unique<cuiCloneManUi>(form_.data());
    main_.CloneManager().SetUi(cloneUi_.get());
    cmcEvMan::Instance().Listen(&OnEventEntry, this);

    // The untitled default data of the stored destination.
    main_.LoadDefaultImage();
    main_.ResetImage();
    main_.MarkSaved();
    main_.CloseSheet();
    main_.DebugCompareImage() = main_.DefaultImage();

    auto* central = new QWidget(form_);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolBarHost_ = new QWidget(central);
    auto* barBox = new QVBoxLayout(toolBarHost_);
    barBox->setContentsMargins(0, 0, 0, 0);
    column->addWidget(toolBarHost_);
    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setHandleWidth(kSplitterWidth);
    splitter_->setChildrenCollapsible(false);
    splitter_->setOpaqueResize(true);
    column->addWidget(splitter_, 1);
    form_->setCentralWidget(central);

    BuildMenuAndToolBar();
    // Sent once the toolbar exists, so RefreshToolBar gives its buttons their first state.
    cmcEvMan::Instance().Send(ev::UpdateToolBar, 0, 0);

    leftPanel_ = NewPanel(splitter_);
    leftPanel_->setMinimumWidth(kMinTreeWidth);
    rightPanel_ = NewPanel(splitter_);
    splitter_->addWidget(leftPanel_);
    splitter_->addWidget(rightPanel_);
    // Only the sheet panel grows with the window; the tree keeps its width.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // The panels exist before the tree is built, since CreateTree puts its view into the left
    // panel's layout.
    main_.BuildTree();
    const int treeWidth = std::max(kMinTreeWidth, Environ().splitter);
    // A stored width of 200 in an 800-wide form gives sizes {200, 600}; a stored 0 becomes 8, and
    // the sheet side never goes below 1.
    splitter_->setSizes({treeWidth, std::max(1, form_->width() - treeWidth)});

    statusBar_ = new QStatusBar(form_);
    statusBar_->setSizeGripEnabled(false);
    for (QPointer<QLabel>& panel : statusPanels_) {
        panel = new QLabel(statusBar_);
        panel->setFrameStyle(QFrame::NoFrame);
    }
    // The first panel stretches on the left; the second is permanent on the right and sized by
    // OnStatusBarResize.
    statusBar_->addWidget(statusPanels_[0], 1);
    statusBar_->addPermanentWidget(statusPanels_[1]);
    form_->setStatusBar(statusBar_);
    new ResizeWatcher(statusBar_, [this] { OnStatusBarResize(); });

    // An image size smaller than layout::kImageSize ends the program here, before the printer and
    // dialogs are created.
    if (main_.GetImageSize() < layout::kImageSize)
        platform::Fatal("Self Check Error.\nEEPROM Map is too large.");

    cuiPrintHost printHost;
    // The printer gets callbacks rather than values, so the document path and version text are
    // read at print time.
    printHost.createSheet = [this](QWidget* parent, const std::string& call) {
        return CreateSheet(parent, call, treeImages_);
    };
    printHost.documentPath = [this] { return main_.GetDocumentPath(); };
    printHost.versionText = [this] { return main_.GetVersionText(); };
    printer_ = std::make_unique<cuiPrinter>(form_, toolBarImages_, std::move(printHost));
    dialogs_ = std::make_unique<cuiMainDialogs>(
        main_, cuiMainDialogs::Host{form_, largeImages_, treeImages_, [this] { return sheet_.get(); },
                                    [this]() -> QWidget* { return leftPanel_; }});
    rptQuestion_ = std::make_unique<RptImportQuestion>(main_);
    // The previous question is kept so the destructor can put it back.
    previousRptQuestion_ = SetRptImportModeQuestion(rptQuestion_.get());

    // Started last, once every part exists; the destructor stops it first.
    main_.StartTimer();
}

cuiMainWindow::~cuiMainWindow()
{
    main_.StopTimer();
    // The bus listener is removed before the parts below are released, so OnEvent is no longer
    // reached while they go.
    cmcEvMan::Instance().Unlisten(&OnEventEntry, this);
    SetRptImportModeQuestion(previousRptQuestion_);
    dialogs_.reset();
    printer_.reset();
    sheet_.reset();
    tree_.reset();
    toolBar_.reset();
    menu_.reset();
    // Cleared only while the controller still points at this window.
    if (main_.GetUi() == this)
        main_.SetUi(nullptr);
    main_.CloneManager().SetUi(nullptr);
}

void cuiMainWindow::BuildMenuAndToolBar()
{
    menu_ = std::make_unique<cuiMenu>(form_.data(), form_->menuBar(), &Catalog(), kMenuName);
    menu_->Build();
    toolBar_ = std::make_unique<cuiToolBar>(toolBarHost_.data(), &Catalog(), kToolBarName, toolBarImages_);
    toolBar_->Build();
    toolBarHost_->layout()->addWidget(toolBar_->Bar());
    // Visibility follows the stored flag.
    toolBarHost_->setVisible(Environ().toolbarVisible != 0);
}

QWidget* cuiMainWindow::LeftPanel() const { return leftPanel_; }
QWidget* cuiMainWindow::RightPanel() const { return rightPanel_; }
QStatusBar* cuiMainWindow::StatusBar() const { return statusBar_; }

void cuiMainWindow::RefreshToolBar()
{
    if (toolBar_)
        toolBar_->UpdateButtons();
}

void cuiMainWindow::ToggleToolBar()
{
    // The stored flag flips between 0 and 1, and the host's visibility follows it.
    Environ().toolbarVisible = Environ().toolbarVisible ? 0 : 1;
    if (toolBarHost_)
        toolBarHost_->setVisible(Environ().toolbarVisible != 0);
}

void cuiMainWindow::OnStatusBarResize()
{
    if (!statusBar_ || !statusPanels_[0] || !statusPanels_[1])
        return;
    // The first panel stretches over what the others leave; fixing its width
    // instead would keep the window from being made narrower again.
    statusPanels_[1]->setFixedWidth(statusBar_->height());
    statusPanels_[0]->setMinimumWidth(kMinStatusPanel);
}

// ---- the form ------------------------------------------------------------------------------

void cuiMainWindow::OnFormShow() { main_.UpdateTitle(); }

bool cuiMainWindow::OnFormCloseQuery()
{
    // A disabled form, as while a clone runs, refuses to close.
    if (!form_ || !form_->isEnabled())
        return false;
    // Only Cancel on the save question keeps the window open.
    if (main_.AskSaveChanges(0) == platform::kIdCancel)
        return false;
    // The restored placement, also of a maximised window.
    stFormBounds bounds = GetFormBounds(form_);
    if (form_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        // normalGeometry excludes the window frame, so the frame margins measured on the current
        // geometry are added back. E.g. margins 8, 31, 8, 8 and a normal area at (100, 100) of 800
        // by 600 give bounds (92, 69, 816, 639).
        const QRect normal = form_->normalGeometry();
        const QMargins frame(form_->geometry().left() - form_->frameGeometry().left(),
                             form_->geometry().top() - form_->frameGeometry().top(),
                             form_->frameGeometry().right() - form_->geometry().right(),
                             form_->frameGeometry().bottom() - form_->geometry().bottom());
        if (normal.isValid())
            bounds = {normal.left() - frame.left(), normal.top() - frame.top(),
                      normal.width() + frame.left() + frame.right(), normal.height() + frame.top() + frame.bottom()};
    }
    indEnviron& env = Environ();
    env.windowLeft = bounds.left;
    env.windowTop = bounds.top;
    env.windowWidth = bounds.width;
    env.windowHeight = bounds.height;
    // The tree panel's width becomes the splitter width read back at startup.
    if (leftPanel_)
        env.splitter = leftPanel_->width();
    return true;
}

void cuiMainWindow::OnFormClose()
{
    // After this, form_ is null and every method that checks it becomes a no-op.
    main_.StopTimer();
    sheet_.reset();
    tree_.reset();
    form_ = nullptr;
}

void cuiMainWindow::EnableForm(bool enable)
{
    if (!form_)
        return;
    // Noted before disabling, since NoteFocusSide does nothing once the form is disabled.
    if (!enable)
        NoteFocusSide();
    form_->setEnabled(enable);
    if (enable) {
        form_->activateWindow();
        form_->setFocus();
        // Focus then returns to whichever side was noted.
        FocusTreeOrSheet();
    }
}

void cuiMainWindow::NoteFocusSide()
{
    // Only where the user put it: a disabled form, or a tree built anew,
    // leaves no focus in the form.
    if (!form_ || !form_->isEnabled())
        return;
    QWidget* focus = form_->focusWidget();
    if (focus && focus != form_)
        focusSheet_ = !tree_ || focus != tree_->View();
}

void cuiMainWindow::FocusTreeOrSheet()
{
    if (!form_ || !form_->isVisible() || !form_->isEnabled())
        return;
    // A sheet that takes no keys (the top page) leaves them to the tree.
    if (focusSheet_ && sheet_ && sheet_->Grid() && sheet_->Grid()->isEnabled())
        sheet_->Grid()->setFocus();
    else if (tree_)
        tree_->View()->setFocus();
}

// ---- cuiMainUi: the window -----------------------------------------------------------------

void cuiMainWindow::SetTitle(const std::string& title)
{
    if (!form_)
        return;
    // The title begins with the document's file name: a local path's name,
    // or the untitled name from the catalog; the rest is catalog text.
    QString shown;
    const std::string path = main_.GetDocumentPath();
    // A path without '/' gives npos, and npos + 1 wraps to 0, so the whole path is the name. E.g.
    // "/data/a.dat" gives "a.dat".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (!main_.IsUntitled() && title.compare(0, name.size(), name) == 0)
        shown = QFile::decodeName(QByteArray::fromStdString(name)) + ToDisplayText(title.substr(name.size()));
    else
        shown = ToDisplayText(title);
    form_->setWindowTitle(shown);
}

QWidget* cuiMainWindow::ActiveWindow()
{
    // A modal widget wins, then the owner of the active window, then the form.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Not a help window: it follows the dialogs that it would own.
    if (QWidget* owner = platform::OwnerWindow(QApplication::activeWindow()))
        return owner;
    return form_;
}

bool cuiMainWindow::IsMainFormVisible() { return form_ && form_->isVisible(); }

int cuiMainWindow::RunCommand(MainCommand command, int argument)
{
    int result = 0;
    // Dispatch order: file and clone commands, then the dialogs' commands, then those below; the
    // first that handles a command returns its result, and an unknown command gives 0.
    if (RunFileAndCloneCommand(main_, form_.data(), command, argument, result))
        return result;
    if (dialogs_ && dialogs_->RunCommand(command, argument, result))
        return result;
    switch (command) {
    case MainCommand::ToggleToolBar: ToggleToolBar(); return 0;
    case MainCommand::PrintSheet: printer_->Print(false, sheet_.get()); return 0;
    case MainCommand::PrintAllSheets:
        // Every sheet call of the tree, in tree order.
        printer_->SheetCalls().clear();
        if (tree_)
            for (QTreeWidgetItemIterator it(tree_->View()); *it; ++it)
                if (const std::string call = cuiTree::CallText(*it); !call.empty())
                    printer_->SheetCalls().push_back(call);
        printer_->Print(true, sheet_.get());
        return 0;
    default: return 0;
    }
}

// ---- cuiMainUi: the tree -------------------------------------------------------------------

cuiTree* cuiMainWindow::Tree() const { return tree_.get(); }

void cuiMainWindow::CreateTree()
{
    // After the move tree_ is empty until the new tree is assigned.
    DisposeWhenIdle(std::move(tree_));
    tree_ = std::make_unique<iuiTree>(leftPanel_.data(), &Catalog(), kTreeName, treeImages_);
    QTreeWidget* view = tree_->View();
    leftPanel_->layout()->addWidget(view);
    tree_->Build();
    // The view stays hidden until ShowTree, which also selects the first top-level node.
    view->hide();
    const auto recheck = [this] { main_.RunWarningCheck(nullptr, nullptr); };
    // Expanding or collapsing any node reruns the warning check with null arguments.
    QObject::connect(view, &QTreeWidget::itemExpanded, view, recheck);
    QObject::connect(view, &QTreeWidget::itemCollapsed, view, recheck);
    // The delay is the leading integer of a catalog text; FollowMovedGroup restores this same
    // value.
    tree_->SetChangeDelay(LeadingInt(Catalog().GetText("GI_Sys_TreeChangeDelay")));
    tree_->SetChangeHandler([this] { main_.OnTreeSelectionChanged(); });
}

void cuiMainWindow::ShowTree()
{
    if (!tree_)
        return;
    tree_->View()->show();
    SelectNode(tree_->View()->topLevelItem(0));
}

void cuiMainWindow::SetupModelTree(const std::string& rootCaption)
{
    if (!tree_)
        return;
    // Only the first top-level node is renamed, its caption passed through the "%s" format.
    if (QTreeWidgetItem* root = tree_->View()->topLevelItem(0)) {
        cuiTree::SetNodeText(root, FormatCatalogText("%s", {rootCaption}));
        tree_->SetNodeImages(root, 0, 0);
    }
    // The window icon is image 0 of the large images, when it exists.
    if (largeImages_ && largeImages_->Image(0)) {
        const QIcon icon(QPixmap::fromImage(*largeImages_->Image(0)));
        QApplication::setWindowIcon(icon);
        if (form_)
            form_->setWindowIcon(icon);
    }
    tree_->SetEditTextGetter([this](std::string& text, const std::string& call) {
        text = main_.GetNodeEditText(text, call);
    });
    tree_->SetEditedCellGetter([this](cmcCellObj& cell, const std::string& call) { main_.GetEditedNodeCell(cell, call); });
    tree_->SetDblClickCellGetter(
        [this](cmcCellObj& cell, const std::string& call) { main_.GetDblClickNodeCell(cell, call); });
}

void cuiMainWindow::ApplyCheckMarks(const std::vector<std::string>& warnings, const std::vector<std::string>& errors)
{
    if (!tree_)
        return;
    QTreeWidget* view = tree_->View();
    if (view->topLevelItemCount() == 0)
        return;
    // Overlays are cleared from the first top-level node only; then every top-level node is marked
    // from last to first, errors after warnings.
    tree_->ClearOverlays(view->topLevelItem(0));
    for (int i = view->topLevelItemCount() - 1; i >= 0; --i) {
        tree_->MarkNodes(view->topLevelItem(i), warnings, cuiTree::kWarningOverlay);
        tree_->MarkNodes(view->topLevelItem(i), errors, cuiTree::kErrorOverlay);
    }
}

// Without a tree, NodeAt gives null and FindNodeIndex gives -1.
QTreeWidgetItem* cuiMainWindow::NodeAt(int index) const { return tree_ ? tree_->NodeAt(index) : nullptr; }

int cuiMainWindow::FindNodeIndex(int nodeId) { return tree_ ? tree_->FindNodeIndex(nodeId) : -1; }

int cuiMainWindow::GetNodeOverlay(int index)
{
    const QTreeWidgetItem* node = NodeAt(index);
    // -1 when no node is at that index.
    return node ? cuiTree::NodeOverlay(node) : -1;
}

void cuiMainWindow::SetNodeOverlay(int index, int overlay)
{
    if (QTreeWidgetItem* node = NodeAt(index))
        tree_->SetNodeOverlay(node, overlay);
}

void cuiMainWindow::SetNodeImage(int index, int image)
{
    QTreeWidgetItem* node = NodeAt(index);
    // The same image is given for both of the node's images, and only when it differs from the
    // current one.
    if (node && cuiTree::NodeImage(node) != image)
        tree_->SetNodeImages(node, image, image);
}

void cuiMainWindow::SetNodeCaption(int index, const std::string& caption)
{
    if (QTreeWidgetItem* node = NodeAt(index))
        cuiTree::SetNodeText(node, caption);
}

void cuiMainWindow::AddTreeNodes(const std::string& parentCall, const std::vector<std::string>& lines)
{
    if (!tree_)
        return;
    QTreeWidgetItem* parent = tree_->FindNodeByCall(parentCall);
    // An unknown parent call adds nothing.
    if (!parent)
        return;
    QTreeWidget* view = tree_->View();
    // Repainting is held off for the whole batch and turned back on after it.
    view->setUpdatesEnabled(false);
    for (const std::string& line : lines)
        tree_->AddNode(parent, line);
    view->setUpdatesEnabled(true);
}

void cuiMainWindow::DeleteTreeNodes(const std::vector<std::string>& calls)
{
    if (!tree_)
        return;
    QTreeWidget* view = tree_->View();
    view->setUpdatesEnabled(false);
    for (const std::string& call : calls)
        delete tree_->FindNodeByCall(call);
    // Runs after all deletions, once every stale node is gone.
    tree_->FreeStaleNodeData();
    view->setUpdatesEnabled(true);
}

bool cuiMainWindow::GetSelectedCall(std::string& call)
{
    const cmcCellObj* cell = tree_ ? tree_->GetSelectedCell() : nullptr;
    if (!cell)
        return false;
    call = cell->GetKeyText();
    return true;
}

void cuiMainWindow::NotifyTreeSelectionChanged()
{
    if (tree_)
        tree_->NotifySelectionChanged();
}

void cuiMainWindow::FollowMovedGroup(bool up)
{
    if (!tree_)
        return;
    // The selection steps with the group without opening another sheet.
    tree_->SetChangeHandler({});
    tree_->SetChangeDelay(0);
    cmcEvMan::Instance().Send(ev::SelectTreeStep, up ? 1 : 0, 0);
    tree_->SetChangeDelay(LeadingInt(Catalog().GetText("GI_Sys_TreeChangeDelay")));
    tree_->SetChangeHandler([this] { main_.OnTreeSelectionChanged(); });
    std::string call;
    // The open sheet takes the new call and parameter instead of being reopened.
    if (sheet_ && GetSelectedCall(call)) {
        sheet_->SetCallText(call);
        sheet_->SetParam(SplitSheetCall(call).param);
    }
}

void cuiMainWindow::SelectNode(QTreeWidgetItem* node)
{
    if (tree_ && node)
        tree_->View()->setCurrentItem(node);
}

// ---- cuiMainUi: the sheet ------------------------------------------------------------------

bool cuiMainWindow::GetSheetCall(std::string& call)
{
    if (!sheet_)
        return false;
    call = sheet_->GetCallText();
    return true;
}

bool cuiMainWindow::GetSheetPosition(stSheetPosition& position)
{
    // A position exists only while the sheet's grid is visible.
    if (!sheet_ || !sheet_->Grid() || !sheet_->Grid()->isVisible())
        return false;
    position.call = sheet_->GetCallText();
    position.column = sheet_->GetCol();
    position.row = sheet_->GetRow();
    position.leftColumn = sheet_->Grid()->LeftCol();
    position.topRow = sheet_->Grid()->TopRow();
    return true;
}

void cuiMainWindow::CloseSheet()
{
    if (!sheet_)
        return;
    // The focus side is noted only while the grid is visible.
    if (sheet_->Grid() && sheet_->Grid()->isVisible())
        NoteFocusSide();
    // sheet_ is empty afterwards, which OpenSheet relies on before creating the next one.
    DisposeWhenIdle(std::move(sheet_));
}

void cuiMainWindow::OpenSheet(const std::string& call, const stSheetPosition* start, bool relayout)
{
    CloseSheet();
    sheet_ = CreateSheet(rightPanel_, call, treeImages_);
    // The start position and width reset are set before Build, so the first build uses them.
    if (start)
        sheet_->SetStartPosition(start->column, start->row, start->leftColumn, start->topRow);
    sheet_->SetResetWidths(relayout);
    sheet_->Build();
    FocusTreeOrSheet();
}

void cuiMainWindow::RestoreSheetPosition(const stSheetPosition* position)
{
    if (!sheet_ || !sheet_->Grid())
        return;
    if (position) {
        sheet_->RestorePosition(position->column, position->row, position->leftColumn, position->topRow);
        return;
    }
    // The sheet's default start cell: its first selectable column and row.
    int col = sheet_->ColCount(), row = sheet_->RowCount();
    for (int r = 0; r < sheet_->RowCount(); ++r) {
        for (int c = 0; c < sheet_->ColCount(); ++c) {
            const cmcCellObj* cell = sheet_->GetCell(c, r);
            if (cell->IsShown() && cell->IsSelectable()) {
                // The smallest column and smallest row are taken separately over every shown,
                // selectable cell; e.g. such cells at (2, 0) and (0, 1) give (0, 0).
                col = std::min(col, c);
                row = std::min(row, r);
            }
        }
    }
    if (col < sheet_->ColCount() && row < sheet_->RowCount())
        sheet_->RestorePosition(col, row, col, row);
}

void cuiMainWindow::RunSelectedNode()
{
    if (tree_)
        ExecuteCellKey(tree_->View(), tree_->GetSelectedCell(), cmcCellCapsule::kKeyExecute, 0);
}

bool cuiMainWindow::EditPendingFrequency(int category, int row, int cellId)
{
    // Only when the grid has focus and its current cell has the same category, row index and cell
    // id.
    if (!sheet_ || !sheet_->Grid() || !sheet_->Grid()->hasFocus())
        return false;
    const cmcCellObj* current = sheet_->GetCell(sheet_->GetCol(), sheet_->GetRow());
    if (current->category != category || current->index != row || current->cellId != cellId)
        return false;
    // The row's frequency cell, with Enter on the way to open its editor.
    sheet_->SelectCellByIds(category, cell::CL_Mch_Freq, row);
    // The Return is posted, not sent, so the editor opens after the current event has been
    // handled.
    QCoreApplication::postEvent(sheet_->Grid(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    return true;
}

int cuiMainWindow::DeleteMemoryGroups(int first, int count, bool refresh)
{
    // Each of these three forwards to the free function of the same name on the current image
    // bytes.
    return ::DeleteMemoryGroups(main_.CurrentBytes(), first, count, refresh);
}

bool cuiMainWindow::MoveMemoryGroups(int first, int count, bool down)
{
    return ::MoveMemoryGroups(main_.CurrentBytes(), first, count, down);
}

bool cuiMainWindow::AddChannelToGroup(int group, int slot)
{
    return ::AddChannelToGroup(main_.CurrentBytes(), group, slot);
}

// ---- bus events ----------------------------------------------------------------------------

void cuiMainWindow::OnEvent(const stEvent& event)
{
    // Computed once, before the switch: clone events disable or enable the form only while it is
    // shown and no setup dialog is open.
    const bool shownWithoutSetup = IsMainFormVisible() && !main_.setupDialogOpen;
    switch (event.id) {
    case ev::UpdateToolBar: RefreshToolBar(); break;
    case ev::DataSetChanged: OnDataSetChanged(); break;
    case ev::SwitchLanguage: SwitchLanguage(); break;
    case ev::ScanLinkRenamed:
        // A p2 outside 0 to 9 is ignored; e.g. p2 4 relabels node 111.
        if (tree_ && event.p2 >= 0 && event.p2 < kScanLinks)
            cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, kScanLinkNode + event.p2,
                                          ScanLinkLabel(main_.CurrentBytes(), event.p2));
        break;
    case ev::ReselectCell:
        if (sheet_) {
            // The sheet is built again from the data; with p1 the cell of the
            // same category and id at index p2 becomes current.
            const cmcCellObj* current = sheet_->GetCell(sheet_->GetCol(), sheet_->GetRow());
            // Category and id are read before reopening, since opening replaces sheet_; the call
            // text is copied for the same reason.
            const int category = current->category, cellId = current->cellId;
            main_.OpenSheet(std::string(sheet_->GetCallText()));
            // sheet_ is checked again, since reopening may leave no sheet.
            if (event.p1 != 0 && sheet_)
                sheet_->SelectCellByIds(category, cellId, event.p2);
        }
        break;
    case ev::IdentifyRadio: main_.BeginCloneInfo(); break;
    case ev::InitialSetupClosed:
        if (form_) {
            // The form is shown and re-enabled when the setup dialog closes.
            form_->show();
            EnableForm(true);
        }
        break;
    case ev::DestinationDiffers: OnDestinationDiffers(event.p1 != 0); break;
    case ev::MakeImageCurrent:
        // Only while the main form is not visible does the reset image become current and saved.
        if (!IsMainFormVisible()) {
            main_.ResetImage();
            main_.MarkSaved();
        }
        break;
    case ev::CloneStarts:
        if (shownWithoutSetup)
            EnableForm(false);
        break;
    case ev::CloneEnded:
    case ev::CloneProgressClosed:
        if (shownWithoutSetup)
            EnableForm(true);
        break;
    default: break;
    }
}

void cuiMainWindow::OnDataSetChanged()
{
    if (!tree_)
        return;
    // With no sheet open, the selected node is run first.
    if (!sheet_ && form_)
        RunSelectedNode();
    std::string remembered;
    // The selection is remembered before the group nodes are rebuilt.
    GetSelectedCall(remembered);

    const int groups = GetMemGroupCount(main_.CurrentBytes());
    main_.RemoveAllGroupNodes();
    main_.SetMemoryGroupNodeCount(groups);
    // The new count is passed on only when fewer than kGroup100 groups remain.
    if (groups < kGroup100)
        main_.DropGroupSheetPositions(groups);
    cmcEvMan::Instance().Send(ev::RefreshGroupNodes, 0, 0);

    // The rebuild moved the selection: back to the same memory group when it
    // still exists, else on to the node after the one now selected.
    std::string selected;
    if (GetSelectedCall(selected) && selected != remembered) {
        QTreeWidgetItem* next = nullptr;
        // For a memory-channel sheet the node id comes from field 1 of the remembered call; any
        // other sheet moves on to the next node.
        if (remembered.find("GI_Sheet_MemoryCH") != std::string::npos)
            next = NodeAt(FindNodeIndex(CallField(remembered, 1, -1)));
        else
            next = tree_->NextNode(tree_->View()->currentItem());
        SelectNode(next);
    }
    cmcEvMan::Instance().Send(ev::ReselectTree, 0, 0);
    // The labels are posted, not sent, so they are applied after the rebuild.
    PostGroupLabels();
}

void cuiMainWindow::PostGroupLabels()
{
    cmcEvMan& bus = cmcEvMan::Instance();
    const std::uint8_t* image = main_.CurrentBytes();
    // Every group-named node gets its label; e.g. radio group 2 sets node 121 to "C: " and its
    // name.
    for (int k = 0; k < kScanLinks; ++k)
        bus.PostText(ev::SetTreeNodeText, 0, kScanLinkNode + k, ScanLinkLabel(image, k));
    for (int g = 0; g < kRadioGroups; ++g)
        bus.PostText(ev::SetTreeNodeText, 0, kRadioGroupNode + g, RadioGroupLabel(image, g));
    for (int g = 0; g < kRepeaterGroups; ++g) {
        std::string label;
        FormatRptGroupLabel(label, image, g, 0);
        bus.PostText(ev::SetTreeNodeText, 0, kRepeaterGroupNode + g, label);
    }
    for (int g = 0; g < kGpsGroups; ++g)
        bus.PostText(ev::SetTreeNodeText, 0, kGpsGroupNode + g, FormatGpsGroupLabel(image, g, 0));
}

void cuiMainWindow::SwitchLanguage()
{
    // The catalog is reset and reselected, the cell cache renewed, then the menu, toolbar and tree
    // rebuilt, the sheet closed, and DataSetChanged refills the group nodes before the title is
    // updated.
    main_.sheetStartByte = 1;
    Catalog().Reset();
    SelectCatalog(Catalog(), IsJapaneseLanguageOption(), IsJapaneseSystem());
    main_.RenewCellCache();
    if (menu_)
        menu_->Build();
    if (toolBar_) {
        toolBar_->Rebuild(&Catalog(), kToolBarName, toolBarImages_);
        // The bar is added to the host again after the rebuild.
        toolBarHost_->layout()->addWidget(toolBar_->Bar());
        toolBarHost_->setVisible(Environ().toolbarVisible != 0);
    }
    cmcEvMan::Instance().Send(ev::UpdateToolBar, 0, 0);
    main_.BuildTree();
    main_.CloseSheet();
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    main_.UpdateTitle();
}

// ---- the destination of an identified radio -------------------------------------------------

void cuiMainWindow::OnDestinationDiffers(bool isRead)
{
    const auto& reply = main_.GetIdentifyReply();
    const std::span<const std::uint8_t> info(reply.data(), reply.size());
    // A reply equal to the stored destination changes nothing.
    if (Environ().CompareInfoWithDestination(info) == 0)
        return;
    const int code = reply[18];
    // A code of 9 or above other than kUnset is refused with the file-data error, and nothing is
    // adopted.
    if (code >= 9 && code != stDestInfo::kUnset) {
        ShowVqdFileError(VqdResult::Data);  // no built-in image for that destination
        return;
    }
    // The question is asked only while the main form is visible and no setup dialog is open;
    // otherwise the destination is adopted directly.
    const bool accepted = !IsMainFormVisible() || main_.setupDialogOpen || AskChangeModel(isRead);
    if (accepted)
        main_.AdoptRadioDestination(reply.data(), 2, isRead);
}

bool cuiMainWindow::AskChangeModel(bool isRead)
{
    const int answer =
        ShowAppMessageBox(ActiveWindow(), GetCatalogText(Catalog(), "GI_AppMess_ChangeModel"),
                          platform::kMbOkCancel | platform::kMbIconExclamation | platform::kMbDefButton2);
    if (answer != platform::kIdOk)
        return false;
    // A read is accepted at once; a write also needs the save question passed.
    if (isRead)
        return true;
    if (main_.AskSaveChanges(0) == platform::kIdCancel)
        return false;
    // Marked modified unless it is untitled and unmodified; then the file name is emptied and the
    // clipboard cleared.
    if (!main_.IsUntitled() || main_.IsModified())
        main_.MarkModified();
    main_.SetFileName("");
    main_.Clipboard().Clear();
    return true;
}
