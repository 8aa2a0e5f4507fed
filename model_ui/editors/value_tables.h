#pragma once
// The model's small value rules shared by cells, sheets, the correction pass
// and the CSV import: the character rules of every text cell with the
// rule-driven text editor, the display styles of bit-field cells with their
// drawing, the numbering and labels of scan links, the repeater step grid,
// and a few drawing and text routines. The tables are constant data.
//
// Step fitting of channel frequencies and offsets is in model/channel_fix.h.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/cellobj.h"

class cuiCanvas;

// ---- Text cells -----------------------------------------------------------------------

// The characters a text cell keeps.
struct stAsciiInfo {
    // [1] lower case kept (else upper-cased); [3] blanks kept (else removed);
    // [0] and [2] are set in every rule and not consulted.
    std::array<std::uint8_t, 4> classFlags{1, 1, 1, 1};
    // The ASCII punctuation the text may hold; any other is refused.
    std::string symbols;
    std::uint8_t kanaKept = 1;  // half-width katakana may stay
};

// The rule of one text cell.
struct stCopTextLetterInfo {
    int cellId = 0;                  // 0 never matches
    int minLength = 0;               // a non-empty text shorter than this is refused
    int freeText = 0;                // no character conversions (double-byte text allowed)
    stAsciiInfo chars;
    std::uint8_t emptyAllowed = 0;   // 0: an empty text is refused
    std::uint8_t setsEditorLimit = 0;  // the in-place editor is limited to the field width
};

// Every class allowed, all 32 punctuation characters, katakana kept.
stAsciiInfo DefaultAsciiInfo();
// The rule of a cell without a row: conversions run, everything kept, the
// empty text refused, no editor limit.
stCopTextLetterInfo DefaultTextLetterInfo();
// The 40 rows, in row order.
const std::array<stCopTextLetterInfo, 40>& TextLetterInfoTb();

// Copies the cell's rule (the last row with its id) into `rule`; false and
// `rule` untouched when the cell has none.
bool FindTextLetterInfo(int cellId, stCopTextLetterInfo* rule);
// Converts and checks a typed text by the rule and cuts it to maxLen bytes
// (never inside a double-byte character); writes it back only when it is
// accepted.
bool ApplyTextLetterRule(std::string& text, const stCopTextLetterInfo& rule, int maxLen);

// The rule-driven text editor: takes a typed or answered text by the cell's
// rule, shows the value, and opens the in-place editor for Enter, F2, Space,
// BackSpace and the characters the rule allows. The key filter and text
// check (either may be null) go to the in-place editor. True when the value
// changed.
bool EditRuleTextCell(cmcCellCapsule& capsule, std::string& text, int width, cmcCellCapsule::KeyFilter keyFilter,
                      cmcCellCapsule::TextValidator textCheck, int& result);

// A text cell's editor (capsule, text, width, result) -> changed.
using TextCellEditor = bool (*)(cmcCellCapsule& capsule, std::string& text, int width, int& result);
// The call-sign editor for the call-sign cells, the plain editor for the rest.
TextCellEditor GetTextCellEditor(int cellId);
// The align and gateway-only flags of the cell's module-letter row (0 without one).
std::uint8_t GetModuleLetterAlign(int cellId);
std::uint8_t GetModuleLetterGatewayOnly(int cellId);

// ---- Bit-field styles ---------------------------------------------------------------

// Nonzero when a work value (item k at bit 26 - k) is to be refused.
using BitsCheck = int (*)(std::uint32_t value, int first, int last);

struct stBitsRInfo {
    std::uint8_t spaceTogglesAll = 0;  // Space sets all when none is set, else clears all
    std::uint8_t backspaceInverts = 0;
    std::uint8_t keyTogglesItem = 0;   // a typed character toggles the item it names
    std::uint8_t textFlag = 0;         // shown as a text of names rather than drawn
    const char* sample = "";           // its width is one item column
    const char* separator = "";        // its width is the gap between columns
    BitsCheck check = nullptr;         // judges a combination in the bit dialog
};

constexpr int kBitsStyleGpsTx = 4;
constexpr int kBitsStyleGpsLog = 5;
constexpr int kBitsStyleGroupLink = 6;
// Style 0..8; a style above 8 counts as 8.
const stBitsRInfo& GetBitsRInfo(int style);

// One to four of the positions first..last set (transmit sentences).
int IsGpsTxSentenceSetInvalid(std::uint32_t value, int first, int last);
// At least one of them set (log sentences).
int IsGpsLogSentenceSetInvalid(std::uint32_t value, int first, int last);

// While the cell is drawn: the items on the cell's bottom, a set item's text
// centred in a column as wide as the style's sample, a clear item (empty
// text) as a short line.
void DrawBitsRCell(cmcCellCapsule& capsule, const std::vector<std::string>& items, int style);

// ---- Scan links ---------------------------------------------------------------------

constexpr int kScanLinkRows = 26;  // the link's own row and its 25 entries
constexpr int kScanLinkNames = 0xDFD0;

inline int GetScanLinkNumber(int rowIndex) { return rowIndex / kScanLinkRows; }
inline int GetScanLinkPosition(int rowIndex) { return rowIndex % kScanLinkRows; }
inline int GetScanLinkIndex(int link, int entry) { return link * kScanLinkRows + entry + 1; }
// A blank with the flag, the link number, ": " and the link's 16-byte name.
std::string GetScanLinkLabel(const std::uint8_t* image, int link, bool leadingBlank);

// ---- Repeater values ----------------------------------------------------------------

// Repeater frequencies and offsets: the 5 kHz or the 6.25 kHz grid, never 8.33 kHz.
std::uint32_t SnapRepeaterFrequency(std::uint32_t hz);
std::uint32_t SnapRepeaterOffset(std::uint32_t hz);

// ---- Text and drawing ---------------------------------------------------------------

// With the flag the decimal separator of the settings, else '.'.
char GetDecimalSeparatorChar(bool fromSettings);

// The text at x (right-aligned within the reference text's width when the
// alignment is 2); with the advance flag x grows by the reference's width.
void DrawTextAt(cuiCanvas& canvas, std::string_view text, std::string_view reference, int& x, int y, int align,
                bool advance);
// An address "a.b.c.d ": each part right-aligned in the width of "255." ("255 " for the last).
void DrawIpAddressText(cuiCanvas& canvas, std::string_view text, int& x, int y);
// A mask "(nnbit)": the "(" at x, the rest right-aligned in the width of "99bit)".
void DrawNetmaskText(cuiCanvas& canvas, std::string_view text, int& x, int y);

// ---- Tree nodes ---------------------------------------------------------------------

// Whether the list of the node holds a record in use: the slots of a memory
// group, the rows of the skip, call, scan-edge and scan-link lists; false
// for any other node.
bool TreeIdHasUsedChannel(int treeId);
