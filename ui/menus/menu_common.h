#pragma once
// What menus, the tool bar and the tree share: the outline format of their
// catalog bodies, running a cell through a one-off executor, the numbers by
// which bus events name widgets, and the guard that keeps whatever a running
// command may use alive until the command has returned.
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalog/gtex.h"

class QObject;
class cmcCellCapsule;
class cmcCellObj;

// ---- Outline bodies ------------------------------------------------------------------

// One line of a menu or tree body: its depth is the number of characters
// before its first "+", its cell text what follows that "+". A line without
// "+" has its length as depth and no cell text.
struct cuiOutlineLine {
    int depth = 0;
    std::string cellText;
};
cuiOutlineLine SplitOutlineLine(const std::string& line);

// A line that begins with "#" ends a body.
inline bool IsBodyEnd(const std::string& line) { return !line.empty() && line[0] == '#'; }

// Reads an outline from line `first` of a catalog section. The first line's
// depth is the level of this call: every line of that depth becomes a node
// under `parent` (add(parent, line) returns the new node); a deeper line
// starts a nested call under the node added last; a shallower line or a "#"
// line ends the call. Before the first node under a parent that is not null,
// firstChild(parent) runs. Returns the number of lines consumed.
template <class Node, class Add, class FirstChild>
int ReadOutline(cmcGTex& catalog, const std::string& section, int first, Node parent, Add& add,
                FirstChild& firstChild)
{
    int line = first;
    int level = -1;
    Node last{};
    bool added = false;
    for (;;) {
        const std::string text = catalog.GetLine(section, line);
        if (IsBodyEnd(text))
            break;
        const cuiOutlineLine entry = SplitOutlineLine(text);
        if (level < 0)
            level = entry.depth;
        if (entry.depth == level) {
            if (!added && parent)
                firstChild(parent);
            added = true;
            last = add(parent, text);
            ++line;
        } else if (entry.depth > level) {
            line += ReadOutline(catalog, section, line, last, add, firstChild);
        } else {
            break;
        }
    }
    return line - first;
}

// ---- Cells ---------------------------------------------------------------------------

// Runs the capsule through a one-off executor of the installed cell services
// (ui/sheet/cell_services.h); 0 when none are installed.
int ExecuteOnce(cmcCellCapsule& capsule, int notify);
// Runs `cell` (null: nothing) with `keyCode` for the control `owner`.
int ExecuteCellKey(QObject* owner, cmcCellObj* cell, int keyCode, int notify);

// A markup text for the screen and back (CP932 on a Japanese system, else CP1252).
QString ToDisplayText(const std::string& bytes);
std::string FromDisplayText(const QString& text);

// ---- Handles -------------------------------------------------------------------------

// The number by which bus events name a widget or menu item (1, 2, ...; it
// stays with the object for its life); 0 for null.
int ComponentHandle(QObject* object);

// ---- Commands ------------------------------------------------------------------------

// A command of a menu, tool bar or tree runs inside a scope. While any scope
// is open, what the command could still be using (the widget that sent the
// click, the cell being executed) is not deleted: deletions and rebuilds wait
// until the outermost scope has closed and the event loop is reached again.
class cuiCommandScope {
public:
    cuiCommandScope();
    ~cuiCommandScope();
    cuiCommandScope(const cuiCommandScope&) = delete;
    cuiCommandScope& operator=(const cuiCommandScope&) = delete;

    static bool Active();
    // Runs `work` now when no command runs; otherwise from the event loop
    // after the outermost command has returned.
    static void WhenIdle(std::function<void()> work);
};

// Deletes the object now, or when idle when a command runs.
template <class T>
void DisposeWhenIdle(std::unique_ptr<T> object)
{
    if (!object)
        return;
    if (!cuiCommandScope::Active())
        return;  // `object` goes out of scope here
    std::shared_ptr<T> kept(std::move(object));
    cuiCommandScope::WhenIdle([kept]() mutable { kept.reset(); });
}

// Deletes a Qt object (null: nothing) now, or when idle when a command runs;
// it is hidden at once when it is a widget. An object its parent deletes
// first is not deleted twice.
void DisposeObjectWhenIdle(QObject* object);

// Frees (when idle) the cells of `cells` that are not in `used`.
void FreeCellsNotIn(std::vector<std::unique_ptr<cmcCellObj>>& cells, const std::unordered_set<const cmcCellObj*>& used);
