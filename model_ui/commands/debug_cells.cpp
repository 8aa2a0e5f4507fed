/*
 * Fills the cells of the image debug window. One case writes each row's hexadecimal address.
 * Another displays and edits each of the row's sixteen bytes against the debug comparison image,
 * writes an accepted value back and posts a redraw. F3 or F4 on a byte searches for the next or
 * previous differing address and posts ShowDebugAddress with it, so the window can move there.
 */
#include "model_ui/commands/debug_cells.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "model/indmain.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"

using namespace cell;

namespace {

constexpr int kBytesPerRow = 16;
constexpr int kKeyF3 = 0x7200;
constexpr int kKeyF4 = 0x7300;
// The bit dialog labels the byte's bits 1..8.
constexpr int kFirstBit = 1;
constexpr int kLastBit = 8;

// The row's address in upper-case hexadecimal, at least 4 digits wide.
void Address(stCellRun& run)
{
    char text[16];
    // Example: row 3 is address 48 and shows "  30"; %4X pads to four places with spaces.
    std::snprintf(text, sizeof text, "%4X", static_cast<unsigned>(run.index) * kBytesPerRow);
    run.capsule.displayText = text;
}

void Byte(stCellRun& run)
{
    cmcEeprom& current = indMain::Instance().CurrentImage();
    const cmcEeprom& compare = indMain::Instance().DebugCompareImage();
    // The cell's offset from CL_EeDebugWin_0 is the byte's column. Example: row 2, cell
    // CL_EeDebugWin_0 + 5 is address 37. Addresses past the current image are ignored.
    const int address = run.index * kBytesPerRow + (run.cellId - CL_EeDebugWin_0);
    if (address < 0 || address >= current.GetSize())
        return;
    const int key = run.capsule.keyCode;
    if (key == kKeyF3 || key == kKeyF4) {
        // Only the bytes both images have are searched.
        const int size = std::min(current.GetSize(), compare.GetSize());
        const int found = key == kKeyF3
                              ? debugcells::FindNextDifference(current.Bytes(), compare.Bytes(), size, address)
                              : debugcells::FindPreviousDifference(current.Bytes(), compare.Bytes(), size, address);
        if (found >= 0)
            cmcEvMan::Instance().Post(ev::ShowDebugAddress, 0, found);
    }
    std::uint32_t value = current.GetByte(address);
    // A byte past the comparison image is compared with itself, so it never shows as different.
    const std::uint32_t base = address < compare.GetSize() ? compare.GetByte(address) : value;
    // On a true return the edited value is stored as one byte and a redraw is posted.
    if (EditImageByteHexCell(run.capsule, value, base, kFirstBit, kLastBit, run.result)) {
        current.SetByte(address, static_cast<std::uint8_t>(value));
        cmcEvMan::Instance().Post(ev::RedrawSheet, 0, 0);
    }
}

bool Differs(const unsigned char* a, const unsigned char* b, int size, int address)
{
    // Addresses at or past size never count as differing.
    return address < size && a[address] != b[address];
}

}  // namespace

namespace debugcells {

int FindNextDifference(const unsigned char* a, const unsigned char* b, int size, int from)
{
    if (!a || !b)
        return -1;
    int address = from;
    // Starts one past `from` and wraps to 0 after kSearchLast. The kSearchLast + 1 steps visit
    // each address of 0..kSearchLast once, so `from` itself is tested last.
    for (int step = 0; step <= kSearchLast; ++step) {
        address = address >= kSearchLast ? 0 : address + 1;
        if (Differs(a, b, size, address))
            return address;
    }
    return -1;
}

int FindPreviousDifference(const unsigned char* a, const unsigned char* b, int size, int from)
{
    if (!a || !b)
        return -1;
    // Starts one below `from`, never tests `from` itself, and stops at 0.
    for (int address = from - 1; address >= 0; --address)
        if (Differs(a, b, size, address))
            return address;
    return -1;
}

}  // namespace debugcells

void RegisterDebugCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_EeDebugWin_Adr, &Address);
    // The sixteen byte cells must form a contiguous range from CL_EeDebugWin_0, since Byte takes
    // the column from the offset to it.
    cases.Register(CL_EeDebugWin_0, CL_EeDebugWin_F, &Byte);
}
