/*
 * Holds the helpers that menus, the tool bar and the tree share: splitting outline lines, running
 * cells through a one-off executor, handing out per-object handles, and the command scope. Every
 * scope shares one static counter and queue. WhenIdle queues work while the counter is above zero.
 * The outermost scope to close posts a single queued Flush to the application object, or flushes
 * at once when there is none, and Flush runs the queue only while no scope is open.
 */
#include "ui/menus/menu_common.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

#include "base/textutil.h"
#include "catalog/cellobj.h"
#include "platform/codepage.h"
#include "settings/language.h"
#include "ui/sheet/cell_services.h"

cuiOutlineLine SplitOutlineLine(const std::string& line)
{
    cuiOutlineLine entry;
    int chars = 0;
    // chars counts characters, not bytes. For example "++Open{5}" gives depth 2 and cell text
    // "Open{5}", and a two-byte character before the "+" adds only 1.
    for (std::size_t i = 0; i < line.size(); ++i, ++chars) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b == '+') {
            entry.depth = chars;
            entry.cellText = line.substr(i + 1);
            return entry;
        }
        // The bounds check keeps a lone lead byte at the end from skipping past the string.
        if (IsSjisLeadByte(b) && i + 1 < line.size())
            ++i;
    }
    entry.depth = chars;
    return entry;
}

int ExecuteOnce(cmcCellCapsule& capsule, int notify)
{
    cuiCellServices* services = CellServices();
    if (!services)
        return 0;
    const std::unique_ptr<cuiCellExecutor> executor = services->NewExecutor(nullptr);
    return executor ? executor->Execute(capsule, notify) : 0;
}

int ExecuteCellKey(QObject* owner, cmcCellObj* cell, int keyCode, int notify)
{
    if (!cell)
        return 0;
    cmcCellCapsule capsule;
    capsule.ownerControl = owner;
    capsule.cell = cell;
    capsule.keyCode = keyCode;
    return ExecuteOnce(capsule, notify);
}

QString ToDisplayText(const std::string& bytes)
{
    return platform::DecodeDisplayText(bytes, IsJapaneseEnvironment() != 0);
}

std::string FromDisplayText(const QString& text)
{
    return platform::EncodeDisplayText(text, IsJapaneseEnvironment() != 0);
}

// The counter is function-static and never reused, so the first object asked gets 1 and the next
// 2. Asking the first again reads 1 back from its property.
int ComponentHandle(QObject* object)
{
    static int last = 0;
    static const char* const kProperty = "pgComponentHandle";
    if (!object)
        return 0;
    const QVariant stored = object->property(kProperty);
    if (stored.isValid())
        return stored.toInt();
    object->setProperty(kProperty, ++last);
    return last;
}

namespace {

// depth counts open scopes, flushPosted keeps a second Flush from being queued, and waiting holds
// the deferred work in arrival order.
struct CommandState {
    int depth = 0;
    bool flushPosted = false;
    std::vector<std::function<void()>> waiting;
};

CommandState& State()
{
    static CommandState state;
    return state;
}

void Flush()
{
    CommandState& state = State();
    state.flushPosted = false;
    // A command that began meanwhile (and runs a nested event loop) posts
    // the flush again when it returns.
    if (state.depth > 0)
        return;
    // Work may queue more work; it runs in this same pass.
    while (!state.waiting.empty()) {
        // Swapping into a local vector means work queued by fn lands in the emptied member, so the
        // vector being iterated is never appended to.
        std::vector<std::function<void()>> work;
        work.swap(state.waiting);
        for (auto& fn : work)
            fn();
    }
}

}  // namespace

cuiCommandScope::cuiCommandScope() { ++State().depth; }

cuiCommandScope::~cuiCommandScope()
{
    CommandState& state = State();
    // Only the outermost scope closing with queued work and no flush already posted goes on.
    if (--state.depth > 0 || state.waiting.empty() || state.flushPosted)
        return;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        state.flushPosted = true;
        // Queued, so Flush runs from the event loop after the handler that opened the scope has
        // returned.
        QMetaObject::invokeMethod(app, &Flush, Qt::QueuedConnection);
    } else {
        Flush();
    }
}

bool cuiCommandScope::Active() { return State().depth > 0; }

void cuiCommandScope::WhenIdle(std::function<void()> work)
{
    if (!Active()) {
        work();
        return;
    }
    State().waiting.push_back(std::move(work));
}

void DisposeObjectWhenIdle(QObject* object)
{
    if (!object)
        return;
    // Hidden at once so it disappears even though deletion may wait.
    if (auto* widget = qobject_cast<QWidget*>(object))
        widget->hide();
    QPointer<QObject> guarded(object);
    // The QPointer becomes null when the parent deletes the object first, and deleting null does
    // nothing.
    cuiCommandScope::WhenIdle([guarded] { delete guarded.data(); });
}

void FreeCellsNotIn(std::vector<std::unique_ptr<cmcCellObj>>& cells, const std::unordered_set<const cmcCellObj*>& used)
{
    std::vector<std::unique_ptr<cmcCellObj>> kept;
    for (auto& cell : cells) {
        // Cells in used are moved into kept. The rest go to DisposeWhenIdle, and the emptied slots
        // vanish with the swap.
        if (used.count(cell.get()))
            kept.push_back(std::move(cell));
        else
            DisposeWhenIdle(std::move(cell));
    }
    cells.swap(kept);
}
