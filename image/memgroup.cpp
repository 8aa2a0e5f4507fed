/*
 * Manages the memory groups and the channel pools behind them. Groups 0..99 each have 100 slots in
 * a native little-endian working table, and each slot names a channel of the shared 1000-channel
 * pool, whose free bitmap marks unallocated channels. Group 100, the skip group (101) and the call
 * group (102) have their own pools, tracked by free bitmaps only. Slot and group edits allocate,
 * free or move channels, keep the per-group counts in step, reset the bands' remembered and
 * current slots, and raise dirty flags through a replaceable flag set. WriteGroupChain and
 * WriteFreeChain rebuild the radio's big-endian linked chains from those tables, and the remaining
 * helpers convert group, slot and tree ids and decide which channel cells are greyed or dashed.
 */
#include "image/memgroup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "base/numutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/cellstyle.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/clipch.h"
#include "image/cmc_range.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "image/records/mem_group_record.h"
#include "image/steps.h"

namespace grp = rec::mem_group;

namespace {

// Group, slot and pool sizes; a slot word at or above kPool reads back as kNoChannel.
constexpr int kGroups = layout::kMemGroupCount;       // 100
constexpr int kSlots = layout::kMemGroupSlotCount;    // 100
constexpr int kPool = layout::kMemChCount;            // 1000
// Padding for the unused tail of the fixed-size lists returned below; CountListed counts the
// entries that differ from it.
constexpr std::uint32_t kListPad = 0xFFFFFFFFu;


// Dirty flags go to g_ownFlags until SetDirtyFlags points g_flags at another set; every function
// below that raises a flag writes through g_flags.
stDirtyFlags g_ownFlags;
stDirtyFlags* g_flags = &g_ownFlags;

bool IsGroup(int g) { return g >= 0 && g < kGroups; }

// Start of group g's row in the working slot table, 100 slots of 4 bytes each, so group 3 begins
// 1200 bytes past kMemGroupSlots.
std::uint8_t* SlotRow(std::uint8_t* image, int g) { return image + layout::kMemGroupSlots + 4 * kSlots * g; }

const char* GroupName(const std::uint8_t* image, int g)
{
    // Points at the fixed-length name field in group g's record in the radio's memory; it has no
    // terminator, so readers use grp::kName.length.
    return reinterpret_cast<const char*>(rec::At(grp::At(image, g), grp::kName));
}

// Free bitmap, size and empty-slot bits of the pools beside the memory channels.
struct SpecialPool {
    // Address of the pool's free bitmap; a set bit means the channel is free.
    int freeBits;
    // Number of channels in the pool.
    int size;
    // Address of the pool's empty-slot bits, read by IsGroupSlotEmpty.
    int emptyBits;
    // Address where WriteGroupChain stores the pool's chain head.
    int chainHead;  // -1: none
    // Address of the pool's big-endian next-channel links, two bytes per channel.
    int links;
    // Address of the free chain's head word, followed by its tail word; only WriteFreeChain reads
    // it, and only for the skip and call pools.
    int freeHead;   // -1: none
};

// Maps the three groups beyond 0..99 to their pool tables; any other group yields nullptr.
const SpecialPool* SpecialPoolOf(int g)
{
    static constexpr SpecialPool k100{layout::kGroup100FreeBits, layout::kGroup100ChCount, layout::kGroup100EmptyBits,
                                      layout::kGroup100EmptyBits + 2, layout::kMemChFreeChain + 4, -1};
    static constexpr SpecialPool k101{layout::kSkipChFreeBits, layout::kSkipChCount, layout::kSkipGroupEmptyBits,
                                      layout::kSkipGroupChain, layout::kSkipChNext, layout::kSkipGroupChain + 2};
    static constexpr SpecialPool k102{layout::kCallChFreeBits, layout::kCallChCount, layout::kCallGroupEmptyBits,
                                      layout::kCallGroupChain, layout::kCallChNext, layout::kCallGroupChain + 2};
    switch (g) {
    case kGroup100:
        return &k100;
    case kSkipGroup:
        return &k101;
    case kCallGroup:
        return &k102;
    default:
        return nullptr;
    }
}

// Counts used channels as clear free bits: with 100 skip channels and bits 0..97 set, the result
// is 2.
int CountUsedIn(const std::uint8_t* image, const SpecialPool& p)
{
    int n = 0;
    for (int c = 0; c < p.size; ++c)
        n += TestBit(image + p.freeBits, c) ? 0 : 1;
    return n;
}

// Marks channel ch of the 1000-channel memory pool as free or taken; only memory groups draw on
// this bitmap.
void SetFreeBit(std::uint8_t* image, int ch, bool isFree) { SetBit(image + layout::kMemChFreeBits, ch, isFree ? 1 : 0); }

// Tells the views that a group changed. The tree id is g + 2, the mapping that TreeIdToMemGroup
// undoes, so group 5 refreshes item 7. The alloc path passes false for columnCuts; the clear,
// delete, insert and paste paths pass true.
void SendSlotEvents(int g, bool columnCuts)
{
    cmcEvMan& bus = cmcEvMan::Instance();
    if (columnCuts)
        bus.Post(ev::RecomputeColumnCuts, 1, 0);
    bus.Send(ev::RedisplayLists, 0, 0);
    bus.Send(ev::RefreshGroupImage, g + 2, 0);
}

// A whole group's working state: slot row, record, count, remembered slots.
struct GroupState {
    // Raw copy of the group's 100 little-endian slot words.
    std::array<std::uint8_t, 4 * kSlots> slots;
    // Copy of the group's record in the radio's memory, name included.
    std::array<std::uint8_t, grp::kSize> record;
    // Channel count from the working table.
    int count;
    // Remembered slot of each band for this group.
    int remembered[layout::kBandCount];
};

// Captures everything that travels with a group when it moves, so that a later RestoreGroup at
// another index makes that index an exact copy.
GroupState SaveGroup(const std::uint8_t* image, int g)
{
    GroupState s;
    std::memcpy(s.slots.data(), image + layout::kMemGroupSlots + 4 * kSlots * g, s.slots.size());
    std::memcpy(s.record.data(), grp::At(image, g), s.record.size());
    s.count = GetMemGroupChCount(image, g);
    for (int b = 0; b < layout::kBandCount; ++b)
        s.remembered[b] = GetBandRememberedSlot(image, g, b);
    return s;
}

// Writes a saved state over group g without touching the free bits. The channels change owner
// instead of being allocated again, so the source group must afterwards be overwritten or blanked,
// or two groups would name the same channels.
void RestoreGroup(std::uint8_t* image, int g, const GroupState& s)
{
    std::memcpy(SlotRow(image, g), s.slots.data(), s.slots.size());
    std::memcpy(grp::At(image, g), s.record.data(), s.record.size());
    SetMemGroupChCount(image, g, s.count);
    for (int b = 0; b < layout::kBandCount; ++b)
        SetBandRememberedSlot(image, g, s.remembered[b], b);
}

// An empty group: all slots empty, blank name, count 0.
void BlankGroup(std::uint8_t* image, int g)
{
    // Slots are only cleared here and their channels are not freed; callers have either freed them
    // first or copied them to another group.
    for (int s = 0; s < kSlots; ++s)
        SetMemSlot(image, g, s, kNoChannel);
    std::memset(rec::At(grp::At(image, g), grp::kName), ' ', grp::kName.length);
    SetMemGroupChCount(image, g, 0);
}

// Adjusts both bands' current group after groups moved: current groups in
// 0..99 at or above `from` (strictly above with `strict`) shift by delta.
void ShiftBandCurrentGroups(std::uint8_t* image, int from, bool strict, int delta)
{
    for (int b = 0; b < layout::kBandCount; ++b) {
        // Values at or above kNoCurrentGroup mean no group, and the skip and call groups never
        // move, so both are left alone.
        const int cur = GetBandCurrentGroup(image, b);
        if (cur >= kNoCurrentGroup || cur == kSkipGroup || cur == kCallGroup)
            continue;
        // Insert passes strict=false, so a band on the insertion point moves with the group pushed
        // aside; delete passes true, because bands on deleted groups were cleared beforehand.
        // Inserting 2 at 3 moves a band on group 3 to 5; deleting 2 at 3 moves a band on group 7
        // to 5.
        if (strict ? cur > from : cur >= from) {
            // A memory group never turns into group 100, 101 or 102.
            int moved = cur + delta;
            if (moved >= kGroups)
                moved = kGroups - 1;
            SetBandCurrentGroup(image, b, std::max(moved, 0));
        }
    }
}

std::uint8_t DefaultImageByte(int address, std::uint8_t fallback)
{
    // Returns the byte at the same address in the default channel image, or fallback when no
    // default image is available.
    const std::uint8_t* def = GetDefaultChannelImage();
    return def ? def[address] : fallback;
}

}  // namespace

