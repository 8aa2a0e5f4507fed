/*
 * Moves a stored bit mask into a work form where item i is bit 25 − i, applies the cell's input to
 * it, and stores it back. Typed input (source 2) replaces the whole work value; keys from the grid
 * toggle single items, set or clear all, invert, or open the bit-field dialog, each only where the
 * style's info allows it. The cell is then drawn as one label per item, or as a list of GPS
 * sentence names for the GPS-log style.
 */
#include "model_ui/editors/bitmask_editor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/textutil.h"
#include "catalog/gtex.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/editor_keys.h"
#include "ui/dialogs/fbitsr.h"

using namespace editor;

namespace {

// Items occupy work bits 25 down to 1; bit 0 is never an item.
constexpr int kPositions = 25;
// Item numbers 100 and 101 are the scan-group links A and S, toggled by the letter keys instead of
// digits.
constexpr int kGroupLinkA = 100;
constexpr int kGroupLinkS = 101;

// Example: first 100, last 101 gives 2; last before first gives 0; more than 25 items are cut to
// 25.
int ItemCount(int first, int last) { return std::clamp(last - first + 1, 0, kPositions); }
// The shift moves the value's top item to bit 25: n = 8 gives 18 (bit 7 to 25), n = 10 gives 16
// (bit 9 to 25), and any n up to 8 still uses 18 because such values are 8-bit fields.
int WorkShift(int n) { return n <= 8 ? 18 : 26 - n; }
std::uint32_t PositionBit(int i) { return std::uint32_t{1} << (kPositions - i); }

}  // namespace

std::uint32_t BitMaskToWork(std::int32_t value, int first, int last)
{
    return static_cast<std::uint32_t>(value) << WorkShift(ItemCount(first, last));
}

std::int32_t WorkToBitMask(std::uint32_t work, int first, int last)
{
    const int n = ItemCount(first, last);
    std::uint32_t kept = 0;
    for (int i = 0; i < n; ++i)
        kept |= work & PositionBit(i);
    // Only the n item bits survive; kept never reaches bit 31, so the signed shift brings in no
    // sign bits. Example: n = 2, item 0 set gives bit 25 >> 18 = bit 7.
    return static_cast<std::int32_t>(kept) >> WorkShift(n);
}

bool EditBitMaskCell(cmcCellCapsule& capsule, std::int32_t& value, int first, int last, int style,
                     const char* dialogSheet, int& result)
{
    const stBitsRInfo& info = GetBitsRInfo(style);
    const int n = ItemCount(first, last);
    bool changed = false;
    std::uint32_t work = BitMaskToWork(value, first, last);
    // Source 2 carries the whole work value as text, the form in which the bit-field dialog's
    // answer comes back.
    if (capsule.inputSource == 2) {
        work = static_cast<std::uint32_t>(LeadingInt(capsule.typedText));
        changed = true;
    }

    const bool keys = HasGrid(capsule) && capsule.inputSource == 0;
    const int key = keys ? capsule.keyCode : kKeyNone;
    // Only ASCII key codes count, uppercased so "a" and "A" act alike; anything else gives 0.
    const int ch = key > 0 && key < 128 ? std::toupper(key) : 0;
    if (info.keyTogglesItem && ch) {
        int item = -1;
        // Digits pick items 0 to 9 of ordinary ranges, A and S the two links; a key past the last
        // item does nothing. Example: "3" flips item 3, work bit 22.
        if (first < kGroupLinkA && ch >= '0' && ch <= '9')
            item = ch - '0';
        else if (first >= kGroupLinkA && (ch == 'A' || ch == 'S'))
            item = ch == 'A' ? 0 : 1;
        if (item >= 0 && item < n) {
            work ^= PositionBit(item);
            changed = true;
        }
    }
    if (info.spaceTogglesAll && key == kKeySpace) {
        std::uint32_t all = 0;
        for (int i = 0; i < kPositions; ++i)
            all |= PositionBit(i);
        // When none of the 25 positions is on, all are turned on, else all are turned off;
        // positions past n are dropped again when stored.
        work = (work & all) == 0 ? work | all : work & ~all;
        changed = true;
    }
    if (info.backspaceInverts && key == kKeyBackSpace) {
        for (int i = 0; i < kPositions; ++i)
            work ^= PositionBit(i);
        changed = true;
    }
    // Space opens the dialog only for styles where it does not toggle all items.
    if (key == kKeyEnter || (key == kKeySpace && !info.spaceTogglesAll)) {
        new cuiFBitsR(capsule, &cmcGTex::Instance(), work, first, last, style, 1, dialogSheet, info.check);
        result = kResultPopup;
    }

    // One label per item: empty when off, "S" for the S link, else the item number in two digits;
    // the A link gets no label, so a range holding it gives n − 1 labels.
    if (!info.textFlag) {
        std::vector<std::string> items;
        for (int i = 0; i < n; ++i) {
            const int number = first + i;
            if (number == kGroupLinkA)
                continue;  // the A link is toggled by its key but never shown
            if (!(work & PositionBit(i))) {
                items.emplace_back();
            } else if (number == kGroupLinkS) {
                items.emplace_back("S");
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02d", number);
                items.emplace_back(buf);
            }
        }
        if (capsule.canvas)
            DrawBitsRCell(capsule, items, style);
    } else if (style == kBitsStyleGpsLog) {
        std::string text;
        for (int i = 0; i < n; ++i)
            if (work & PositionBit(i)) {
                if (!text.empty())
                    text += ", ";
                text += cmcGTex::Instance().GetLine("GI_GpsLogSentence", i);
            }
        capsule.displayText = (text.empty() ? "OFF" : text) + "\n";
    }
    // The value is stored back even when unchanged, which clears any bits outside the items.
    value = WorkToBitMask(work, first, last);
    return changed;
}
