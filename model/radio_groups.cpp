/*
 * Counts, opens, closes, clears and packs the radio-memory slot tables in the image, where each
 * group's table of big-endian 16-bit slots names shared records. Counting and inserting rebuild a
 * used map from every group's slots on each call, so no state is kept between calls. A list index
 * is split into group and position before any slot is touched. Only InsertRadioSlot writes into a
 * record; removing, clearing and packing change slot tables alone.
 */
#include "model/radio_groups.h"

#include <algorithm>
#include <cstring>

#include "base/numutil.h"
#include "base/textutil.h"
#include "image/layout.h"

namespace {

// Positions 50..99 of an index name no slot, and SplitSlot rejects them; for example index 312 is
// group 3, position 12.
constexpr int kIndexGroupStride = 100;      // list index = group x 100 + position
// Not below the record count, so every count and the used map treat it as empty.
constexpr int kEmptySlot = 0xFFFF;
constexpr std::uint32_t kNewSlotFreq = 76000000;  // Hz: the lowest broadcast frequency of any destination

bool IsGroup(int g) { return g >= 0 && g < layout::kRadioMemGroupCount; }

const std::uint8_t* Slots(const std::uint8_t* image, int g)
{
    // Each group's table is 2 x kRadioMemPerGroup bytes, and the tables of groups 0.. follow each
    // other from kRadioMemOrder.
    return image + layout::kRadioMemOrder + 2 * layout::kRadioMemPerGroup * g;
}
std::uint8_t* Slots(std::uint8_t* image, int g) { return image + layout::kRadioMemOrder + 2 * layout::kRadioMemPerGroup * g; }

int SlotAt(const std::uint8_t* slots, int p) { return GetBe16(slots + 2 * p); }
void SetSlot(std::uint8_t* slots, int p, int value) { PutBe16(slots + 2 * p, static_cast<std::uint32_t>(value)); }

// Group and position of a list index; false when it names no slot.
bool SplitSlot(int index, int& g, int& pos)
{
    // Needed before dividing: C++ division truncates toward zero, so -5 would give group 0,
    // position -5 and pass both range tests.
    if (index < 0)
        return false;
    g = index / kIndexGroupStride;
    pos = index % kIndexGroupStride;
    return IsGroup(g) && pos < layout::kRadioMemPerGroup;
}

}  // namespace

void BuildRadioUsedMap(const std::uint8_t* image, std::uint8_t used[500])
{
    // A slot value at or above the record count, such as 0xFFFF, marks nothing.
    std::memset(used, 0, layout::kRadioMemCount);
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
        const std::uint8_t* slots = Slots(image, g);
        for (int p = 0; p < layout::kRadioMemPerGroup; ++p) {
            const int n = SlotAt(slots, p);
            if (n < layout::kRadioMemCount)
                used[n] = 1;
        }
    }
}

// No range check: callers that need one test the group first, as ClampRadioInsertIndex does.
void SplitRadioIndex(const std::uint8_t*, int index, int* group, int* position)
{
    if (group)
        *group = index / kIndexGroupStride;
    if (position)
        *position = index % kIndexGroupStride;
}

int FindFirstFreeRadioMemory(const std::uint8_t* image)
{
    std::uint8_t used[layout::kRadioMemCount];
    BuildRadioUsedMap(image, used);
    // std::find returns the end when no entry is 0, so the result is then kRadioMemCount.
    const auto* free = std::find(used, used + layout::kRadioMemCount, 0);
    return static_cast<int>(free - used);
}

int CountRadioMemories(const std::uint8_t* image)
{
    std::uint8_t used[layout::kRadioMemCount];
    BuildRadioUsedMap(image, used);
    // Counts distinct records, so a record held by two slots counts once, while
    // CountRadioGroupMemories counts slots.
    return static_cast<int>(std::count(used, used + layout::kRadioMemCount, 1));
}

int CountRadioGroupMemories(const std::uint8_t* image, int g)
{
    if (!IsGroup(g))
        return 0;
    const std::uint8_t* slots = Slots(image, g);
    int n = 0;
    for (int p = 0; p < layout::kRadioMemPerGroup; ++p)
        n += SlotAt(slots, p) < layout::kRadioMemCount ? 1 : 0;
    return n;
}

int GetRadioGroupFreeCount(const std::uint8_t* image, int g)
{
    // Example: a group holding 10 of 50 with 495 records in use gives min(40, 5) = 5.
    return std::min(layout::kRadioMemPerGroup - CountRadioGroupMemories(image, g),
                    layout::kRadioMemCount - CountRadioMemories(image));
}

int ClampRadioInsertIndex(const std::uint8_t* image, int index)
{
    int g = 0, pos = 0;
    if (index < 0 || !IsGroup(index / kIndexGroupStride))
        return -1;
    SplitRadioIndex(image, index, &g, &pos);
    // Example: index 345 with group 3 holding 20 entries gives 3 x 100 + min(45, 20) = 320, the
    // slot right after the entries.
    return g * kIndexGroupStride + std::min(pos, CountRadioGroupMemories(image, g));
}