// A null argument returns to the built-in flag set, so g_flags is never null.
void SetDirtyFlags(stDirtyFlags* flags) { g_flags = flags ? flags : &g_ownFlags; }
stDirtyFlags& GetDirtyFlags() { return *g_flags; }

// ---- counts and look-ups -----------------------------------------------------------------

int GetMemGroupCount(const std::uint8_t* image)
{
    // The count is a native 32-bit value in the working tables; anything above 100 reads as 100.
    return static_cast<int>(std::min<std::uint32_t>(GetLe32(image + layout::kMemGroupUsed), kGroups));
}

void SetMemGroupCount(std::uint8_t* image, int n) { PutLe32(image + layout::kMemGroupUsed, std::clamp(n, 0, kGroups)); }

int GetMemGroupChCount(const std::uint8_t* image, int g)
{
    if (!IsGroup(g))
        return 0;
    // Counts above 100 read as 100, and invalid groups read as 0.
    return static_cast<int>(std::min<std::uint32_t>(GetLe32(image + layout::kMemGroupChCount + 4 * g), kSlots));
}

void SetMemGroupChCount(std::uint8_t* image, int g, int n)
{
    if (IsGroup(g))
        PutLe32(image + layout::kMemGroupChCount + 4 * g, std::clamp(n, 0, kSlots));
}

int GetMemChTotal(const std::uint8_t* image)
{
    int total = 0;
    for (int g = 0; g < kGroups; ++g)
        total += GetMemGroupChCount(image, g);
    // Capped at the pool size, so kPool minus this total is never negative.
    return std::min(total, kPool);
}

int CountUsedSkipChs(const std::uint8_t* image) { return CountUsedIn(image, *SpecialPoolOf(kSkipGroup)); }
int CountUsedCallChs(const std::uint8_t* image) { return CountUsedIn(image, *SpecialPoolOf(kCallGroup)); }

// Returns the lowest-numbered free channel, or kNoChannel when the bitmap has none, so
// AllocMemSlots hands out channels in ascending order.
int FindFreeMemCh(const std::uint8_t* image)
{
    for (int c = 0; c < kPool; ++c) {
        if (TestBit(image + layout::kMemChFreeBits, c))
            return c;
    }
    return kNoChannel;
}

int GetMemSlot(const std::uint8_t* image, int g, int slot)
{
    if (!IsGroup(g) || slot < 0 || slot >= kSlots)
        return kNoChannel;
    // Any word of 1000 or more, including the empty marker, reads as kNoChannel.
    const std::uint32_t v = GetLe32(image + layout::kMemGroupSlots + 4 * (kSlots * g + slot));
    return v < std::uint32_t(kPool) ? int(v) : kNoChannel;
}

void SetMemSlot(std::uint8_t* image, int g, int slot, int ch)
{
    if (!IsGroup(g) || slot < 0 || slot >= kSlots)
        return;
    // Out-of-range channel numbers are stored as kNoChannel, so the table holds only valid
    // channels or the empty marker.
    PutLe32(SlotRow(image, g) + 4 * slot, ch >= 0 && ch < kPool ? std::uint32_t(ch) : std::uint32_t(kNoChannel));
}

// Memory groups all draw on the 1000-channel pool; the special pools report their own size, and
// unknown ids report 0.
int GetPoolSize(int pool)
{
    if (IsGroup(pool))
        return kPool;
    const SpecialPool* p = SpecialPoolOf(pool);
    return p ? p->size : 0;
}

