// The channel edit state (mode-change snapshot, band changed marks) and the
// pending channel input of an empty memory-channel row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "image/steps.h"
#include "model_fixture.h"

namespace {

// Any cell other than the mode cell; its edits are committed with -1 as the old mode.
constexpr int kOtherCell = cell::CL_Mch_Name;

// Each nonzero step sets the mode and commits through kModeCellId with the mode before it; a 0
// step commits kOtherCell. Returning to FM or FM-N brings back tone mode 1 and index 12, even
// across AM-N, AM and DV; an edit of another cell in between leaves tone mode 0 instead.
TEST(ChannelEditState, AModeRoundTripRestoresTheFirstModesToneAndCallSigns)
{
    // Steps: a mode, or 0 for an edit of another cell.
    struct Case {
        const char* what;
        std::vector<int> steps;
        bool restored;
    } cases[] = {
        {"FM DV FM", {kModeDv, kModeFm}, true},
        {"FM DV FM-N", {kModeDv, kModeFmN}, true},
        {"FM DV edit FM", {kModeDv, 0, kModeFm}, false},
        {"FM AM-N AM DV FM", {9, kModeAm, kModeDv, kModeFm}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestController t(0);
        datCh record = t.AddMemoryChannel(0, 0, 146520000);
        record.mode = kModeFm;
        record.toneMode = 1;
        record.toneFreqIdx = 12;
        record.WriteAndReread();
        stChEditState& state = t.main().EditState();
        for (int step : c.steps) {
            const int old = record.mode;
            if (step != 0)
                record.mode = static_cast<std::uint8_t>(step);
            state.Commit(record, step != 0 ? stChEditState::kModeCellId : kOtherCell, step != 0 ? old : -1);
        }
        EXPECT_EQ(record.toneMode, c.restored ? 1 : 0);
        EXPECT_EQ(record.toneFreqIdx == 12, c.restored);
    }
}

TEST(ChannelEditState, DvCallSignsComeBackUnlessAnotherChannelChangedModeMeanwhile)
{
    for (bool otherChannel : {false, true}) {
        SCOPED_TRACE(otherChannel);
        TestController t(0);
        datCh record = t.AddMemoryChannel(0, 0, 439010000);
        record.mode = kModeDv;
        std::memcpy(record.rpt1Call, "W1AW   B", 8);
        record.WriteAndReread();
        stChEditState& state = t.main().EditState();
        record.mode = kModeFm;
        state.Commit(record, stChEditState::kModeCellId, kModeDv);
        // Leaving DV blanks the repeater call sign to eight spaces.
        EXPECT_EQ(std::string(record.rpt1Call, 8), "        ");
        // A mode commit on a second channel replaces the first channel's snapshot, so its return
        // to DV finds no call sign to restore.
        if (otherChannel) {
            datCh other = t.AddMemoryChannel(0, 1, 439020000);
            other.mode = kModeFm;
            state.Commit(other, stChEditState::kModeCellId, kModeDv);
        }
        record.mode = kModeDv;
        state.Commit(record, stChEditState::kModeCellId, kModeFm);
        EXPECT_EQ(std::string(record.rpt1Call, 8), otherChannel ? "        " : "W1AW   B");
    }
}

TEST(ChannelEditState, WritingABandsCurrentChannelMarksTheBandChanged)
{
    TestController t(0);
    datCh record = t.AddMemoryChannel(3, 7, 146520000);
    // The +1 byte and the +2 16-bit word are band 1's entries of the current memory group and slot
    // tables, pointing band 1 at group 3, slot 7.
    t.img()[layout::kCurMemGroup + 1] = 3;
    PutBe16(t.img() + layout::kCurSlot + 2, 7);
    t.main().ClearStateFlags();
    // A commit of any cell of the record that is band 1's current channel marks band 1 only; band
    // 0 stays unmarked.
    t.main().EditState().Commit(record, kOtherCell, -1);
    EXPECT_FALSE(t.main().DirtyFlags().bandGroup[0]);
    EXPECT_TRUE(t.main().DirtyFlags().bandGroup[1]);
    t.main().ClearStateFlags();
    EXPECT_FALSE(t.main().DirtyFlags().bandGroup[1]);
}

class PendingInput : public ::testing::Test {
protected:
    PendingInput()
    {
        t.Attach();
        InsertMemGroups(t.img(), 0, 1);
        // The callback allocates one slot of group g in the image and reports success only when
        // exactly one was allocated.
        t.ui.addChannel = [this](int g, int slot) { return AllocMemSlots(t.img(), g, slot, 1) == 1; };
        t.main().SetPendingInput("Home", 7);
    }
    void SendPending()
    {
        // Cell type, row 7, the name cell, 0, the band of 146.52 MHz and the memory kind.
        const std::int32_t data[6] = {cell::CT_Conv, 7, cell::CL_Mch_Name, 0, band, kChMemory};
        cmcEvMan::Instance().SendData(ev::PendingChannelInput, 0, 0, data, sizeof data);
    }
    datCh Row()
    {
        datCh record(t.img());
        record.Read(kChMemory, 7);
        return record;
    }

    TestController t{0};
    const int band = GetBandIndex(146520000);
};

TEST_F(PendingInput, LeavingTheRowCreatesTheChannelWithTheTemplateFrequencyAndTheName)
{
    SendPending();
    // The new row takes the band's template frequency from the default image and the name padded
    // with spaces to 16 characters; the input is no longer pending and row 7 becomes the last
    // channel.
    const datCh record = Row();
    datCh model(t.main().DefaultImage().Bytes());
    model.Read(kChTemplate, band);
    ASSERT_TRUE(record.IsInUse());
    EXPECT_EQ(std::string(record.name, 16), "Home            ");
    EXPECT_EQ(record.freq, model.freq);
    EXPECT_FALSE(t.main().IsInputPending());
    EXPECT_TRUE(t.main().EditState().HasLastChannel());
    EXPECT_EQ(t.main().EditState().LastChannel().index, 7);
}

TEST_F(PendingInput, FocusedRowGoesToItsFrequencyAndAFullPoolCreatesNothing)
{
    // While the row is being edited the input stays pending and nothing is written.
    t.ui.editPending = true;
    SendPending();
    EXPECT_TRUE(t.main().IsInputPending());
    EXPECT_FALSE(Row().IsInUse());

    t.ui.editPending = false;
    // When no slot can be allocated the input is dropped and the row stays unused.
    t.ui.addChannel = [](int, int) { return false; };
    SendPending();
    EXPECT_FALSE(t.main().IsInputPending());
    EXPECT_FALSE(Row().IsInUse());
}

}  // namespace
