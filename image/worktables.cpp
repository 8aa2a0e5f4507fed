#include "image/worktables.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/dstar_route.h"
#include "image/eeprom.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/records/mem_group_record.h"

namespace grp = rec::mem_group;

namespace {

constexpr int kGroups = layout::kMemGroupCount;
constexpr int kSlots = layout::kMemGroupSlotCount;
constexpr int kEnd = 0xFFFF;
constexpr int kOrderEnd = 255;

// The chained pools beside the memory channels: records, bitmaps and chain.
struct ChainedPool {
    int group;
    int records;
    int size;
    int freeBits;
    int skipBits;   // -1: none
    int pskipBits;
    int bitsLen;
    int head;
    int links;
};

constexpr ChainedPool kChainedPools[] = {
    {kGroup100, layout::kGroup100Ch, layout::kGroup100ChCount, layout::kGroup100FreeBits, layout::kReserved0DF77,
     layout::kReserved0DF77 + 2, 2, layout::kGroup100EmptyBits + 2, layout::kMemChFreeChain + 4},
    {kSkipGroup, layout::kSkipCh, layout::kSkipChCount, layout::kSkipChFreeBits, layout::kSkipChSkipBits,
     layout::kSkipChPSkipBits, layout::kSkipChBitsLen, layout::kSkipGroupChain, layout::kSkipChNext},
    {kCallGroup, layout::kCallCh, layout::kCallChCount, layout::kCallChFreeBits, -1, -1, 1, layout::kCallGroupChain,
     layout::kCallChNext},
};

// Walks the group order: each group once, at most 100, ending at 255, at a
// number that is not a group or at a group seen before.
std::vector<int> ReadGroupOrder(const std::uint8_t* img)
{
    std::vector<int> order;
    std::array<bool, kGroups> seen{};
    int g = img[layout::kGroupOrderFirst];
    while (g != kOrderEnd && static_cast<int>(order.size()) < kGroups) {
        if (g >= kGroups || seen[g])
            break;
        seen[g] = true;
        order.push_back(g);
        g = static_cast<int>(rec::Get(grp::At(img, g), grp::kNext));
    }
    return order;
}

// Follows a chain from its head: fn(slot, channel) for each channel placed in
// slots 0..slots-1, skipping the slots marked empty. A link out of 0..size-1
// or a channel seen before (in this chain or in `taken`) ends the walk.
template <typename Fn>
void WalkChain(const std::uint8_t* img, int head, int links, int size, int slots, int emptyGroup,
               std::vector<bool>& taken, Fn fn)
{
    int ch = head;
    for (int s = 0; s < slots && ch != kEnd; ++s) {
        if (IsGroupSlotEmpty(img, emptyGroup, s))
            continue;
        if (ch < 0 || ch >= size || taken[ch])
            return;
        taken[ch] = true;
        fn(s, ch);
        ch = GetBe16(img + links + 2 * ch);
    }
}

}  // namespace

void BuildWorkTables(cmcEeprom& image)
{
    std::uint8_t* img = image.Bytes();
    const std::vector<int> order = ReadGroupOrder(img);

    int used = 0;
    for (int p = 0; p < static_cast<int>(order.size()); ++p) {
        if (!IsGroupUnused(img, order[p]))
            used = p + 1;
    }
    SetMemGroupCount(img, used);

    // A channel belongs to at most one slot of all groups.
    std::vector<bool> taken(layout::kMemChCount, false);
    for (int p = 0; p < kGroups; ++p) {
        for (int s = 0; s < kSlots; ++s)
            SetMemSlot(img, p, s, kNoChannel);
        int count = 0;
        if (p < static_cast<int>(order.size())) {
            const int g = order[p];
            const int head = static_cast<int>(rec::Get(grp::At(img, g), grp::kChainHead));
            WalkChain(img, head, layout::kMemChNext, layout::kMemChCount, kSlots, p, taken, [&](int s, int ch) {
                SetMemSlot(img, p, s, ch);
                ++count;
            });
        }
        SetMemGroupChCount(img, p, count);
    }
    // The free bitmap follows the slot tables: a channel in a slot is in use,
    // every other channel is free (a stray bit would let a channel be handed
    // out twice, or never).
    for (int ch = 0; ch < layout::kMemChCount; ++ch)
        SetBit(img + layout::kMemChFreeBits, ch, taken[ch] ? 0 : 1);

    InitRptGroupCounts(img);
    InitUrListCount(img);
}

void ApplyOrderTables(cmcEeprom& image)
{
    const cmcEeprom copy(image);
    const std::uint8_t* src = copy.Bytes();
    std::uint8_t* img = image.Bytes();

    const std::vector<int> order = ReadGroupOrder(src);
    for (int p = 0; p < static_cast<int>(order.size()); ++p)
        rec::SetText(grp::At(img, p), grp::kName, rec::At(grp::At(src, order[p]), grp::kName));

    for (const ChainedPool& pool : kChainedPools) {
        std::memset(img + pool.records, 0xFF, std::size_t(pool.size) * layout::kChRecSize);
        std::memset(img + pool.freeBits, 0xFF, pool.bitsLen);
        if (pool.skipBits >= 0) {
            std::memset(img + pool.skipBits, 0, pool.bitsLen);
            std::memset(img + pool.pskipBits, 0, pool.bitsLen);
        }
        std::vector<bool> taken(pool.size, false);
        WalkChain(src, GetBe16(src + pool.head), pool.links, pool.size, pool.size, pool.group, taken,
                  [&](int s, int ch) {
                      std::memcpy(img + pool.records + layout::kChRecSize * s,
                                  src + pool.records + layout::kChRecSize * ch, layout::kChRecSize);
                      SetBit(img + pool.freeBits, s, TestBit(src + pool.freeBits, ch));
                      if (pool.skipBits >= 0) {
                          SetBit(img + pool.skipBits, s, TestBit(src + pool.skipBits, ch));
                          SetBit(img + pool.pskipBits, s, TestBit(src + pool.pskipBits, ch));
                      }
                  });
    }

    ApplyRptListOrder(img, src);
    ApplyUrListOrder(img, src);
}

void PrepareLoadedImage(cmcEeprom& image)
{
    BuildWorkTables(image);
    ApplyOrderTables(image);
}

void BuildOrderTables(cmcEeprom& image)
{
    std::uint8_t* img = image.Bytes();
    img[layout::kGroupOrderFirst] = 0;
    for (int g = 0; g < kGroups; ++g)
        rec::Set(grp::At(img, g), grp::kNext, static_cast<std::uint32_t>(g + 1 < kGroups ? g + 1 : kOrderEnd));

    for (int g = 0; g < kGroups; ++g)
        WriteGroupChain(img, g);
    WriteFreeChain(img, 0);
    // Group 100 lies in slot order after loading, so it needs its chain too.
    for (const int g : {kGroup100, kSkipGroup, kCallGroup}) {
        WriteGroupChain(img, g);
        WriteFreeChain(img, g);
    }

    for (int g = 0; g < kGroups; ++g) {
        for (int s = 0; s < kSlots; ++s)
            SetGroupSlotEmpty(img, g, s, GetMemSlot(img, g, s) == kNoChannel);
    }
    for (const ChainedPool& pool : kChainedPools) {
        for (int s = 0; s < pool.size; ++s)
            SetGroupSlotEmpty(img, pool.group, s, TestBit(img + pool.freeBits, s));
    }

    BuildRptListOrder(img);
    BuildUrListOrder(img);
}