std::vector<std::uint32_t> GetGroupChannelList(const std::uint8_t* image, int g)
{
    // The list always has the pool's size, with channels first and kListPad after. A memory group
    // holding channels 4, 9 and 2 in slots 0, 5 and 7 gives {4, 9, 2, pad…} with 1000 entries.
    std::vector<std::uint32_t> list(GetPoolSize(g), kListPad);
    std::size_t n = 0;
    if (IsGroup(g)) {
        for (int s = 0; s < kSlots; ++s) {
            const int ch = GetMemSlot(image, g, s);
            if (ch != kNoChannel)
                list[n++] = std::uint32_t(ch);
        }
    } else if (const SpecialPool* p = SpecialPoolOf(g)) {
        for (int c = 0; c < p->size; ++c) {
            if (!TestBit(image + p->freeBits, c))
                list[n++] = std::uint32_t(c);
        }
    }
    return list;
}

std::vector<std::uint32_t> GetFreeChannelList(const std::uint8_t* image, int pool)
{
    const int size = GetPoolSize(pool);
    std::vector<std::uint32_t> list(size, kListPad);
    // Memory groups share the pool bitmap. For an unknown pool the size is 0, so the loop never
    // reads at offset 0.
    const int bits = IsGroup(pool) ? layout::kMemChFreeBits : size ? SpecialPoolOf(pool)->freeBits : 0;
    std::size_t n = 0;
    for (int c = 0; c < size; ++c) {
        if (TestBit(image + bits, c))
            list[n++] = std::uint32_t(c);
    }
    return list;
}

// For a memory group, a slot is unused when it names no channel; for the skip and call pools, when
// it is out of range or free. Any other id reads as unused.
bool IsMemSlotUnused(const std::uint8_t* image, int g, int slot)
{
    if (IsGroup(g))
        return GetMemSlot(image, g, slot) == kNoChannel;
    if (g == kSkipGroup || g == kCallGroup) {
        const SpecialPool* p = SpecialPoolOf(g);
        return slot < 0 || slot >= p->size || TestBit(image + p->freeBits, slot);
    }
    return true;
}

// Blank means a working count of 0 and a blank name in the record.
bool IsMemGroupBlank(const std::uint8_t* image, int g)
{
    return IsGroup(g) && GetMemGroupChCount(image, g) == 0 &&
           IsBlankField(GroupName(image, g), grp::kName.length);
}

int CountBlankMemGroups(const std::uint8_t* image, int first, int n)
{
    int count = 0;
    // The range is clipped to 0..99, so first=-2 with n=5 checks groups 0..2.
    for (int g = std::max(first, 0); g < first + n && g < kGroups; ++g)
        count += IsMemGroupBlank(image, g) ? 1 : 0;
    return count;
}

bool IsGroupUnused(const std::uint8_t* image, int g)
{
    if (!IsGroup(g))
        return true;
    // Unlike IsMemGroupBlank, this reads the chain head in the radio record, which WriteGroupChain
    // sets to 0xFFFF when it finds no channels. It therefore reflects the last written chain, not
    // the working slot table.
    return rec::Get(grp::At(image, g), grp::kChainHead) == 0xFFFF &&
           IsBlankField(GroupName(image, g), grp::kName.length);
}

namespace {

// Address of the empty-slot bits of a group and its number of slots.
bool EmptyBitsOf(int g, int& address, int& slots)
{
    // Each memory group has 13 bytes of empty-slot bits, so group 2's bits start 26 bytes past
    // kMemGroupEmptyBits.
    if (IsGroup(g)) {
        address = layout::kMemGroupEmptyBits + layout::kMemGroupEmptyBitsSize * g;
        slots = kSlots;
        return true;
    }
    if (const SpecialPool* p = SpecialPoolOf(g)) {
        address = p->emptyBits;
        slots = p->size;
        return true;
    }
    return false;
}

}  // namespace

bool IsGroupSlotEmpty(const std::uint8_t* image, int g, int slot)
{
    int address = 0, slots = 0;
    // Unknown groups and out-of-range slots read as not empty.
    if (!EmptyBitsOf(g, address, slots) || slot < 0 || slot >= slots)
        return false;
    return TestBit(image + address, slot);
}

void SetGroupSlotEmpty(std::uint8_t* image, int g, int slot, bool empty)
{
    int address = 0, slots = 0;
    if (EmptyBitsOf(g, address, slots) && slot >= 0 && slot < slots)
        SetBit(image + address, slot, empty ? 1 : 0);
}

std::string GetMemGroupNameText(const std::uint8_t* image, int g)
{
    if (!IsGroup(g))
        return std::string(layout::kNameLen, ' ');
    // Always kName.length characters, space-padded as stored; an invalid group gives kNameLen
    // spaces.
    return std::string(GroupName(image, g), grp::kName.length);
}

void SetMemGroupName(std::uint8_t* image, int g, const std::string& name)
{
    if (!IsGroup(g))
        return;
    std::uint8_t* dst = rec::At(grp::At(image, g), grp::kName);
    // Spaces first, then at most kName.length bytes of the name: longer names are cut, shorter
    // ones stay space-padded, and no terminator is written.
    std::memset(dst, ' ', grp::kName.length);
    std::memcpy(dst, name.data(), std::min<std::size_t>(name.size(), grp::kName.length));
}

// ---- slot operations ---------------------------------------------------------------------

int AllocMemSlots(std::uint8_t* image, int g, int first, int n)
{
    if (!IsGroup(g) || first < 0)
        return 0;
    // Channels left in the pool according to the working counts; together with the bitmap check
    // below, filling stops as soon as either source says the pool is full.
    int free = kPool - GetMemChTotal(image);
    int filled = 0;
    // Only the empty slots of first..first+n-1 inside the group are filled, each with the lowest
    // free channel. With first=10, n=3 and slot 11 taken, slots 10 and 12 get channels and the
    // result is 2.
    for (int i = 0; i < n && first + i < kSlots && free > 0; ++i) {
        if (GetMemSlot(image, g, first + i) != kNoChannel)
            continue;
        const int ch = FindFreeMemCh(image);
        if (ch == kNoChannel)
            break;
        SetFreeBit(image, ch, false);
        SetMemSlot(image, g, first + i, ch);
        ++filled;
        --free;
    }
    // The count grows by exactly the number of slots filled.
    SetMemGroupChCount(image, g, GetMemGroupChCount(image, g) + filled);
    return filled;
}

