// The list sheets that grow and shrink: the rows they lay out for their
// lists, rows appended and removed by events 65 and 66 within the table,
// their titles with the room left, the group question 64 and the counts of
// damaged images.
#include <gtest/gtest.h>

#include <QLabel>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/numutil.h"
#include "image/gps.h"
#include "model/radio_groups.h"
#include "model_ui/sheets/list_sheets.h"
#include "sheet_hub_fixture.h"
#include "ui/grid/grid.h"

using namespace cell;

namespace {

// Catalog the fixture reads. Each sheet has a style, a basic cell and a cells section, and each
// section is closed by "#". The row between ":(LoopFrom)" and ":(LoopTo)" is the one the tests
// expect once per list entry. The rows after it are the trailer rows. The "%3d" and "%d" texts are
// the room-left parts of the titles, and the GI_GPS_Alarm_Select lines are the alarm texts checked
// in GpsTitlesNameTheGroupAndTheAlarm.
const char* const kCatalog[] = {
    // Your call signs: a header, the entries and two trailer rows.
    "#GI_Sheet_Ur_Style",
    "(TitleString=Your Call Sign)(FixedRows=1)(MultiSelect=Line)",
    "#GI_Sheet_Ur_BasicCell",
    "{<-}",
    "#GI_Sheet_Ur_Cells",
    "{WH}No.|{WH}Call",
    ":(LoopFrom)",
    "{WH(%CT_Urlist.CL_You_Callsign_ChNo[@ch0])}1|{SW(%CT_Urlist.CL_You_Callsign_Code[@ch0])}CALL",
    ":(LoopTo)",
    "{WH}total|{W}a",
    "{WH}left|{W}b",
    "#",
    "#GI_Sheet_List_Style",
    "(TitleString=List)(FixedRows=1)",
    "#GI_Sheet_List_BasicCell",
    "{<-}",
    "#GI_Sheet_List_Cells",
    "{WH}No.|{WH}Name",
    ":(LoopFrom)",
    "{WH(%CT_Rptlist.CL_Repeater_List_ChNo[@ch0])}1|{SW(%CT_Rptlist.CL_Repeater_List_Name[@ch0])}NAME",
    ":(LoopTo)",
    "#",
    "#GI_Sheet_Groups_Style",
    "(TitleString=Memory Group Setting)(FixedRows=1)",
    "#GI_Sheet_Groups_BasicCell",
    "{<-}",
    "#GI_Sheet_Groups_Cells",
    "{WH}No.|{WH}Name",
    ":(LoopFrom)",
    "{WH(%CT_MchGroup.CL_Misc_ChNo_New[@ch0])}1|{SW(%CT_MchGroup.CL_Mch_GrpOpe_Name[@ch0])}NAME",
    ":(LoopTo)",
    "{WH}total|{W(%CT_MchGroup.CL_Mch_GrpOpe_Total)}1000",
    "#",
    "#GI_RemainGroup",
    "(Remain %3d Group)",
    "#GI_RemainMemories",
    "(Remain %3d memories)",
    "#GI_RemainRadio",
    "(Remain   Group %d CH , Total %d CH)",
    "#GI_YourCallSignList_Title",
    " Your Call Sign",
    "#GI_GPS_Memory_NoGroup",
    "(No Group)",
    "#GI_GPS_Memory_Alarm",
    "< Alarm : %s >",
    "#GI_GPS_Alarm_Select",
    "OFF",
    "RX",
    "All Memories",
    "(No Group)",
    "Group %c",
    "(No Group)  No.%d",
    "Group %c  No.%d",
    "#",
    "#END",
};

class ListSheets : public SheetHubTest {
protected:
    // std::size gives the entry count, so lines added to kCatalog are picked up without any other
    // change.
    ListSheets() : SheetHubTest(kCatalog, std::size(kCatalog)) {}

