// The correction passes: channel fields by destination, scan edges, the
// repeater list, the bands' operating state and the indexes read from an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "base/numutil.h"
#include "image/steps.h"
#include "model/channel_fix.h"
#include "model/radio_groups.h"
#include "model_fixture.h"

namespace {

constexpr int kBandFlags = 0x3CAA9;
constexpr int kCurVfoSlot = 0x3E856;
constexpr int kWxChannel = 0x3E932;

std::uint32_t CurrentChannelFreq(std::uint8_t* img, int band)
{
    return GetBe32(img + layout::kCurCh + layout::kCurChSize * band);
}

TEST(SnapToStepGrid, RemaindersGoToTheNearestGridPointOfTheBand)
{
    ScopedDestination destination(0);
    struct Case {
        std::uint32_t in, out;
    } cases[] = {
        {145011000, 145010000},  // 5 kHz is nearer
        {145012345, 145012500},  // 6.25 kHz is nearer
        {145048000, 145050000},  // carries into the next 50 kHz
        {145002500, 145005000},  // half a step rounds up (5 kHz wins the tie with 6.25 kHz's 0)
        {118010000, 118008333},  // air band: 8.33 kHz grid
        {4294967295u, 4294962500u},  // no wrap beyond 32 bits: the grid point below
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapFrequency(c.in), c.out) << c.in;
    EXPECT_EQ(NormalizeCancellerFrequency(2284), 2280);
    EXPECT_EQ(NormalizeCancellerFrequency(2285), 2290);
    EXPECT_EQ(NormalizeCancellerFrequency(12), 300);
    EXPECT_EQ(NormalizeCancellerFrequency(4000), 3000);
}

TEST(CorrectChannels, MemoryChannelFieldsFollowTheDestination)
{
    struct Case {
        int destination;
        bool keepsAuto;
        int cancel;
    } cases[] = {{0, false, 2280}, {8, true, 1230}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        TestController t(c.destination);
        datCh record = t.AddMemoryChannel(0, 5, 145011000);
        record.step = 28;
        record.toneMode = 11;
        record.cancelFreq = 1234;
        record.WriteAndReread();
        t.main().CorrectChannels(t.main().CurrentImage());

        record.Reread();
        datCh model(t.main().DefaultImage().Bytes());
        model.Read(kChTemplate, GetBandIndex(145010000));
        EXPECT_EQ(record.freq, 145010000u);
        EXPECT_EQ(record.step, c.keepsAuto ? 28 : model.step);
        EXPECT_EQ(record.toneMode, c.keepsAuto ? 11 : 0);
        EXPECT_EQ(record.cancelFreq, c.cancel);
    }
}

TEST(CorrectChannels, ScanEdgeModeAndStepThatNoBandBetweenTheEdgesTakesAreCleared)
{
    TestController t(0);
    struct Case {
        int mode, step, wantMode, wantStep;
    } cases[] = {{kModeDv, 12, kModeNone, 12}, {kModeAm, 9, kModeAm, kStepNone}};
    for (const Case& c : cases) {
        datCh edge(t.img());
        edge.Read(kChBlankScanEdge, 0);
        edge.freqLow = 118000000;  // both edges in the air band
        edge.freq = 136000000;
        edge.mode = static_cast<std::uint8_t>(c.mode);
        edge.step = static_cast<std::uint8_t>(c.step);
        edge.SetInUse(true);
        edge.Write(kChScanEdge, 3);
        t.main().CorrectChannels(t.main().CurrentImage());
        edge.Read(kChScanEdge, 3);
        EXPECT_EQ(edge.mode, c.wantMode) << c.mode;
        EXPECT_EQ(edge.step, c.wantStep) << c.step;
    }
}

TEST(CorrectRecords, DuplicateDvRepeaterIsRemovedAndDuplicateFmRepeaterLosesItsCallSign)
{
    TestController t(0);
    t.AddRepeater(0, "W1AW   B", 2, 446000000);
    t.AddRepeater(0, "W1AW   B", 2, 447000000);
    t.AddRepeater(0, "W1FM    ", 0, 146940000);
    t.AddRepeater(0, "W1FM    ", 0, 146610000);
    EXPECT_TRUE(t.main().CorrectRecords(t.main().CurrentImage()));

    ASSERT_EQ(GetRptGroupCount(t.img(), 0), 3);
    datCh r(t.img());
    EXPECT_EQ(std::string(r.Read(kChRepeater, 0).rptCall, 8), "W1AW   B");
    EXPECT_EQ(std::string(r.Read(kChRepeater, 1).rptCall, 8), "W1FM    ");
    EXPECT_EQ(std::string(r.Read(kChRepeater, 2).rptCall, 8), "        ");
    EXPECT_EQ(r.Read(kChRepeater, 2).freq, 146610000u);
    EXPECT_FALSE(t.main().CorrectRecords(t.main().CurrentImage()));
}

TEST(CorrectChannels, BandInMemoryModeReturnsToItsVfoRecordWhenItsChannelChanged)
{
    for (bool dirty : {false, true}) {
        SCOPED_TRACE(dirty);
        TestController t(0);
        t.AddMemoryChannel(0, 0, 146520000);
        std::uint8_t* img = t.img();
        img[kBandFlags] = 0x00;  // memory mode
        img[layout::kCurMemGroup] = 0;
        PutBe16(img + layout::kCurSlot, 0);
        PutBe32(img + layout::kCurCh, 146520000);
        const int slot = img[kCurVfoSlot];
        const std::uint32_t vfoFreq = GetBe32(img + layout::kVfo + layout::kVfoSize * slot);
        t.main().DirtyFlags().bandGroup[0] = dirty;

        t.main().CorrectChannels(t.main().CurrentImage());
        EXPECT_EQ(CurrentChannelFreq(img, 0), dirty ? vfoFreq : 146520000u);
        EXPECT_EQ(img[kBandFlags] & 0xF0, dirty ? t.def()[kBandFlags] & 0xF0 : 0x00);
    }
}

TEST(CorrectChannels, WeatherChannelModeIsRebuiltOnlyUnderDestinationZero)
{
    for (int destination : {0, 1}) {
        SCOPED_TRACE(destination);
        TestController t(destination);
        std::uint8_t* img = t.img();
        img[kBandFlags] = 0xA0;  // weather channel, not memory mode
        img[kWxChannel] = 3;
        const int slot = img[kCurVfoSlot];
        const std::uint32_t vfoFreq = GetBe32(img + layout::kVfo + layout::kVfoSize * slot);

        t.main().CorrectChannels(t.main().CurrentImage());
        if (destination == 0) {
            EXPECT_EQ(CurrentChannelFreq(img, 0), 162425000u);
            const std::uint8_t* rest = img + layout::kCurCh + 4;
            EXPECT_TRUE(std::all_of(rest, rest + layout::kCurChSize - 4, [](std::uint8_t b) { return b == 0; }));
        } else {
            EXPECT_EQ(CurrentChannelFreq(img, 0), vfoFreq);
            EXPECT_EQ(img[kBandFlags] & 0x80, t.def()[kBandFlags] & 0x80);
        }
    }
}

// Indexes that name a table entry come from files and radios; a bad one is
// taken from the default image instead of being used to read or write.
TEST(CorrectChannels, IndexesOutOfRangeAreResetFromTheDefaultImage)
{
    struct Case {
        const char* what;
        int offset;
        int length;
        int value;
        int flags;  // band 0's flag byte for the case
    } cases[] = {
        {"current memory group", layout::kCurMemGroup, 1, 200, 0x20},
        {"current slot", layout::kCurSlot, 2, 150, 0x00},
        {"call channel", layout::kCurCallCh, 1, 200, 0x60},
        {"weather channel", kWxChannel, 1, 77, 0xA0},
        {"VFO slot", kCurVfoSlot, 1, 40, 0x30},  // D-STAR mode without a FROM repeater
        {"radio group", layout::kCurRadioMem, 1, 77, 0x20},
        {"radio channel", layout::kCurRadioMem + 1, 1, 90, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestController t(0);
        std::uint8_t* img = t.img();
        img[layout::kCurMemGroup] = 0;
        img[layout::kCurRadioMem] = 2;
        PutBe16(img + layout::kDrSel, 2600);
        img[kBandFlags] = static_cast<std::uint8_t>(c.flags);
        if (c.length == 2)
            PutBe16(img + c.offset, static_cast<std::uint32_t>(c.value));
        else
            img[c.offset] = static_cast<std::uint8_t>(c.value);
        const cmcEeprom before = t.main().CurrentImage();

        t.main().CorrectChannels(t.main().CurrentImage());
        EXPECT_EQ(0, std::memcmp(img + c.offset, t.def() + c.offset, static_cast<std::size_t>(c.length)));
        // Nothing lands in the scan-link and scope tables behind the call-channel bytes.
        EXPECT_EQ(0, std::memcmp(img + layout::kScanLinkMembers, before.Bytes() + layout::kScanLinkMembers,
                                 layout::kCurRadioMem - layout::kScanLinkMembers));
        EXPECT_EQ(0, std::memcmp(img + 0x3E990, before.Bytes() + 0x3E990, 20));
    }
}

// A radio group from a file or radio may hold empty slots among its entries;
// the lists count entries from the front, so the group is packed and the
// current radio memory stays on its record.
TEST(CorrectChannels, RadioGroupsWithGapsArePackedAndTheCurrentRadioMemoryFollowsItsRecord)
{
    constexpr int kEmpty = 0xFFFF;
    const auto slotsOf = [](const std::uint8_t* img, int g) {
        std::vector<int> entries;
        for (int p = 0; p < layout::kRadioMemPerGroup; ++p)
            entries.push_back(static_cast<int>(GetBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p)));
        return entries;
    };
    std::vector<int> packed(layout::kRadioMemPerGroup, kEmpty);
    packed[0] = 40;
    packed[1] = 41;
    packed[2] = 42;
    // The current radio memory (group, position) and its position after;
    // on an empty slot it goes to the first one after the entries.
    struct Case {
        int group, position;
        int expect;
    } cases[] = {{2, 0, 0}, {2, 2, 1}, {2, 5, 2}, {2, 1, 3}, {3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        TestController t(0);
        std::uint8_t* img = t.img();
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g)
            ClearRadioGroup(img, g);
        // Group 2: 40, -, 41, -, -, 42. Group 3 is packed already; its slot
        // past the entries holds a number above 500 that it keeps.
        for (const auto& [g, p, record] :
             {std::tuple{2, 0, 40}, {2, 2, 41}, {2, 5, 42}, {3, 0, 50}, {3, 1, 51}, {3, 2, 600}})
            PutBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p, static_cast<std::uint32_t>(record));
        img[layout::kCurRadioMem] = static_cast<std::uint8_t>(c.group);
        img[layout::kCurRadioMem + 1] = static_cast<std::uint8_t>(c.position);
        const std::vector<int> group3 = slotsOf(img, 3);

        t.main().CorrectChannels(t.main().CurrentImage());
        EXPECT_EQ(slotsOf(img, 2), packed);
        EXPECT_EQ(slotsOf(img, 3), group3);
        EXPECT_EQ(img[layout::kCurRadioMem], c.group);
        EXPECT_EQ(img[layout::kCurRadioMem + 1], c.expect);
    }
}

TEST(CorrectAndNotify, RefreshesEveryMemoryGroupNodeOnce)
{
    TestController t(0);
    struct Counter {
        std::vector<int> nodes;
        static void On(void* self, const stEvent& e)
        {
            if (e.id == ev::RefreshGroupImage && e.mode == stEvent::Sent)
                static_cast<Counter*>(self)->nodes.push_back(e.p1);
        }
    } counter;
    cmcEvMan::Instance().Listen(&Counter::On, &counter);
    t.main().CorrectAndNotify(t.main().CurrentImage());
    cmcEvMan::Instance().Unlisten(&Counter::On, &counter);
    ASSERT_EQ(counter.nodes.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(counter.nodes[static_cast<std::size_t>(i)], i + 2);
}

}  // namespace