// Returns each channel named in the range to the pool, empties its slot, and lowers the count by
// the number freed, clamped at 0.
int FreeMemSlots(std::uint8_t* image, int g, int first, int n)
{
    if (!IsGroup(g) || first < 0)
        return 0;
    int freed = 0;
    for (int s = first; s < first + n && s < kSlots; ++s) {
        const int ch = GetMemSlot(image, g, s);
        if (ch == kNoChannel)
            continue;
        SetFreeBit(image, ch, true);
        SetMemSlot(image, g, s, kNoChannel);
        ++freed;
    }
    SetMemGroupChCount(image, g, GetMemGroupChCount(image, g) - freed);
    // Only when at least one channel was freed are the group's remembered slots reset.
    if (freed > 0)
        ResetMemGroupCurrentCh(image, g);
    return freed;
}

int AllocMemSlotsAndRefresh(std::uint8_t* image, int g, int first, int n)
{
    // The group's current-channel state is reset even when nothing was filled.
    const int filled = AllocMemSlots(image, g, first, n);
    ResetMemGroupCurrentCh(image, g);
    return filled;
}

int AllocMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n)
{
    const int filled = AllocMemSlotsAndRefresh(image, g, first, n);
    SendSlotEvents(g, false);
    return filled;
}

// Clearing leaves later slots where they are, unlike DeleteMemSlots.
int ClearMemSlots(std::uint8_t* image, int g, int first, int n) { return FreeMemSlots(image, g, first, n); }

int DeleteMemSlots(std::uint8_t* image, int g, int first, int n)
{
    if (!IsGroup(g) || first < 0 || first >= kSlots || n <= 0)
        return 0;
    // A range running past slot 99 is cut, so first=98 with n=5 deletes only slots 98 and 99.
    n = std::min(n, kSlots - first);
    const int freed = FreeMemSlots(image, g, first, n);
    if (first < kSlots - 1) {
        bool movedFilled = false;
        // Later slots close the gap: with first=10 and n=3, slots 13..99 move to 10..96. The loop
        // runs upward, so each source is read before it is overwritten.
        for (int s = first + n; s < kSlots; ++s) {
            const int ch = GetMemSlot(image, g, s);
            movedFilled = movedFilled || ch != kNoChannel;
            SetMemSlot(image, g, s - n, ch);
        }
        if (movedFilled)
            ResetMemGroupCurrentCh(image, g);
    }
    // The last n slots are emptied without freeing, because their channels now sit n slots lower.
    for (int s = kSlots - n; s < kSlots; ++s)
        SetMemSlot(image, g, s, kNoChannel);
    return freed;
}

void InsertMemSlots(std::uint8_t* image, int g, int first, int n)
{
    if (!IsGroup(g) || first < 0 || first >= kSlots || n <= 0)
        return;
    n = std::min(n, kSlots - first);
    // The last n slots fall off the end, so their channels are freed first; with first=10 and n=3
    // that frees slots 97..99.
    FreeMemSlots(image, g, kSlots - n, n);
    if (first + n < kSlots) {
        // Copies from the top down so no slot is overwritten before it has moved: slots 10..96 go
        // to 13..99.
        for (int s = kSlots - 1 - n; s >= first; --s)
            SetMemSlot(image, g, s + n, GetMemSlot(image, g, s));
    }
    // The opened gap stays empty; no channels are allocated for it.
    for (int s = first; s < first + n; ++s)
        SetMemSlot(image, g, s, kNoChannel);
    ResetMemGroupCurrentCh(image, g);
}

void MoveMemSlots(std::uint8_t* image, int g, int first, int n, int direction)
{
    if (!IsGroup(g) || n <= 0 || (direction != -1 && direction != 1))
        return;
    const int last = first + n - 1;
    // The block and its neighbour must lie within the group.
    if (first + std::min(direction, 0) < 0 || last + std::max(direction, 0) >= kSlots)
        return;
    // The block swaps places with its neighbour. Moving slots 5..7 with direction -1 saves slot 4,
    // shifts 5..7 to 4..6 and puts the saved channel into slot 7. Channels only change slots, so
    // the count and free bits stay as they are.
    if (direction < 0) {
        const int saved = GetMemSlot(image, g, first - 1);
        for (int s = first; s <= last; ++s)
            SetMemSlot(image, g, s - 1, GetMemSlot(image, g, s));
        SetMemSlot(image, g, last, saved);
    } else {
        const int saved = GetMemSlot(image, g, last + 1);
        for (int s = last; s >= first; --s)
            SetMemSlot(image, g, s + 1, GetMemSlot(image, g, s));
        SetMemSlot(image, g, first, saved);
    }
    ResetMemGroupCurrentCh(image, g);
}

int ClearMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n)
{
    const int freed = ClearMemSlots(image, g, first, n);
    SendSlotEvents(g, true);
    return freed;
}

int DeleteMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n)
{
    const int freed = DeleteMemSlots(image, g, first, n);
    SendSlotEvents(g, true);
    return freed;
}

void InsertMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n)
{
    InsertMemSlots(image, g, first, n);
    SendSlotEvents(g, true);
}

void CopyMemSlotsToClip(cmcClipCh& clip, std::uint8_t* image, int g, int first, int n)
{
    // Clip indexes are flat memory-channel indexes of group*100 + slot, so group 2, slot 5 is 205.
    clip.Copy(image, kChMemory, g * kSlots + first, n);
}

