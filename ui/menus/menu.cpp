#include "ui/menus/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "ui/menus/menu_common.h"

namespace {

// A menu item: the platform action with what the menu keeps on it.
class cuiMenuItem : public QAction {
public:
    using QAction::QAction;

    cmcCellObj* cell = nullptr;  // owned by the menu that made the item
    std::string caption;         // the cell caption the item shows
    QString shortcutSuffix;      // "\t" and the shortcut, shown without acting
    int imageIndex = -1;
    bool hasClick = false;
    int clickMenu = 0;  // Handle() of the menu whose click closure runs

    // A separator keeps no text: some styles draw a separator's text as a
    // section title, which would show the "-" of its catalog line.
    void ShowCaption() { setText(isSeparator() ? QString() : ToDisplayText(caption) + shortcutSuffix); }
};

cuiMenuItem* AsItem(const QAction* action) { return dynamic_cast<cuiMenuItem*>(const_cast<QAction*>(action)); }

std::unordered_map<int, cuiMenu*>& Menus()
{
    static std::unordered_map<int, cuiMenu*> menus;
    return menus;
}

int NextMenuHandle()
{
    static int last = 0;
    return ++last;
}

// The platform's reading of a shortcut text ("Ctrl+S", "F5", "Del"); none
// for a text that is not one key combination.
QKeySequence ShortcutOf(const std::string& keyText)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(keyText), QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return {};
    return sequence;
}

