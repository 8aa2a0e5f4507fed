// The radio memory and DTMF cells: the broadcast grid of the destination, a
// new memory made by a key on the row after the last one (and refused with
// the overflow message when the group or all memories are full), the group
// names in the tree, the DTMF codes and the selected DTMF channel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "editor_fixture.h"
#include "image/layout.h"
#include "model/list_records.h"
#include "model/radio_groups.h"
#include "model_ui/hub/editor_keys.h"

using namespace cell;

namespace {

// Tree node 119 + g with the sheet's group number 2g.
std::string RadioParam(int g) { return std::to_string(119 + g) + ",RadioCH " + std::to_string(2 * g); }

class RadioCells : public EditorTest {
protected:
    // The sheet of radio group g is open.
    void OpenGroup(int g)
    {
        param_ = RadioParam(g);
        listGroup = std::pair{2 * g, CountRadioGroupEntries(t.img(), g)};
    }
    // Memories appended to group g up to `n` in it.
    void FillGroup(int g, int n)
    {
        while (CountRadioGroupEntries(t.img(), g) < n)
            ASSERT_TRUE(InsertRadioMemory(t.img(), g * 100 + 49));
    }
    datCh Memory(int index)
    {
        datCh record(t.img());
        record.Read(kChRadio, index);
        return record;
    }

    cmcCellCapsule Run(int category, int cellId, int index, cmcCellCapsule c)
    {
        cell_ = Cell(category, cellId, index);
        c.cell = &cell_;
        c.paramText = param_.c_str();
        result_ = HubTest::Run(c);
        return c;
    }
    cmcCellCapsule Press(int category, int cellId, int index, int key)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        return Run(category, cellId, index, Key(cell, key));
    }
    cmcCellCapsule Type(int category, int cellId, int index, const std::string& text)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        return Run(category, cellId, index, Typed(cell, text));
    }
    std::string Shown(int category, int cellId, int index) { return Press(category, cellId, index, 0).displayText; }

    std::uint8_t* DtmfMemory(int row) { return t.img() + layout::kDtmfMem + layout::kDtmfMemSize * (row - 1); }

    std::string param_ = "145,0";
    cmcCellObj cell_;
    int result_ = 0;
};

TEST_F(RadioCells, FrequenciesKeepTheDestinationsBroadcastGrid)
{
    struct Case {
        int destination;
        const char* typed;
        std::uint32_t stored;
        const char* shown;
    };
    const Case cases[] = {
        {6, "87.525", 87550000, " 87.55"},  // 50 kHz, a half rounds up
        {6, "87.52", 87500000, " 87.50"},
        {0, "88.05", 88100000, " 88.1"},    // 100 kHz
        {0, "80", 88000000, " 88.0"},       // below the band: its lower edge
        {1, "76.04", 76000000, " 76.0"},
        {1, "120", 108000000, "108.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScopedDestination destination(c.destination);
        OpenGroup(2);
        FillGroup(2, 1);
        Type(CT_Radio_Fm, CL_Radio_Freq, 200, c.typed);
        EXPECT_EQ(Memory(200).freq, c.stored);
        EXPECT_EQ(Shown(CT_Radio_Fm, CL_Radio_Freq, 200), c.shown);
    }
}

TEST_F(RadioCells, KeyOnTheRowAfterTheLastMakesAMemory)
{
    OpenGroup(1);
    FillGroup(1, 2);
    EXPECT_EQ(Shown(CT_Radio_Fm, CL_Radio_ChNo, 101), "1");
    EXPECT_EQ(Shown(CT_Radio_Fm, CL_Radio_ChNo, 102), "New");
    EXPECT_EQ(Shown(CT_Radio_Fm, CL_Radio_Freq, 102), "");

    // A digit makes the memory and opens the editor with it.
    const cmcCellCapsule keyed = Press(CT_Radio_Fm, CL_Radio_Freq, 102, '9');
    EXPECT_EQ(result_, kResultOpenEditor);
    EXPECT_EQ(keyed.displayText, "9");
    EXPECT_EQ(CountRadioGroupEntries(t.img(), 1), 3);
    DeliverPosted();
    EXPECT_EQ(CountEvents(ev::ListRowsAppended), 1);
    OpenGroup(1);
    Type(CT_Radio_Fm, CL_Radio_Freq, 102, "91.3");
    EXPECT_EQ(Memory(102).freq, 91300000u);
    EXPECT_EQ(Shown(CT_Radio_Fm, CL_Radio_ChNo, 102), "2");
    EXPECT_EQ(Shown(CT_Radio_Fm, CL_Radio_ChNo, 103), "New");

    // Name and skip of the new memory; a key elsewhere on the empty row goes
    // to its frequency.
    Type(CT_Radio_Fm, CL_Radio_Name, 102, "NEWS");
    Press(CT_Radio_Fm, CL_Radio_Skip, 102, editor::kKeySpace);
    EXPECT_EQ(std::string(Memory(102).name, 16), "NEWS            ");
    EXPECT_EQ(Memory(102).skip, 1);
    const cmcCellCapsule name = Press(CT_Radio_Fm, CL_Radio_Name, 103, 'A');
    EXPECT_EQ(name.moveRequest, 1);
    EXPECT_EQ(name.moveCellId, CL_Radio_Freq);
    EXPECT_EQ(CountRadioGroupEntries(t.img(), 1), 3);
}

TEST_F(RadioCells, FullGroupOrFullListShowsTheOverflowMessageAndMakesNothing)
{
    OpenGroup(0);
    FillGroup(0, 50);
    OpenGroup(0);
    for (int key : {int(editor::kKeyEnter), int('1'), int('.'), editor::kKeyF2, int(editor::kKeySpace)}) {
        Press(CT_Radio_Fm, CL_Radio_Freq, 50, key);
        EXPECT_EQ(result_, kResultNone) << key;
    }
    EXPECT_EQ(t.boxes.Count(), 5u);
    EXPECT_EQ(t.boxes.Last().Text(), cmcGTex::Instance().GetText("GI_AppMess_ChErr_Overflow"));
    EXPECT_EQ(CountRadioGroupEntries(t.img(), 0), 50);

    // 500 in all: an empty group takes none either.
    for (int g = 1; g < 10; ++g)
        FillGroup(g, 50);
    ASSERT_EQ(CountRadioMemories(t.img()), 500);
    OpenGroup(12);
    Press(CT_Radio_Fm, CL_Radio_Freq, 1200, editor::kKeyEnter);
    EXPECT_EQ(t.boxes.Count(), 6u);
    EXPECT_EQ(CountRadioGroupEntries(t.img(), 12), 0);
}

TEST_F(RadioCells, GroupNamesReachTheTree)
{
    param_ = "118,0";
    Type(CT_Null, CL_Radio_Bank_Name, 1, "LOCAL FM");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.img() + layout::kRadioMemGroupNames + 16), 16),
              "LOCAL FM        ");
    EXPECT_EQ(Shown(CT_Null, CL_Radio_Bank_Name, 1), "LOCAL FM");
    DeliverPosted();
    ASSERT_EQ(CountEvents(ev::SetTreeNodeText), 1);
    EXPECT_EQ(events.back().p2, 120);
    EXPECT_EQ(events.back().Text(), "B: LOCAL FM        ");
    EXPECT_EQ(CountEvents(ev::RedisplayLists), 0);

    cmcCellObj label = Cell(CT_Null, CL_Radio_Bank_Name, 1);
    cmcCellCapsule c = Capsule(label, 0);
    c.inputSource = 1;
    c.typedText = "CITY";
    HubTest::Run(c, 13);
    EXPECT_EQ(CountEvents(ev::RedisplayLists), 1);
}

