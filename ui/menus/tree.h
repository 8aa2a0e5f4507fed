#pragma once
// The tree built from catalog markup. A tree named N is described by the
// catalog sections "N_BasicCell" (the cell every node starts from) and
// "N_Body" (one node per line up to a line that begins with "#": the
// characters before the first "+" give the depth, deeper lines are children
// of the line above, the rest is the node's cell markup: caption, and in
// braces "ImageIndex=", "PopupMenu=", "Flag0=1" (the label may be edited) and
// the cell reference whose key text is the node's call text, for instance a
// sheet call).
//
// Every node carries its cell object. Image 6 of the image list is overlay 0
// (the error mark) and image 5 overlay 1 (the warning mark); a node's overlay
// is drawn over its image. The selected node's "PopupMenu" becomes the view's
// pop-up menu; its label may be edited only while its cell has user flag 0.
// A finished rename and a double click on a node execute a cell that the
// owner's getters fill from the node's call text.
//
// Bus events: 1 deletes the tree (its owner must not hold it then) when p2
// is the handle of the grid it was put on; 32
// selects the node whose call text is the event's text; 33 steps the
// selection back (p1 != 0) or on (p1 = 0) in tree order; 34 selects the
// selected node again so that every selection handler runs for it.
//
// Commands (rename, double click, the change handler) run inside a
// cuiCommandScope (ui/menus/menu_common.h): a tree deleted from inside one hides at
// once and its view and cells are deleted after the command has returned.
#include <QIcon>
#include <QPointer>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QTimer;
class cmcCellObj;
class cmcGTex;
class cuiImageList;
class cuiMenu;
class cuiTreeDelegate;
class cuiTreeHooks;
struct stEvent;

class cuiTree {
public:
    // May change the text shown when label editing starts (text, node's call text).
    using EditTextGetter = std::function<void(std::string& text, const std::string& callText)>;
    // Fills the cell that a rename or a double click executes (cell, node's call text).
    using CellGetter = std::function<void(cmcCellObj& cell, const std::string& callText)>;

    static constexpr int kErrorOverlay = 0;
    static constexpr int kWarningOverlay = 1;

    // Puts the view on `parent` and registers on the bus; builds no nodes.
    // The catalog and the images must outlive the tree.
    cuiTree(QWidget* parent, cmcGTex* catalog, const std::string& name, const cuiImageList* images);
    virtual ~cuiTree();
    cuiTree(const cuiTree&) = delete;
    cuiTree& operator=(const cuiTree&) = delete;