// The widget that owns an item: the first widget up its owner chain.
QWidget* WidgetOwnerOf(QObject* object)
{
    for (; object; object = object->parent())
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget;
    return nullptr;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------

cuiMenu::cuiMenu(QObject* owner, QWidget* root, cmcGTex* catalog, const std::string& name, ClickFn click)
    : owner_(owner),
      catalog_(catalog),
      name_(name),
      root_(root),
      click_(std::move(click)),
      refreshCapsule_(std::make_unique<cmcCellCapsule>()),
      contextCell_(std::make_unique<cmcCellObj>()),
      handle_(NextMenuHandle())
{
    if (!click_)
        click_ = [this](QAction* item) { OnItemClick(item); };
    Menus()[handle_] = this;
    // The items of a pop-up menu reach its owner through the root's menu
    // action, so that their shortcuts act while the owner has the focus.
    auto* popup = qobject_cast<QMenu*>(root);
    auto* host = qobject_cast<QWidget*>(owner);
    if (popup && host && host != popup) {
        shortcutContext_ = Qt::WidgetWithChildrenShortcut;
        shortcutHost_ = host;
        host->addAction(popup->menuAction());
    }
    cmcEvMan::Instance().Listen<&cuiMenu::OnEvent>(this);
}

cuiMenu::~cuiMenu()
{
    cmcEvMan::Instance().Unlisten<&cuiMenu::OnEvent>(this);
    Menus().erase(handle_);
    if (root_) {
        std::unordered_set<const cmcCellObj*> mine;
        for (const auto& cell : cells_)
            mine.insert(cell.get());
        std::function<void(QAction*)> forget = [&](QAction* item) {
            for (QAction* sub : SubItems(item)) {
                if (cuiMenuItem* entry = AsItem(sub); entry && mine.count(entry->cell))
                    entry->cell = nullptr;
                forget(sub);
            }
        };
        forget(nullptr);
        if (auto* popup = qobject_cast<QMenu*>(root_.data()); popup && shortcutHost_)
            shortcutHost_->removeAction(popup->menuAction());
    }
    // A command of this menu may still be running: what it uses goes when it has returned.
    DisposeWhenIdle(std::make_unique<std::vector<std::unique_ptr<cmcCellObj>>>(std::move(cells_)));
    DisposeWhenIdle(std::move(basicCell_));
    DisposeWhenIdle(std::move(contextCapsule_));
    DisposeWhenIdle(std::move(contextCell_));
    DisposeWhenIdle(std::move(refreshCapsule_));
}

cuiMenu* cuiMenu::FromHandle(int handle)
{
    const auto found = Menus().find(handle);
    return found == Menus().end() ? nullptr : found->second;
}

int cuiMenu::RootHandle() const { return ComponentHandle(root_.data()); }

cmcCellObj* cuiMenu::ItemCell(const QAction* item)
{
    const cuiMenuItem* entry = AsItem(item);
    return entry ? entry->cell : nullptr;
}

int cuiMenu::ItemImageIndex(const QAction* item)
{
    const cuiMenuItem* entry = AsItem(item);
    return entry ? entry->imageIndex : -1;
}

bool cuiMenu::ItemHasClick(const QAction* item)
{
    const cuiMenuItem* entry = AsItem(item);
    return entry && entry->hasClick;
}

// ---- Building ----------------------------------------------------------------------

void cuiMenu::Build()
{
    ClearItems(nullptr);
    DisposeWhenIdle(std::move(basicCell_));
    basicCell_ = std::make_unique<cmcCellObj>();
    basicCell_->Parse(catalog_->GetLine(name_ + "_BasicCell", 0), nullptr, nullptr);
    AddItems(nullptr, name_ + "_Body", 0, nullptr);
}

int cuiMenu::AddItems(QAction* parent, const std::string& section, int firstLine, cuiMenu* context)
{
    auto add = [&](QAction* under, const std::string& line) { return AddItem(under, line, context); };
    // An item that gets sub-items opens them instead of running a command.
    auto firstChild = [](QAction* under) {
        if (cuiMenuItem* entry = AsItem(under))
            entry->hasClick = false;
    };
    return ReadOutline<QAction*>(*catalog_, section, firstLine, parent, add, firstChild);
}

QAction* cuiMenu::AddItem(QAction* parent, const std::string& line, cuiMenu* context)
{
    if (!root_)
        return nullptr;
    auto cell = std::make_unique<cmcCellObj>();
    cell->Parse(SplitOutlineLine(line).cellText, nullptr, basicCell_.get());

    QObject* ownerObject = root_.data();
    if (context && context->root_)
        ownerObject = context->root_.data();
    else if (parent)
        ownerObject = parent;
    auto* item = new cuiMenuItem(ownerObject);
    item->cell = cell.get();
    item->caption = cell->GetCaption();
    item->setSeparator(item->caption == "-");
    if (cell->HasKeyText()) {
        if (const QKeySequence shortcut = ShortcutOf(cell->GetKeyText()); !shortcut.isEmpty()) {
            // Items shown for another menu only show its shortcut: that
            // menu's own items act on it.
            if (context) {
                item->shortcutSuffix = QStringLiteral("\t") + shortcut.toString(QKeySequence::NativeText);
            } else {
                item->setShortcut(shortcut);
                item->setShortcutContext(shortcutContext_);
            }
        }
    }
    item->ShowCaption();
    item->imageIndex = cell->imageIndex;
    item->hasClick = cell->cellId != cell::CL_Null;
    item->clickMenu = context ? context->handle_ : handle_;
    QObject::connect(item, &QAction::triggered, item, [item] { Dispatch(item); });
    cells_.push_back(std::move(cell));
    if (parent)
        SubMenuOf(parent)->addAction(item);
    else
        root_->addAction(item);
    return item;
}

QMenu* cuiMenu::SubMenuOf(QAction* item)
{
    if (QMenu* menu = item->menu())
        return menu;
    QWidget* widgetOwner = WidgetOwnerOf(item->parent());
    auto* menu = new QMenu(widgetOwner ? widgetOwner : root_.data());
    item->setMenu(menu);
    QObject::connect(item, &QObject::destroyed, menu, [menu] { delete menu; });
    return menu;
}

QList<QAction*> cuiMenu::SubItems(QAction* item) const
{
    if (!item)
        return root_ ? root_->actions() : QList<QAction*>{};
    QMenu* menu = item->menu();
    return menu ? menu->actions() : QList<QAction*>{};
}

void cuiMenu::ClearItems(QAction* item)
{
    for (QAction* sub : SubItems(item))
        RemoveItem(sub);
    if (item) {
        // An item without sub-items shows no empty sub-menu.
        if (QMenu* menu = item->menu()) {
            item->setMenu(nullptr);
            DisposeObjectWhenIdle(menu);
        }
    }
    FreeUnusedCells();
}

void cuiMenu::RemoveItem(QAction* item)
{
    // Sub-items first: items made for another menu are owned by its root,
    // not by their parent item.
    for (QAction* sub : SubItems(item))
        RemoveItem(sub);
    for (QObject* user : item->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(user))
            widget->removeAction(item);
    // Until it is deleted it can neither act nor be reached.
    item->setShortcut({});
    item->setEnabled(false);
    if (cuiMenuItem* entry = AsItem(item))
        entry->hasClick = false;
    DisposeObjectWhenIdle(item);
}

void cuiMenu::CollectCells(QAction* item, std::unordered_set<const cmcCellObj*>& out) const
{
    for (QAction* sub : SubItems(item)) {
        if (const cuiMenuItem* entry = AsItem(sub); entry && entry->cell)
            out.insert(entry->cell);
        CollectCells(sub, out);
    }
}

void cuiMenu::FreeUnusedCells()
{
    std::unordered_set<const cmcCellObj*> used;
    CollectCells(nullptr, used);
    FreeCellsNotIn(cells_, used);
}

// ---- Finding -----------------------------------------------------------------------

QAction* cuiMenu::FindItemByCellId(QAction* item, int cellId) const
{
    for (QAction* sub : SubItems(item)) {
        if (const cmcCellObj* cell = ItemCell(sub); cell && cell->cellId == cellId)
            return sub;
        if (QAction* found = FindItemByCellId(sub, cellId))
            return found;
    }
    return nullptr;
}

QAction* cuiMenu::FindItem(QAction* item, QAction* wanted) const
{
    if (!wanted)
        return nullptr;
    if (item == wanted)
        return wanted;
    for (QAction* sub : SubItems(item))
        if (FindItem(sub, wanted))
            return wanted;
    return nullptr;
}

// ---- States ------------------------------------------------------------------------

void cuiMenu::RefreshAll(QAction* item)
{
    // A state query that asks for a refresh of its own is already covered.
    if (refreshing_)
        return;
    refreshing_ = true;
    lastOwner_ = 0;
    const std::weak_ptr<int> life = life_;
    {
        cuiCommandScope scope;  // a query deletes nothing under this walk
        RefreshItem(item);
    }
    if (!life.expired())
        refreshing_ = false;
}

void cuiMenu::RefreshItem(QAction* item)
{
    cuiMenuItem* entry = AsItem(item);
    cmcCellCapsule& capsule = *refreshCapsule_;
    capsule.Clear();
    capsule.ownerControl = owner_.data();
    capsule.cell = entry ? entry->cell : nullptr;

    QObject* ownerComponent = item ? item->parent() : root_ ? root_->parent() : nullptr;
    if (const int ownerHandle = ComponentHandle(ownerComponent); ownerHandle != lastOwner_) {
        AskContext(ownerHandle);
        lastOwner_ = ownerHandle;
    }
    if (contextCapsule_)
        capsule.callerCapsule = contextCapsule_.get();

    if (entry && entry->cell) {
        cmcCellObj& cell = *entry->cell;
        for (int flag = 0; flag <= 3; ++flag)
            cell.SetUserFlag(flag, false);
        capsule.keyCode = cmcCellCapsule::kKeyReport;
        const std::weak_ptr<int> life = life_;
        ExecuteOnce(capsule, 0);
        if (life.expired())
            return;
        item->setCheckable(cell.UserFlag(0));
        item->setChecked(cell.UserFlag(0));
        item->setVisible(!cell.UserFlag(1));
        item->setEnabled(!cell.UserFlag(2));
        if (cell.UserFlag(3) && cell.GetCaption() != entry->caption) {
            entry->caption = cell.GetCaption();
            entry->ShowCaption();
        }
        if (cell.imageIndex != entry->imageIndex)
            entry->imageIndex = cell.imageIndex;
    } else if (item) {
        item->setChecked(false);
    }

    const std::weak_ptr<int> life = life_;
    for (QAction* sub : SubItems(item)) {
        RefreshItem(sub);
        if (life.expired())
            return;
    }
}

void cuiMenu::AskContext(int ownerHandle)
{
    contextCapsule_.reset();
    cmcEvMan& bus = cmcEvMan::Instance();
    const std::optional<cmcEvAns> cell = bus.Ask(ev::AskPopupCellObj, ownerHandle, 0);
    const cmcCellObj* source = nullptr;
    if (!cell || cell->data.size() != sizeof source)
        return;
    std::memcpy(&source, cell->data.data(), sizeof source);
    if (!source)
        return;
    contextCell_->Assign(*source);
    contextCapsule_ = std::make_unique<cmcCellCapsule>();
    contextCapsule_->cell = contextCell_.get();
    if (const auto param = bus.Ask(ev::AskSheetParam, 0, 0); param && !param->data.empty()) {
        contextParam_ = param->data.c_str();
        contextCapsule_->paramText = contextParam_.c_str();
    }
    if (const auto call = bus.Ask(ev::AskSheetCall, 0, 0); call && !call->data.empty()) {
        contextCall_ = call->data.c_str();
        contextCapsule_->callText = contextCall_.c_str();
    }
}

void cuiMenu::AnswerContextCell(const cmcCellObj& cell)
{
    // The asking menu copies the cell before the answer goes.
    const cmcCellObj* address = &cell;
    cmcEvMan::Instance().AnswerData(&address, sizeof address);
}

void cuiMenu::AnswerContextText(const std::string& text)
{
    cmcEvMan::Instance().AnswerData(text.c_str(), static_cast<int>(text.size()) + 1);
}

// ---- Commands and events -----------------------------------------------------------

void cuiMenu::Dispatch(QAction* item)
{
    const cuiMenuItem* entry = AsItem(item);
    if (!entry || !entry->hasClick)
        return;
    cuiMenu* menu = FromHandle(entry->clickMenu);
    if (!menu)
        return;
    // The closure is copied: the command may delete the menu.
    const ClickFn click = menu->click_;
    cuiCommandScope scope;
    click(item);
}

void cuiMenu::OnItemClick(QAction* item)
{
    if (!FindItem(nullptr, item))
        return;
    const std::weak_ptr<int> life = life_;
    {
        cuiCommandScope scope;
        ExecuteCellKey(owner_.data(), ItemCell(item), cmcCellCapsule::kKeyExecute, 0);
    }
    if (!life.expired())
        RefreshAll(nullptr);
}

void cuiMenu::OnEvent(const stEvent& event)
{
    switch (event.id) {
    case ev::RefreshMenus:
        RefreshAll(nullptr);
        break;
    case ev::RemoveMenuSubItems:
        if (QAction* item = FindItemByCellId(nullptr, event.p2))
            ClearItems(item);
        break;
    case ev::FillMenuItem: {
        QAction* item = FindItemByCellId(nullptr, event.p2);
        if (!item || !event.HasData())
            break;
        // A posted event may name a menu that is gone by now.
        cuiMenu* context = FromHandle(event.p1);
        if (event.p1 != 0 && !context)
            break;
        AddItems(item, event.Text() + "_Body", 0, context);
        break;
    }
    default:
        break;
    }
}
