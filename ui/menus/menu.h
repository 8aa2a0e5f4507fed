#pragma once
// Menus built from catalog markup. A menu named N is described by the
// catalog sections "N_BasicCell" (the cell every item starts from) and
// "N_Body" (one item per line: the characters before the first "+" give the
// depth, deeper lines are sub-items of the line above, the rest is the item's
// cell markup: caption, and in braces the cell reference, optionally with
// ":" and a shortcut text, "ImageIndex=" and other attributes; a caption "-"
// is a separator).
//
// Every item carries its cell object. A click executes the cell with key code
// 13; a state query executes it with key code 0 and takes the check mark
// (user flag 0), hidden (1), disabled (2), the caption (3, when set) and the
// image index from it. The menu clears user flags 0-3 before each query.
//
// The same class builds the main menu (root: a menu bar) and pop-up menus
// (root: a pop-up menu). A pop-up menu whose owner is a widget makes its
// shortcuts act while the focus is in that widget, before the widget's own
// key handling; the main menu's shortcuts act in its whole window.
//
// Bus events (every menu receives them): 10 refreshes every item; 11 removes
// the sub-items of the item whose cell id is p2; 12 fills the item whose cell
// id is p2 from the section named by the event's text plus "_Body", with the
// menu whose Handle() is p1 as context (its root owns the new items, and they
// run its click closure).
//
// Context of state queries: before a state query the menu asks event 13 with
// p1 = ComponentHandle() of the item's owner (for top-level items that is the
// root: RootHandle()). A sheet whose pop-up menu has that root answers with
// AnswerContextCell(its current cell), and events 15 and 16 with
// AnswerContextText(parameter text) and AnswerContextText(call text); the
// query then runs with a caller capsule holding a copy of that cell and
// those texts.
//
// Commands run inside a cuiCommandScope (ui/menus/menu_common.h): a menu rebuilt,
// cleared or deleted from inside a click takes its new items at once, while
// the old items and cells are detached at once and deleted only after the
// click has returned. Who deletes a pop-up menu widget from inside a click
// should do it with DisposeObjectWhenIdle.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class QAction;
class QMenu;
class cmcCellCapsule;
class cmcCellObj;
class cmcGTex;
struct stEvent;

class cuiMenu {
public:
    using ClickFn = std::function<void(QAction* item)>;

    // `owner` is handed to every executed cell as the capsule's control;
    // `root` is the menu bar or pop-up menu whose items the menu builds.
    // Without `click` the menu's own OnItemClick handles clicks. Registers
    // on the bus; builds nothing.
    cuiMenu(QObject* owner, QWidget* root, cmcGTex* catalog, const std::string& name, ClickFn click = {});
    // The items stay with their widgets, without their cells.
    ~cuiMenu();
    cuiMenu(const cuiMenu&) = delete;
    cuiMenu& operator=(const cuiMenu&) = delete;

    // Clears the root, reads the basic cell and adds the body's items.
    void Build();
    // Adds the lines of `section` from `firstLine` under `parent` (null: the
    // root) as in the body format; returns the lines consumed. With a
    // context, the context's root owns the new items and they run its click
    // closure.
    int AddItems(QAction* parent, const std::string& section, int firstLine, cuiMenu* context);
    // One item from the text after the first "+" of `line`, appended to the
    // sub-items of `parent` (null: the root).
    QAction* AddItem(QAction* parent, const std::string& line, cuiMenu* context);
    // Removes every sub-item of `item` (null: the root), then frees the
    // cells that no item under the root refers to any more.
    void ClearItems(QAction* item);
    // The first item in `item`'s subtree (null: the root's), depth first and
    // each item before its sub-items, whose cell has that id; null if none.
    QAction* FindItemByCellId(QAction* item, int cellId) const;
    // `wanted` when it lies in `item`'s subtree (null: the root's), else null.
    QAction* FindItem(QAction* item, QAction* wanted) const;
    // Forgets the last owner, then refreshes `item` (null: the root).
    void RefreshAll(QAction* item);
    // Refreshes the state of `item` (null: the root) and of all its sub-items.
    void RefreshItem(QAction* item);
    // The default click: an item under the root executes its cell with key
    // code 13, then every item is refreshed.
    void OnItemClick(QAction* item);
    void OnEvent(const stEvent& event);

    QWidget* Root() const { return root_; }
    QObject* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    cmcCellObj* BasicCell() const { return basicCell_.get(); }
    int CellCount() const { return static_cast<int>(cells_.size()); }
    // The sub-items of `item` (null: the root).
    QList<QAction*> SubItems(QAction* item) const;

    // Event 12 names the context menu by this number.
    int Handle() const { return handle_; }
    static cuiMenu* FromHandle(int handle);
    // Event 13's p1 for the root's own items.
    int RootHandle() const;

    // What an item carries (null and -1 for an action no menu made).
    static cmcCellObj* ItemCell(const QAction* item);
    static int ItemImageIndex(const QAction* item);
    static bool ItemHasClick(const QAction* item);

    // Answers of a sheet to events 13, 15 and 16 (see above).
    static void AnswerContextCell(const cmcCellObj& cell);
    static void AnswerContextText(const std::string& text);

private:
    // An item's click: the closure of the menu named on the item, as a command.
    static void Dispatch(QAction* item);
    QMenu* SubMenuOf(QAction* item);
    void RemoveItem(QAction* item);
    void FreeUnusedCells();
    void AskContext(int ownerHandle);
    void CollectCells(QAction* item, std::unordered_set<const cmcCellObj*>& out) const;

    QPointer<QObject> owner_;
    cmcGTex* catalog_;
    std::string name_;
    QPointer<QWidget> root_;
    ClickFn click_;
    std::unique_ptr<cmcCellObj> basicCell_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_;
    int lastOwner_ = 0;
    std::unique_ptr<cmcCellCapsule> refreshCapsule_;
    std::unique_ptr<cmcCellObj> contextCell_;
    std::unique_ptr<cmcCellCapsule> contextCapsule_;
    std::string contextParam_;
    std::string contextCall_;
    int handle_;
    Qt::ShortcutContext shortcutContext_ = Qt::WindowShortcut;
    QPointer<QWidget> shortcutHost_;
    bool refreshing_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
