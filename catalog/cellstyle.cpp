/*
 * Keeps one installed pair of style hooks and forwards each styling call to it, doing nothing
 * while that hook is null.
 */
#include "catalog/cellstyle.h"

namespace {

stCellStyleHooks g_hooks;

}  // namespace

void SetCellStyleHooks(const stCellStyleHooks& hooks) { g_hooks = hooks; }

void StyleCellSilver(cmcCellCapsule& capsule)
{
    if (g_hooks.setFontSilver)
        g_hooks.setFontSilver(capsule);
}

void StyleCellKeysDisabled(cmcCellCapsule& capsule, int tealFlag)
{
    if (g_hooks.disableKeys)
        g_hooks.disableKeys(capsule, tealFlag);
}
