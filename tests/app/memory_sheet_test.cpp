// The memory channel sheets in the main window, driven by keys as a user
// would: a name and then a frequency typed on an empty row make one channel,
// Escape in the frequency editor makes none; the dashes of an AM channel; the
// FM columns cut for an all-DV group and back for one FM channel; the
// channels left in the group sheet's title; the call channels' band limits;
// the repeater setting of a DV channel's call signs.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "catalog/cellnames.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "main_window_fixture.h"
#include "model/model_fixture.h"
#include "model_ui/hub/cell_hub.h"
#include "support/gui/dialog_watch.h"
#include "ui/grid/editor.h"
#include "ui/grid/grid.h"

namespace {

using namespace cell;

class MemorySheet : public MainWindowTest {
protected:
    MemorySheet() { Open(); }

    std::uint8_t* Image() { return main_->CurrentBytes(); }

    // A channel of group g in `slot`, as a read image would hold it.
    void AddChannel(int g, int slot, std::uint32_t freq, std::uint8_t mode, const char* name = "")
    {
        AddMemoryChannelTo(Image(), g, slot, freq, mode, name);
    }
    datCh Channel(int kind, int index)
    {
        datCh record(Image());
        record.Read(kind, index);
        return record;
    }

    static std::string GroupCall(int g)
    {
        return "[St_CCGroup]GI_Sheet_MemoryCH," + std::to_string(g + 2) + "," + std::to_string(g);
    }

    // The grid column of a cell and the grid row of a channel index.
    static int Col(cuiSheet& sheet, int cellId)
    {
        for (int col = 0; col < sheet.Grid()->ColCount(); ++col)
            if (sheet.GetCell(col, sheet.StyleFixedRows())->cellId == cellId)
                return col;
        ADD_FAILURE() << "no column of " << GetCellName(cellId);
        return 0;
    }
    static int Row(cuiSheet& sheet, int index)
    {
        const int col = sheet.StyleFixedCols();
        for (int row = sheet.StyleFixedRows(); row < sheet.Grid()->RowCount(); ++row)
            if (sheet.GetCell(col, row)->index == index)
                return row;
        ADD_FAILURE() << "no row of index " << index;
        return 0;
    }
    // What the cell of channel `index` shows.
    static std::string Shown(cuiSheet& sheet, int cellId, int index)
    {
        cmcCellCapsule c;
        sheet.FillCellCapsule(Col(sheet, cellId), Row(sheet, index), c);
        indActiveCell().Execute(c, 0);
        return c.displayText;
    }
    static bool ColumnShown(cuiSheet& sheet, int cellId) { return sheet.Grid()->ColWidth(Col(sheet, cellId)) > 0; }

