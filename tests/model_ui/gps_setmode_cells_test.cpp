// The GPS and D-PRS settings with cases of their own, through the cell hub:
// the three alarm cells that depend on each other, the transmit and log
// sentences, the symbol pairs, the fixed-length texts and the UTC offset.
#include <cstring>
#include <string>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "image/gps.h"
#include "setmode_fixture.h"

namespace {

using namespace cell;

constexpr int kAlarmType = 0x3CAAE;
constexpr int kAlarmGroup = 0x3CAAF;
constexpr int kTxFlags = 0x3C9CC;
constexpr int kLogMask = 0x3CA5A;
constexpr int kSymbol1 = 0x3CB11;
constexpr int kComment1 = 0x3CB1A;

class GpsSetModeCells : public SetModeTest {
protected:
    // GPS memories in group g.
    void AddGpsMemories(int g, int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(InsertGpsOrderEntry(Img(), g, GetGpsGroupFirst(Img(), g) + GetGpsGroupCount(Img(), g)));
    }
    void SetAlarm(int type, int group, int memory)
    {
        Img()[kAlarmType] = static_cast<std::uint8_t>(type);
        Img()[kAlarmGroup] = static_cast<std::uint8_t>(group);
        SetGpsAlarmMemory(Img(), memory);
    }
};

TEST_F(GpsSetModeCells, AlarmTypeChoosesItsGroupAndResetsTheMemory)
{
    // Memory without any GPS memory: nothing changes, but the sheet redraws.
    SetAlarm(1, 0, 0);
    EXPECT_TRUE(Pick(CL_Common_GPSAlarmType, Flex0, 3) & kRedrawAll);
    EXPECT_EQ(Img()[kAlarmType], 1);

    AddGpsMemories(4, 2);  // group D
    AddGpsMemories(7, 1);
    SetAlarm(2, 5, 1);
    Pick(CL_Common_GPSAlarmType, Flex0, 3);
    EXPECT_EQ(Img()[kAlarmType], 3);
    EXPECT_EQ(Img()[kAlarmGroup], 4);  // the first group that holds memories
    EXPECT_EQ(GetGpsAlarmMemory(Img()), 0);

    SetAlarm(3, 4, 1);
    Pick(CL_Common_GPSAlarmType, Flex0, 2);
    EXPECT_EQ(Img()[kAlarmType], 2);
    EXPECT_EQ(Img()[kAlarmGroup], 0);
    EXPECT_EQ(GetGpsAlarmMemory(Img()), 0);
}

TEST_F(GpsSetModeCells, AlarmGroupAndMemoryFollowTheType)
{
    AddGpsMemories(4, 2);
    SetAlarm(1, 0, 0);
    EXPECT_EQ(Shown(CL_Common_GPSAlarmBank), "--");
    EXPECT_EQ(Shown(CL_Common_AlarmCH), "--");

    // Group type: every group of its list, the memory back to 0.
    SetAlarm(2, 0, 3);
    Pick(CL_Common_GPSAlarmBank, Flex0, 27);
    EXPECT_EQ(Img()[kAlarmGroup], 27);
    EXPECT_EQ(GetGpsAlarmMemory(Img()), 0);

    // Memory type: only a group that holds memories, and a memory inside it.
    SetAlarm(3, 4, 1);
    Pick(CL_Common_GPSAlarmBank, Flex0, 9);
    EXPECT_EQ(Img()[kAlarmGroup], 4);
    TypeInto(CL_Common_AlarmCH, "2");
    EXPECT_EQ(GetGpsAlarmMemory(Img()), 1);
    TypeInto(CL_Common_AlarmCH, "0");
    EXPECT_EQ(GetGpsAlarmMemory(Img()), 0);
}

TEST_F(GpsSetModeCells, TransmitSentencesTakeOnlyCombinationsTheRadioSends)
{
    const std::uint8_t rmcGga[6] = {1, 1, 0, 0, 0, 0};
    std::memcpy(Img() + kTxFlags, rmcGga, 6);
    EXPECT_EQ(TrimRightBlanks(Shown(CL_Common_GPS_ControlMode)), "RMC, GGA");
    // GSV alone (item 6 at work bit 20).
    AnswerBits(CL_Common_GPS_ControlMode, 1u << 20);
    const std::uint8_t gsv[6] = {0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(Img() + kTxFlags, gsv, 6), 0);
    // Five sentences: no code of the radio; nothing changes.
    AnswerBits(CL_Common_GPS_ControlMode, 0x1F << 21);
    EXPECT_EQ(std::memcmp(Img() + kTxFlags, gsv, 6), 0);
}

TEST_F(GpsSetModeCells, LogSentencesKeepAtLeastOne)
{
    Img()[kLogMask] = 0xC0;  // RMC, GGA
    AnswerBits(CL_Common_GpsLogSentence, 0);
    EXPECT_EQ(Img()[kLogMask], 0xC0);
    AnswerBits(CL_Common_GpsLogSentence, 1u << 23);  // item 3: VTG
    EXPECT_EQ(Img()[kLogMask], 0x20);
}

TEST_F(GpsSetModeCells, SymbolChoiceAndCode)
{
    // A pair outside the table is "Other"; storing Other writes '/' '"'.
    std::memcpy(Img() + kSymbol1, "/\"", 2);
    EXPECT_EQ(Shown(CL_Common_AprsSymbolSel_1), "Other");
    std::memcpy(Img() + kSymbol1, "/[", 2);
    const int n = FindSymbolCode("/[", true);
    ASSERT_LT(n, kSymbolCodeCount);
    EXPECT_TRUE(Pick(CL_Common_AprsSymbolSel_1, Flex0, kSymbolCodeCount) & kRedrawAll);
    EXPECT_EQ(std::memcmp(Img() + kSymbol1, "/\"", 2), 0);
    Pick(CL_Common_AprsSymbolSel_1, Flex0, n);
    EXPECT_EQ(std::memcmp(Img() + kSymbol1, "/[", 2), 0);

    // Typed codes: an overlay character may stand first, letters in capitals.
    const struct {
        const char* typed;
        const char* stored;
    } codes[] = {{"a1", "A1"}, {"x/", "X/"}, {"!1", "X/"}, {"\\#", "\\#"}, {"b", "\\#"}};
    for (const auto& k : codes) {
        TypeInto(CL_Common_AprsSymbolEdit_1, k.typed);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Img() + kSymbol1), 2), k.stored) << k.typed;
    }
    // The overlay of an alternate symbol is named beside it.
    std::memcpy(Img() + kSymbol1, "A#", 2);
    const std::string shown = Shown(CL_Common_AprsSymbolSel_1);
    EXPECT_EQ(shown.substr(shown.size() - 4), " (A)");
}

