#include <gtest/gtest.h>

#include "dest_fixture.h"
#include "image/steps.h"

namespace {

TEST(Steps, ChooseFreqUnits)
{
    ScopedDestination dest(0);
    struct Case { std::uint32_t a, b; bool rpt; std::uint8_t unitA, unitB; };
    const Case cases[] = {
        {145012500, 600000, false, kUnit6k25, kUnit6k25},  // A fits 6.25 only, B both
        {145000000, 600000, false, kUnit5k, kUnit5k},
        {145006250, 5000, false, kUnit6k25, kUnit5k},      // nothing common: each its own
        {145001000, 0, false, kUnit5k, kUnit5k},           // nothing fits A: start value
        {118000000, 0, false, kUnit8k33, kUnit5k},         // air band channel
        {136991666, 0, false, kUnit8k33, kUnit5k},
        {118000000, 0, true, kUnit5k, kUnit5k},            // repeaters never get 8.33
        {137000000, 0, false, kUnit5k, kUnit5k},           // first hertz above the air band
        {107995000, 0, false, kUnit5k, kUnit5k},
    };
    for (const Case& c : cases) {
        std::uint8_t a = 99, b = 99;
        ChooseFreqUnits(&a, &b, c.a, c.b, c.rpt);
        EXPECT_EQ(a, c.unitA) << c.a << "/" << c.b;
        EXPECT_EQ(b, c.unitB) << c.a << "/" << c.b;
    }
    std::uint8_t only = 99;
    ChooseFreqUnits(nullptr, &only, 118000000, 6250, false);
    EXPECT_EQ(only, kUnit6k25);
}

TEST(Steps, ScanEdgeUnitsAreChosenPerEdge)
{
    ScopedDestination dest(0);
    struct Case { std::uint32_t f; std::uint8_t unit; };
    const Case cases[] = {
        {118000000, kUnit5k},    // air band edge on the 5 kHz grid keeps 5 kHz
        {118008333, kUnit8k33},  // off-grid air edge
        {145012500, kUnit6k25},
        {145001000, kUnit5k},
    };
    for (const Case& lo : cases)
        for (const Case& hi : cases) {
            std::uint8_t ul = 99, uh = 99;
            ChooseScanEdgeUnits(ul, uh, lo.f, hi.f);
            EXPECT_EQ(ul, lo.unit) << lo.f;
            EXPECT_EQ(uh, hi.unit) << hi.f;
        }
}

TEST(Steps, StepCounts)
{
    struct Case { std::uint32_t freq; int unit; std::uint32_t count; std::uint32_t back; };
    const Case cases[] = {
        {118008333, kUnit8k33, 14161, 118008333},   // remainder 24,999 rounds up
        {118000000, kUnit8k33, 14160, 118000000},
        {136991666, kUnit8k33, 16439, 136991666},
        {145012500, kUnit6k25, 23202, 145012500},
        {145010000, kUnit5k, 29002, 145010000},
        {145010000, 7, 29002, 145010000},           // unknown unit counts as 5 kHz
        {1500000000, kUnit8k33, 180000, 1500000000}, // 3 x freq beyond 32 bits
        {4294967295u, kUnit8k33, 515396, 4294966666u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreqToStepCount(c.freq, c.unit), c.count) << c.freq;
        EXPECT_EQ(StepCountToFreq(c.count, c.unit), c.back) << c.freq;
    }
    EXPECT_EQ(StepCountToFreq(0xFFFFFFFFu, kUnit5k), 0xFFFFFFFFu);  // saturates, no wrap
}

TEST(Steps, SnapToTheStepGridOfTheBand)
{
    ScopedDestination dest(0);  // band 1 (air) 108..137 MHz, band 3 144..148 MHz
    struct Case { std::uint32_t f; int band; bool noAir; std::uint32_t snapped; };
    const Case cases[] = {
        {145002500, 3, false, 145005000},   // half a 5 kHz step rounds up
        {145006000, 3, false, 145006250},   // the 6.25 kHz point is nearer
        {145012600, 3, false, 145012500},
        {145013750, 3, false, 145015000},   // equally near both grids: 5 kHz wins
        {145049999, 3, false, 145050000},   // carries into the next 50 kHz
        {118001000, 1, false, 118000000},   // air band: the 8.33 kHz grid alone
        {118004166, 1, false, 118000000},
        {118004167, 1, false, 118008333},
        {118005000, 1, false, 118008333},
        {118005000, 1, true, 118005000},    // repeater values stay on 5 / 6.25 kHz
        {136991666, 1, false, 136991666},   // grid points stay where they are
        {4294967295u, 11, false, 4294962500u},  // no wrap past 32 bits: the grid point below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapToStepGrid(c.f, c.band, c.noAir), c.snapped) << c.f;
        if (!c.noAir) {
            EXPECT_EQ(SnapFrequency(c.f), c.snapped) << c.f;
        }
    }
}

TEST(Steps, TranslationTables)
{
    using Fn = std::uint8_t (*)(std::uint8_t);
    struct Table { const char* name; Fn decode; Fn encode; std::initializer_list<std::pair<int, int>> pairs; };
    // Every pair {image code, program value} of every table.
    const Table tables[] = {
        {"duplex", DuplexCodeToValue, DuplexValueToCode, {{0, 0}, {1, 1}, {2, 2}}},
        {"step", StepCodeToValue, StepValueToCode,
         {{0, 9}, {1, 10}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}, {7, 17},
          {8, 18}, {9, 19}, {10, 20}, {11, 21}, {12, 22}, {13, 24}, {14, 28}, {255, 31}}},
        {"mode", ModeCodeToValue, ModeValueToCode, {{3, 8}, {4, 9}, {0, 13}, {1, 14}, {5, 16}, {255, 25}}},
        {"tone", ToneCodeToValue, ToneValueToCode,
         {{0, 0}, {1, 1}, {3, 2}, {5, 4}, {6, 3}, {7, 5}, {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 10}, {13, 11}}},
        {"polarity", PolarityCodeToValue, PolarityValueToCode, {{0, 2}, {1, 3}, {2, 4}, {3, 5}}},
        {"dvsql", DvSqlCodeToValue, DvSqlValueToCode, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"rptmode", RptModeCodeToValue, RptModeValueToCode, {{0, 2}, {1, 0}, {2, 1}, {3, 3}}},
    };
    for (const Table& t : tables)
        for (auto [code, value] : t.pairs) {
            EXPECT_EQ(t.decode(std::uint8_t(code)), value) << t.name << " code " << code;
            EXPECT_EQ(t.encode(std::uint8_t(value)), code) << t.name << " value " << value;
        }
    // Missing entries give 255.
    EXPECT_EQ(StepCodeToValue(15), 255);
    EXPECT_EQ(StepValueToCode(255), 255);
    EXPECT_EQ(StepValueToCode(11), 255);
    EXPECT_EQ(ModeCodeToValue(2), 255);
    EXPECT_EQ(ToneCodeToValue(2), 255);
    EXPECT_EQ(DuplexCodeToValue(3), 255);
}

TEST(Steps, SmallConversions)
{
    const int slots[12] = {8, 0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8};
    for (int b = 0; b < 12; ++b)
        EXPECT_EQ(BandIndexToVfoSlot(b), slots[b]) << b;
    EXPECT_EQ(BandIndexToVfoSlot(-1), 8);
    const std::uint8_t modes[5] = {13, 14, 16, 17, 13};
    for (int m = 0; m < 5; ++m)
        EXPECT_EQ(RptModeToChMode(std::uint8_t(m)), modes[m]);
    EXPECT_EQ(RptDupToChDup(3), 3);
    EXPECT_EQ(RptDupToChDup(4), 0);
}

}  // namespace
