#pragma once
// The cells of the image debug window: each row shows 16 bytes of the
// current image from the address its index x 16, each byte in hexadecimal,
// red where it differs from the controller's debug comparison image. A byte
// is typed over in hexadecimal or edited bit by bit in the bit dialog; F3
// and F4 find the next and the previous differing byte.
class cmcCellCaseTable;
struct stHubServices;

namespace debugcells {

// The addresses F3 and F4 search: the radio's memory and the row after it.
constexpr int kSearchLast = 256591;

// The first address after `from` whose bytes differ between the two images,
// wrapping from kSearchLast to 0 and stopping after one full pass; -1 when
// there is none.
int FindNextDifference(const unsigned char* a, const unsigned char* b, int size, int from);
// The last address before `from`, down to 0 without wrapping; -1 when none.
int FindPreviousDifference(const unsigned char* a, const unsigned char* b, int size, int from);

}  // namespace debugcells

void RegisterDebugCells(cmcCellCaseTable& cases, stHubServices& services);
