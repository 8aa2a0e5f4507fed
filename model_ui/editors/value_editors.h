#pragma once
// The value editors of data cells. A cell's case reads one value from the
// image or the row's record, hands it to an editor, and stores it when the
// editor reports a change. In one call an editor shows the value (the
// capsule's display text), interprets the key code (steps the value, opens
// the in-place editor, a picker or a dialog) and takes what comes back: a
// typed text (input source 1) or the answer of a picker or dialog (input
// source 2). Editors never touch the image. Each returns true when the value
// changed and writes the hub's result code through its last argument (0
// nothing more, 1 a pop-up opened, 2 open the in-place editor with the
// display text). Keys count only when the capsule comes from a grid.
//
// Selection lists: a list key names three catalog sections, the key followed
// by "_Style", "_BasicCell" and "_Cells"; each item of the last is a cell
// (usually Flex0) whose index is the stored value and whose key text, else
// caption, is the shown text. Values need not be contiguous.
#include <cstdint>
#include <string>

#include "catalog/cellobj.h"

class cmcGTex;
struct datCh;
struct stGroupId;

// ---- Small routines --------------------------------------------------------------------

// Upper-cases a..z; when any character is then not A-Z, 0-9, '/' or a blank
// the whole field becomes blanks.
void NormalizeCallSignField(std::uint8_t* bytes, int length);
// The index of the first equal byte among the first count; 255 when absent.
int FindByteIndex(std::uint8_t value, const std::uint8_t* table, int count);
// While the cell is drawn: the text, cut (by whole characters) and ended with
// "..." when it does not fit the room right of where the text starts.
void ShowTextWithEllipsis(cmcCellCapsule& capsule, const std::string& text);
// While the cell is drawn: an address text with its mask ("a.b.c.d (nnbit)")
// at the cell's bottom left; "error" for an empty text. True when drawn.
bool DrawMaskCellText(cmcCellCapsule& capsule, const std::string& text);

// ---- Selection lists -------------------------------------------------------------------

// Filter of a filtered list: may the candidate value be offered?
using SelectionFilter = bool (*)(int candidate, const void* context);

// The list-selection editor over `catalog` (the main catalog when `mainCatalog`).
bool EditSelectionCore(cmcCellCapsule& capsule, const std::string& listKey, std::uint32_t& value, int currentValue,
                       int itemCellId, int& result, cmcGTex& catalog, bool mainCatalog);
// A main-catalog list of Flex0 items: a value without an item shows "error".
bool EditSelectionCell(cmcCellCapsule& capsule, const std::string& listKey, std::uint32_t& value, int& result);
// A main-catalog list of other items: a value without an item shows nothing.
bool EditSelectionCellById(cmcCellCapsule& capsule, const std::string& listKey, std::uint32_t& value, int itemCellId,
                           int& result);
// The list with only the items the filter accepts (and the current value's).
bool EditFilteredSelectionCell(cmcCellCapsule& capsule, const std::string& listKey, SelectionFilter filter,
                               std::uint32_t& value, const void* filterContext, int itemCellId, int& result);
// The private catalog of a filtered list: the list's sections from the main
// catalog with the item lines the filter refuses left out (lines without an
// item, and the current value's, always kept).
std::vector<std::string> FilteredListLines(cmcGTex& catalog, const std::string& listKey, SelectionFilter filter,
                                           int currentValue, const void* filterContext);

// ---- Numbers and codes -------------------------------------------------------------------

// 0..99 shown with two digits, typed as one or two digits, stepped with wrap-around.
bool EditTwoDigitCell(cmcCellCapsule& capsule, std::uint32_t& value, int& result);
// A DTMF code: one digit 0..15 per byte ("0123456789ABCD*#"), ended by the
// first 0xFF or the capacity.
bool EditDtmfCodeCell(cmcCellCapsule& capsule, std::uint8_t* digits, int capacity, int& result);
// Signed minutes -840..840 shown "+h:mm"; 32767 (not set) shows "--:--" and,
// with the dash flag, an empty or "--:--" text sets it.
bool EditUtcOffsetCell(cmcCellCapsule& capsule, std::int16_t& minutes, int& result, bool dashFlag);

constexpr std::int16_t kUtcOffsetNotSet = 32767;

// ---- Texts -------------------------------------------------------------------------------

// The cell's text editor: the call-sign one for call-sign cells, else the plain one.
bool EditTextCell(cmcCellCapsule& capsule, std::string& text, int width, int& result);
// The rule-driven text editor with no key filter and no text check.
bool EditPlainTextCell(cmcCellCapsule& capsule, std::string& text, int width, int& result);
// The plain editor; a changed call sign then gets its module letter aligned.
bool EditCallSignTextCell(cmcCellCapsule& capsule, std::string& text, int width, int& result);
// AlignModuleLetter with the cell's gateway-only flag when its row aligns.
void ApplyModuleLetterRule(cmcCellCapsule& capsule, std::string& text, int width);
// Fills the text to the width with blanks; with "Auto Correct" on and typed
// input, moves the last word to the end of the field (the module letter of
// a call sign), with the gateway-only flag only a final "G". True when the
// text differs from the blank-filled one.
bool AlignModuleLetter(cmcCellCapsule& capsule, std::string& text, int width, bool gatewayOnly);
// A blank-padded byte field of half-width characters without katakana.
bool EditFixedTextCell(cmcCellCapsule& capsule, std::uint8_t* field, int width, int& result);

// ---- D-STAR call signs of a channel ---------------------------------------------------------

// The 8-character UR, RPT1 or RPT2 call sign of a channel. With "Repeater
// Dialog" on, Enter (and any key on an unused channel) asks for the
// repeater-setting dialog instead: result 1, returns true.
bool EditDvCallSignField(cmcCellCapsule& capsule, char* field, bool greyed, bool repeaterDialog, bool inUse,
                         int& result);
// The call-sign field of a channel row edited and written: a typed call sign,
// or the repeater-setting dialog on the record. An unused memory-group
// channel needs a free channel of the pool (at 1,000 in use the overflow
// message is shown and nothing is written) and is added to its group when
// the dialog is confirmed. Always 0.
int CommitDvCallSignCell(cmcCellCapsule& capsule, datCh& record, char* field, int kind, int index, stGroupId& group,
                         bool greyed, bool repeaterDialog, int& result);
// False (after the overflow message, shown with the sheet busy) when all
// 1,000 memory channels are used.
bool CheckMemChannelSpace(const std::uint8_t* image);
