// Every command a user can reach, tried in the main window: each item of the
// main menu, each tool-bar button, each item of the tree's pop-up menus (on
// every node that has one) and of the sheets' cell and column pop-up menus
// (on a cell of every pop-up menu each page uses).
//
// An item with sub-items is a menu, a separator nothing to choose. Any other
// item that its state query leaves visible and enabled is a command, and
// choosing it must show its effect somewhere the user can see or keep: the
// image, the saved settings, the document's name or modified state or the
// window title, the window (a sheet, tree or menu built again, the tool bar,
// an in-place editor in the sheet or the tree, a window, dialog or pop-up
// shown or closed, the form enabled or disabled), the row or system
// clipboard, or a question through a message box or a file dialog. A command
// that changes none of these does nothing; only the checked item of a choice
// (the language in use, the font size in use) may keep things as they are.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/steps.h"
#include "model/list_records.h"
#include "platform/settings_store.h"
#include "ui/grid/grid.h"
#include "ui/menus/toolbar.h"
#include "ui/menus/tree.h"
#include "ui/sheet/sheet.h"

namespace {

// Everything a command can visibly change.
struct Trace {
    std::vector<std::uint8_t> image;
    QByteArray settings;
    std::string fileName;
    int modified = 0;
    QString title;
    const void* grid = nullptr;
    const void* tree = nullptr;
    QList<QAction*> menuBar;
    std::set<QWidget*> windows;
    QWidget* popup = nullptr;
    bool editor = false, toolBar = false, formVisible = false, formEnabled = false;
    int clipKind = 0, clipFirst = 0, clipCount = 0;
    QString clipText;
    std::size_t asked = 0;  // message boxes, file dialogs and modal dialogs so far

    bool operator==(const Trace&) const = default;
};

// A path of action indices from a menu root down to an item.
using ItemPath = std::vector<int>;

void CollectLeaves(const QList<QAction*>& actions, ItemPath& prefix, std::vector<ItemPath>& out)
{
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        prefix.push_back(i);
        if (a->menu())
            CollectLeaves(a->menu()->actions(), prefix, out);
        else if (!a->isSeparator())
            out.push_back(prefix);
        prefix.pop_back();
    }
}

QAction* Resolve(QWidget* root, const ItemPath& path)
{
    QList<QAction*> actions = root ? root->actions() : QList<QAction*>();
    QAction* a = nullptr;
    for (int i : path) {
        if (i >= actions.size())
            return nullptr;
        a = actions[i];
        actions = a->menu() ? a->menu()->actions() : QList<QAction*>();
    }
    return a;
}

// Visible along its whole path, and enabled.
bool IsChoosable(QWidget* root, const ItemPath& path)
{
    QList<QAction*> actions = root->actions();
    for (int i : path) {
        QAction* a = actions.value(i);
        if (!a || !a->isVisible() || !a->isEnabled())
            return false;
        actions = a->menu() ? a->menu()->actions() : QList<QAction*>();
    }
    return true;
}

QString Caption(QWidget* root, const ItemPath& path)
{
    QStringList parts;
    QList<QAction*> actions = root->actions();
    for (int i : path) {
        QAction* a = actions.value(i);
        parts << (a ? a->text() : QStringLiteral("?"));
        actions = a && a->menu() ? a->menu()->actions() : QList<QAction*>();
    }
    return parts.join(QStringLiteral(" > "));
}

// Two memory channels, a skip channel, a scan edge, a GPS memory, an entry in
// each call history and two DV repeaters heading every repeater group (one
// with USE(FROM) on, one with it off), so that the commands on rows and groups
// have data to act on.
void AddWalkData(std::uint8_t* image)
{
    AddMemoryChannelTo(image, 0, 0, 145000000, kModeFm, "FIRST");
    AddMemoryChannelTo(image, 0, 1, 433000000, kModeFm, "SECOND");
    datCh record(image);
    record.Read(kChSkip, 0);
    record.freq = 145500000;
    record.SetInUse(true);
    record.Write(kChSkip, 0);
    record.Read(kChBlankScanEdge, 0);
    record.SetInUse(true);
    record.Write(kChScanEdge, 0);
    for (int order : {layout::kTxHistFromDvOrder, layout::kTxHistFromFmOrder, layout::kTxHistToOrder,
                      layout::kTxHistReflOrder, layout::kRxHistOrder})
        image[order] = 0;
    ASSERT_TRUE(InsertGpsMemory(image, 0, GetGpsGroupFirst(image, 0)));
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        for (int useFrom : {0, 1}) {
            const int index = GetRptGroupFirst(image, g);
            ASSERT_TRUE(InsertRepeaterEntry(image, g, index));
            datCh r(image);
            r.Read(kChRepeater, index);
            std::memcpy(r.name, "WALK            ", 16);
            std::memcpy(r.rptCall, "JP1YAA A", 8);
            std::memcpy(r.gwCall, "JP1YAA G", 8);
            r.rptMode = 2;
            r.freq = 439010000;
            r.duplex = 1;
            r.offset = 5000000;
            r.useFrom = useFrom;
            r.SetInUse(true);
            r.Write(kChRepeater, index);
        }
}

