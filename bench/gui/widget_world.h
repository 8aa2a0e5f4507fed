#pragma once
// The world a widget benchmark works in (its windows, controller and
// temporary folders), made on first use and torn down at the end of main,
// after the benchmarks ran and while the widget application still lives.
// A function-local static would be destroyed after main, among Qt's own
// statics, some of them already gone.
#include <functional>

#include "support/gui/qapp.h"

namespace benchsupport {

// A world's first base: the widget application exists before its widgets.
struct WidgetApp {
    WidgetApp() { testsupport::EnsureQApp(); }
};

// Runs `teardown` at the end of main; the last one added runs first.
void AtEnd(std::function<void()> teardown);

// The one World of the program.
template <class World>
World& TheWorld()
{
    static World* world = [] {
        auto* made = new World;
        AtEnd([made] { delete made; });
        return made;
    }();
    return *world;
}

}  // namespace benchsupport
