#pragma once
// What the pickers of a group and of an entry in it share (the memory group
// and channel pickers, the repeater group and entry pickers): the group
// picker itself, run over a kind that names what sets its list apart; the
// steps each picker takes on a key; the frame of the lists they write into a
// private catalog; and the start of drawing an item from the image.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/cellobj.h"

class cuiCanvas;
struct stCellRun;

// What sets one group picker apart from the other.
struct stGroupPickerKind {
    std::string listKey;  // the list in the main catalog; line 0 of its "_Data" section formats an item
    int itemCellId;       // the cell of the list's items
    int noGroupItemLine;  // the line of the "---" item in the list's "_Cells" section
    int lastGroup;        // the highest group number
    int noGroup;          // the value that "---" stands for
    int shownFrom;        // the number shown for group 0
    // F2 shows a number for every value but "---" (the memory list numbers
    // its special groups too); without this flag only for 0..lastGroup.
    bool numbersEveryGroup;
    // The label of a group (its number, ": " and its name): the cell shows it
    // without a leading blank, the list's items with `captionBlank`.
    void (*formatLabel)(std::string& out, const std::uint8_t* image, int g, int leadingBlank);
    int captionBlank;
    // Without the list-all flag, a typed group is taken when `typedCount`
    // counts something in it, and a group other than the current one is
    // listed when `listedCount` does.
    int (*typedCount)(const std::uint8_t* image, int g);
    int (*listedCount)(const std::uint8_t* image, int g);
};

// ---- The group picker ----

// A typed number names a group up to `highest` (an empty text "---" with the
// no-group flag); the list holds "---" with the no-group flag, then the
// current group and those up to `highest` that the kind lists (every one
// with the list-all flag). True when the group was set.
bool EditGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, const stGroupPickerKind& kind, int highest,
                         bool listAll, bool noGroup, int& result);
// The lines of the group list, for the Enter key with the labels as item
// captions (they size the picker's column), for the step keys without them.
std::vector<std::string> GroupListLines(const stGroupPickerKind& kind, const std::uint8_t* image, int current,
                                        int highest, bool listAll, bool noGroup, bool withCaptions);
// A group item's text: its group's label, else (for "---" and the special
// groups) its caption.
void ShowGroupItem(stCellRun& run, const stGroupPickerKind& kind);

// ---- The steps on a key ----

// A capsule with a caller: a picker's answer of the item cell gives its
// index; true when it did.
bool TakePick(const cmcCellCapsule& capsule, int itemCellId, std::int32_t& value);
// Enter shows a picker's list, Space and BackSpace step through it.
bool IsListKey(int key);
// Shows the cell's text; from a grid a digit opens the in-place editor with
// it, F2 on `editText` (all selected). True for the keys of the list.
bool ShowAndTakeKey(cmcCellCapsule& capsule, const std::string& shown, const std::string& editText, int& result);
// For the Enter key the canvas of the opening sheet's grid, on which a list
// measures its samples as the grid draws them; none for the step keys.
cuiCanvas* EnterKeyCanvas(const cmcCellCapsule& capsule);
// The list editor on a list made for this key; the cell keeps the text it
// shows (the editor would show the item's text, which is not the cell's).
bool RunListEditor(cmcCellCapsule& capsule, const std::string& listKey, std::vector<std::string> lines,
                   std::int32_t& value, int itemCellId, int& result);

// ---- The lists ----

// Lines `first`..`first` + 3 of the list's "_Data" section: the keys of its
// sections and its basic cell, with which a list for a picker starts.
std::vector<std::string> ListHeadLines(const std::string& listKey, int first);
// The format of an item drawn from the image: line `cellsLine` of the list's
// "_Cells" section with the name of the item cell put in (line 1 of
// "_CellType" for wide items, else line 0); it then takes the item's index
// and link argument.
std::string DrawnItemFormat(const std::string& listKey, int cellsLine, bool wideItem);
// The lines that end a list for a picker.
void EndListLines(std::vector<std::string>& lines);

// ---- Drawing an item ----

// The frequency's sample: "%4u.%06u" of MHz.
inline constexpr char kFreqSample[] = "9999.999999";
std::string FreqText(std::uint32_t hertz);
// `n` written by `format`, a printf format of one int.
std::string NumberText(const char* format, int n);
// While an item cell is drawn: the origin where its caption would be drawn,
// the cell's text cleared and the brush clear. False when nothing is drawn.
bool StartItemDrawing(cmcCellCapsule& capsule, int& x, int& y);
// The dashes of an unused item or one out of range at (x, y).
void DrawItemDashes(cuiCanvas& canvas, int x, int y);
