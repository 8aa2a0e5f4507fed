/*
 * Wraps a QTreeWidget whose nodes are built from a catalog outline. Each node stores a pointer to
 * a cell owned by cells_, plus image and overlay indices, in item data roles. A hooks object and a
 * label delegate route view events back to the tree, and the destructor cuts their link. A change
 * of the current node rebuilds its pop-up menu, sets read-only from the cell's user flag 0 and
 * runs the change handler, immediately or after a delay. Bus events select nodes by call text,
 * step through them or reselect, and the destruction of the parent grid deletes the tree. Handlers
 * may delete the tree, so callers check a weak copy of life_.
 */
#include "ui/menus/tree.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <unordered_set>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "catalog/gui/colorfont_qt.h"
#include "ui/grid/grid.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/menu.h"
#include "ui/menus/menu_common.h"

namespace {

// The roles hold the cell pointer as an integer, the normal image, the selected image and the
// overlay (-1 for none).
constexpr int kCellRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
constexpr int kOverlayRole = Qt::UserRole + 3;

// The view, with its item look-up open to the tree.
class TreeView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::itemFromIndex;
};

// Without an overlay the image is only converted. With one, the image becomes premultiplied ARGB
// and the overlay is drawn at its top-left corner.
QPixmap WithOverlay(const QImage& image, const QImage* overlay)
{
    if (!overlay)
        return QPixmap::fromImage(image);
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.drawImage(0, 0, *overlay);
    painter.end();
    return QPixmap::fromImage(out);
}

// Gives `none` for a null node or a role that was never set.
int IntRole(const QTreeWidgetItem* node, int role, int none)
{
    if (!node)
        return none;
    const QVariant value = node->data(0, role);
    return value.isValid() ? value.toInt() : none;
}

}  // namespace

// The view's mouse events, selection and context-menu signals and change
// timer reach the tree through this object; the tree cuts the link when it
// goes, even while one of these is running.
class cuiTreeHooks : public QObject {
public:
    explicit cuiTreeHooks(cuiTree* owner) : tree(owner) {}
    // Set to null by the tree's destructor; every hook checks it before use.
    cuiTree* tree;

protected:
    // A right press selects the node under the cursor and a left double-click goes to
    // OnDoubleClick. The filter always returns false, so the view still handles the event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!tree)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton)
                tree->OnRightButtonDown(mouse->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                tree->OnDoubleClick(mouse->position().toPoint());
        }
        return false;
    }
};

// The label editor: its text comes from the tree, and a finished edit runs
// the rename cell instead of changing the node.
class cuiTreeDelegate : public QStyledItemDelegate {
public:
    cuiTreeDelegate(cuiTree* owner, QObject* parent) : QStyledItemDelegate(parent), tree(owner) {}
    cuiTree* tree;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // No editor while read-only, so editing never starts. Otherwise the pop-up menu is cleared
        // for the duration of the edit.
        if (!tree || tree->readOnly_)
            return nullptr;
        tree->ClearPopup();
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!tree || !line)
            return;
        // The editor starts from EditorText, which may differ from the node's shown label.
        line->setText(ToDisplayText(tree->EditorText(Node(index))));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // The node's text is not changed here; OnEdited runs the rename cell instead.
        if (tree && line)
            tree->OnEdited(Node(index), FromDisplayText(line->text()));
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // When the editor closes, the current node's pop-up menu is attached again.
        QStyledItemDelegate::destroyEditor(editor, index);
        if (tree && tree->view_)
            tree->AttachPopup(tree->view_->currentItem());
    }

private:
    QTreeWidgetItem* Node(const QModelIndex& index) const
    {
        return static_cast<TreeView*>(tree->view_.data())->itemFromIndex(index);
    }
};

// ---- Construction ------------------------------------------------------------------