    // Takes the first QLabel found among the owner's children. A missing label yields "(no
    // label)", so the comparison fails with a readable value instead of dereferencing null.
    static std::string LabelText(QWidget& owner)
    {
        const QLabel* label = owner.findChild<QLabel*>();
        return label ? label->text().toStdString() : std::string("(no label)");
    }
    // Entry rows carry the kMultiSelect mark on their column-1 cell id. The trailing empty row
    // does not, which is how the tests tell the two apart.
    static bool Active(iuiSh_ChNew& sheet, int row)
    {
        return (sheet.GetCellId(1, row)->marks & clsSheetCellId::kMultiSelect) != 0;
    }
    // Zeroes every repeater group's count, so each test sets only the groups it needs and the room
    // left is computed from those alone.
    void ClearRepeaterGroups()
    {
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            SetRptGroupCount(t.img(), g, 0);
    }
};

TEST_F(ListSheets, EmptyYourCallListShowsTheHeaderAndOneEmptyRow)
{
    SetUrListCount(t.img(), 0);
    auto sheet = Make<iuiSh_ChNew_Ur>("GI_Sheet_Ur", "146,UrCH");
    // The header, one empty row for the next entry, and the "total" and "left" trailer rows: 1 + 1
    // + 2 = 4.
    EXPECT_EQ(sheet->RowCount(), 1 + 1 + 2);
    EXPECT_EQ(sheet->Grid()->RowCount(), sheet->RowCount());
    // The empty row stands for the first free entry, so with no entries its index is 0.
    EXPECT_EQ(sheet->GetCell(1, 1)->index, 0);
    EXPECT_EQ(sheet->GetCell(0, 2)->GetCaption(), "total");
    EXPECT_FALSE(Active(*sheet, 1));  // the empty row takes no part in a selection
    EXPECT_FALSE(sheet->CanPrint());
    // MakeTitle joins the GetTitle text, blanks and the GI_RemainMemories text. With no entries
    // the room left is 300.
    EXPECT_EQ(sheet->MakeTitle(false), " Your Call Sign      (Remain 300 memories)");
    EXPECT_EQ(LabelText(owner_), " Your Call Sign      (Remain 300 memories)");
    EXPECT_EQ(sheet->GetTitle(), " Your Call Sign");

    SetUrListCount(t.img(), 4);
    auto four = Make<iuiSh_ChNew_Ur>("GI_Sheet_Ur", "146,UrCH");
    // Four entries occupy rows 1-4 at indexes 0-3, and the empty row follows at row 5: 1 + 5 + 2 =
    // 8 rows.
    EXPECT_EQ(four->RowCount(), 1 + 5 + 2);
    EXPECT_TRUE(four->CanPrint());
    EXPECT_EQ(four->GetCell(1, 5)->index, 4);  // the empty row carries the next index
    EXPECT_TRUE(Active(*four, 4));
    EXPECT_FALSE(Active(*four, 5));
    // The list-group question is answered by the newest sheet here. value2 equals the sheet's
    // Count() in each test of this file.
    const std::optional<cmcEvAns> answer = cmcEvMan::Instance().Ask(ev::AskListGroup, 0, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::make_pair(answer->value1, answer->value2), std::make_pair(0, 4));
}

TEST_F(ListSheets, RowsAppendedAndRemovedStayWithinTheTableAndKeepTheTrailerRows)
{
    SetUrListCount(t.img(), 298);
    auto sheet = Make<iuiSh_ChNew_Ur>("GI_Sheet_Ur", "146,UrCH");
    cuiGrid& grid = *sheet->Grid();
    // With 298 entries the grid has 298 + 1 body rows. TableRows stays at the full size of 300
    // entries plus the empty row, 1 + 301 + 2, whatever the count.
    ASSERT_EQ(grid.RowCount(), 1 + 299 + 2);
    EXPECT_EQ(sheet->TableRows(), 1 + 301 + 2);
    // Distinct heights mark the empty row and the two trailer rows, so later checks can see that
    // they move as rows instead of being rebuilt.
    grid.SetRowHeight(299, 20);  // the empty row
    grid.SetRowHeight(300, 31);
    grid.SetRowHeight(301, 37);
    // Returns the heights of three consecutive rows starting at `from`.
    const auto heights = [&](int from) {
        return std::vector<int>{grid.RowHeight(from), grid.RowHeight(from + 1), grid.RowHeight(from + 2)};
    };
    // Each append sent here with p2 = 0 adds one entry. A removal carries its row count in p2.
    const auto send = [](int id, int p2) { cmcEvMan::Instance().Send(id, 0, p2); };

    // The 299th and the 300th entry: the empty row moves below each.
    send(ev::ListRowsAppended, 0);
    EXPECT_EQ(sheet->Count(), 299);
    // 298 becomes 299 entries. The empty row moves from 299 to 300 and the trailers to 301 and
    // 302, keeping 20, 31 and 37.
    EXPECT_EQ(heights(300), (std::vector<int>{20, 31, 37}));
    EXPECT_TRUE(Active(*sheet, 299));
    EXPECT_FALSE(Active(*sheet, 300));
    send(ev::ListRowsAppended, 0);
    // At 300 entries the grid reaches the table's size of 1 + 301 + 2 = 304 rows. The empty row
    // sits at 301 with index 300.
    ASSERT_EQ(sheet->Count(), 300);
    EXPECT_EQ(grid.RowCount(), 1 + 301 + 2);
    EXPECT_EQ(sheet->GetCell(1, 301)->index, 300);
    EXPECT_EQ(sheet->GetCell(0, 302)->GetCaption(), "total");
    // A full list has no room left: the event changes nothing.
    send(ev::ListRowsAppended, 0);
    EXPECT_EQ(sheet->Count(), 300);
    EXPECT_EQ(grid.RowCount(), 1 + 301 + 2);
    // Row 303 is the last row of the table and still holds the "left" trailer.
    EXPECT_EQ(sheet->GetCell(0, 303)->GetCaption(), "left");

    // Three removed at once: the empty row and the trailer rows keep their heights.
    send(ev::ListRowsRemoved, 3);
    // 300 − 3 = 297 entries. The empty row moves up to row 298, and its mark stays off.
    EXPECT_EQ(sheet->Count(), 297);
    EXPECT_EQ(heights(298), (std::vector<int>{20, 31, 37}));
    EXPECT_FALSE(Active(*sheet, 298));
    EXPECT_EQ(sheet->GetCell(0, 299)->GetCaption(), "total");
    // More rows than the entries: all entries go, no further.
    send(ev::ListRowsRemoved, 1000);
    // 1000 is more than the 297 entries left. The count stops at 0 and the grid shrinks back to
    // the 4 rows of an empty list.
    EXPECT_EQ(sheet->Count(), 0);
    EXPECT_EQ(grid.RowCount(), 1 + 1 + 2);
    EXPECT_EQ(heights(1), (std::vector<int>{20, 31, 37}));
    // A removal of zero rows leaves the empty list as it is.
    send(ev::ListRowsRemoved, 0);
    EXPECT_EQ(sheet->Count(), 0);
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST_F(ListSheets, RadioGroupZCoversIndexes2500To2549)
{
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g)
        ClearRadioGroup(t.img(), g);
    for (int p = 0; p < 3; ++p)
        ASSERT_TRUE(InsertRadioSlot(t.img(), 2500 + p));
    // Writes the 26th 16-byte group name, at offset 16 × 25, which the title labels "Z".
    std::memcpy(t.img() + layout::kRadioMemGroupNames + 16 * 25, "NEWS            ", 16);
    auto sheet = Make<iuiSh_ChNew_Radio>("GI_Sheet_List", "144,RadioCH 50");
    EXPECT_EQ(sheet->FirstIndex(), 2500);
    EXPECT_EQ(sheet->Count(), 3);
    EXPECT_EQ(sheet->GetCell(1, 1)->index, 2500);
    // Three entries fill rows 1-3 at indexes 2500-2502, so the empty row at row 4 carries 2503.
    EXPECT_EQ(sheet->GetCell(1, 4)->index, 2503);
    // The table's last row carries 2550, one past the group's 50 indexes 2500-2549.
    EXPECT_EQ(sheet->GetCellId(1, sheet->TableRows() - 1)->cell.index, 2550);
    // 47 is 50 − 3, the room left in the group. The total is also reduced by the same three
    // entries.
    EXPECT_EQ(sheet->MakeTitle(false), " Z: NEWS                  (Remain   Group 47 CH , Total 497 CH)");
    const std::optional<cmcEvAns> answer = cmcEvMan::Instance().Ask(ev::AskListGroup, 0, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value1, 50);
    EXPECT_EQ(answer->value2, 3);
}

TEST_F(ListSheets, DamagedRepeaterCountsAreHeldToTheListsCapacity)
{
    ClearRepeaterGroups();
    // 0xFFFF as a big-endian count for group 0 is more than the list holds. The sheet shows
    // kRptCount entries, and its rows are the header, those entries and the empty row, with no
    // trailer rows in this list.
    PutBe16(t.img() + layout::kRptGroupEntries, 0xFFFF);
    auto whole = Make<iuiSh_ChNew_Rpt>("GI_Sheet_List", "149,RptCH  0");
    EXPECT_EQ(whole->Count(), layout::kRptCount);
    EXPECT_EQ(whole->RowCount(), 1 + 2501);
    EXPECT_EQ(whole->TableRows(), 1 + 2501);
    whole.reset();

    // Two groups of 2,000: the second shows the 500 entries the list holds.
    SetRptGroupCount(t.img(), 0, 2000);
    // The two groups claim 4,000 entries in all. The second starts at 2000 and is cut to 500
    // entries, indexes 2000-2499, which ends the list.
    SetRptGroupCount(t.img(), 1, 2000);
    auto second = Make<iuiSh_ChNew_Rpt>("GI_Sheet_List", "150,RptCH  1");
    EXPECT_EQ(second->FirstIndex(), 2000);
    EXPECT_EQ(second->Count(), 500);
    EXPECT_EQ(second->GetCell(1, 500)->index, 2499);
}

TEST_F(ListSheets, RepeaterTitleShowsAGroupNameWithPercentUnchanged)
{
    ClearRepeaterGroups();
    SetRptGroupCount(t.img(), 1, 3);
    // Group 1's name is the second 16-byte entry and titles as "02:". Its "%" and "%d" must come
    // out as written, not be used as a format.
    std::memcpy(t.img() + layout::kRptGroupNames + 16, "100% %d HAMS    ", 16);
    auto sheet = Make<iuiSh_ChNew_Rpt>("GI_Sheet_List", "150,RptCH  1");
    EXPECT_EQ(sheet->GetTitle(), " 02: 100% %d HAMS    ");
    // Three entries in use leave 2497 memories.
    EXPECT_EQ(sheet->MakeTitle(false), " 02: 100% %d HAMS          (Remain 2497 memories)");
    EXPECT_TRUE(sheet->CanPrint());
    auto empty = Make<iuiSh_ChNew_Rpt>("GI_Sheet_List", "151,RptCH  2");
    // Group 2 has a count of 0, so there is nothing to print.
    EXPECT_FALSE(empty->CanPrint());
}

TEST_F(ListSheets, GpsTitlesNameTheGroupAndTheAlarm)
{
    struct Case {
        int type, group, number;
        const char* text;
    };
    // Mapping checked by these cases. Type 0 gives OFF and type 1 gives RX. Type 2 gives all
    // memories for group 0, no group for group 1, and "Group %c" for groups 2-27 as A-Z. Type 3
    // adds the memory number to the no-group or group text. Group 28 and type 4 give an empty
    // text.
    const Case cases[] = {
        {0, 5, 0, "OFF"},           {1, 0, 0, "RX"},          {2, 0, 0, "All Memories"},
        {2, 1, 0, "(No Group)"},    {2, 2, 0, "Group A"},     {2, 27, 0, "Group Z"},
        {2, 28, 0, ""},             {3, 0, 4, "(No Group)  No.4"}, {3, 1, 7, "Group A  No.7"},
        {4, 1, 7, ""},
    };
    std::uint8_t* img = t.img();
    for (const Case& c : cases) {
        img[layout::kGpsAlarmType] = static_cast<std::uint8_t>(c.type);
        img[layout::kGpsAlarmGroup] = static_cast<std::uint8_t>(c.group);
        SetGpsAlarmMemory(img, c.number);
        // Type and group are printed on failure to tell which case failed.
        EXPECT_EQ(FormatGpsAlarmText(catalog_, img), c.text) << c.type << " " << c.group;
    }

    // Every byte of the order table and of the group-first table is set to 0xFF before the one
    // insert. After the insert, group 1's sheet counts exactly one entry.
    std::memset(img + layout::kGpsOrder, 0xFF, 2 * layout::kGpsCount);
    std::memset(img + layout::kGpsGroupFirst, 0xFF, 2 * layout::kGpsGroupCount);
    ASSERT_TRUE(InsertGpsOrderEntry(img, 1, 0));
    img[layout::kGpsAlarmType] = 3;
    img[layout::kGpsAlarmGroup] = 1;
    SetGpsAlarmMemory(img, 7);
    std::memcpy(img + layout::kGpsGroupNames, "PEAKS           ", 16);
    auto none = Make<iuiSh_ChNew_GpsMemory>("GI_Sheet_List", "252,GpsMemory  0");
    // Sheet 0 is titled with the no-group label, followed by the alarm text built from type 3,
    // group 1 and number 7.
    EXPECT_EQ(none->GetTitle(), " (No Group)      < Alarm : Group A  No.7 >");
    EXPECT_FALSE(none->CanPrint());
    auto a = Make<iuiSh_ChNew_GpsMemory>("GI_Sheet_List", "253,GpsMemory  1");
    EXPECT_EQ(a->Count(), 1);
    // The first 16-byte name is group 1's and titles as "A:". One entry leaves 299 memories.
    EXPECT_EQ(a->MakeTitle(false), " A: PEAKS                 < Alarm : Group A  No.7 >      (Remain 299 memories)");
    const std::optional<cmcEvAns> answer = cmcEvMan::Instance().Ask(ev::AskListGroup, 0, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(std::make_pair(answer->value1, answer->value2), std::make_pair(1, 1));
}

TEST_F(ListSheets, GroupSheetCountsTheGroupsAgainWhenBuilt)
{
    auto sheet = Make<iuiSh_ChNew_GroupOpe>("GI_Sheet_Groups", "1,0", false);
    // The count before the new channel depends on the fixture's image, so the expectations below
    // are built from it.
    const int before = sheet->Count();
    t.AddMemoryChannel(before + 1, 0, 145000000);  // two more groups
    owner_.show();
    sheet->Build();
    const int n = before + 2;
    EXPECT_EQ(sheet->Count(), n);
    // Rows are the header, n groups, the empty row and the total row. The table is sized for 100
    // groups plus the empty row.
    EXPECT_EQ(sheet->RowCount(), 1 + n + 1 + 1);
    EXPECT_EQ(sheet->TableRows(), 1 + 101 + 1);
    EXPECT_EQ(sheet->GetCell(1, n + 1)->index, n);
    EXPECT_EQ(sheet->GetCell(0, n + 2)->GetCaption(), "total");
    char left[16];
    // Room left is 100 − n, right-aligned in three places by "%3d". For example, n = 5 gives " 95"
    // and "(Remain  95 Group)".
    std::snprintf(left, sizeof left, "%3d", 100 - n);
    EXPECT_EQ(sheet->MakeTitle(false), std::string("Memory Group Setting      (Remain ") + left + " Group)");
}

}  // namespace