bool PasteMemSlotsFromClip(datClipCh& clip, std::uint8_t* image, int g, int first, int n)
{
    if (!IsGroup(g) || first < 0 || first >= kSlots)
        return false;
    // The target range is freed first so that pasted records get fresh channels; records not in
    // use are counted but leave their slot empty.
    FreeMemSlots(image, g, first, n);
    ResetMemGroupCurrentCh(image, g);
    int count = 0;
    datCh work(image);
    for (int i = 0; i < n && first + i < kSlots; ++i) {
        work.Clear();
        // Stops at the end of the clip or when the pool runs out, so count covers only the records
        // that found a place.
        if (!clip.GetRecord(work, i))
            break;
        if (work.IsInUse() && AllocMemSlots(image, g, first + i, 1) == 0)
            break;
        ++count;
    }
    // PasteRecords writes the count records that were read, starting at the flat index of the
    // first slot.
    clip.PasteRecords(image, kChMemory, g * kSlots + first, count);
    SendSlotEvents(g, true);
    // True only when all n records were placed; an n reaching past slot 99 always gives false.
    return count == n;
}

// ---- group operations ----------------------------------------------------------------------

int InsertMemGroups(std::uint8_t* image, int at, int n)
{
    const int used = GetMemGroupCount(image);
    // Groups can only be inserted up to the end of the groups in use, and only as many as there is
    // room for: with 98 in use, asking for 5 inserts 2.
    at = std::clamp(at, 0, used);
    n = std::min(n, kGroups - used);
    if (n <= 0)
        return 0;
    // Groups used-1 down to at move n places on, from the top so none is overwritten before it is
    // saved: with 10 in use, inserting 2 at 3 moves groups 9..3 to 11..5.
    if (at + n < kGroups) {
        for (int g = used - 1; g >= at; --g)
            RestoreGroup(image, g + n, SaveGroup(image, g));
    }
    ShiftBandCurrentGroups(image, at, false, n);
    // The old copies at at..at+n-1 are blanked without freeing, because their channels now belong
    // to the moved groups; their remembered slots are reset as well.
    for (int g = at; g < at + n; ++g) {
        BlankGroup(image, g);
        ResetMemGroupCurrentCh(image, g);
    }
    SetMemGroupCount(image, used + n);
    return n;
}

int DeleteMemGroups(std::uint8_t* image, int at, int n)
{
    const int used = GetMemGroupCount(image);
    if (at < 0 || at >= used)
        return 0;
    // Only groups in use are deleted: never past group 99, never more than are in use.
    const int m = std::min(n, used - at);
    if (m <= 0)
        return 0;
    // Before anything moves, the deleted groups' channels go back to the pool and bands standing
    // on them lose their current group.
    for (int g = at; g < at + m; ++g) {
        FreeMemSlots(image, g, 0, kSlots);
        ClearBandCurrentGroup(image, g);
    }
    if (at + m < kGroups) {
        // Every group after the block moves up by m, in ascending order so each is read before it
        // is overwritten: deleting 2 at 3 moves groups 5..99 to 3..97.
        for (int g = at + m; g < kGroups; ++g)
            RestoreGroup(image, g - m, SaveGroup(image, g));
    }
    ShiftBandCurrentGroups(image, at, true, -m);
    // The top m records are now stale copies of moved groups, so they are blanked without freeing.
    for (int g = kGroups - m; g < kGroups; ++g) {
        BlankGroup(image, g);
        ResetMemGroupCurrentCh(image, g);
    }
    SetMemGroupCount(image, used - m);
    return m;
}

int MoveMemGroups(std::uint8_t* image, int first, int n, int direction)
{
    if (n <= 0 || (direction != -1 && direction != 1))
        return 0;
    const int last = first + n - 1;
    if (first + std::min(direction, 0) < 0 || last + std::max(direction, 0) >= kGroups)
        return 0;
    // The neighbour is saved before the block shifts onto it, then ends up at target, the block's
    // far end. Moving groups 5..7 with direction 1 saves group 8, shifts 7..5 to 8..6 and puts the
    // old group 8 into 5.
    const int neighbour = direction < 0 ? first - 1 : last + 1;
    const GroupState saved = SaveGroup(image, neighbour);
    if (direction < 0) {
        for (int g = first; g <= last; ++g)
            RestoreGroup(image, g - 1, SaveGroup(image, g));
    } else {
        for (int g = last; g >= first; --g)
            RestoreGroup(image, g + 1, SaveGroup(image, g));
    }
    // The saved group goes to the block's far end; the order byte and chain
    // head of that record keep what was there (both are rewritten on save).
    const int target = direction < 0 ? last : first;
    std::memcpy(SlotRow(image, target), saved.slots.data(), saved.slots.size());
    rec::SetText(grp::At(image, target), grp::kName, rec::At(saved.record.data(), grp::kName));
    SetMemGroupChCount(image, target, saved.count);
    // The radio keeps a remembered slot as a signed byte: a negative one
    // (0x80..0xFF) is not carried along, the far end keeps what it holds.
    for (int b = 0; b < layout::kBandCount; ++b) {
        if (saved.remembered[b] >= 0 && static_cast<std::int8_t>(saved.remembered[b]) >= 0)
            SetBandRememberedSlot(image, target, saved.remembered[b], b);
    }
    // A band standing on a moved group follows it; its slot and channel stay.
    for (int b = 0; b < layout::kBandCount; ++b) {
        const int cur = GetBandCurrentGroup(image, b);
        if (cur >= first && cur <= last)
            SetBandCurrentGroup(image, b, cur + direction);
        else if (cur == neighbour)
            SetBandCurrentGroup(image, b, target);
    }
    return n;
}

int ClearMemGroups(std::uint8_t* image, int first, int n)
{
    // A negative n, or one above 100, means all groups, so m is 100; the return value is m even
    // when fewer groups lie inside 0..99.
    const int m = (n < 0 || n > kGroups) ? kGroups : n;
    // Groups outside 0..99 are never touched.
    const auto end = [first](int count) {
        // Computes in long long so that first + count cannot overflow before it is clamped to
        // 0..100.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(first) + count, 0, kGroups));
    };
    const int lo = std::clamp(first, 0, kGroups);
    // With first=95 and n=-1 this clears groups 95..99; the reset loop below then ends at 94 and
    // does nothing.
    for (int g = lo; g < end(m); ++g) {
        FreeMemSlots(image, g, 0, kSlots);
        ClearBandCurrentGroup(image, g);
    }
    // The current channels are reset for the n groups asked for (none for a
    // negative n, which clears all from first on).
    for (int g = lo; g < end(n); ++g)
        ResetMemGroupCurrentCh(image, g);
    return m;
}

