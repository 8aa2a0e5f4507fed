// The home channel, scope, group link, picture and clone-comment cells
// through the cell hub: the home memory channel follows its group and never
// names another group's record, the VFO and scope frequencies are fitted to
// the step grid, the group links map to their bands' bits, and the texts.
#include <cstring>
#include <string>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "image/channel.h"
#include "image/steps.h"
#include "model/model_fixture.h"
#include "model_ui/pickers/memory_pickers.h"
#include "model_ui/setmode/home_scope_cells.h"
#include "setmode_fixture.h"
#include "ui/grid/recording_canvas.h"

namespace {

using namespace cell;

constexpr int kHomeVfo = 0x3CA34;
constexpr int kHomeGroup = 0x3CA38;
constexpr int kHomeChannel = 0x3CA39;
constexpr int kScope = 0x3E990;
constexpr int kLinks = 0x3E944;
constexpr int kPicName = 0x3CF37;

class HomeScopeCells : public SetModeTest {
protected:
    std::uint8_t Marks(int id, int index = 0)
    {
        cmcCellObj cell = SetModeCell(id, index);
        cmcCellCapsule c = Capsule(cell, 0);
        Run(c);
        return c.stateFlags & (cmcCellCapsule::kStateWarning | cmcCellCapsule::kStateError);
    }
    // The texts the information cell draws.
    std::vector<std::string> InfoDrawn()
    {
        cmcCellObj cell = SetModeCell(CL_Common_HmchMrInfo);
        cell.SetCaption("sample");
        cmcCellCapsule c = Capsule(cell, 0);
        cuiRecordingCanvas canvas;
        const cmcCellCapsule::Rect rect{0, 0, 300, 40};
        c.canvas = &canvas;
        c.drawRect = &rect;
        c.cellRect = &rect;
        Run(c, 0);
        std::vector<std::string> texts;
        for (const auto& op : canvas.OpsOf(cuiRecordingCanvas::OpKind::Text))
            texts.push_back(op.text);
        return texts;
    }
    void SetHome(int group, int channel)
    {
        Img()[kHomeGroup] = static_cast<std::uint8_t>(group);
        PutBe16(Img() + kHomeChannel, static_cast<std::uint32_t>(channel));
    }
    int HomeChannel() { return GetBe16(Img() + kHomeChannel); }
};

TEST_F(HomeScopeCells, AMemoryGroupBringsItsFirstChannelInUse)
{
    AddMemoryChannelTo(Img(), 5, 3, 145500000, kModeFm, "CLUB");
    SetHome(0, 7);
    Pick(CL_Common_HmchMrGrp, FlexMchGrp, 5);
    EXPECT_EQ(Img()[kHomeGroup], 5);
    EXPECT_EQ(HomeChannel(), 3);
    // A group without channels in use keeps the old number beside it.
    Pick(CL_Common_HmchMrGrp, FlexMchGrp, 9);
    EXPECT_EQ(Img()[kHomeGroup], 9);
    EXPECT_EQ(HomeChannel(), 3);
    // No group: all three bytes cleared, and "---" shown.
    Pick(CL_Common_HmchMrGrp, FlexMchGrp, kNoMemGroup);
    EXPECT_EQ(Img()[kHomeGroup], 0xFF);
    EXPECT_EQ(HomeChannel(), 0xFFFF);
    EXPECT_EQ(Shown(CL_Common_HmchMrGrp), "---");
}

TEST_F(HomeScopeCells, TheInformationLineShowsTheHomeChannel)
{
    AddMemoryChannelTo(Img(), 5, 3, 145500000, kModeFm, "CLUB");
    SetHome(5, 3);
    const std::vector<std::string> texts = InfoDrawn();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], " 145.500000  ");
    EXPECT_EQ(texts[2], "(CLUB)");
    EXPECT_EQ(Shown(CL_Common_HmchMrInfo), "");  // a text query: the caption (none here)
}