bool InsertRadioSlot(std::uint8_t* image, int index)
{
    // When the group already holds 50, the clamped position is 50 and SplitSlot rejects it.
    const int at = ClampRadioInsertIndex(image, index);
    int g = 0, pos = 0;
    if (at < 0 || !SplitSlot(at, g, pos))
        return false;
    // Both limits are tested before any write, so a false return leaves the image unchanged.
    if (CountRadioMemories(image) >= layout::kRadioMemCount || CountRadioGroupMemories(image, g) >= layout::kRadioMemPerGroup)
        return false;
    // Both limits passed, so this record number is below the record count.
    const int record = FindFirstFreeRadioMemory(image);
    std::uint8_t* slots = Slots(image, g);
    // Slot 49 is empty (the group holds fewer than 50): it is dropped.
    std::memmove(slots + 2 * (pos + 1), slots + 2 * pos, static_cast<std::size_t>(2 * (layout::kRadioMemPerGroup - 1 - pos)));
    SetSlot(slots, pos, record);
    // The frequency goes big-endian into the first 4 bytes of the record; its other bytes stay as
    // an earlier use left them.
    PutBe32(image + layout::kRadioMem + layout::kRadioMemSize * record, kNewSlotFreq);
    return true;
}

bool RemoveRadioSlot(std::uint8_t* image, int index)
{
    int g = 0, pos = 0;
    // The position must lie inside the entries, so an empty slot is never closed.
    if (!SplitSlot(index, g, pos) || pos >= CountRadioGroupMemories(image, g))
        return false;
    std::uint8_t* slots = Slots(image, g);
    std::memmove(slots + 2 * pos, slots + 2 * (pos + 1), static_cast<std::size_t>(2 * (layout::kRadioMemPerGroup - 1 - pos)));
    SetSlot(slots, layout::kRadioMemPerGroup - 1, kEmptySlot);
    return true;
}

bool ClearRadioGroup(std::uint8_t* image, int g)
{
    if (!IsGroup(g))
        return false;
    // 0xFF bytes make every slot 0xFFFF; the records are not touched.
    std::memset(Slots(image, g), 0xFF, 2 * layout::kRadioMemPerGroup);
    return true;
}

bool PackRadioGroups(std::uint8_t* image)
{
    bool packedAny = false;
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
        std::uint8_t* slots = Slots(image, g);
        // Old position to packed position, or -1 for an empty slot.
        int newPosition[layout::kRadioMemPerGroup];
        int held = 0;
        bool gap = false;
        for (int p = 0; p < layout::kRadioMemPerGroup; ++p) {
            const bool isHeld = SlotAt(slots, p) < layout::kRadioMemCount;
            newPosition[p] = isHeld ? held : -1;
            // Set once a held slot sits after an empty one: for held, empty, held the third slot
            // maps to 1, not 2.
            gap = gap || (isHeld && held != p);
            held += isHeld ? 1 : 0;
        }
        if (!gap)
            continue;
        // Works in place because newPosition[p] is never above p, so a write never lands on a slot
        // not yet read.
        for (int p = 0; p < layout::kRadioMemPerGroup; ++p) {
            if (newPosition[p] >= 0)
                SetSlot(slots, newPosition[p], SlotAt(slots, p));
        }
        for (int p = held; p < layout::kRadioMemPerGroup; ++p)
            SetSlot(slots, p, kEmptySlot);
        // The byte at kCurRadioMem is the current group and the next byte its position; the
        // position is remapped with the map built from the old layout.
        std::uint8_t& current = image[layout::kCurRadioMem + 1];
        if (image[layout::kCurRadioMem] == g && current < layout::kRadioMemPerGroup)
            current = static_cast<std::uint8_t>(newPosition[current] >= 0 ? newPosition[current] : held);
        packedAny = true;
    }
    return packedAny;
}

// Example: g = 3, half = 1 gives 7 x 50 = 350; the image is unused.
int GetRadioGroupFirstIndex(const std::uint8_t*, int g, int half) { return (g * 2 + half) * layout::kRadioMemPerGroup; }

int GetRadioGroupLastIndex(const std::uint8_t* image, int g, int half)
{
    // An empty group gives first - 1.
    return GetRadioGroupFirstIndex(image, g, half) + CountRadioGroupMemories(image, g) - 1;
}

void GetRadioGroupLabel(std::string& out, const std::uint8_t* image, int g, int leadingBlank)
{
    out.clear();
    if (!IsGroup(g))
        return;
    if (leadingBlank == 1)
        out += ' ';
    out += static_cast<char>('A' + g);
    out += ": ";
    out += FixedFieldToText(image + layout::kRadioMemGroupNames + layout::kNameLen * g, layout::kNameLen, ' ');
}