// ---- current-channel bookkeeping ------------------------------------------------------------

int GetBandCurrentGroup(const std::uint8_t* image, int band)
{
    if (band < 0 || band >= layout::kBandCount)
        return kNoCurrentGroup;
    // One byte per band; a band outside 0..1 also gives kNoCurrentGroup.
    return image[layout::kCurMemGroup + band];
}

void SetBandCurrentGroup(std::uint8_t* image, int band, int g)
{
    if (band >= 0 && band < layout::kBandCount)
        image[layout::kCurMemGroup + band] = static_cast<std::uint8_t>(g);
}

int GetBandRememberedSlot(const std::uint8_t* image, int g, int band)
{
    // Each band's table covers groups 0..102, the three special groups included. The byte comes
    // back as 0..255, and -1 is returned only for invalid arguments.
    if (g < 0 || g >= layout::kGroupSlotPerBand || band < 0 || band >= layout::kBandCount)
        return -1;
    return image[layout::kGroupSlot + layout::kGroupSlotPerBand * band + g];
}

void SetBandRememberedSlot(std::uint8_t* image, int g, int slot, int band)
{
    if (g < 0 || g >= layout::kGroupSlotPerBand || band < 0 || band >= layout::kBandCount)
        return;
    // Only the low byte of slot is stored.
    image[layout::kGroupSlot + layout::kGroupSlotPerBand * band + g] = static_cast<std::uint8_t>(slot);
}

void ResetMemGroupCurrentCh(std::uint8_t* image, int g)
{
    // Only memory groups and the skip group have current-channel state here; group 100 and the
    // call group are ignored.
    if (!IsGroup(g) && g != kSkipGroup)
        return;
    for (int b = 0; b < layout::kBandCount; ++b) {
        // Band b's byte for group g: for band 1 and group 7 it is kGroupSlot + 103 + 7.
        const int address = layout::kGroupSlot + layout::kGroupSlotPerBand * b + g;
        // The remembered slot takes the default image's value, or 0 when there is none.
        const std::uint8_t slot = DefaultImageByte(address, 0);
        image[address] = slot;
        // A band standing on the group also gets its big-endian current slot set to that value and
        // is flagged for rewrite.
        if (GetBandCurrentGroup(image, b) == g) {
            PutBe16(image + layout::kCurSlot + 2 * b, slot);
            g_flags->bandGroup[b] = true;
        }
    }
}

void ClearBandCurrentGroups(std::uint8_t* image)
{
    for (int b = 0; b < layout::kBandCount; ++b) {
        SetBandCurrentGroup(image, b, kNoCurrentGroup);
        g_flags->bandGroup[b] = true;
    }
}

void ClearBandCurrentGroup(std::uint8_t* image, int g)
{
    for (int b = 0; b < layout::kBandCount; ++b) {
        if (GetBandCurrentGroup(image, b) == g) {
            SetBandCurrentGroup(image, b, kNoCurrentGroup);
            g_flags->bandGroup[b] = true;
        }
    }
}

void MarkBandDirtyIfCurrentCh(const std::uint8_t* image, int g, int slot)
{
    for (int b = 0; b < layout::kBandCount; ++b) {
        // Compares against the band's big-endian current slot, so only the channel the band is on
        // raises its flag.
        if (GetBandCurrentGroup(image, b) == g && GetBe16(image + layout::kCurSlot + 2 * b) == slot)
            g_flags->bandGroup[b] = true;
    }
}

void MarkBandDirtyIfCurrentCallCh(const std::uint8_t* image, int callCh)
{
    for (int b = 0; b < layout::kBandCount; ++b) {
        // kCurCallCh holds one call-channel number 0..3 per band.
        if (image[layout::kCurCallCh + b] == callCh)
            g_flags->bandCallCh[b] = true;
    }
}

void MarkAllBandsCallChDirty(const std::uint8_t*)
{
    for (bool& f : g_flags->bandCallCh)
        f = true;
}

void ResetRadioCurrentChIfGroup(std::uint8_t* image, int g)
{
    // kCurRadioMem holds the current radio-memory group, then its channel; only a matching group
    // resets the channel to its default byte.
    if (image[layout::kCurRadioMem] != g)
        return;
    image[layout::kCurRadioMem + 1] = DefaultImageByte(layout::kCurRadioMem + 1, 0);
    g_flags->radioCh = true;
}

void ClearRadioCurrentGroup(std::uint8_t* image)
{
    // Only the group byte changes; the channel byte keeps its value.
    image[layout::kCurRadioMem] = kNoCurrentGroup;
    g_flags->radioCh = true;
}

void MarkRadioDirtyIfCurrentCh(const std::uint8_t* image, int g, int ch)
{
    // Both the group byte and the channel byte must match.
    if (image[layout::kCurRadioMem] == g && image[layout::kCurRadioMem + 1] == ch)
        g_flags->radioCh = true;
}

// ---- chains ------------------------------------------------------------------------------------

namespace {

// Links the first n channels of the list in their order; the last one ends the chain.
void LinkChannels(std::uint8_t* image, int links, const std::vector<std::uint32_t>& list, int n)
{
    // Each link is a big-endian word at links + 2*channel naming the next channel: the list {4, 9,
    // 2} sets next[4]=9, next[9]=2 and next[2]=0xFFFF. n must be at least 1.
    for (int i = 1; i < n; ++i)
        PutBe16(image + links + 2 * list[i - 1], list[i]);
    PutBe16(image + links + 2 * list[n - 1], 0xFFFF);
}

int CountListed(const std::vector<std::uint32_t>& list)
{
    // Lists fill from the front, so this also gives the index of the first pad.
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](std::uint32_t c) { return c != kListPad; }));
}

}  // namespace

