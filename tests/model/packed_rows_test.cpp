// Row commands of the packed lists and the call histories: inserts within the
// lists' limits, deletes at one index, the GPS alarm following moved and
// cleared rows, history row tables, and selections that reach the empty row
// after a list's last entry.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/numutil.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "list_edit_fixture.h"
#include "model/list_records.h"
#include "model/radio_groups.h"

using namespace cell;

namespace {

constexpr int kOk = platform::kIdOk;

class PackedRows : public ListEditTest {
protected:
    // Your-call entries 0..n-1 called "UR<n>".
    void FillYourCalls(int n)
    {
        for (int i = GetUrListCount(image()); i < n; ++i) {
            InsertYourCallEntry(image(), i);
            const std::string call = ("UR" + std::to_string(i) + "        ").substr(0, 8);
            std::memcpy(image() + layout::kUrCall + layout::kCallLen * i, call.data(), 8);
        }
    }
    // GPS memories 0..n-1 of group g named "G<g>-<p>".
    void FillGps(int g, int n)
    {
        for (int p = 0; p < n; ++p) {
            const int at = GetGpsGroupFirst(image(), g) + p;
            ASSERT_TRUE(InsertGpsMemory(image(), g, at));
            datCh r(image());
            r.Read(kChGps, at);
            const std::string name = "G" + std::to_string(g) + "-" + std::to_string(p);
            std::memset(r.gpsName, ' ', sizeof r.gpsName);
            std::memcpy(r.gpsName, name.data(), name.size());
            r.Write(kChGps, at);
        }
    }
    std::string GpsName(int at) const
    {
        datCh r(image());
        r.Read(kChGps, at);
        const std::string name(r.gpsName, 16);
        return name.substr(0, name.find(' '));
    }
    void SetAlarm(int type, int group, int position)
    {
        image()[layout::kGpsAlarmType] = static_cast<std::uint8_t>(type);
        image()[layout::kGpsAlarmGroup] = static_cast<std::uint8_t>(group);
        SetGpsAlarmMemory(image(), position);
    }
};

TEST_F(PackedRows, InsertStopsAtTheListsLimitAndKeepsWhatFitted)
{
    FillYourCalls(299);
    const Outcome out = Run(CL_PMenu_Insert, kChYourCall, 0, 10, 10, 12);
    EXPECT_EQ(GetUrListCount(image()), 300);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_MemoryErr_Overflow"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image() + layout::kUrCall + 8 * 11), 8), "UR10    ");
    EXPECT_EQ(out.first, 10);
    EXPECT_EQ(out.last, 12);

    // A full radio group refuses at once.
    for (int p = 0; p < 50; ++p)
        ASSERT_TRUE(InsertRadioMemory(image(), 300 + p));
    t.boxes.Clear();
    Run(CL_PMenu_Insert, kChRadio, 3, 310);
    EXPECT_EQ(CountRadioGroupEntries(image(), 3), 50);
    ASSERT_EQ(Boxes(), 1);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_ChErr_Overflow"));
}

TEST_F(PackedRows, DeleteRemovesEveryRowAtTheFirstAndTellsTheSheetOnce)
{
    FillGps(2, 8);
    const int f = GetGpsGroupFirst(image(), 2);
    t.boxes.Answer(kOk);
    const Outcome out = Run(CL_PMenu_Delete, kChGps, 2, f + 4, f + 4, f + 6);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Conv_Delete"));
    EXPECT_EQ(GetGpsGroupCount(image(), 2), 5);
    EXPECT_EQ(GpsName(f + 4), "G2-7");
    ASSERT_EQ(CountEvents(ev::ListRowsRemoved), 1);
    const auto removed = std::find_if(events.begin(), events.end(), [](const stEvent& e) { return e.id == ev::ListRowsRemoved; });
    EXPECT_EQ(removed->p2, 3);
    EXPECT_EQ(out.moveTo, f + 4);
}

TEST_F(PackedRows, RowsPastTheLastEntryAreNeverTakenForEntries)
{
    // A selection from the last your-call entry to the empty row below it
    // removes that one entry; the count never goes below zero.
    FillYourCalls(5);
    Run(CL_PMenu_Delete, kChYourCall, 0, 5, 4, 5);
    EXPECT_EQ(GetUrListCount(image()), 4);
    Run(CL_PMenu_Delete, kChYourCall, 0, 4, 4, 4);
    EXPECT_EQ(GetUrListCount(image()), 4);

    // GPS rows reaching the empty row of group 1: clearing them leaves the
    // next group's first memory alone, moving them does nothing.
    FillGps(1, 3);
    FillGps(2, 2);
    const int f = GetGpsGroupFirst(image(), 1);
    t.boxes.Answer(kOk);
    Run(CL_PMenu_Clear, kChGps, 1, f + 3, f + 2, f + 3);
    EXPECT_EQ(GpsName(f + 3), "G2-0");
    EXPECT_EQ(GpsName(f + 2), "");
    Run(CL_PMenu_CarryDown, kChGps, 1, f + 3, f + 2, f + 3);
    EXPECT_EQ(GpsName(f + 3), "G2-0");

    // Repeater rows past the group's last entry: the delete removes the
    // group's own entries only, the next group keeps its count.
    t.AddRepeater(0, "JR0AAA  ", 2, 434000000);
    t.AddRepeater(1, "JR1BBB  ", 2, 435000000);
    Run(CL_PMenu_Delete, kChRepeater, 0, 1, 0, 1);
    EXPECT_EQ(GetRptGroupCount(image(), 0), 0);
    EXPECT_EQ(GetRptGroupCount(image(), 1), 1);
}

TEST_F(PackedRows, GpsAlarmFollowsMovedRowsAndGoesWithClearedOnes)
{
    FillGps(3, 6);
    const int f = GetGpsGroupFirst(image(), 3);
    struct Case {
        const char* what;
        int command;
        int first, last;
        int alarmBefore, alarmAfter;
    };
    const Case cases[] = {
        {"up: the neighbour goes below the block", CL_PMenu_CarryUp, 2, 3, 1, 3},
        {"up: in the block it moves with it", CL_PMenu_CarryUp, 2, 3, 3, 2},
        {"down: the neighbour goes above", CL_PMenu_CarryDown, 1, 2, 3, 1},
        {"elsewhere: it stays", CL_PMenu_CarryDown, 1, 2, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAlarm(3, 3, c.alarmBefore);
        Run(c.command, kChGps, 3, f + c.first, f + c.first, f + c.last);
        EXPECT_EQ(GetGpsAlarmMemory(image()), c.alarmAfter);
    }
    SetAlarm(3, 3, 4);
    t.boxes.Answer(kOk);
    Run(CL_PMenu_Clear, kChGps, 3, f + 4);
    EXPECT_EQ(image()[layout::kGpsAlarmType], 0);
    EXPECT_EQ(image()[layout::kGpsAlarmGroup], 0);
    EXPECT_EQ(GetGpsAlarmMemory(image()), 0);
}

TEST_F(PackedRows, HistoryDeletesWorkOnTheRowTables)
{
    std::uint8_t* tx = image() + layout::kTxHistToOrder;
    std::memset(tx, 255, layout::kTxHistToCount);
    tx[0] = 5;
    tx[1] = 7;
    Run(CL_PMenu_Delete, kChTxHisTo, 0, 0);
    EXPECT_EQ((std::array<int, 3>{tx[0], tx[1], tx[2]}), (std::array<int, 3>{7, 255, 255}));
    EXPECT_EQ(tx[layout::kTxHistToCount - 1], 255);

    std::uint8_t* rx = image() + layout::kRxHistOrder;
    std::memset(rx, 255, layout::kRxHistCount);
    rx[0] = 0;
    rx[1] = 1;
    rx[2] = 2;
    Run(CL_PMenu_Delete, kChRxHis, 0, 1);
    EXPECT_EQ((std::array<int, 4>{rx[0], rx[1], rx[2], rx[3]}), (std::array<int, 4>{0, 255, 1, 255}));

    // Empty rows: no question, no change.
    t.boxes.Clear();
    Run(CL_PMenu_Delete, kChTxHisTo, 0, 5, 5, 9);
    Run(CL_PMenu_Delete, kChRxHis, 0, 10, 10, 12);
    EXPECT_EQ(Boxes(), 0);
}

}  // namespace
