// The list sheets in the main window, from the built-in catalog: each tree
// node of a growing list opens its sheet class with one row per entry, the
// empty row after them and the room left in its title.
#include <QLabel>

#include <algorithm>
#include <cstring>
#include <string>

#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "main_window_fixture.h"
#include "model/radio_groups.h"
#include "model_ui/sheets/list_sheets.h"

namespace {

class ListSheetWindow : public MainWindowTest {
protected:
    ListSheetWindow() { Open(); }

    std::uint8_t* Image() { return main_->CurrentBytes(); }

    iuiSh_ChNew* OpenList(const std::string& call)
    {
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
        Select(call);
        return dynamic_cast<iuiSh_ChNew*>(Window().Sheet());
    }
    // Whether a title bar of the sheet's panel shows the text (the sheet
    // closed last may not be gone yet).
    bool TitleShows(const std::string& text)
    {
        for (const QLabel* label : Window().Sheet()->Owner()->findChildren<QLabel*>())
            if (label->text().toStdString() == text)
                return true;
        return false;
    }
};

TEST_F(ListSheetWindow, EachGrowingListOpensItsSheetWithItsEntriesAndTheRoomLeft)
{
    std::uint8_t* img = Image();
    SetUrListCount(img, 0);
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(img, g, g == 3 ? 7 : 0);
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g)
        ClearRadioGroup(img, g);
    ASSERT_TRUE(InsertRadioSlot(img, 100));
    std::memset(img + layout::kGpsOrder, 0xFF, 2 * layout::kGpsCount);
    std::memset(img + layout::kGpsGroupFirst, 0xFF, 2 * layout::kGpsGroupCount);
    ASSERT_TRUE(InsertGpsOrderEntry(img, 0, 0));
    ASSERT_TRUE(InsertGpsOrderEntry(img, 0, 1));
    img[layout::kGpsAlarmType] = 1;

    struct Case {
        const char* call;
        int count;
        int rows;  // grid rows: header, entries, the empty row, trailer rows
        const char* titleEnd;
    };
    const Case cases[] = {
        {"[St_UrList]GI_Sheet_You_Callsign,146,UrCH", 0, 2, "(Remain 300 memories)"},
        {"[St_RptList]GI_Sheet_RepeaterList,152,RptCH  3", 7, 9, "(Remain 2493 memories)"},
        {"[St_Radio]GI_Sheet_Radio_Fm,120,RadioCH  2", 1, 3, "(Remain   Group 49 CH , Total 499 CH)"},
        {"[St_ChGps]GI_Sheet_GPS_BankCH,252,GpsMemory  0", 2, 4, "< Alarm : RX >      (Remain 298 memories)"},
        {"[St_GrpOpe]GI_Sheet_MemoryGrpOpe,1,0", GetMemGroupCount(img), GetMemGroupCount(img) + 4, " Group)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        iuiSh_ChNew* sheet = OpenList(c.call);
        ASSERT_NE(sheet, nullptr) << SheetCall();
        EXPECT_EQ(sheet->Count(), c.count);
        EXPECT_EQ(sheet->Grid()->RowCount(), c.rows);
        const std::string title = sheet->MakeTitle(false);
        EXPECT_TRUE(TitleShows(title)) << title;
        EXPECT_EQ(title.substr(title.size() - std::min(title.size(), std::strlen(c.titleEnd))), c.titleEnd) << title;
        // The first entry row's cells carry the list index of the first entry.
        EXPECT_EQ(sheet->GetCell(1, sheet->EntryAnchorRow())->index, sheet->FirstIndex());
    }
}

}  // namespace
