// Working tables from the chains of a loaded image, the order tables written
// for saving, and their round trip; chains and tables from damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "image/dstar.h"
#include "image/dstar_route.h"
#include "memgroup_fixture.h"

namespace {

using namespace layout;

// The built-in default image as a radio would send it (chains, no working tables).
struct RadioImage {
    cmcEeprom image;
    RadioImage()
    {
        EXPECT_TRUE(LoadBuiltInDefaultImage(image, 0));
        // No slot marked empty: the chains alone fill the groups.
        std::memset(img() + kMemGroupEmptyBits, 0, kMemGroupCount * kMemGroupEmptyBitsSize);
        std::memset(img() + kGroup100EmptyBits, 0, 2);
        std::memset(img() + kSkipGroupEmptyBits, 0, kSkipChBitsLen);
    }
    ~RadioImage() { cmcEvMan::Destroy(); }
    std::uint8_t* img() { return image.Bytes(); }

    void Order(std::initializer_list<int> groups)
    {
        int address = kGroupOrderFirst;
        for (int g : groups) {
            img()[address] = static_cast<std::uint8_t>(g);
            address = kMemGroup + kMemGroupSize * g;
        }
        img()[address] = 255;
    }
    // Group g's chain: head and links through the memory-channel link table.
    void Chain(int g, std::initializer_list<int> chs) { ChainAt(kMemGroup + kMemGroupSize * g + 1, kMemChNext, chs); }
    void ChainAt(int head, int links, std::initializer_list<int> chs)
    {
        int at = head;
        for (int c : chs) {
            PutBe16(img() + at, c);
            at = links + 2 * c;
        }
        PutBe16(img() + at, 0xFFFF);
    }
    void Name(int g, const char* name)
    {
        std::memset(img() + kMemGroup + kMemGroupSize * g + 3, ' ', 16);
        std::memcpy(img() + kMemGroup + kMemGroupSize * g + 3, name, std::strlen(name));
    }
    std::vector<int> Row(int g)
    {
        std::vector<int> row;
        for (int s = 0; s < 100; ++s)
            row.push_back(GetMemSlot(img(), g, s));
        return row;
    }
};

std::vector<int> RowOf(std::initializer_list<int> head)
{
    std::vector<int> row(head);
    row.resize(100, kNoChannel);
    return row;
}

TEST(WorkTables, GroupOrderChainsAndEmptySlotBitsGiveTheSlotTables)
{
    RadioImage r;
    r.Order({3, 0, 1});
    r.Name(3, "Three");
    r.Name(0, "Zero");
    r.Chain(3, {40, 41});
    r.Chain(0, {7, 9});
    r.Chain(1, {});
    // Position 1 (group 0) has slot 0 marked empty.
    SetGroupSlotEmpty(r.img(), 1, 0, true);
    PrepareLoadedImage(r.image);

    EXPECT_EQ(GetMemGroupCount(r.img()), 2);  // group 1 is unused
    EXPECT_EQ(GetMemGroupNameText(r.img(), 0), "Three           ");
    EXPECT_EQ(r.Row(0), RowOf({40, 41}));
    EXPECT_EQ(r.Row(1), RowOf({kNoChannel, 7, 9}));
    EXPECT_EQ(GetMemGroupChCount(r.img(), 1), 2);
    EXPECT_EQ(r.Row(2), RowOf({}));
    ExpectPoolConsistent(r.img());
}

TEST(WorkTables, DefaultImageHasNoGroupsAndKeepsItsCallChannels)
{
    RadioImage r;
    datCh call(r.img());
    PrepareLoadedImage(r.image);
    EXPECT_EQ(GetMemGroupCount(r.img()), 0);
    EXPECT_EQ(GetMemChTotal(r.img()), 0);
    for (int g = 0; g < kMemGroupCount; ++g)
        ASSERT_EQ(r.Row(g), RowOf({})) << g;
    EXPECT_EQ(CountUsedCallChs(r.img()), 4);
    EXPECT_TRUE(call.Read(kChCall, 3).IsInUse());
    ExpectPoolConsistent(r.img());
}

TEST(WorkTables, OrderTablesNumberTheGroupsAndEveryChain)
{
    LoadedImage t;
    t.MakeGroups({2, 0, 1});
    BuildOrderTables(t.image);
    const std::uint8_t* img = t.img();
    EXPECT_EQ(img[kGroupOrderFirst], 0);
    for (int g = 0; g < kMemGroupCount; ++g)
        ASSERT_EQ(img[kMemGroup + kMemGroupSize * g], g < 99 ? g + 1 : 255);
    EXPECT_EQ(GetBe16(img + kMemGroup + kMemGroupSize * 1 + 1), 0xFFFF);
    EXPECT_TRUE(IsGroupSlotEmpty(img, 0, 2));
    EXPECT_FALSE(IsGroupSlotEmpty(img, 0, 1));
    // Call channels 0..3 in use: no slot of group 102 marked empty.
    EXPECT_FALSE(IsGroupSlotEmpty(img, kCallGroup, 0));
    EXPECT_TRUE(IsGroupSlotEmpty(img, kSkipGroup, 0));
}

// Load -> save -> load keeps every group's channels in order, group 100 too:
// a load puts its records into slot order, so saving must chain them afresh.
TEST(WorkTables, SaveAndLoadKeepEveryGroupInOrder)
{
    RadioImage r;
    r.Order({0, 1});
    r.Chain(0, {12, 5, 30});
    r.Chain(1, {6});
    // Group 100: channels 5, 2, 7 chained in that order; skip channels 9, 4.
    for (int c : {5, 2, 7})
        SetBit(r.img() + kGroup100FreeBits, c, 0);
    for (int c = 0; c < 10; ++c)
        r.img()[kGroup100Ch + kChRecSize * c] = static_cast<std::uint8_t>(0xA0 + c);
    r.ChainAt(kGroup100EmptyBits + 2, kMemChFreeChain + 4, {5, 2, 7});
    for (int c : {9, 4}) {
        SetBit(r.img() + kSkipChFreeBits, c, 0);
        r.img()[kSkipCh + kChRecSize * c] = static_cast<std::uint8_t>(0xB0 + c);
    }
    r.ChainAt(kSkipGroupChain, kSkipChNext, {9, 4});

    PrepareLoadedImage(r.image);
    auto check = [](cmcEeprom& image, const char* when) {
        const std::uint8_t* img = image.Bytes();
        EXPECT_EQ(GetMemSlot(img, 0, 0), 12) << when;
        EXPECT_EQ(GetMemSlot(img, 0, 2), 30) << when;
        EXPECT_EQ(GetMemSlot(img, 1, 0), 6) << when;
        const int group100[] = {0xA5, 0xA2, 0xA7};
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(img[kGroup100Ch + kChRecSize * s], group100[s]) << when << " slot " << s;
            EXPECT_FALSE(TestBit(img + kGroup100FreeBits, s)) << when;
        }
        EXPECT_TRUE(TestBit(img + kGroup100FreeBits, 3)) << when;
        EXPECT_EQ(img[kSkipCh], 0xB9) << when;
        EXPECT_EQ(img[kSkipCh + kChRecSize], 0xB4) << when;
        EXPECT_EQ(CountUsedCallChs(img), 4) << when;
    };
    check(r.image, "after load");
    for (int round = 0; round < 2; ++round) {
        BuildOrderTables(r.image);
        PrepareLoadedImage(r.image);
        check(r.image, round == 0 ? "after reload" : "after second reload");
    }
}

