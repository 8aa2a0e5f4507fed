// Single entries of the packed lists inserted and removed, and the radio
// groups' slot tables: limits, clamped positions, and what the radio keeps
// about each list (home channel DR repeater, DR selections, GPS alarm).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/numutil.h"
#include "image/gps.h"
#include "model/list_records.h"
#include "model/list_refs.h"
#include "model_fixture.h"

namespace {

constexpr int kHmchRepeater = 0x3CA3B;

int DrField(int band, int field) { return layout::kDrSel + layout::kDrSelStride * band + field; }

// Every radio group empty, then group g filled with n entries whose record
// numbers are first, first + 1, ...
void FillRadioGroup(std::uint8_t* img, int g, int n, int first = 0)
{
    for (int k = 0; k < layout::kRadioMemGroupCount; ++k)
        ClearRadioGroup(img, k);
    for (int p = 0; p < n; ++p)
        PutBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p, static_cast<std::uint32_t>(first + p));
}

int SlotOf(const std::uint8_t* img, int g, int p) { return GetBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p); }

// The your-call entry i's call sign as text.
std::string UrCall(const std::uint8_t* img, int i)
{
    return std::string(reinterpret_cast<const char*>(img + layout::kUrCall + layout::kCallLen * i), 8);
}

void SetUrCall(std::uint8_t* img, int i, const char* call8) { std::memcpy(img + layout::kUrCall + layout::kCallLen * i, call8, 8); }

class ListRecords : public ::testing::Test {
protected:
    TestController t;
    std::uint8_t* img = t.img();
};

TEST_F(ListRecords, RadioSlotsOpenWithinTheGroupsAndTheRecordsLimits)
{
    struct Case {
        const char* what;
        int groupEntries;      // entries of group 3
        int otherEntries;      // entries of group 4 (records 100 ..)
        int position;          // asked position in group 3
        bool opened;
        int openedAt;
    };
    const Case cases[] = {
        {"room in the group", 10, 0, 4, true, 4},
        {"49 entries take one more", 49, 0, 49, true, 49},
        {"a full group refuses", 50, 0, 0, false, -1},
        {"past the entries: appended", 10, 0, 30, true, 10},
        {"position 50 and above: appended", 10, 0, 77, true, 10},
        {"500 in use refuse an empty group", 0, 0, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillRadioGroup(img, 3, c.groupEntries);
        if (c.groupEntries == 0) {
            // 500 records held by ten groups of 50.
            for (int g = 10; g < 20; ++g)
                for (int p = 0; p < 50; ++p)
                    PutBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p, static_cast<std::uint32_t>((g - 10) * 50 + p));
        }
        const std::vector<std::uint8_t> before(img, img + layout::kImageSize);
        const int free = FindFirstFreeRadioMemory(img);
        EXPECT_EQ(InsertRadioMemory(img, 300 + c.position), c.opened);
        if (!c.opened) {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), img));
            continue;
        }
        EXPECT_EQ(CountRadioGroupMemories(img, 3), c.groupEntries + 1);
        EXPECT_EQ(SlotOf(img, 3, c.openedAt), free);
        if (c.openedAt < c.groupEntries) {
            EXPECT_EQ(SlotOf(img, 3, c.openedAt + 1), c.openedAt);  // the later entries moved down
        }
        datCh record(img);
        record.Read(kChRadio, 300 + c.openedAt);
        EXPECT_TRUE(record.IsInUse());
        EXPECT_EQ(SlotOf(img, 4, 0), 0xFFFF);  // the next group is not touched
    }
}

TEST_F(ListRecords, RadioGroupCountsFirstsLastsAndLabels)
{
    FillRadioGroup(img, 25, 3, 200);
    EXPECT_EQ(CountRadioMemories(img), 3);
    EXPECT_EQ(FindFirstFreeRadioMemory(img), 0);
    EXPECT_EQ(GetRadioGroupFreeCount(img, 25), 47);
    // Group Z holds list indexes 2500..2549.
    EXPECT_EQ(GetRadioGroupFirstIndex(img, 25, 0), 2500);
    EXPECT_EQ(GetRadioGroupLastIndex(img, 25, 0), 2502);
    // An empty group's last index lies before its first: nothing to walk, no 65535.
    EXPECT_EQ(GetRadioGroupLastIndex(img, 0, 0), -1);
    EXPECT_EQ(GetRadioGroupLastIndex(img, 7, 0), 699);
    int group = -1, position = -1;
    SplitRadioIndex(img, 2549, &group, &position);
    EXPECT_EQ(group, 25);
    EXPECT_EQ(position, 49);

    std::memcpy(img + layout::kRadioMemGroupNames + 16 * 25, "NEWS 100%\0xxxxxx", 16);
    std::string label;
    GetRadioGroupLabel(label, img, 25, 1);
    EXPECT_EQ(label, " Z: NEWS 100%");
    GetRadioGroupLabel(label, img, 26, 0);
    EXPECT_EQ(label, "");
}