    // Types into cell `cellId` of channel `index`: the first character opens
    // the editor, the rest goes into it, then Return.
    static void Type(cuiSheet& sheet, int cellId, int index, const std::string& text)
    {
        sheet.GoToCell(Col(sheet, cellId), Row(sheet, index), true);
        QTest::keyClick(sheet.Grid(), text[0]);
        ASSERT_TRUE(sheet.IsEditorVisible()) << text;
        QTest::keyClicks(sheet.Editor(), QString::fromStdString(text.substr(1)));
        QTest::keyClick(sheet.Editor(), Qt::Key_Return);
    }
};

TEST_F(MemorySheet, NameThenFrequencyOnAnEmptyRowMakesOneChannelAndEscapeNone)
{
    AddChannel(0, 0, 145000000, kModeFm, "FIRST");
    struct Case {
        int slot;
        const char* name;
        const char* freq;  // nullptr: Escape in the frequency editor
        bool made;
    };
    const Case cases[] = {{3, "CLUB", "145.52", true}, {4, "GONE", nullptr, false}};
    cuiSheet& sheet = OpenSheet(GroupCall(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(sheet, CL_Mch_Name, c.slot, c.name);
        Settle();
        // The frequency editor of the row is open and waits for the frequency.
        ASSERT_TRUE(sheet.IsEditorVisible());
        EXPECT_EQ(sheet.GetCell(sheet.EditorCol(), sheet.EditorRow())->cellId, CL_Mch_Freq);
        EXPECT_EQ(sheet.Editor()->Text(), "");
        if (c.freq) {
            QTest::keyClicks(sheet.Editor(), c.freq);
            QTest::keyClick(sheet.Editor(), Qt::Key_Return);
        } else {
            QTest::keyClick(sheet.Editor(), Qt::Key_Escape);
        }
        Settle();
        EXPECT_FALSE(main_->IsInputPending());
        EXPECT_EQ(!IsMemSlotUnused(Image(), 0, c.slot), c.made);
        EXPECT_EQ(GetMemGroupChCount(Image(), 0), 2);
        if (c.made) {
            const datCh made = Channel(kChMemory, c.slot);
            EXPECT_EQ(made.freq, 145520000u);
            EXPECT_EQ(std::string(made.name, 16), "CLUB            ");
            EXPECT_EQ(Shown(sheet, CL_Mch_Name, c.slot), "CLUB");
            EXPECT_EQ(Shown(sheet, CL_Mch_Freq, c.slot), " 145.520000");
        } else {
            EXPECT_EQ(Shown(sheet, CL_Mch_Name, c.slot), "");
        }
    }
}

TEST_F(MemorySheet, AmChannelDashesTheFmAndDvColumns)
{
    AddChannel(0, 0, 145000000, kModeFm, "FM");
    AddChannel(0, 1, 145500000, kModeAm, "AM");
    AddChannel(0, 2, 439000000, kModeDv, "DV");
    cuiSheet& sheet = OpenSheet(GroupCall(0));
    for (int id : {CL_Mch_Decode, CL_Mch_TONE_Freq, CL_Mch_TSQL_Freq, CL_Mch_DTCS, CL_Mch_DTCS_Polarity,
                   CL_Mch_Digital_Sql, CL_Mch_Digital_Code, CL_Mch_DYou_Callsign, CL_Mch_DRpt1_Callsign,
                   CL_Mch_DRpt2_Callsign}) {
        EXPECT_TRUE(ColumnShown(sheet, id)) << GetCellName(id);
        EXPECT_EQ(Shown(sheet, id, 1), "---") << GetCellName(id);
    }
    EXPECT_EQ(Shown(sheet, CL_Mch_Mode, 1), "AM");
    EXPECT_EQ(Shown(sheet, CL_Mch_Decode, 0), "OFF");
    EXPECT_EQ(Shown(sheet, CL_Mch_Digital_Sql, 2), "OFF");

    // A key on a dashed cell changes nothing.
    const std::uint8_t before = Channel(kChMemory, 1).toneMode;
    sheet.GoToCell(Col(sheet, CL_Mch_Decode), Row(sheet, 1), true);
    QTest::keyClick(sheet.Grid(), Qt::Key_Space);
    EXPECT_EQ(Channel(kChMemory, 1).toneMode, before);
    EXPECT_FALSE(sheet.IsEditorVisible());
}

TEST_F(MemorySheet, AllDvGroupCutsTheFmColumnsAndOneFmChannelBringsThemBack)
{
    AddChannel(0, 0, 439000000, kModeDv, "DV1");
    AddChannel(0, 1, 439100000, kModeDv, "DV2");
    cuiSheet& sheet = OpenSheet(GroupCall(0));
    const int fmColumns[] = {CL_Mch_Decode, CL_Mch_TONE_Freq, CL_Mch_TSQL_Freq, CL_Mch_DTCS, CL_Mch_DTCS_Polarity};
    for (int id : fmColumns)
        EXPECT_FALSE(ColumnShown(sheet, id)) << GetCellName(id);
    EXPECT_TRUE(ColumnShown(sheet, CL_Mch_Digital_Sql));

    // Mode of the second channel to FM by stepping back from DV in its cell.
    sheet.GoToCell(Col(sheet, CL_Mch_Mode), Row(sheet, 1), true);
    QTest::keyClick(sheet.Grid(), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Channel(kChMemory, 1).mode, kModeFmN);
    for (int id : fmColumns)
        EXPECT_TRUE(ColumnShown(sheet, id)) << GetCellName(id);
}

TEST_F(MemorySheet, GroupTitleCountsTheChannelsLeft)
{
    for (int g = 0; g < 6; ++g)
        for (int slot = 0; slot < 98; ++slot)
            AddChannel(g, slot, 145000000, kModeFm);
    ASSERT_EQ(GetMemChTotal(Image()), 588);
    OpenSheet(GroupCall(2));
    bool found = false;
    for (const QLabel* label : form_->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->text().contains("Remain"))
            continue;
        found = true;
        EXPECT_TRUE(label->text().endsWith("(Remain  412 CH)")) << label->text().toStdString();
        EXPECT_TRUE(label->text().startsWith(" 02: ")) << label->text().toStdString();
    }
    EXPECT_TRUE(found);
}

TEST_F(MemorySheet, CallChannelsClampATypedFrequencyToTheirBand)
{
    struct Case {
        int index;
        const char* typed;
        std::uint32_t freq;
        const char* shown;
    };
    const Case cases[] = {{1, "300", 229995000, " 229.995000"}, {2, "150", 230000000, " 230.000000"},
                          {0, "144.5", 144500000, " 144.500000"}};
    cuiSheet& sheet = OpenSheet("[St_ColCut_Simplex]GI_Sheet_CallCh,104,0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(sheet, CL_Mch_Freq, c.index, c.typed);
        Settle();
        EXPECT_EQ(Channel(kChCall, c.index).freq, c.freq);
        EXPECT_EQ(Shown(sheet, CL_Mch_Freq, c.index), c.shown);
    }
}

TEST_F(MemorySheet, EnterOnADvChannelsUrCellOpensTheRepeaterSettingAndOkStoresItsRoute)
{
    // A DV repeater with a gateway in repeater group 01, a DV channel in memory group 00.
    std::uint8_t* img = Image();
    SetRptGroupCount(img, 0, 1);
    datCh repeater(img);
    repeater.LoadDefault(kChDefaultRpt, 0);
    std::memcpy(repeater.name, "Alpha           ", 16);
    std::memcpy(repeater.rptCall, "JP1YAA A", 8);
    std::memcpy(repeater.gwCall, "JP1YAA G", 8);
    repeater.freq = 439010000;
    repeater.duplex = 1;
    repeater.offset = 5000000;
    repeater.Write(kChRepeater, 0);
    AddChannel(0, 0, 145000000, kModeDv, "DV");
    cuiSheet& sheet = OpenSheet(GroupCall(0));

    bool opened = false;
    DialogWatch setting(
        [&](QDialog& dialog) {
            opened = true;
            // The access repeater picked from its group; the called station stays "CQCQCQ".
            DialogWatch picker(
                [](QDialog& picking) {
                    picking.findChild<QListWidget*>("sourceList")->setCurrentRow(2);
                    picking.findChild<QListWidget*>("nameList")->setCurrentRow(0);
                    picking.findChild<QPushButton*>("okButton")->click();
                },
                &dialog);
            dialog.findChild<QPushButton*>("accessButton")->click();
            dialog.findChild<QPushButton*>("okButton")->click();
        },
        nullptr);
    sheet.GoToCell(Col(sheet, CL_Mch_DYou_Callsign), Row(sheet, 0), true);
    QTest::keyClick(sheet.Grid(), Qt::Key_Return);
    Settle();
    ASSERT_TRUE(opened);
    const datCh channel = Channel(kChMemory, 0);
    EXPECT_EQ(std::string(channel.urCall, 8), "CQCQCQ  ");
    EXPECT_EQ(std::string(channel.rpt1Call, 8), "JP1YAA A");
    EXPECT_EQ(std::string(channel.rpt2Call, 8), "        ");
    EXPECT_EQ(channel.freq, 439010000u);  // the access repeater's frequency and duplex
    EXPECT_EQ(channel.duplex, 1);
    EXPECT_EQ(Shown(sheet, CL_Mch_DRpt1_Callsign, 0), "JP1YAA A");
}

}  // namespace