cuiTree::cuiTree(QWidget* parent, cmcGTex* catalog, const std::string& name, const cuiImageList* images)
    : parent_(parent), catalog_(catalog), name_(name), images_(images)
{
    // Only a grid parent gives a handle. Any other parent leaves it 0, so the ObjectDestroyed
    // check in OnEvent never matches.
    if (auto* grid = qobject_cast<cuiGrid*>(parent))
        parentHandle_ = grid->Handle();
    view_ = new TreeView(parent);
    view_->setHeaderHidden(true);
    view_->setColumnCount(1);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    if (images_)
        view_->setIconSize(QSize(images_->Width(), images_->Height()));
    delegate_ = new cuiTreeDelegate(this, view_);
    view_->setItemDelegate(delegate_);

    // The hooks object has no parent; the destructor queues it for deletion.
    auto* hooks = new cuiTreeHooks(this);
    hooks_ = hooks;
    view_->viewport()->installEventFilter(hooks);
    // Pop-up and read-only state are updated first, then the change handler is scheduled. The
    // second check covers OnChanging having destroyed the tree.
    QObject::connect(view_, &QTreeWidget::currentItemChanged, hooks, [hooks](QTreeWidgetItem* current) {
        if (hooks->tree) {
            hooks->tree->OnChanging(current);
            if (hooks->tree)
                hooks->tree->ChangeSoon();
        }
    });
    QObject::connect(view_, &QWidget::customContextMenuRequested, hooks, [hooks](const QPoint& pos) {
        if (hooks->tree)
            hooks->tree->OnContextPopup(pos);
    });
    // Any change of the tree's shape makes the kept node order stale.
    QAbstractItemModel* model = view_->model();
    const auto shapeChanged = [hooks] {
        if (hooks->tree)
            hooks->tree->ShapeChanged();
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, hooks, shapeChanged);
    // Reacting before removal too keeps a stale order from being used while rows are going away.
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, hooks, shapeChanged);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, hooks, shapeChanged);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, hooks, shapeChanged);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, hooks, shapeChanged);
    QObject::connect(model, &QAbstractItemModel::modelReset, hooks, shapeChanged);
    // The single-shot timer restarts on each change, so only the last change runs the handler.
    // With a 300 ms delay and two changes 100 ms apart, the handler runs once, 300 ms after the
    // second.
    changeTimer_ = new QTimer(view_);
    changeTimer_->setSingleShot(true);
    QObject::connect(changeTimer_, &QTimer::timeout, hooks, [hooks] {
        if (hooks->tree)
            hooks->tree->RunChangeHandler();
    });
    // The tree starts read-only; selecting a node whose cell has user flag 0 allows renaming.
    SetReadOnly(true);
    cmcEvMan::Instance().Listen<&cuiTree::OnEvent>(this);
}

cuiTree::~cuiTree()
{
    // Unlistening first means no bus event can reach the tree while it is being torn down.
    cmcEvMan::Instance().Unlisten<&cuiTree::OnEvent>(this);
    hooks_->tree = nullptr;
    DisposeObjectWhenIdle(hooks_);
    // The delegate is the view's child. If the view was already deleted with its parent, the
    // QPointer is null and the delegate went with it.
    if (view_)
        delegate_->tree = nullptr;
    // The menu object is released before its QMenu is queued for deletion.
    popupMenu_.reset();
    DisposeObjectWhenIdle(popup_.data());
    DisposeObjectWhenIdle(view_.data());
    // A command of this tree may still be running: what it uses goes when it has returned.
    DisposeWhenIdle(std::make_unique<std::vector<std::unique_ptr<cmcCellObj>>>(std::move(cells_)));
    DisposeWhenIdle(std::move(defaultCell_));
}

// ---- Building ----------------------------------------------------------------------

void cuiTree::Build()
{
    // The basic cell sets the view's font, text colour and background.
    defaultCell_ = std::make_unique<cmcCellObj>();
    defaultCell_->Parse(catalog_->GetLine(name_ + "_BasicCell", 0), nullptr, nullptr);
    QPalette palette = view_->palette();
    if (const stFont* font = defaultCell_->GetFont()) {
        view_->setFont(ToQFont(*font));
        palette.setColor(QPalette::Text, ToQColor(font->color));
    }
    palette.setColor(QPalette::Base, ToQColor(defaultCell_->color));
    view_->setPalette(palette);
    AddNodes(nullptr, name_ + "_Body", 0);
    if (QTreeWidgetItem* first = view_->topLevelItem(0))
        first->setExpanded(true);
    overlayImages_ = {6, 5};  // overlay 0 the error mark, 1 the warning mark
}