class CommandWalk : public ::testing::Test {
protected:
    CommandWalk()
    {
        AddWalkData(rig_.main->CurrentBytes());
        const std::uint8_t* b = rig_.main->CurrentBytes();
        start_.assign(b, b + layout::kImageSize);
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
        cmcEvMan::Instance().DeliverQueue();
        closer_.setInterval(5);
        QObject::connect(&closer_, &QTimer::timeout, [this] { CloseWhatBlocks(); });
        rig_.form->show();
        QApplication::setActiveWindow(rig_.form.get());
        QCoreApplication::processEvents();
    }
    ~CommandWalk() override
    {
        CloseNewWindows({});
        // The walk chose languages, font sizes, column cuts and the like: the
        // tests after it in this process start from the defaults again.
        Environ().SetDefaults();
    }

    cuiMainWindow& Window() { return *rig_.form->MainWindow(); }
    cuiTree& Tree() { return *Window().Tree(); }

    // Selects the node of `call` when it is there and not yet selected.
    void SelectNode(const std::string& call)
    {
        QTreeWidgetItem* node = Tree().FindNodeByCall(call);
        if (node && Tree().View()->currentItem() != node) {
            Tree().View()->setCurrentItem(node);
            Tree().NotifySelectionChanged();
        }
    }

    // Puts the walk's data back when a command changed it, so that the next
    // command finds rows to act on (a delete before it would leave it none).
    void RestoreData()
    {
        std::uint8_t* b = rig_.main->CurrentBytes();
        if (std::equal(start_.begin(), start_.end(), b))
            return;
        std::copy(start_.begin(), start_.end(), b);
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
        cmcEvMan::Instance().DeliverQueue();
    }