TEST_F(ListRecords, RadioRemoveClosesTheGroupAndKeepsTheRecordsBytes)
{
    FillRadioGroup(img, 2, 3, 40);
    std::uint8_t* record41 = img + layout::kRadioMem + layout::kRadioMemSize * 41;
    PutBe32(record41, 90000000);
    EXPECT_TRUE(RemoveRadioMemory(img, 201));
    EXPECT_EQ(SlotOf(img, 2, 0), 40);
    EXPECT_EQ(SlotOf(img, 2, 1), 42);
    EXPECT_EQ(SlotOf(img, 2, 49), 0xFFFF);
    EXPECT_EQ(GetBe32(record41), 90000000u);
    EXPECT_EQ(CountRadioMemories(img), 2);
    // A position that holds no entry, or lies outside the group, removes nothing.
    for (int index : {202, 249, 250, -1, 2600}) {
        EXPECT_FALSE(RemoveRadioMemory(img, index)) << index;
        EXPECT_EQ(CountRadioGroupMemories(img, 2), 2);
    }
}

TEST_F(ListRecords, YourCallEntriesInsertAndRemoveWithinTheList)
{
    SetUrListCount(img, 3);
    SetUrCall(img, 0, "AA1AAA  ");
    SetUrCall(img, 1, "BB2BBB  ");
    SetUrCall(img, 2, "CC3CCC  ");
    const int defaultUr = GetBe16(t.def() + DrField(0, layout::kDrSelUr));
    ASSERT_NE(defaultUr, 2);
    PutBe16(img + DrField(0, layout::kDrSelUr), 2);

    EXPECT_TRUE(InsertYourCallEntry(img, 1));
    EXPECT_EQ(GetUrListCount(img), 4);
    EXPECT_EQ(UrCall(img, 1), "CALLSIGN");
    EXPECT_EQ(UrCall(img, 2), "BB2BBB  ");
    EXPECT_EQ(GetBe16(img + DrField(0, layout::kDrSelUr)), defaultUr);  // back to the default
    // Far past the entries: appended after the last.
    EXPECT_TRUE(InsertYourCallEntry(img, 250));
    EXPECT_EQ(GetUrListCount(img), 5);
    EXPECT_EQ(UrCall(img, 4), "CALLSIGN");

    EXPECT_TRUE(RemoveYourCallEntry(img, 0));
    EXPECT_EQ(UrCall(img, 0), "CALLSIGN");
    EXPECT_EQ(GetUrListCount(img), 4);
    EXPECT_FALSE(RemoveYourCallEntry(img, 4));  // past the entries
    EXPECT_EQ(GetUrListCount(img), 4);

    // A full list takes no more; an empty one gives none and keeps its count.
    SetUrListCount(img, layout::kUrCount);
    EXPECT_FALSE(InsertYourCallEntry(img, 0));
    EXPECT_EQ(GetUrListCount(img), layout::kUrCount);
    SetUrListCount(img, 0);
    EXPECT_FALSE(RemoveYourCallEntry(img, 0));
    EXPECT_EQ(GetUrListCount(img), 0);
}