// A memory row written as not in use is empty after a save and a load, and
// its channel goes back to the pool at once.
TEST(WorkTables, ClearedMemoryRowStaysEmptyAfterSaveAndLoad)
{
    LoadedImage t;
    t.MakeGroups({3});
    datCh rec(t.img());
    rec.Read(kChMemory, 1);
    ASSERT_TRUE(rec.IsInUse());
    rec.freq = 145500000;
    std::memcpy(rec.name, "Cleared later   ", 16);
    rec.WriteBack();

    rec.SetInUse(false);
    rec.WriteBack();
    EXPECT_TRUE(IsMemSlotUnused(t.img(), 0, 1));
    EXPECT_EQ(GetMemGroupChCount(t.img(), 0), 2);
    ExpectPoolConsistent(t.img());

    cmcEeprom saved = t.image;
    BuildOrderTables(saved);
    PrepareLoadedImage(saved);
    rec.SetImage(saved.Bytes());
    EXPECT_FALSE(rec.Read(kChMemory, 1).IsInUse());
    EXPECT_TRUE(rec.Read(kChMemory, 0).IsInUse());
    EXPECT_TRUE(rec.Read(kChMemory, 2).IsInUse());
    EXPECT_EQ(GetMemGroupChCount(saved.Bytes(), 0), 2);
    ExpectPoolConsistent(saved.Bytes());
}

