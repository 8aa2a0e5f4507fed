// Row commands on the fixed-size lists (skip and call channels, scan edges
// and links), the packed lists (radio memories, your call signs, repeaters,
// GPS memories) and the call histories: questions, limits, what moves where,
// the selection and current row they leave, and rows that reach past a list.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/numutil.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "list_edit_fixture.h"
#include "model/list_records.h"
#include "model/list_refs.h"
#include "model/memory_group_commands.h"
#include "model/radio_groups.h"

using namespace cell;

namespace {

constexpr int kOk = platform::kIdOk;
constexpr int kCancel = platform::kIdCancel;

std::vector<std::uint8_t> Bytes(const std::uint8_t* img) { return {img, img + layout::kImageSize}; }

class FixedLists : public ListEditTest {
protected:
    // Skip channels 0..n-1 named "S<index>".
    void FillSkip(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            PutChannel(kChSkip, i, ("S" + std::to_string(i)).c_str());
    }
    std::string Skip(int i) const { return NameOf(kChSkip, i); }
};

TEST_F(FixedLists, PasteAsksWhenTheRowsDoNotFitAndFillsOnlyTheListsEnd)
{
    FillSkip(0, 4);
    Run(CL_PMenu_Copy, kChSkip, 0, 0, 0, 4);
    t.boxes.Answer(kOk);
    const Outcome out = Run(CL_PMenu_Paste, kChSkip, 0, 97);
    ASSERT_EQ(Boxes(), 1);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Conv_Overflow_Paste"));
    EXPECT_EQ(Skip(97), "S0");
    EXPECT_EQ(Skip(99), "S2");
    EXPECT_TRUE(out.select);
    EXPECT_EQ(out.first, 97);
    EXPECT_EQ(out.last, 99);

    // Onto unused rows no question; onto a used one the overwrite question,
    // whose Cancel changes nothing.
    t.boxes.Clear();
    Run(CL_PMenu_Paste, kChSkip, 0, 40);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(Skip(44), "S4");
    const auto before = Bytes(image());
    t.boxes.Answer(kCancel);
    Run(CL_PMenu_Paste, kChSkip, 0, 2);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Conv_Overwrite"));
    EXPECT_EQ(Bytes(image()), before);
}

TEST_F(FixedLists, PasteCrossesOnlyIntoCompatibleLists)
{
    PutChannel(kChCall, 1, "CALL1");
    Run(CL_PMenu_Copy, kChCall, kCallGroup, 1);
    Run(CL_PMenu_Paste, kChSkip, 0, 10);
    EXPECT_EQ(Skip(10), "CALL1");

    // Scan edges onto GPS memories: nothing.
    InsertGpsMemory(image(), 1, 0);
    Run(CL_PMenu_Copy, kChScanEdge, 0, 0);
    const auto before = Bytes(image());
    Run(CL_PMenu_Paste, kChGps, 1, GetGpsGroupFirst(image(), 1));
    EXPECT_EQ(Bytes(image()), before);
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(FixedLists, UpAndDownSwapTheBlockWithItsNeighbour)
{
    FillSkip(0, 9);
    Outcome out = Run(CL_PMenu_CarryUp, kChSkip, 0, 3, 3, 5);
    EXPECT_EQ((std::vector<std::string>{Skip(2), Skip(3), Skip(4), Skip(5)}),
              (std::vector<std::string>{"S3", "S4", "S5", "S2"}));
    EXPECT_EQ(out.first, 2);
    EXPECT_EQ(out.last, 4);
    EXPECT_EQ(out.moveTo, 2);

    out = Run(CL_PMenu_CarryDown, kChSkip, 0, 4, 2, 4);
    EXPECT_EQ(Skip(5), "S5");  // back where it was
    EXPECT_EQ(Skip(2), "S2");
    EXPECT_EQ(out.moveTo, 5);

    // The list's first row up and its last row down: nothing, no message.
    const auto before = Bytes(image());
    Run(CL_PMenu_CarryUp, kChSkip, 0, 0);
    Run(CL_PMenu_CarryDown, kChSkip, 0, 99);
    EXPECT_EQ(Bytes(image()), before);
}

TEST_F(FixedLists, DeleteClosesUpAndInsertPushesTheBottomOut)
{
    FillSkip(13, 99);
    // Rows 10..12 are empty: no question, yet the rows below move up.
    Outcome out = Run(CL_PMenu_Delete, kChSkip, 0, 10, 10, 12);
    EXPECT_EQ(Boxes(), 0);
    EXPECT_EQ(Skip(10), "S13");
    EXPECT_EQ(Skip(96), "S99");
    EXPECT_EQ(Skip(97), "");
    EXPECT_EQ(Skip(99), "");
    EXPECT_FALSE(out.select);
    EXPECT_EQ(out.moveTo, 10);

    FillSkip(97, 99);
    t.boxes.Answer(kOk);
    out = Run(CL_PMenu_Insert, kChSkip, 0, 50, 50, 51);
    EXPECT_TRUE(LastBoxWas("GI_AppMess_Conv_Overflow"));
    EXPECT_EQ(Skip(50), "");
    EXPECT_EQ(Skip(51), "");
    EXPECT_EQ(Skip(52), "S53");  // what was at 50
    EXPECT_EQ(Skip(99), "S97");  // the old 97; 98 and 99 fell off
    EXPECT_EQ(out.first, 50);
    EXPECT_EQ(out.last, 51);
}

TEST_F(FixedLists, ScanEdgeRowsCarryTheLinksEdgeBits)
{
    std::uint8_t* link0 = image() + layout::kScanLinkMembers;
    std::memset(link0, 0, 4);
    SetBit(link0, 3, 1);
    SetBit(link0, 24, 1);
    Run(CL_PMenu_Insert, kChScanEdge, 0, 3, 3, 4);
    EXPECT_FALSE(TestBit(link0, 3));
    EXPECT_TRUE(TestBit(link0, 5));   // bit 3 moved down two
    EXPECT_FALSE(TestBit(link0, 24)); // pushed off the end

    // A scan link sheet's delete takes only the current row's edge out.
    std::memset(link0, 0, 4);
    for (int e : {1, 4, 7})
        SetBit(link0, e, 1);
    datCh edge(image());
    for (int e : {1, 4, 7}) {
        edge.Read(kChBlankScanEdge, 0);
        edge.SetInUse(true);
        edge.Write(kChScanEdge, e);
    }
    Run(CL_PMenu_Delete, kChScanLink, 0, 2, 1, 3);  // rows 1..3 show edges 1, 4, 7
    EXPECT_TRUE(TestBit(link0, 1));
    EXPECT_FALSE(TestBit(link0, 4));
    EXPECT_TRUE(TestBit(link0, 7));
}

TEST_F(FixedLists, InitAndCancelChangeNothing)
{
    FillSkip(0, 3);
    const auto before = Bytes(image());
    Run(CL_PMenu_Init, kChSkip, 0, 1);
    for (int command : {CL_PMenu_Clear, CL_PMenu_Delete}) {
        t.boxes.Answer(kCancel);
        Run(command, kChSkip, 0, 1, 0, 3);
    }
    EXPECT_EQ(Boxes(), 2);
    EXPECT_EQ(Bytes(image()), before);
}

// A command whose question is up must not let another one start: the box
// service runs what a timer or a queued event could run meanwhile.
class ReenteringBox : public platform::MessageBoxService {
public:
    explicit ReenteringBox(std::function<void()> during) : during_(std::move(during))
    {
        previous_ = platform::SetMessageBoxService(this);
    }
    ~ReenteringBox() override { platform::SetMessageBoxService(previous_); }
    int Show(const platform::MessageBoxRequest&) override
    {
        ++shown;
        during_();
        return platform::kIdOk;
    }
    int shown = 0;

private:
    std::function<void()> during_;
    platform::MessageBoxService* previous_;
};

TEST_F(FixedLists, NoCommandStartsWhileAQuestionIsUp)
{
    FillSkip(0, 3);
    PutMemory(0, 0, "A");
    PutMemory(1, 0, "B");
    ReenteringBox box([&] {
        Run(CL_PMenu_Delete, kChSkip, 0, 0);  // a second row command
        // The tree's group commands.
        EXPECT_FALSE(MoveMemoryGroups(image(), 1, 1, false));
        EXPECT_EQ(DeleteMemoryGroups(image(), 0, 1, true), 0);
        EXPECT_EQ(InsertMemoryGroups(image(), 0, 1, true, true), 0);
        EXPECT_FALSE(AddMemGroupAtEnd(true));
        ClearMemoryGroups(image(), 0, 1, true);
    });
    Run(CL_PMenu_Clear, kChSkip, 0, 2);
    EXPECT_EQ(box.shown, 1);
    EXPECT_EQ(Skip(0), "S0");
    EXPECT_EQ(Skip(2), "");
    EXPECT_EQ(GetMemGroupCount(image()), 2);
    EXPECT_EQ(NameOf(kChMemory, 0), "A");
    EXPECT_EQ(NameOf(kChMemory, 100), "B");
}

}  // namespace