TEST_F(HomeScopeCells, AStoredReferenceThatNamesNoChannelIsNone)
{
    datCh record(Img());
    // Group 100 has no records; a number beyond the group's slots would name
    // a record of another group (or beyond the call channels).
    const struct {
        int group, channel;
    } none[] = {{100, 0}, {5, 100}, {5, 650}, {102, 4}, {101, 100}, {103, 0}, {0xFF, 0xFFFF}};
    for (const auto& k : none) {
        SetHome(k.group, k.channel);
        EXPECT_FALSE(ReadHomeMemoryChannel(Img(), record)) << k.group << "/" << k.channel;
        EXPECT_TRUE(InfoDrawn().empty()) << k.group << "/" << k.channel;
        EXPECT_EQ(Marks(CL_Common_HmchMrCh), 0) << k.group << "/" << k.channel;
    }
    SetHome(102, 3);
    EXPECT_TRUE(ReadHomeMemoryChannel(Img(), record));
    EXPECT_EQ(record.kind, kChCall);
    EXPECT_EQ(record.index, 3);
}

TEST_F(HomeScopeCells, HomeVfoIsFittedToTheStepGridAndZeroIsNone)
{
    PutBe32(Img() + kHomeVfo, 0);
    EXPECT_EQ(Shown(CL_Common_HmchVfo), "---");
    TypeInto(CL_Common_HmchVfo, "145.0026");
    EXPECT_EQ(GetBe32(Img() + kHomeVfo), 145005000u);
    EXPECT_EQ(Shown(CL_Common_HmchVfo), " 145.005000");
    TypeInto(CL_Common_HmchVfo, "");
    EXPECT_EQ(GetBe32(Img() + kHomeVfo), 0u);
}

TEST_F(HomeScopeCells, ScopeFixedFrequencyStoresItsStepUnit)
{
    TypeInto(CL_Common_Scope_Fix_Freq, "118.01", 0);
    EXPECT_EQ(GetBe32(Img() + kScope), 118008333u);
    EXPECT_EQ(Img()[kScope + 4], 2);  // 8.33 kHz
    TypeInto(CL_Common_Scope_Fix_Freq, "433.00625", 3);
    EXPECT_EQ(GetBe32(Img() + kScope + 15), 433006250u);
    EXPECT_EQ(Img()[kScope + 19], 1);  // 6.25 kHz
}

TEST_F(HomeScopeCells, GroupLinksEditTheBitsOfTheirBand)
{
    std::memset(Img() + kLinks, 0, 26);
    // Groups 10..19 of band B: the dialog's item k stands for group 9 + k.
    AnswerBits(CL_Common_GroupLink_10_19, (1u << 25) | (1u << 16), 1);  // groups 10 and 19
    EXPECT_EQ(Img()[kLinks + 13 + 1], 0x04);                            // group 10: bit 2 of byte 1
    EXPECT_EQ(Img()[kLinks + 13 + 2], 0x08);                            // group 19: bit 3 of byte 2
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(Img()[kLinks + i], 0) << "band A byte " << i;
    // The A and S links: bits 100 and 101; the key A toggles the A link.
    Press(CL_Common_GroupLink_A_S, 'A');
    EXPECT_EQ(Img()[kLinks + 12], 0x10);
    AnswerBits(CL_Common_GroupLink_A_S, (1u << 25) | (1u << 24));
    EXPECT_EQ(Img()[kLinks + 12], 0x30);
}

TEST_F(HomeScopeCells, PictureReceiverAndCloneComment)
{
    std::memset(Img() + 0x3CA71, ' ', 8);
    EXPECT_EQ(Shown(CL_Common_TxPicReceiver), "------");
    TypeInto(CL_Common_TxPicReceiver, "ja1yxx");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Img() + 0x3CA71), 8), "JA1YXX  ");
    TypeInto(CL_Common_CloneComment, "Field day rig");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Img() + 0xDFC0), 16), "Field day rig   ");
    EXPECT_EQ(Shown(CL_Common_CloneComment), "Field day rig");
}

TEST_F(HomeScopeCells, ThePictureNameIsReadWithinItsField)
{
    // A name filling all 28 bytes, followed by the re-send flag and more text.
    std::memset(Img() + kPicName, 'P', 28);
    std::memcpy(Img() + kPicName + 24, ".jpg", 4);
    Img()[kPicName + 28] = 1;
    std::memset(Img() + kPicName + 29, 'Z', 4);
    EXPECT_EQ(Shown(CL_Common_TxPic), "(RE TX) " + std::string(24, 'P'));
    // Keys do nothing.
    cmcCellObj cell = SetModeCell(CL_Common_TxPic);
    cmcCellCapsule c = Key(cell, editor::kKeySpace);
    EXPECT_EQ(Run(c), 0);
    Img()[kPicName] = 0;
    EXPECT_EQ(Shown(CL_Common_TxPic), "---");
}

}  // namespace