    // A modal dialog, a pop-up or a new window, each of which may run an
    // event loop of its own, is noted and closed, so that the walk goes on.
    void CloseWhatBlocks()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++modals_;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++modals_;
            popup->close();
        }
        // A window that runs an event loop of its own until it closes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !keep_.count(w) && w != rig_.form.get()) {
                ++modals_;
                w->close();
            }
    }

    Trace Take()
    {
        Trace t;
        const std::uint8_t* b = rig_.main->CurrentBytes();
        t.image.assign(b, b + layout::kImageSize);
        Environ().Save();
        QFile file(QString::fromStdString(platform::SettingsStore().FileName()));
        if (file.open(QIODevice::ReadOnly))
            t.settings = file.readAll();
        t.fileName = rig_.main->GetFileName();
        t.modified = rig_.main->IsModified();
        t.title = rig_.form->windowTitle();
        cuiSheet* sheet = Window().Sheet();
        t.grid = sheet ? static_cast<const void*>(sheet->Grid()) : nullptr;
        t.editor = sheet && sheet->IsEditorVisible();
        t.tree = Window().Tree() ? static_cast<const void*>(Tree().View()) : nullptr;
        if (Window().Tree())
            for (QLineEdit* label : Tree().View()->findChildren<QLineEdit*>())
                t.editor = t.editor || label->isVisible();
        t.menuBar = rig_.form->menuBar()->actions();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                t.windows.insert(w);
        t.popup = QApplication::activePopupWidget();
        t.toolBar = Window().ToolBar() && Window().ToolBar()->Bar() && Window().ToolBar()->Bar()->isVisible();
        t.formVisible = rig_.form->isVisible();
        t.formEnabled = rig_.form->isEnabled();
        const datClipCh& clip = rig_.main->Clipboard();
        t.clipKind = clip.GetKind();
        t.clipFirst = clip.GetFirst();
        t.clipCount = clip.GetCount();
        t.clipText = QApplication::clipboard()->text();
        t.asked = rig_.boxes.Count() + rig_.files.opens.size() + rig_.files.saves.size() + modals_;
        return t;
    }

    // Chooses an item (click: what choosing it does) and tells whether
    // anything changed; the form is shown and enabled again afterwards and
    // the windows the command opened are closed.
    bool Acts(const std::function<void()>& click, bool showAgain = true)
    {
        for (int i = 0; i < 4; ++i)
            rig_.files.Cancel();
        const Trace before = Take();
        keep_ = before.windows;
        closer_.start();
        click();
        rig_.Settle(60000);
        QCoreApplication::processEvents();
        closer_.stop();
        const Trace after = Take();
        rig_.files.answers.clear();
        CloseNewWindows(before.windows);
        if (showAgain) {
            if (!rig_.form->isVisible())
                rig_.form->show();
            rig_.form->setEnabled(true);
        }
        return !(before == after);
    }

    void CloseNewWindows(const std::set<QWidget*>& keep)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !keep.count(w) && w != rig_.form.get())
                w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Walks the choosable leaves of a menu root; `root` finds it anew after
    // each command (a command may build it again). Returns the captions of
    // the items that did nothing, prefixed with `where`.
    std::vector<std::string> WalkMenu(const std::string& where, const std::function<QWidget*()>& root,
                                      const std::function<void()>& refresh, int skipCellId = -1)
    {
        std::vector<std::string> idle;
        std::vector<ItemPath> leaves;
        ItemPath prefix;
        if (QWidget* r = root())
            CollectLeaves(r->actions(), prefix, leaves);
        for (const ItemPath& path : leaves) {
            refresh();
            QWidget* r = root();
            if (!r || !IsChoosable(r, path))
                continue;
            const QString caption = Caption(r, path);
            const cmcCellObj* cell = cuiMenu::ItemCell(Resolve(r, path));
            if (cell && cell->cellId == skipCellId)
                continue;
            ++tried_;
            const bool wasChecked = Resolve(r, path)->isChecked();
            if (Acts([&] { Resolve(root(), path)->trigger(); }))
                continue;
            // The checked item of a choice (a language, a font size) keeps it.
            refresh();
            QAction* again = root() ? Resolve(root(), path) : nullptr;
            if (!(wasChecked && again && again->isChecked()))
                idle.push_back(where + ": " + caption.toStdString());
        }
        return idle;
    }

    AppRig rig_;
    std::vector<std::uint8_t> start_;  // the image with the walk's data
    QTimer closer_;
    std::set<QWidget*> keep_;  // the windows open before the command
    std::size_t modals_ = 0;
    int tried_ = 0;
};

std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

TEST_F(CommandWalk, EveryMainMenuItemAndToolBarButtonDoesSomething)
{
    auto menuBar = [this]() -> QWidget* { return rig_.form->menuBar(); };
    auto refresh = [this] {
        if (Window().Menu())
            Window().Menu()->RefreshAll(nullptr);
    };
    std::vector<std::string> idle = WalkMenu("main menu", menuBar, refresh, cell::CL_Menu_File_Exit);

    cuiToolBar* bar = Window().ToolBar();
    ASSERT_NE(bar, nullptr);
    const int buttons = bar->ButtonCount();
    for (int i = 0; i < buttons; ++i) {
        Window().RefreshToolBar();
        QToolButton* button = Window().ToolBar()->Button(i);
        if (!button || !cuiToolBar::ButtonCell(button) || !button->isVisible() || !button->isEnabled())
            continue;
        const std::string hint = button->toolTip().toStdString();
        ++tried_;
        if (!Acts([&] { Window().ToolBar()->Button(i)->click(); }))
            idle.push_back("tool bar: " + hint);
    }
    EXPECT_GT(tried_, 25);
    EXPECT_TRUE(idle.empty()) << "commands that do nothing:" << Join(idle);

    // Exit last: it closes the form (the changes the walk made are not saved).
    refresh();
    if (rig_.main->IsModified())
        rig_.boxes.Answer(platform::kIdNo);
    QAction* exit = Window().Menu()->FindItemByCellId(nullptr, cell::CL_Menu_File_Exit);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(Acts([&] { exit->trigger(); }, false));
    EXPECT_FALSE(rig_.form->isVisible());
}