int cuiTree::AddNodes(QTreeWidgetItem* parent, const std::string& section, int firstLine)
{
    // Each outline line becomes a node under the node given; nothing extra is done for a first
    // child.
    auto add = [this](QTreeWidgetItem* under, const std::string& line) { return AddNode(under, line); };
    auto firstChild = [](QTreeWidgetItem*) {};
    return ReadOutline<QTreeWidgetItem*>(*catalog_, section, firstLine, parent, add, firstChild);
}

QTreeWidgetItem* cuiTree::NewNode(const std::string& line)
{
    auto cell = std::make_unique<cmcCellObj>();
    // The cell is parsed from the line's cell text with the basic cell as base. The node stores
    // only its address, and cells_ owns it.
    cell->Parse(SplitOutlineLine(line).cellText, nullptr, defaultCell_.get());
    auto* node = new QTreeWidgetItem;
    node->setText(0, ToDisplayText(cell->GetCaption()));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, kCellRole, QVariant::fromValue(reinterpret_cast<quintptr>(cell.get())));
    node->setData(0, kImageRole, cell->imageIndex);
    // A new node shows the same image whether or not it is selected.
    node->setData(0, kSelectedImageRole, cell->imageIndex);
    node->setData(0, kOverlayRole, -1);
    cells_.push_back(std::move(cell));
    UpdateIcon(node);
    return node;
}

QTreeWidgetItem* cuiTree::AddNode(QTreeWidgetItem* parent, const std::string& line)
{
    QTreeWidgetItem* node = NewNode(line);
    if (parent)
        parent->addChild(node);
    else
        view_->addTopLevelItem(node);
    return node;
}

// The new node goes just before the sibling in the same parent. A null sibling returns null
// without parsing the line.
QTreeWidgetItem* cuiTree::InsertNode(QTreeWidgetItem* sibling, const std::string& line)
{
    if (!sibling)
        return nullptr;
    QTreeWidgetItem* node = NewNode(line);
    if (QTreeWidgetItem* parent = sibling->parent())
        parent->insertChild(parent->indexOfChild(sibling), node);
    else
        view_->insertTopLevelItem(view_->indexOfTopLevelItem(sibling), node);
    return node;
}

// Removing a node leaves its cell in cells_. This collects the cells of every node still in the
// view and passes them, with cells_, to FreeCellsNotIn.
void cuiTree::FreeStaleNodeData()
{
    std::unordered_set<const cmcCellObj*> used;
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        used.insert(NodeCell(*it));
    FreeCellsNotIn(cells_, used);
}

// ---- Nodes -------------------------------------------------------------------------

cmcCellObj* cuiTree::NodeCell(const QTreeWidgetItem* node)
{
    // The stored integer is turned back into the cell pointer. A node without the role gives 0, so
    // the result is null.
    return node ? reinterpret_cast<cmcCellObj*>(node->data(0, kCellRole).value<quintptr>()) : nullptr;
}

std::string cuiTree::CallText(const QTreeWidgetItem* node)
{
    const cmcCellObj* cell = NodeCell(node);
    return cell ? cell->GetKeyText() : std::string();
}

std::string cuiTree::NodeText(const QTreeWidgetItem* node) { return node ? FromDisplayText(node->text(0)) : ""; }

void cuiTree::SetNodeText(QTreeWidgetItem* node, const std::string& text)
{
    // Trailing bytes at or below 0x20 are dropped, so "Name \n" becomes "Name".
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    node->setText(0, ToDisplayText(text.substr(0, end)));
}

int cuiTree::NodeImage(const QTreeWidgetItem* node) { return IntRole(node, kImageRole, -1); }

int cuiTree::NodeSelectedImage(const QTreeWidgetItem* node) { return IntRole(node, kSelectedImageRole, -1); }

int cuiTree::NodeOverlay(const QTreeWidgetItem* node) { return IntRole(node, kOverlayRole, -1); }

