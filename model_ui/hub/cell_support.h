#pragma once
// Small routines that cell cases, editors and list commands share: the
// home-channel references and the transmit picture of the image, the look of
// a greyed or display-only cell, text placement inside a cell, the OK/Cancel
// question of the list commands, filters of typed text, look-ups in
// selection lists of any catalog, and the byte editor of the image debug
// window.
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/cellobj.h"

class cmcGTex;

// ---- home channel -------------------------------------------------------------------
// Nothing for delta 0. With the group flag the group byte moves by delta
// (mod 256), else the channel number (mod 65536).
void ShiftHmchMemory(std::uint8_t* image, int groupFlag, int delta);
// Nothing for delta 0 or with the group flag; else the repeater index moves
// by delta (mod 65536).
void ShiftHmchRepeater(std::uint8_t* image, int groupFlag, int delta);

// ---- channel edit state -------------------------------------------------------------
// The controller's channel edit state forgets its snapshot and its last
// written channel (after file, clone, print, CSV and list commands).
void ResetChannelEditState();

// ---- transmit picture ---------------------------------------------------------------
// "---" without a picture; else the file name (at most 28 bytes) without its
// extension, in "GI_PicReTxFileNameStrFormat" when it is sent again, with
// Japanese characters filtered for the environment.
std::string FormatTxPictureText(const std::uint8_t* image);
void ClearTxPicture(std::uint8_t* image);
void MarkPictureSettingsChanged(std::uint8_t* image);

// ---- cell look and keys -------------------------------------------------------------
constexpr ColorValue kCellOlive = RgbColor(128, 128, 0);
constexpr ColorValue kCellSilver = RgbColor(0xC0, 0xC0, 0xC0);
constexpr ColorValue kCellRed = RgbColor(255, 0, 0);

// A key code 1..126 (typed characters, Space, BackSpace, Enter) becomes 0.
void ClearCellKey(cmcCellCapsule& capsule);
// While the cell is drawn, its text colour.
void SetCellFontOlive(cmcCellCapsule& capsule);
void SetCellFontSilver(cmcCellCapsule& capsule);
// The cell shows its value (olive with the flag) but ignores keys.
void DisableCellKeys(cmcCellCapsule& capsule, int oliveFlag);

// Left and top of a text of that extent placed by an alignment (0 left/top,
// 1 centre, 2 right/bottom) in a rectangle, at a drawing scale.
int CalcTextLeft(const cmcCellCapsule::Rect& rect, int align, double scale, int width);
int CalcTextTop(const cmcCellCapsule::Rect& rect, int align, double scale, int height);
// Without a canvas the display text becomes the text. With one the text is
// drawn where the cell's alignment places the reference text (or the text,
// when there is none or the text is wider), so texts line up.
void DrawCellTextAligned(cmcCellCapsule& capsule, const std::string& text, const std::string* reference);

// ---- questions ----------------------------------------------------------------------
// OK/Cancel box with the exclamation icon: the whole catalog section of the
// key, titled with the program's title; the answer (1 OK, 2 Cancel).
int ShowConfirmMessage(const std::string& key, bool cancelIsDefault = false);

// ---- typed text ---------------------------------------------------------------------
// Removes every character that is neither a decimal digit nor one of
// `allowed` (double-byte characters whole).
void KeepDigitsAnd(char* text, std::string_view allowed);
std::string KeepDigitsAndText(std::string_view text, std::string_view allowed);
// Digits, '.' and '-' kept, cut after 9 characters; its leading decimal
// number to the nearest integer, halves away from zero; 0 when none.
int ParseRoundedInt(std::string_view text);

// ---- selection lists of a catalog ("<listKey>_Cells") --------------------------------
// The key text, else the caption, of the first item with that cell id and
// index; "" when there is none.
std::string GetCatalogListItemText(const std::string& listKey, int itemCellId, int value, cmcGTex& catalog);
// The item after (forward) or before the one with index `value`, visited
// column by column; wraps to the first or last item, also when no item has
// the value. False only when the list holds no item.
bool StepCatalogListItem(const std::string& listKey, int itemCellId, int value, bool forward, cmcCellObj& out,
                         cmcGTex& catalog);

// ---- image debug window ---------------------------------------------------------------
// The byte editor of a debug-window cell; true when the value changed.
bool EditImageByteHexCell(cmcCellCapsule& capsule, std::uint32_t& value, std::uint32_t compare, int first, int last,
                          int& result);