TEST_F(ListRecords, RepeaterEntriesMoveTheHomeChannelDrRepeaterWithThem)
{
    // Group 0 holds 100 entries, group 1 150 (indexes 100..249).
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(img, g, 0);
    SetRptGroupCount(img, 0, 100);
    SetRptGroupCount(img, 1, 150);
    struct Case {
        const char* what;
        bool insert;
        int home;
        int expected;
    };
    const Case cases[] = {
        {"removing the home entry clears it", false, 120, 0xFFFF},
        {"a later entry moves back", false, 200, 199},
        {"an earlier one stays", false, 119, 119},
        {"none stays none", false, 0xFFFF, 0xFFFF},
        {"an index beyond the list names none and stays", false, 2500, 2500},
        {"so does one beyond the list on insert", true, 2500, 2500},
        {"inserting at the home entry moves it on", true, 120, 121},
        {"an earlier one stays on insert", true, 119, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutBe16(img + kHmchRepeater, static_cast<std::uint32_t>(c.home));
        const int count = GetRptGroupCount(img, 1);
        EXPECT_TRUE(c.insert ? InsertRepeaterEntry(img, 1, 120) : RemoveRepeaterEntry(img, 1, 120));
        EXPECT_EQ(GetBe16(img + kHmchRepeater), c.expected);
        EXPECT_EQ(GetRptGroupCount(img, 1), count + (c.insert ? 1 : -1));
        EXPECT_EQ(GetRptGroupCount(img, 0), 100);
    }
}

TEST_F(ListRecords, RepeaterEntriesStayInTheirGroupAndTheListsLimit)
{
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(img, g, 0);
    SetRptGroupCount(img, 0, 10);
    SetRptGroupCount(img, 1, 5);
    t.AddRepeater(2, "JR1ZZZ B", 2, 439410000);  // index 15, after group 1
    PutBe16(img + DrField(1, layout::kDrSelToRpt), 15);

    // An index outside group 1 (an entry of group 0 or 2) is not removed.
    for (int index : {3, 15, 2600}) {
        EXPECT_FALSE(RemoveRepeaterEntry(img, 1, index)) << index;
        EXPECT_EQ(GetRptGroupCount(img, 1), 5);
        EXPECT_EQ(GetRptGroupCount(img, 0), 10);
    }
    EXPECT_EQ(GetBe16(img + DrField(1, layout::kDrSelToRpt)), 15);
    // An insert far past group 1 opens its slot at the group's end, before group 2's entry.
    EXPECT_TRUE(InsertRepeaterEntry(img, 1, 2000));
    datCh record(img);
    record.Read(kChRepeater, 16);
    EXPECT_EQ(std::string(record.rptCall, 8), "JR1ZZZ B");
    EXPECT_EQ(GetBe16(img + DrField(1, layout::kDrSelToRpt)), GetBe16(t.def() + DrField(1, layout::kDrSelToRpt)));
    // An empty group gives no entry and its count stays 0.
    EXPECT_FALSE(RemoveRepeaterEntry(img, 5, 16));
    EXPECT_EQ(GetRptGroupCount(img, 5), 0);
    // A full list takes no more.
    SetRptGroupCount(img, 49, layout::kRptCount - 17);
    EXPECT_EQ(GetRptListCount(img), layout::kRptCount);
    EXPECT_FALSE(InsertRepeaterEntry(img, 1, 12));
}

TEST_F(ListRecords, GpsMemoriesOpenWithinTheirGroupAndMoveTheAlarm)
{
    // Group A (1) holds two memories; the alarm is on its second.
    std::memset(img + layout::kGpsOrder, 0xFF, 2 * layout::kGpsCount);
    std::memset(img + layout::kGpsGroupFirst, 0xFF, 2 * layout::kGpsGroupCount);
    ASSERT_TRUE(InsertGpsMemory(img, 1, 0));
    ASSERT_TRUE(InsertGpsMemory(img, 1, 1));
    img[layout::kGpsAlarmType] = 3;
    img[layout::kGpsAlarmGroup] = 1;
    SetGpsAlarmMemory(img, 1);

    EXPECT_TRUE(InsertGpsMemory(img, 1, 0));
    EXPECT_EQ(GetGpsGroupCount(img, 1), 3);
    EXPECT_EQ(GetGpsAlarmMemory(img), 2);
    datCh record(img);
    record.Read(kChGps, 0);
    EXPECT_TRUE(record.IsInUse());
    EXPECT_EQ(record.gpsAltitude, 0x7FFFFFFF);
    // Past the group's memories: appended to the group.
    EXPECT_TRUE(InsertGpsMemory(img, 1, 90));
    EXPECT_EQ(GetGpsGroupCount(img, 1), 4);

    EXPECT_TRUE(RemoveGpsMemory(img, 1, 2));  // the alarm's memory: the alarm goes off
    EXPECT_EQ(img[layout::kGpsAlarmType], 0);
    EXPECT_FALSE(RemoveGpsMemory(img, 1, 3));  // past the group's memories
    EXPECT_FALSE(RemoveGpsMemory(img, 2, 0));  // an empty group
    EXPECT_EQ(GetGpsGroupCount(img, 1), 3);
}

TEST_F(ListRecords, NotifyingFormsTellTheOpenListSheet)
{
    std::vector<std::pair<int, int>> events;
    const cmcEvMan::Function listen = [](void* context, const stEvent& e) {
        if (e.id == ev::ListRowsAppended || e.id == ev::ListRowsRemoved || e.id == ev::RedisplayLists)
            static_cast<std::vector<std::pair<int, int>>*>(context)->push_back({e.id, e.p2});
    };
    cmcEvMan::Instance().Listen(listen, &events);
    indMain* previous = indMain::Install(&t.main());
    SetUrListCount(img, 2);
    EXPECT_TRUE(InsertYourCallEntryAndNotify(5));
    EXPECT_TRUE(RemoveYourCallEntryAndNotify(0));
    SetUrListCount(img, 0);
    EXPECT_FALSE(RemoveYourCallEntryAndNotify(0));  // nothing removed: nothing told
    indMain::Install(previous);
    cmcEvMan::Instance().Unlisten(listen, &events);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{
                          {ev::ListRowsAppended, 0}, {ev::RedisplayLists, 0}, {ev::ListRowsRemoved, 0}, {ev::RedisplayLists, 0}}));
}

}  // namespace