TEST_F(GpsSetModeCells, FixedTextsArePaddedAndCutToTheirField)
{
    TypeInto(CL_Common_ObjName, "my object 12");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Img() + 0x3CBCD), 9), "my object");
    TypeInto(CL_Common_AprsComment_1, "hi");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Img() + kComment1), 2), "hi");
    for (int i = 2; i < 43; ++i)
        ASSERT_EQ(Img()[kComment1 + i], 0xFF) << i;
    TypeInto(CL_Common_GPS_Message_Code, "msg");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Img() + 0x3CAC2), 20), "msg                 ");
    EXPECT_EQ(Shown(CL_Common_AprsComment_1), "hi");
}

TEST_F(GpsSetModeCells, CommentsShowWhatTheReportLeavesThemInTheNormalColour)
{
    const struct {
        int id;
        int extension;
        int altitudeOn;  // position: the altitude switch
        int altitude;    // object, item: the altitude (none: 0x7FFFFFFF)
    } reports[] = {{CL_Common_AprsComment_2, 0x3CBC6, 0x3CBCC, -1},
                   {CL_Common_ObjComment, 0x3CC14, -1, 0x3CC0C},
                   {CL_Common_ItmComment, 0x3CC62, -1, 0x3CC5A}};
    for (const auto& r : reports) {
        cmcCellObj cell = SetModeCell(r.id);
        const auto length = [&] {
            cmcCellCapsule c = Capsule(cell, 0);
            Run(c);
            return c.normalColorLength;
        };
        Img()[r.extension] = 0;
        if (r.altitudeOn >= 0)
            Img()[r.altitudeOn] = 0;
        else
            PutBe32(Img() + r.altitude, 0x7FFFFFFF);
        EXPECT_EQ(length(), 43) << GetCellName(r.id);
        Img()[r.extension] = 2;
        if (r.altitudeOn >= 0)
            Img()[r.altitudeOn] = 1;
        else
            PutBe32(Img() + r.altitude, 100);
        EXPECT_EQ(length(), 28) << GetCellName(r.id);
    }
    cmcCellObj weather = SetModeCell(CL_Common_WxComment);
    cmcCellCapsule c = Capsule(weather, 0);
    Run(c);
    EXPECT_EQ(c.normalColorLength, 43);
}

TEST_F(GpsSetModeCells, UtcOffsetIsStoredAsSignedMinutes)
{
    TypeInto(CL_Common_UTCOffset, "-5:30");
    EXPECT_EQ(static_cast<std::int16_t>(GetBe16(Img() + 0x3CAB4)), -330);
    TypeInto(CL_Common_UTCOffset, "+9");
    EXPECT_EQ(static_cast<std::int16_t>(GetBe16(Img() + 0x3CAB4)), 540);
    EXPECT_EQ(Shown(CL_Common_UTCOffset), "+9:00");
}

}  // namespace
