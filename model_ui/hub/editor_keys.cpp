/*
 * Shared steps of the value editors. They tell whether a capsule comes from a grid or only wants
 * text, and they fill displayText, caret and selection before the sheet opens its in-place editor.
 */
#include "model_ui/hub/editor_keys.h"

#include "base/textutil.h"
#include "ui/grid/grid.h"

namespace editor {

// A capsule counts as coming from a grid only when its owner casts to cuiGrid; a null owner gives
// false.
bool HasGrid(const cmcCellCapsule& capsule) { return qobject_cast<cuiGrid*>(capsule.ownerControl) != nullptr; }

bool IsTextQuery(const cmcCellCapsule& capsule)
{
    // Printing counts as a text query even when a grid or canvas is present.
    const bool printing = capsule.stateFlags & cmcCellCapsule::kStatePrinting;
    return printing || (!HasGrid(capsule) && !capsule.canvas);
}

bool ShowValue(cmcCellCapsule& capsule, std::string text)
{
    capsule.displayText = std::move(text);
    capsule.editorCaret = 0;
    // The selection covers the whole text from caret 0, so typing replaces it.
    capsule.editorSelLength = static_cast<int>(capsule.displayText.size());
    return HasGrid(capsule);
}

void OpenEditorWithKey(cmcCellCapsule& capsule, int key, int& result)
{
    result = kResultOpenEditor;
    capsule.displayText = std::string(1, static_cast<char>(key));
    capsule.editorCaret = 1;
    capsule.editorSelLength = 0;
}

void OpenEditorOnText(cmcCellCapsule& capsule, int& result, bool trim)
{
    result = kResultOpenEditor;
    if (trim)
        TrimBlanks(capsule.displayText);
    capsule.editorCaret = 0;
    capsule.editorSelLength = static_cast<int>(capsule.displayText.size());
}

bool IsPickOf(const cmcCellCapsule& capsule, int itemCellId)
{
    // The chain is tested link by link, so a null caller capsule or cell gives false.
    return capsule.inputSource == 2 && capsule.callerCapsule && capsule.callerCapsule->cell
           && capsule.callerCapsule->cell->cellId == itemCellId;
}

}  // namespace editor
