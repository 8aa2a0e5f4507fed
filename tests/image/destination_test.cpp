/*
 * Checks the destination band plan through table-driven cases. Each case installs a destination
 * with ScopedDestination, whose constructor writes the environment record and loads that
 * destination's band tables. It then compares band index, frequency permission, band and mode
 * rules, range classes and hemispheres with expected values. The fixture's destructor reloads
 * destination 0 tables, so each loop iteration starts from a freshly loaded plan. Checks that take
 * the destination as an argument, such as IsBandAllowed and the repeater-type tables, do not
 * depend on the fixture.
 */
#include <gtest/gtest.h>

#include "dest_fixture.h"
#include "image/steps.h"
#include "support/test_env.h"

namespace {

// Frequencies are in Hz, and most pairs straddle one band edge: for destination 0, 107,999,999 is
// band 0 and 108,000,000 opens band 1. An off-by-one in the edge comparison therefore shows up as
// a single failing row.
TEST(Destination, BandBoundaries)
{
    struct Case { int dest; std::uint32_t f; int band; };
    const Case cases[] = {
        {0, 107999999, 0}, {0, 108000000, 1}, {0, 136999999, 1}, {0, 137000000, 2},
        {0, 148000000, 3}, {0, 148000001, 4}, {0, 479000000, 10}, {0, 479000001, 11},
        {1, 425000000, 9}, {0, 425000000, 8},  // destination 1's band 9 starts at 420 MHz
        {0, 445000000, 9}, {2, 445000000, 10}, // 440.000001 closes band 9 from destination 2
        {3, 146000000, 3}, {3, 146000001, 4}, {6, 146500000, 3}, {6, 147000001, 4},
        {8, 147000000, 4}, {8, 0xFFFFFFFFu, 11},
    };
    // A fresh fixture per row is needed because rows switch destination. The message names
    // destination and frequency so a failure points at its row.
    for (const Case& c : cases) {
        ScopedDestination dest(c.dest);
        EXPECT_EQ(GetBandIndex(c.f), c.band) << "dest " << c.dest << " f " << c.f;
    }
    // Every edge of every destination opens the next band.
    for (int d = 0; d < kDestCount; ++d) {
        ScopedDestination dest(d);
        // Edge k is the first frequency of band k+1. One Hz below it must still read band k, so
        // the two checks pin both sides of all kBandEdgeCount edges in every destination's table.
        for (int k = 0; k < kBandEdgeCount; ++k) {
            EXPECT_EQ(GetBandIndex(GetBandEdge(d, k) - 1), k) << d << "/" << k;
            EXPECT_EQ(GetBandIndex(GetBandEdge(d, k)), k + 1) << d << "/" << k;
        }
    }
}

// Each row sets destination, option and override together, since permission depends on all three.
// The override row expects destination 5 to behave as destination 0 without the option, so 140 MHz
// is refused there.
TEST(Destination, FrequencyPermission)
{
    struct Case { int dest; bool option; bool override; std::uint32_t f; bool allowed; };
    const Case cases[] = {
        {0, false, false, 120000000, true},
        {3, false, false, 120000000, false},  // air band needs the option
        {3, true, false, 120000000, true},
        {6, false, false, 120000000, false},
        {0, false, false, 140000000, false},  // permission 1
        {0, true, false, 140000000, true},
        {5, false, true, 140000000, false},   // override counts as destination 0 without option
        {8, false, false, 140000000, true},   // destination 8 permits every band but 0 and 5
        {8, true, false, 200000000, false},   // band 5 never
        {8, true, false, 107999999, false},   // outside the radio
        {8, true, false, 479000001, false},
        {8, false, false, 479000000, true},
        // destination 7 exclusions
        {7, false, false, 434000000, true},
        {7, false, false, 434000001, false},
        {7, false, false, 434500000, false},
        {7, false, false, 434999999, false},
        {7, false, false, 435000000, true},
        {7, false, false, 438000000, true},
        {7, false, false, 438000001, false},
        {7, false, false, 439000000, false},
        {7, true, false, 434500000, true},
        {7, true, false, 439000000, true},
        {4, false, false, 439000000, true},   // same plan without the exclusions
        // destination 8 exclusions inside a permitted band
        {8, false, false, 254000000, false},
        {8, false, false, 255000000, true},
        {8, false, false, 381324999, false},
        {8, false, false, 381325000, true},
    };
    // The fixture is built per row so option and override reach ResolveDestCode along with the
    // code. IsFreqAllowed and IsFreqForbidden are checked as exact opposites for every FM row.
    for (const Case& c : cases) {
        ScopedDestination dest(c.dest, c.option, c.override);
        EXPECT_EQ(IsFreqAllowed(c.f, kModeFm), c.allowed)
            << "dest " << c.dest << " option " << c.option << " f " << c.f;
        EXPECT_EQ(IsFreqForbidden(c.f, kModeFm), !c.allowed) << c.dest << " " << c.f;
    }
    // With the destination unset, nothing is expected to be forbidden, even 0 Hz and 0xFFFFFFFF,
    // which destination 8 refuses as outside the radio.
    ScopedDestination unset(kDestUnset);
    for (std::uint32_t f : {0u, 50000000u, 230000000u, 0xFFFFFFFFu})
        EXPECT_FALSE(IsFreqForbidden(f, kModeFm)) << f;
    EXPECT_FALSE(IsOutsideRangeClasses(150000000 * 2u));
    EXPECT_FALSE(IsOutsideBroadcastRange(0, 0));
}

// Under a Japanese locale, the unset code is expected to load the tables whose code is 8, with six
// exclusion entries.
TEST(Destination, UnsetCodeUsesJapaneseOrEnglishTables)
{
    testsupport::ScopedLocale ja(testsupport::JapaneseLocale());
    ScopedDestination dest(kDestUnset);
    EXPECT_EQ(CurrentBandTables().code, 8);
    EXPECT_EQ(CurrentBandTables().exclusionCount, 6);
}

// IsBandAllowed takes destination, option and band directly, so it needs no fixture. Destination 8
// allows bands 1–4 and 6–10 and refuses 0, 5 and everything from 11. IsBandSelectable instead
// follows the installed destination. Constructing plain while dest still lives overwrites the
// settings, and both destructors restore the same defaults, so their order does not matter.
TEST(Destination, BandSelection)
{
    EXPECT_FALSE(IsBandAllowed(3, false, 1));
    EXPECT_TRUE(IsBandAllowed(3, true, 1));
    for (int b = 0; b <= 12; ++b)
        EXPECT_EQ(IsBandAllowed(8, false, b), b != 0 && b != 5 && b < 11) << b;
    ScopedDestination dest(0, true);
    EXPECT_TRUE(IsBandSelectable(2));
    EXPECT_FALSE(IsBandSelectable(5));
    EXPECT_FALSE(IsBandSelectable(11));
    ScopedDestination plain(0);
    EXPECT_FALSE(IsBandSelectable(2));
    EXPECT_TRUE(IsBandSelectable(3));
}

// Under destination 0, AM is valid at 120 and 330 MHz but not at 145 MHz, and FM is the reverse at
// 120 and 145 MHz. DV is valid at 145 and 435 MHz but not at 100 or 330 MHz. kModeNone and the
// value 24 are expected never to count as invalid.
TEST(Destination, ModeRulesByBand)
{
    ScopedDestination dest(0);
    struct Case { int mode; std::uint32_t f; bool invalid; };
    const Case cases[] = {
        {kModeAm, 120000000, false}, {kModeAm, 145000000, true}, {kModeAm, 330000000, false},
        {kModeAmN, 140000000, false}, {kModeAmN, 145000000, true},
        {kModeFm, 120000000, true}, {kModeFm, 145000000, false}, {kModeFmN, 200000000, true},
        {kModeDv, 145000000, false}, {kModeDv, 330000000, true}, {kModeDv, 435000000, false},
        {kModeDv, 100000000, true}, {kModeNone, 100000000, false}, {24, 100000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsModeInvalidOnBand(c.mode, c.f), c.invalid) << c.mode << " " << c.f;
}

// GetRangeClass buckets a frequency, and IsInRangeClasses says whether it lies in a covered span.
// Class 0 covers 0 Hz and 30,000–99,999,999 Hz but not 29,999 Hz. 200 MHz falls in class 2 but
// outside its span, while 400–499,999,999 Hz are inside.
TEST(Destination, RangesAndLimits)
{
    ScopedDestination dest(0);
    struct ClassCase { std::uint32_t f; int cls; bool inClasses; };
    const ClassCase classes[] = {
        {0, 0, true}, {29999, 0, false}, {30000, 0, true}, {99999999, 0, true}, {100000000, 1, true},
        {200000000, 2, false}, {400000000, 2, true}, {499999999, 2, true}, {500000000, 3, false},
        {1399999999, 3, true}, {1400000000, 4, false},
    };
    for (const ClassCase& c : classes) {
        EXPECT_EQ(GetRangeClass(c.f), c.cls) << c.f;
        EXPECT_EQ(IsInRangeClasses(c.f), c.inClasses) << c.f;
    }
    // The scope-fix ranges are in MHz. Index 0's upper bound, 136.991666, lies on the 8.33 kHz
    // grid just below index 1's lower bound. Index 4 gives an empty 0..0 range.
    auto r1 = GetScopeFixFreqRange(1);
    EXPECT_DOUBLE_EQ(r1.low, 136.999999);
    EXPECT_DOUBLE_EQ(r1.high, 174.0);
    EXPECT_TRUE(r1.flag);
    auto r0 = GetScopeFixFreqRange(0);  // 8.33 kHz grid below 137 MHz
    EXPECT_DOUBLE_EQ(r0.high, 136.991666);
    EXPECT_DOUBLE_EQ(r0.low, 107.999999);
    auto r4 = GetScopeFixFreqRange(4);
    EXPECT_EQ(r4.low, 0.0);
    EXPECT_EQ(r4.high, 0.0);
    // 145,012,500 Hz floors to 145,010,000, the nearest 5 kHz step at or below it, which is 145.01
    // MHz.
    EXPECT_DOUBLE_EQ(HzToMHzFloor5k(145012500), 145.01);
    EXPECT_TRUE(IsInBroadcastRange(0, 88000000));
    EXPECT_FALSE(IsInBroadcastRange(0, 87900000));
    EXPECT_EQ(GetDestDefaultOffset(8, 0), 100000u);
    EXPECT_EQ(GetDestDefaultOffset(4, 3), 28000000u);
}

// Bit v of row[1] says whether mode value v is allowed for that type, and bit v of row[2] says the
// same for duplex value v. For example, type 2 has 0b011, which allows modes 0 and 1, and 0b110,
// which refuses duplex 0. Type 6 lies past the table and is expected to allow nothing.
TEST(Destination, RepeaterTypeTables)
{
    // {type, modes allowed bits, duplex allowed bits}
    const int table[6][3] = {{0, 0b100, 0b111}, {1, 0b100, 0b001}, {2, 0b011, 0b110},
                             {3, 0b011, 0b001}, {4, 0b011, 0b110}, {5, 0b011, 0b001}};
    for (const auto& row : table)
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(IsRptModeAllowedForType(v, row[0]), ((row[1] >> v) & 1) != 0) << row[0] << "/" << v;
            EXPECT_EQ(IsRptDupAllowedForType(v, row[0]), ((row[2] >> v) & 1) != 0) << row[0] << "/" << v;
        }
    EXPECT_FALSE(IsRptModeAllowedForType(2, 6));
}

TEST(Destination, Hemispheres)
{
    struct Case { int dest; char lat, lon; };
    // Default hemisphere letters follow the installed destination: 0 gives N/W, 1 gives S/E and 5
    // gives N/E.
    for (Case c : {Case{0, 'N', 'W'}, Case{1, 'S', 'E'}, Case{5, 'N', 'E'}}) {
        ScopedDestination dest(c.dest);
        EXPECT_EQ(GetDefaultHemispheres(), std::make_pair(c.lat, c.lon)) << c.dest;
    }
}

}  // namespace