// Rebuilds a group's chain in the radio's memory from the working tables. The head word gets the
// first channel, and the links follow list order, which is slot order for memory groups and
// channel order for the special pools.
void WriteGroupChain(std::uint8_t* image, int g)
{
    int n = 0;
    int head = 0;
    int links = 0;
    if (IsGroup(g)) {
        n = GetMemGroupChCount(image, g);
        // A memory group's head sits in its own record, at the kChainHead field.
        head = layout::kMemGroup + grp::kSize * g + grp::kChainHead.offset;
        links = layout::kMemChNext;
    } else if (const SpecialPool* p = SpecialPoolOf(g)) {
        n = CountUsedIn(image, *p);
        head = p->chainHead;
        links = p->links;
    } else {
        return;
    }
    const std::vector<std::uint32_t> list = GetGroupChannelList(image, g);
    // The count of a memory group comes from a file: follow the slot table.
    if (IsGroup(g))
        n = CountListed(list);
    // An empty group gets head 0xFFFF, the value IsGroupUnused tests for; its links are left as
    // they are.
    if (n <= 0) {
        PutBe16(image + head, 0xFFFF);
        return;
    }
    PutBe16(image + head, list[0]);
    LinkChannels(image, links, list, n);
}

// Rebuilds a pool's free chain in ascending channel order and writes its head and tail words. All
// memory groups share one free chain over the 1000-channel pool; group 100 and unknown pools are
// left alone.
void WriteFreeChain(std::uint8_t* image, int pool)
{
    int freeHead = 0;
    int links = 0;
    if (IsGroup(pool)) {
        freeHead = layout::kMemChFreeChain;
        links = layout::kMemChNext;
    } else if (pool == kSkipGroup || pool == kCallGroup) {
        const SpecialPool* p = SpecialPoolOf(pool);
        freeHead = p->freeHead;
        links = p->links;
    } else {
        return;
    }
    const std::vector<std::uint32_t> list = GetFreeChannelList(image, pool);
    const int n = CountListed(list);
    // With nothing free, head and tail both become 0xFFFF.
    if (n == 0) {
        PutBe16(image + freeHead, 0xFFFF);
        PutBe16(image + freeHead + 2, 0xFFFF);
        return;
    }
    PutBe16(image + freeHead, list[0]);
    LinkChannels(image, links, list, n);
    // The tail word follows the head word: free channels 3, 7 and 8 give head 3 and tail 8.
    PutBe16(image + freeHead + 2, list[n - 1]);
}

// ---- conversions ---------------------------------------------------------------------------------

int MemGroupSlotToIndex(int g, int slot)
{
    // Flat memory index, so group 3, slot 7 is 307; skip and call slots are their own index, and
    // other groups give -1.
    if (IsGroup(g))
        return g * kSlots + slot;
    if (g == kSkipGroup || g == kCallGroup)
        return slot;
    return -1;
}

int GroupSlotToIndex(int kind, int g, int slot)
{
    // Kinds from kChMemory to kChCall go through MemGroupSlotToIndex; other kinds return the slot
    // unchanged.
    return IsMemChKind(kind) ? MemGroupSlotToIndex(g, slot) : slot;
}

int MemGroupToChType(int g)
{
    if (IsGroup(g))
        return kChMemory;
    if (g == kSkipGroup)
        return kChSkip;
    if (g == kCallGroup)
        return kChCall;
    return 0;
}

int TreeIdToMemGroup(int id)
{
    // Tree ids are group + 2 for groups 0..99, the inverse of SendSlotEvents, plus 103 for the
    // skip group and 104 for the call group; anything else, 102 included, gives -1.
    if (id >= 2 && id <= 101)
        return id - 2;
    if (id == 103)
        return kSkipGroup;
    if (id == 104)
        return kCallGroup;
    return -1;
}

bool IsMemGroup(int g) { return IsGroup(g); }
bool IsMemGroupChType(int kind) { return kind == kChMemory; }
bool IsMemChKind(int kind) { return kind >= kChMemory && kind <= kChCall; }

int SplitMemIndex(int index, int& group)
{
    // Splits a flat index, so 307 gives group 3, slot 7.
    group = index / kSlots;
    return index % kSlots;
}

int IndexToSlot(int kind, int index, int& group)
{
    // All call channels belong to the call group, and the index is taken modulo 4, so index 6
    // gives slot 2.
    if (kind == kChCall) {
        group = kCallGroup;
        return index % layout::kCallChCount;
    }
    return SplitMemIndex(index, group);
}

namespace {

// Converts a flat list index of the record's kind into its place within the group; repeaters ask
// the repeater list when the record has an image, and other kinds keep the index.
int IndexInGroup(const datCh& record, int index)
{
    int group = 0;
    switch (record.kind) {
    case kChMemory:
    case kChCall:
        return IndexToSlot(record.kind, index, group);
    case kChRepeater:
        return record.image ? GetRptSlotInGroup(record.image, index) : index;
    default:
        return index;
    }
}

}  // namespace

void GetSelRangeInGroup(cmcRange<int>& range, const cmcCellCapsule& capsule, const datCh& record)
{
    // The bit of value 2 in rangeFlags marks a multi-row selection from firstIndex to lastIndex;
    // otherwise the range is the record's own index.
    if (capsule.rangeFlags & 2) {
        range.low = capsule.firstIndex;
        range.high = capsule.lastIndex;
    } else {
        range.low = range.high = record.index;
    }
    range.low = IndexInGroup(record, range.low);
    range.high = IndexInGroup(record, range.high);
    range.flag = 1;
}

void ToRangeInGroup(cmcRange<int>& out, const cmcRange<int>& range, const datCh& record)
{
    out.low = IndexInGroup(record, range.low);
    out.high = IndexInGroup(record, range.high);
    out.flag = range.flag;
}

void SplitChAddress(stChAddress& out, const datCh& record, int group)
{
    // Memory and radio-memory indexes split by 100 per group; skip channels go to the skip group;
    // call channels take the caller's group with the index modulo 4; other kinds keep the caller's
    // group and the index.
    out.kind = record.kind;
    switch (record.kind) {
    case kChMemory:
    case kChRadio:
        out.group = record.index / kSlots;
        out.slot = record.index % kSlots;
        break;
    case kChSkip:
        out.group = kSkipGroup;
        out.slot = record.index;
        break;
    case kChCall:
        out.group = group;
        out.slot = record.index % layout::kCallChCount;
        break;
    default:
        out.group = group;
        out.slot = record.index;
        break;
    }
}