// Chains and the group order from a damaged file: each channel lands in one
// slot at most and no walk runs away.
TEST(WorkTables, DamagedChainsEndTheirWalk)
{
    struct Case {
        const char* what;
        void (*damage)(RadioImage&);
        std::vector<int> row0, row1;
        int groups;
    };
    const Case cases[] = {
        {"cycle", [](RadioImage& r) { r.Order({0, 1}); r.Chain(0, {3, 4}); PutBe16(r.img() + kMemChNext + 8, 3); r.Chain(1, {8}); },
         RowOf({3, 4}), RowOf({8}), 2},
        {"self link", [](RadioImage& r) { r.Order({0}); r.Chain(0, {5}); PutBe16(r.img() + kMemChNext + 10, 5); },
         RowOf({5}), RowOf({}), 1},
        {"link out of range", [](RadioImage& r) { r.Order({0}); r.Chain(0, {1}); PutBe16(r.img() + kMemChNext + 2, 1000); },
         RowOf({1}), RowOf({}), 1},
        {"head out of range", [](RadioImage& r) { r.Order({0, 1}); r.Chain(0, {}); PutBe16(r.img() + kMemGroup + 1, 4000); r.Chain(1, {2}); },
         RowOf({}), RowOf({2}), 2},
        {"channel in two groups", [](RadioImage& r) { r.Order({0, 1}); r.Chain(0, {6, 7}); r.Chain(1, {9, 7}); },
         RowOf({6, 7}), RowOf({9}), 2},
        {"group order repeats", [](RadioImage& r) { r.Order({0, 1}); r.img()[kMemGroup + kMemGroupSize] = 0; r.Chain(0, {1}); r.Chain(1, {2}); },
         RowOf({1}), RowOf({2}), 2},
        {"group order leaves the groups", [](RadioImage& r) { r.Order({0}); r.img()[kMemGroup] = 150; r.Chain(0, {1}); },
         RowOf({1}), RowOf({}), 1},
    };
    for (const Case& c : cases) {
        RadioImage r;
        c.damage(r);
        PrepareLoadedImage(r.image);
        EXPECT_EQ(r.Row(0), c.row0) << c.what;
        EXPECT_EQ(r.Row(1), c.row1) << c.what;
        EXPECT_EQ(GetMemGroupCount(r.img()), c.groups) << c.what;
        ExpectPoolConsistent(r.img());
    }

    // A chain longer than the group is cut at the last slot.
    RadioImage r;
    r.Order({0});
    PutBe16(r.img() + kMemGroup + 1, 0);
    for (int c = 0; c < 150; ++c)
        PutBe16(r.img() + kMemChNext + 2 * c, c + 1);
    PrepareLoadedImage(r.image);
    EXPECT_EQ(GetMemGroupChCount(r.img(), 0), 100);
    EXPECT_EQ(GetMemSlot(r.img(), 0, 99), 99);
    ExpectPoolConsistent(r.img());

    // A cycle in the call-channel chain.
    RadioImage call;
    PutBe16(call.img() + kCallChNext + 2 * 1, 0);
    PrepareLoadedImage(call.image);
    EXPECT_EQ(CountUsedCallChs(call.img()), 2);
}

}  // namespace