TEST_F(CommandWalk, EveryTreePopUpItemDoesSomething)
{
    std::vector<std::string> calls;
    for (QTreeWidgetItemIterator it(Tree().View()); *it; ++it)
        if (!cuiTree::NodeCell(*it)->GetPopupMenuName(0).empty())
            calls.push_back(cuiTree::CallText(*it));
    ASSERT_GT(calls.size(), 50u);

    std::vector<std::string> idle;
    for (const std::string& call : calls) {
        auto select = [&] {
            SelectNode(call);
            if (Tree().PopupMenu())
                Tree().PopupMenu()->RefreshAll(nullptr);
        };
        select();
        // The node may be gone (a command deleted its group): nothing more to walk.
        auto root = [&]() -> QWidget* {
            QTreeWidgetItem* node = Tree().FindNodeByCall(call);
            return node && Tree().View()->currentItem() == node ? Tree().PopupWidget() : nullptr;
        };
        for (std::string& line : WalkMenu(call, root, select))
            idle.push_back(std::move(line));
    }
    EXPECT_TRUE(idle.empty()) << "commands that do nothing:" << Join(idle);
}

TEST_F(CommandWalk, EverySheetPopUpItemDoesSomething)
{
    std::vector<std::string> calls;
    for (QTreeWidgetItemIterator it(Tree().View()); *it; ++it)
        calls.push_back(cuiTree::CallText(*it));

    std::vector<std::string> idle;
    std::set<std::string> menusSeen;
    for (const std::string& call : calls) {
        auto open = [&] {
            SelectNode(call);
            cmcEvMan::Instance().DeliverQueue();
        };
        open();
        cuiSheet* sheet = Window().Sheet();
        if (!sheet || !sheet->Grid())
            continue;
        // The first cell of each pop-up menu the page uses, by its ids.
        struct Target {
            int category, cellId, index;
            std::string menu;
            int which;  // 0 the cell menu, 1 the column menu
        };
        std::vector<Target> targets;
        std::set<std::string> names;
        // Heading rows carry the sheet's menus too, but never the current cell.
        for (int row = sheet->Grid()->FixedRows(); row < sheet->RowCount(); ++row)
            for (int col = 0; col < sheet->ColCount(); ++col)
                for (int which = 0; which < 2; ++which) {
                    const cmcCellObj* cell = sheet->GetCell(col, row);
                    const std::string name = cell ? cell->GetPopupMenuName(which) : std::string();
                    if (!name.empty() && names.insert(std::to_string(which) + name).second)
                        targets.push_back({cell->category, cell->cellId, cell->index, name, which});
                }
        for (const Target& t : targets) {
            menusSeen.insert(t.menu);
            auto place = [&, t] {
                RestoreData();
                open();
                cuiSheet* s = Window().Sheet();
                if (!s || !s->Grid())
                    return;
                s->SelectCellByIds(t.category, t.cellId, t.index);
                QApplication::setActiveWindow(rig_.form.get());
                s->Grid()->setFocus();
                QCoreApplication::processEvents();
                if (t.which == 0)
                    s->UpdateCellPopupMenu(s->GetCol(), s->GetRow(), true);
                else
                    s->BuildColCutPopupMenu();
            };
            auto root = [this, which = t.which]() -> QWidget* {
                cuiSheet* s = Window().Sheet();
                if (!s || !s->Grid())
                    return nullptr;
                if (which == 0)
                    return s->Grid()->PopupMenu();
                // The column menu: the grid's newest menu beside the cell menu.
                QMenu* found = nullptr;
                for (QMenu* m : s->Grid()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
                    if (m != s->Grid()->PopupMenu())
                        found = m;
                return found;
            };
            place();
            for (std::string& line : WalkMenu(call + " " + t.menu, root, place))
                idle.push_back(std::move(line));
        }
    }
    EXPECT_TRUE(menusSeen.count("GI_PMenu_Channel_RptSet_NO_TX")) << "the channel pop-up menu was reached";
    EXPECT_TRUE(idle.empty()) << "commands that do nothing:" << Join(idle);
}

}  // namespace