void FormatNumberedLabel(std::string& out, int number, const char* name16, int leadingBlank)
{
    char digits[16];
    // At least two digits, zero-padded: 5 gives "05" and 123 gives "123"; the buffer fits any int.
    std::snprintf(digits, sizeof digits, "%02d", number);
    out.clear();
    // leadingBlank 1 gives " 05: name"; any other value leaves the blank out.
    if (leadingBlank == 1)
        out += ' ';
    out += digits;
    out += ": ";
    // Exactly kNameLen bytes are appended, so name16 must hold at least that many; no terminator
    // is looked for.
    out.append(name16, layout::kNameLen);
}

void FormatMemGroupLabel(std::string& out, const std::uint8_t* image, int g, int leadingBlank)
{
    // The temporary name string lives until the call returns, so its c_str stays valid while
    // FormatNumberedLabel copies it.
    FormatNumberedLabel(out, g, GetMemGroupNameText(image, g).c_str(), leadingBlank);
}

// ---- channel edit helpers -----------------------------------------------------------------------

namespace {

constexpr int kToneModes = 13;

// Tone cells by tone mode 0..12: 1 = the cell applies.
struct ToneCellRow {
    int cellId;
    std::uint8_t applies[kToneModes];
};

// A cell applies when its flag for the record's tone mode is 1; the TSQL frequency cell, for
// instance, applies in tone modes 2, 3, 8 and 9.
constexpr ToneCellRow kToneCells[] = {
    {cell::CL_Mch_TONE_Freq, {0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
    {cell::CL_Mch_TSQL_Freq, {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
    {cell::CL_Mch_DTCS, {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
    {cell::CL_Mch_DTCS_Polarity, {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
    {cell::CL_Mch_Air_Freq, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
};

constexpr int kDvSqlCsql = 4;

int CellIdOf(const cmcCellCapsule& capsule) { return capsule.cell ? capsule.cell->GetIds().cellId : kNoCell; }

bool InCells(int id, int first, int last) { return id >= first && id <= last; }

void Silver(cmcCellCapsule& capsule) { StyleCellSilver(capsule); }

}  // namespace

bool MchToneCellApplies(int cellId, const datCh& record)
{
    for (const ToneCellRow& row : kToneCells) {
        // Listed cells apply only for tone modes 0..12 that have a 1 in their row; a mode outside
        // that range greys them.
        if (row.cellId == cellId)
            return record.toneMode < kToneModes && row.applies[record.toneMode] != 0;
    }
    // The offset cell applies for duplex values other than 0, 3 and 4, the digital-code cell only
    // when dvSql is kDvSqlCsql, and any other cell always.
    if (cellId == cell::CL_Mch_Offset_Freq)
        return record.duplex != 0 && record.duplex != 3 && record.duplex != 4;
    if (cellId == cell::CL_Mch_Digital_Code)
        return record.dvSql == kDvSqlCsql;
    return true;
}

bool MchModeCellApplies(int cellId, const datCh& record)
{
    const int mode = record.mode;
    // Relies on the cell ids from CL_Mch_Decode to CL_Mch_Air_Freq forming one contiguous range,
    // and likewise the call-sign cells.
    if (InCells(cellId, cell::CL_Mch_Decode, cell::CL_Mch_Air_Freq))
        return mode == kModeFm || mode == kModeFmN;
    if (cellId == cell::CL_Mch_Digital_Sql || cellId == cell::CL_Mch_Digital_Code)
        return mode == kModeDv;
    if (InCells(cellId, cell::CL_Mch_DYou_Callsign, cell::CL_Mch_DRpt2_Callsign))
        return mode == kModeDv || mode == kModeDv17;
    return true;
}

int GreyOutMchToneCell(cmcCellCapsule& capsule, const datCh& record)
{
    // Returns 1 after silvering a cell that does not apply, and 0 when it applies.
    if (MchToneCellApplies(CellIdOf(capsule), record))
        return 0;
    Silver(capsule);
    return 1;
}

int GreyOutMchModeCell(cmcCellCapsule& capsule, const datCh& record, int)
{
    // A record that is not in use is never greyed, whatever its mode.
    if (!record.IsInUse() || MchModeCellApplies(CellIdOf(capsule), record))
        return 0;
    Silver(capsule);
    return 1;
}

int DashMchModeCell(cmcCellCapsule& capsule, const datCh& record)
{
    // Returns 1 and leaves the cell alone only for tone cells in FM or FM-N and digital cells in
    // DV, the opposite return convention of the GreyOut functions. Every other cell, including
    // cells outside both sets, gets its keys disabled, is silvered and shows "---", returning 0.
    const int id = CellIdOf(capsule);
    const bool toneCell = InCells(id, cell::CL_Mch_Decode, cell::CL_Mch_Air_Freq);
    const bool dvCell = id == cell::CL_Mch_Digital_Sql || id == cell::CL_Mch_Digital_Code;
    if ((toneCell && (record.mode == kModeFm || record.mode == kModeFmN)) || (dvCell && record.mode == kModeDv))
        return 1;
    StyleCellKeysDisabled(capsule, 1);
    Silver(capsule);
    capsule.displayText = "---";
    return 0;
}

void TakeTemplateIfUnused(datCh& record, std::uint32_t, int bandIndex)
{
    // Loads band bandIndex's template channel into a record that is not in use; the frequency
    // argument is ignored.
    if (!record.IsInUse())
        record.LoadDefault(kChTemplate, bandIndex);
}

int SetChannelInUse(datCh& record, std::uint32_t freq, int bandIndex, std::string* pendingText)
{
    TakeTemplateIfUnused(record, freq, bandIndex);
    record.SetInUse(true);
    // A zero frequency keeps the record's own frequency, from the template or from before, and
    // either value is then snapped.
    record.freq = SnapFrequency(freq != 0 ? freq : record.freq);
    // Pending text becomes the name, space-padded and cut to the name field, and is then cleared
    // so it is used only once.
    if (pendingText && !pendingText->empty()) {
        std::memset(record.name, ' ', sizeof record.name);
        std::memcpy(record.name, pendingText->data(), std::min(pendingText->size(), sizeof record.name));
        pendingText->clear();
    }
    return 1;
}
