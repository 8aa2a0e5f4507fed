#pragma once
// What the value editors share: the key codes they see, whether a capsule
// comes from a grid (only then are keys interpreted), and the two ways of
// opening the in-place editor.
#include <string>

#include "catalog/cellobj.h"

namespace editor {

constexpr int kKeyNone = 0;
constexpr int kKeyBackSpace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyF2 = 0x7100;
constexpr int kKeyImeStart = 0x10007;

// Results the hub hands to the sheet.
constexpr int kResultNone = 0;
constexpr int kResultPopup = 1;       // a picker or dialog opened: end the multi-selection
constexpr int kResultOpenEditor = 2;  // open the in-place editor with the display text

// The capsule comes from a sheet's grid: keys mean something.
bool HasGrid(const cmcCellCapsule& capsule);
// Only the cell's text is asked for (menus, printing, CSV): no grid and no
// screen drawing.
bool IsTextQuery(const cmcCellCapsule& capsule);
// A typed character (33..126 or Space) of the key code; 0 for any other key.
inline int KeyChar(int key) { return key >= 32 && key <= 126 ? key : 0; }
inline bool IsDigitKey(int key) { return key >= '0' && key <= '9'; }

// Shows the value's text, all of it selected for the editor; true when keys
// count (the capsule comes from a grid).
bool ShowValue(cmcCellCapsule& capsule, std::string text);
// A step past one end of low..high comes back at the other.
inline long long WrapIntoRange(long long n, long long low, long long high)
{
    return n < low ? high : n > high ? low : n;
}

// Opens the editor holding the key's character, the caret after it.
void OpenEditorWithKey(cmcCellCapsule& capsule, int key, int& result);
// Opens the editor on the display text (without its surrounding blanks when
// `trim`), all selected.
void OpenEditorOnText(cmcCellCapsule& capsule, int& result, bool trim);

// An answer of a picker or dialog: the caller capsule's cell with that id.
bool IsPickOf(const cmcCellCapsule& capsule, int itemCellId);

}  // namespace editor