void cuiTree::SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage)
{
    node->setData(0, kImageRole, image);
    node->setData(0, kSelectedImageRole, selectedImage);
    UpdateIcon(node);
}

void cuiTree::SetNodeOverlay(QTreeWidgetItem* node, int overlay)
{
    // The same overlay again is skipped, which avoids a needless icon lookup.
    if (NodeOverlay(node) == overlay)
        return;
    node->setData(0, kOverlayRole, overlay);
    UpdateIcon(node);
}

void cuiTree::UpdateIcon(QTreeWidgetItem* node)
{
    if (!images_)
        return;
    const int overlay = NodeOverlay(node);
    // Only the error and warning overlays draw a mark, and their value indexes overlayImages_. Any
    // other value, such as -1, or a missing mark image draws none and enters the key as -1.
    const QImage* mark = overlay == kErrorOverlay || overlay == kWarningOverlay
                             ? images_->Image(overlayImages_[static_cast<std::size_t>(overlay)])
                             : nullptr;
    // Most nodes share a few looks: each icon is drawn once and shared.
    const std::array<int, 3> key{NodeImage(node), NodeSelectedImage(node), mark ? overlay : -1};
    // icons_ gains one entry for each distinct pair of images and mark.
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        QIcon icon;
        // A missing image leaves that state without a pixmap.
        if (const QImage* image = images_->Image(key[0]))
            icon.addPixmap(WithOverlay(*image, mark), QIcon::Normal);
        if (const QImage* image = images_->Image(key[1]))
            icon.addPixmap(WithOverlay(*image, mark), QIcon::Selected);
        found = icons_.emplace(key, icon).first;
    }
    node->setIcon(0, found->second);
}

QTreeWidgetItem* cuiTree::PreviousNode(QTreeWidgetItem* node) const
{
    // The iterator walks the whole tree in pre-order, collapsed children included. At the first
    // node the result is null; likewise NextNode returns null at the last node.
    QTreeWidgetItemIterator it(node);
    --it;
    return *it;
}

QTreeWidgetItem* cuiTree::NextNode(QTreeWidgetItem* node) const
{
    QTreeWidgetItemIterator it(node);
    ++it;
    return *it;
}

QTreeWidgetItem* cuiTree::FindNodeByCall(const std::string& text) const
{
    // Returns the first node in tree order whose cell has key text equal to `text`; cells without
    // key text are skipped.
    for (QTreeWidgetItemIterator it(view_); *it; ++it)
        if (const cmcCellObj* cell = NodeCell(*it); cell && cell->HasKeyText() && cell->GetKeyText() == text)
            return *it;
    return nullptr;
}

void cuiTree::ShapeChanged()
{
    // The order is rebuilt lazily on the next call to NodesInOrder.
    orderValid_ = false;
    ++shapeVersion_;
}

const std::vector<QTreeWidgetItem*>& cuiTree::NodesInOrder() const
{
    // Built on demand from a pre-order walk and kept until the next shape change.
    if (!orderValid_) {
        order_.clear();
        if (view_)
            for (QTreeWidgetItemIterator it(view_); *it; ++it)
                order_.push_back(*it);
        orderValid_ = true;
    }
    return order_;
}