    // Reads the basic cell (the view's font and colour), adds the body's
    // nodes, expands the first node and maps the overlay images. Run once.
    void Build();
    // Adds the lines of `section` from `firstLine` under `parent` (null: the
    // top level) as in the body format; returns the lines consumed.
    int AddNodes(QTreeWidgetItem* parent, const std::string& section, int firstLine);
    // One node from the text after the first "+" of `line`, as the last
    // child of `parent` (null: the last top-level node).
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& line);
    // As AddNode, placed before `sibling` under the sibling's parent (null
    // without a sibling).
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* sibling, const std::string& line);
    // The first node in tree order whose call text is `text` (bytes compared).
    QTreeWidgetItem* FindNodeByCall(const std::string& text) const;
    // The nodes in tree order (parents before their children). The list is
    // kept until a node is added, removed or moved, so that a run of look-ups
    // by position costs one walk of the tree, not one per look-up.
    const std::vector<QTreeWidgetItem*>& NodesInOrder() const;
    // The node at that position of NodesInOrder; null outside it.
    QTreeWidgetItem* NodeAt(int index) const;
    // Counts the changes of the tree's shape: an index kept beside
    // NodesInOrder is stale when this has moved on.
    unsigned ShapeVersion() const { return shapeVersion_; }
    cmcCellObj* GetSelectedCell() const;
    // No overlay on the node and all its descendants.
    void ClearOverlays(QTreeWidgetItem* node);
    // The number of nodes in the subtree whose call text is in `calls`. A
    // node takes the overlay when it is listed itself, or when it is
    // collapsed and a descendant is listed.
    int MarkNodes(QTreeWidgetItem* node, const std::vector<std::string>& calls, int overlay);
    // Frees the cells of nodes that were deleted.
    void FreeStaleNodeData();
    // The selection-change handling for the selected node, then the change
    // handler (at once).
    void NotifySelectionChanged();
    void SetEditTextGetter(EditTextGetter getter) { editTextGetter_ = std::move(getter); }
    void SetEditedCellGetter(CellGetter getter) { editedCellGetter_ = std::move(getter); }
    void SetDblClickCellGetter(CellGetter getter) { dblClickCellGetter_ = std::move(getter); }
    // The owner's change handler: runs after the selection changed, `delay`
    // milliseconds after the last change (0: at once).
    void SetChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }
    void SetChangeDelay(int delay) { changeDelay_ = delay; }

    void OnEvent(const stEvent& event);

    // The view (the owner binds its expanded and collapsed signals).
    QTreeWidget* View() const { return view_; }
    const std::string& Name() const { return name_; }
    cmcCellObj* DefaultCell() const { return defaultCell_.get(); }
    int CellCount() const { return static_cast<int>(cells_.size()); }
    // The selected node's pop-up menu, if it has one, and whether it shows
    // on a right click.
    cuiMenu* PopupMenu() const { return popupMenu_.get(); }
    QMenu* PopupWidget() const { return popup_; }
    bool AutoPopup() const { return autoPopup_; }
    bool IsReadOnly() const { return readOnly_; }

    // Per node.
    static cmcCellObj* NodeCell(const QTreeWidgetItem* node);
    // The node cell's key text ("" without one).
    static std::string CallText(const QTreeWidgetItem* node);
    static std::string NodeText(const QTreeWidgetItem* node);
    // The caption without its trailing blanks (names are blank-padded in the
    // radio's memory, and the blanks would only push the label's end out of view).
    static void SetNodeText(QTreeWidgetItem* node, const std::string& text);
    static int NodeImage(const QTreeWidgetItem* node);
    static int NodeSelectedImage(const QTreeWidgetItem* node);
    static int NodeOverlay(const QTreeWidgetItem* node);
    void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
    void SetNodeOverlay(QTreeWidgetItem* node, int overlay);
    // The node before or after `node` in tree order, at any level.
    QTreeWidgetItem* PreviousNode(QTreeWidgetItem* node) const;
    QTreeWidgetItem* NextNode(QTreeWidgetItem* node) const;

private:
    friend class cuiTreeHooks;
    friend class cuiTreeDelegate;

    QTreeWidgetItem* NewNode(const std::string& line);
    void UpdateIcon(QTreeWidgetItem* node);
    void Select(QTreeWidgetItem* node);
    void SetReadOnly(bool on);
    void OnChanging(QTreeWidgetItem* node);
    void ClearPopup();
    void AttachPopup(QTreeWidgetItem* node);
    void OnContextPopup(const QPoint& pos);
    void OnRightButtonDown(const QPoint& pos);
    void OnDoubleClick(const QPoint& pos);
    bool HitsLabel(QTreeWidgetItem* node, const QPoint& pos) const;
    std::string EditorText(QTreeWidgetItem* node);
    void OnEdited(QTreeWidgetItem* node, const std::string& text);
    void RunChangeHandler();
    void ChangeSoon();
    void ShapeChanged();

    QPointer<QWidget> parent_;
    int parentHandle_ = 0;
    cmcGTex* catalog_;
    std::string name_;
    const cuiImageList* images_;
    QPointer<QTreeWidget> view_;
    cuiTreeHooks* hooks_ = nullptr;  // the view's event hooks (deleted with the tree)
    cuiTreeDelegate* delegate_ = nullptr;
    std::unique_ptr<cuiMenu> popupMenu_;
    QPointer<QMenu> popup_;
    bool autoPopup_ = false;
    bool readOnly_ = true;
    std::unique_ptr<cmcCellObj> defaultCell_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_;
    std::array<int, 2> overlayImages_{-1, -1};
    std::map<std::array<int, 3>, QIcon> icons_;  // (image, selected image, overlay) -> icon
    EditTextGetter editTextGetter_;
    CellGetter editedCellGetter_;
    CellGetter dblClickCellGetter_;
    std::function<void()> changeHandler_;
    int changeDelay_ = 0;
    QPointer<QTimer> changeTimer_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    unsigned shapeVersion_ = 0;
    mutable std::vector<QTreeWidgetItem*> order_;
    mutable bool orderValid_ = false;
};
