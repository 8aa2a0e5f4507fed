#pragma once
// A loaded program image for the memory-group and working-table tests: the
// built-in default image of destination 0, prepared as a load prepares it,
// with helpers that check the channel pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/numutil.h"
#include "bus/evman.h"
#include "image/channel.h"
#include "image/default_image.h"
#include "image/eeprom.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/worktables.h"

struct LoadedImage {
    cmcEeprom image;
    cmcEeprom defaults;

    LoadedImage()
    {
        EXPECT_TRUE(LoadBuiltInDefaultImage(defaults, 0));
        image = defaults;
        PrepareLoadedImage(defaults);
        SetDefaultChannelImage(defaults.Bytes());
        PrepareLoadedImage(image);
        GetDirtyFlags().Clear();
    }
    ~LoadedImage()
    {
        SetDefaultChannelImage(nullptr);
        // The slot operations announce changes on the process-wide bus; end it
        // here rather than at exit, after its timer's statics are gone.
        cmcEvMan::Destroy();
    }

    std::uint8_t* img() { return image.Bytes(); }

    // Groups 0..counts.size()-1 in use, group g with counts[g] channels from slot 0.
    void MakeGroups(const std::vector<int>& counts)
    {
        InsertMemGroups(img(), 0, static_cast<int>(counts.size()));
        for (std::size_t g = 0; g < counts.size(); ++g)
            AllocMemSlots(img(), static_cast<int>(g), 0, counts[g]);
    }

    std::vector<int> Row(int g) const
    {
        std::vector<int> row;
        for (int s = 0; s < layout::kMemGroupSlotCount; ++s)
            row.push_back(GetMemSlot(image.Bytes(), g, s));
        return row;
    }
};

// The pool invariants: every channel in at most one slot, a channel in a slot
// is in use and every other one free, counts agree with the slot tables.
inline void ExpectPoolConsistent(const std::uint8_t* img)
{
    std::vector<int> owner(layout::kMemChCount, -1);
    int inSlots = 0;
    for (int g = 0; g < layout::kMemGroupCount; ++g) {
        int filled = 0;
        for (int s = 0; s < layout::kMemGroupSlotCount; ++s) {
            const int ch = GetMemSlot(img, g, s);
            if (ch == kNoChannel)
                continue;
            ASSERT_EQ(owner[ch], -1) << "channel " << ch << " in two slots";
            owner[ch] = g * 100 + s;
            ++filled;
        }
        ASSERT_EQ(GetMemGroupChCount(img, g), filled) << "group " << g;
        inSlots += filled;
    }
    int freeChs = 0;
    for (int ch = 0; ch < layout::kMemChCount; ++ch) {
        const bool isFree = TestBit(img + layout::kMemChFreeBits, ch);
        freeChs += isFree ? 1 : 0;
        ASSERT_EQ(isFree, owner[ch] == -1) << "channel " << ch;
    }
    ASSERT_EQ(GetMemChTotal(img), inSlots);
    ASSERT_EQ(inSlots + freeChs, layout::kMemChCount);
}