QTreeWidgetItem* cuiTree::NodeAt(int index) const
{
    const std::vector<QTreeWidgetItem*>& nodes = NodesInOrder();
    // An index out of range, negative included, gives null.
    return index >= 0 && static_cast<std::size_t>(index) < nodes.size() ? nodes[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

cmcCellObj* cuiTree::GetSelectedCell() const { return view_ ? NodeCell(view_->currentItem()) : nullptr; }

void cuiTree::ClearOverlays(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // Clears the node and all its descendants, expanded or not.
    SetNodeOverlay(node, -1);
    for (int i = 0; i < node->childCount(); ++i)
        ClearOverlays(node->child(i));
}

// Returns the number of listed nodes in the subtree and never clears an overlay. For a collapsed P
// with listed child A and unlisted B, A is marked, below is 1, P is marked and 1 is returned; if P
// is expanded, only A is marked.
int cuiTree::MarkNodes(QTreeWidgetItem* node, const std::vector<std::string>& calls, int overlay)
{
    if (!node)
        return 0;
    const cmcCellObj* cell = NodeCell(node);
    bool listed = false;
    if (cell && cell->HasKeyText())
        for (const std::string& call : calls)
            if (call == cell->GetKeyText()) {
                listed = true;
                break;
            }
    int below = 0;
    for (int i = 0; i < node->childCount(); ++i)
        below += MarkNodes(node->child(i), calls, overlay);
    // An expanded node shows its marked children themselves.
    if (listed || (!node->isExpanded() && below > 0))
        SetNodeOverlay(node, overlay);
    return below + (listed ? 1 : 0);
}

// ---- Selection and pop-up menu -----------------------------------------------------

void cuiTree::Select(QTreeWidgetItem* node)
{
    // Setting the current item emits currentItemChanged, which runs OnChanging and schedules the
    // change handler. A null node clears the selection.
    view_->setCurrentItem(node);
    if (node && view_)
        view_->scrollToItem(node);
}

void cuiTree::SetReadOnly(bool on)
{
    readOnly_ = on;
    // While editable, a label edit starts by clicking an already selected node or pressing the
    // platform's edit key.
    view_->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void cuiTree::OnChanging(QTreeWidgetItem* node)
{
    // A null node leaves the menu and the read-only state as they were.
    if (!node)
        return;
    ClearPopup();
    AttachPopup(node);
    const cmcCellObj* cell = NodeCell(node);
    SetReadOnly(!(cell && cell->UserFlag(0)));
}

void cuiTree::ClearPopup()
{
    // Acts only on a menu that has items. Clearing autoPopup_ stops a right click from showing it.
    if (popupMenu_ && popup_ && !popup_->actions().isEmpty()) {
        popupMenu_->ClearItems(nullptr);
        autoPopup_ = false;
    }
}

void cuiTree::AttachPopup(QTreeWidgetItem* node)
{
    // A node without a menu name keeps the current menu. Otherwise a new menu is built and the old
    // QMenu goes when idle, because it may be the one running.
    const cmcCellObj* cell = NodeCell(node);
    const std::string name = cell ? cell->GetPopupMenuName(0) : std::string();
    if (name.empty())
        return;
    popupMenu_.reset();
    DisposeObjectWhenIdle(popup_.data());
    popup_ = new QMenu(view_);
    popupMenu_ = std::make_unique<cuiMenu>(view_.data(), popup_.data(), catalog_, name);
    popupMenu_->Build();
    popupMenu_->RefreshAll(nullptr);
    autoPopup_ = true;
}

void cuiTree::OnContextPopup(const QPoint& pos)
{
    // The menu is refreshed just before showing, so its items reflect the current state.
    if (popupMenu_)
        popupMenu_->RefreshAll(nullptr);
    if (autoPopup_ && popup_ && !popup_->actions().isEmpty())
        popup_->popup(view_->viewport()->mapToGlobal(pos));
}

void cuiTree::OnRightButtonDown(const QPoint& pos)
{
    // The node under the cursor becomes current before the context-menu signal arrives, so the
    // menu shown is that node's.
    if (QTreeWidgetItem* node = view_->itemAt(pos))
        view_->setCurrentItem(node);
}

void cuiTree::NotifySelectionChanged()
{
    if (!view_)
        return;
    // Runs the handler at once, without the delay. The menu refresh in OnChanging may run cell
    // commands that destroy the tree, hence the life check.
    const std::weak_ptr<int> life = life_;
    OnChanging(view_->currentItem());
    if (!life.expired())
        RunChangeHandler();
}

void cuiTree::ChangeSoon()
{
    // Without a handler the timer is never started.
    if (!changeHandler_)
        return;
    if (changeDelay_ > 0)
        changeTimer_->start(changeDelay_);
    else
        RunChangeHandler();
}

void cuiTree::RunChangeHandler()
{
    if (!changeHandler_)
        return;
    // The copy keeps the function alive even if running it resets changeHandler_ or deletes the
    // tree.
    const std::function<void()> handler = changeHandler_;  // the handler may delete the tree
    cuiCommandScope scope;
    handler();
}

// ---- Rename and double click -------------------------------------------------------

std::string cuiTree::EditorText(QTreeWidgetItem* node)
{
    // The getter may rewrite the label using the node's call text; trailing whitespace is trimmed
    // afterwards.
    std::string text = NodeText(node);
    if (editTextGetter_)
        editTextGetter_(text, CallText(node));
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20)
        text.pop_back();
    return text;
}

void cuiTree::OnEdited(QTreeWidgetItem* node, const std::string& text)
{
    // The getter fills this local cell for the node's call text. If the cell is left at kNoCell,
    // nothing runs. The capsule carries the new label as typed text with input source 1.
    cmcCellObj cell;
    cmcCellCapsule capsule;
    capsule.inputSource = 1;
    capsule.typedText = text;
    capsule.ownerControl = view_.data();
    capsule.cell = &cell;
    cuiCommandScope scope;
    if (const CellGetter getter = editedCellGetter_)
        getter(cell, CallText(node));
    if (cell.cellId != kNoCell)
        ExecuteOnce(capsule, 1);
}

bool cuiTree::HitsLabel(QTreeWidgetItem* node, const QPoint& pos) const
{
    // The item's icon and label, not the indent and branch mark left of it
    // nor the empty row right of it.
    const QRect row = view_->visualItemRect(node);
    // With 16-pixel icons and a label 40 pixels wide, a point hits when x is below row.left() + 20
    // + 48 = 68.
    const int icon = node->icon(0).isNull() ? 0 : view_->iconSize().width() + 4;
    const int label = view_->fontMetrics().horizontalAdvance(node->text(0)) + 8;
    return row.contains(pos) && pos.x() < row.left() + icon + label;
}

void cuiTree::OnDoubleClick(const QPoint& pos)
{
    // A double-click beside the label, on the indent or the empty part of the row, is ignored.
    QTreeWidgetItem* node = view_->itemAt(pos);
    if (!node || !HitsLabel(node, pos))
        return;
    cmcCellObj cell;
    cuiCommandScope scope;
    if (const CellGetter getter = dblClickCellGetter_)
        getter(cell, CallText(node));
    // The cell is executed with the view as owner.
    if (cell.cellId != kNoCell)
        ExecuteCellKey(view_.data(), &cell, cmcCellCapsule::kKeyExecute, 1);
}

// ---- Bus ---------------------------------------------------------------------------

void cuiTree::OnEvent(const stEvent& event)
{
    // When the parent grid reports its destruction, the tree deletes itself and returns at once,
    // touching no member.
    if (event.id == ev::ObjectDestroyed) {
        if (parentHandle_ != 0 && event.p2 == parentHandle_)
            delete this;
        return;
    }
    if (!view_)
        return;
    const std::weak_ptr<int> life = life_;
    switch (event.id) {
    // Selects the first node whose call text matches; the handler then follows through the usual
    // delayed path.
    case ev::SelectTreeText:
        if (event.HasData())
            if (QTreeWidgetItem* node = FindNodeByCall(event.Text()))
                Select(node);
        break;
    case ev::SelectTreeStep:
        if (QTreeWidgetItem* current = view_->currentItem()) {
            // A non-zero p1 steps back, otherwise forward. The handler then runs at once through
            // NotifySelectionChanged.
            QTreeWidgetItem* next = event.p1 != 0 ? PreviousNode(current) : NextNode(current);
            if (next) {
                Select(next);
                if (!life.expired())
                    NotifySelectionChanged();
            }
        }
        break;
    case ev::ReselectTree:
        if (QTreeWidgetItem* current = view_->currentItem()) {
            // Moving away and back makes currentItemChanged fire again for the same node. The
            // previous node is preferred; with a single node, other is null, so the selection is
            // cleared and then restored.
            QTreeWidgetItem* other = PreviousNode(current);
            if (!other)
                other = NextNode(current);
            Select(other);
            if (!life.expired() && view_)
                Select(current);
        }
        break;
    default:
        break;
    }
}