TEST_F(RadioCells, DtmfRowsShowTheirCodes)
{
    const struct {
        int row;
        const char* number;
    } numbers[] = {{0, "T-CALL"}, {1, "d0"}, {10, "d9"}, {11, "dA"}, {14, "dD"}, {15, "d*"}, {16, "d#"}};
    for (const auto& n : numbers)
        EXPECT_EQ(Shown(CT_Null, CL_DTMF_ChNo, n.row), n.number);

    // 24 digits without an end mark show whole; a typed code ends with 0xFF.
    for (int i = 0; i < 24; ++i)
        DtmfMemory(3)[i] = static_cast<std::uint8_t>(i % 16);
    EXPECT_EQ(Shown(CT_Null, CL_DTMF_Memory_Code, 3), "0123456789ABCD*#01234567");
    Type(CT_Null, CL_DTMF_Memory_Code, 5, "12ab*#");
    EXPECT_EQ(std::vector<std::uint8_t>(DtmfMemory(5), DtmfMemory(5) + 7),
              (std::vector<std::uint8_t>{1, 2, 10, 11, 14, 15, 0xFF}));
    EXPECT_EQ(Shown(CT_Null, CL_DTMF_Memory_Code, 5), "12AB*#");

    // The T-CALL row has no code and takes none.
    const std::vector<std::uint8_t> before(t.img(), t.img() + layout::kImageSize);
    EXPECT_EQ(Shown(CT_Null, CL_DTMF_Memory_Code, 0), "----------------");
    Press(CT_Null, CL_DTMF_Memory_Code, 0, editor::kKeyEnter);
    EXPECT_EQ(result_, kResultNone);
    Type(CT_Null, CL_DTMF_Memory_Code, 0, "99");
    EXPECT_TRUE(std::vector<std::uint8_t>(t.img(), t.img() + layout::kImageSize) == before);
}

TEST_F(RadioCells, OneDtmfChannelIsSelected)
{
    constexpr int kTcall = 0x3CC98, kMemory = 0x3CC99, kSpeed = 0x3C9D9;
    t.img()[kTcall] = 0;
    t.img()[kMemory] = 6;
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_CH_NO, 7), "S");
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_CH_NO, 0), "");

    // "S" on T-CALL: the memory rows lose it.
    cmcCellObj tcall = Cell(CT_Null, CL_Common_DTMF_CH_NO, 0);
    Run(CT_Null, CL_Common_DTMF_CH_NO, 0, Answer(tcall, Flex0, 1));
    EXPECT_EQ(t.img()[kTcall], 1);
    EXPECT_EQ(t.img()[kMemory], 0);
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_CH_NO, 7), "");
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_CH_NO, 1), "");
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_CH_NO, 0), "S");

    // On d3 (row 4): memory byte 3, T-CALL flag 0; "Cancel" writes nothing.
    cmcCellObj d3 = Cell(CT_Null, CL_Common_DTMF_CH_NO, 4);
    Run(CT_Null, CL_Common_DTMF_CH_NO, 4, Answer(d3, Flex0, 1));
    EXPECT_EQ(t.img()[kTcall], 0);
    EXPECT_EQ(t.img()[kMemory], 3);
    Run(CT_Null, CL_Common_DTMF_CH_NO, 4, Answer(d3, Flex0, 0));
    EXPECT_EQ(t.img()[kMemory], 3);
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_CH_NO, 4), "S");

    t.img()[kSpeed] = 3;
    EXPECT_EQ(Shown(CT_Null, CL_Common_DTMF_SPEED, 0), "500ms");
    Press(CT_Null, CL_Common_DTMF_SPEED, 0, editor::kKeySpace);
    EXPECT_EQ(t.img()[kSpeed], 0);
}

}  // namespace
