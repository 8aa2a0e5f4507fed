/*
 * Table-driven gtest cases check the channel, scan-edge, band-slot, radio, repeater and duplicate
 * validators, along with the offset, scan-link and hemisphere helpers. Most cases run under a
 * ScopedDestination that is set for one block or one loop pass. Small builders make in-use datCh
 * records from a kind, index, frequency, mode and step. ScanEdge adds a low edge and Repeater adds
 * a mode, duplex and eight-byte call. The duplicate and offset tests write records into a
 * RecordImage through datCh::Write and read them back, so the lookups work on the image's stored
 * tables.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/numutil.h"
#include "dest_fixture.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/steps.h"
#include "image/validators.h"
#include "image/warncheck.h"
#include "record_fixture.h"

namespace {

// Builds an in-use record. Mode 13 and step 9 are the defaults that rows below rely on when they
// leave those out.
datCh Channel(int kind, int index, std::uint32_t freq, int mode = 13, int step = 9)
{
    datCh r;
    r.kind = kind;
    r.index = index;
    r.SetInUse(true);
    r.freq = freq;
    // Mode and step are narrowed to one byte each, so callers must pass values below 256.
    r.mode = std::uint8_t(mode);
    r.step = std::uint8_t(step);
    return r;
}

// The high edge goes in freq and the low edge in freqLow. The band-walk rows pass the edges in
// either order, so the scan-edge validators must not assume low is below high.
datCh ScanEdge(std::uint32_t low, std::uint32_t high, int mode, int step)
{
    datCh r = Channel(kChScanEdge, 0, high, mode, step);
    r.freqLow = low;
    return r;
}

// Each row gives an item, a count and the expected tree node. Several inputs, among them item -1,
// item 0 and item 191, all give node 322.
TEST(WarningCheck, TreeIds)
{
    struct Case { int item, n, node; };
    const Case cases[] = {
        {125, 12, 131}, {107, 5, 7}, {110, 0, 322}, {0, 4, 322}, {108, 9, 103}, {113, 0, 119},
        {138, 25, 144}, {140, 0, 149}, {189, 49, 198}, {139, 3, 146}, {190, 1, 310}, {191, 0, 322}, {-1, 0, 322},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWarningCheckTreeId(c.item, c.n), c.node) << c.item << "," << c.n;
    // No entry of the warning-check list may have its ids.flag set.
    for (const auto& e : GetWarningCheckListInfo())
        EXPECT_FALSE(e.ids.flag);
}

TEST(Validators, ChannelRules)
{
    // check points at the validator under test, and invalid is its expected result for rec while
    // rec is in use.
    struct Case { int dest; datCh rec; bool (*check)(const datCh&); bool invalid; const char* what; };
    const Case cases[] = {
        {0, Channel(kChCall, 1, 146520000), IsChFreqInvalid, false, "call 1 VHF"},
        {0, Channel(kChCall, 2, 146520000), IsChFreqInvalid, true, "call 2 VHF"},
        {0, Channel(kChCall, 2, 435000000), IsChFreqInvalid, false, "call 2 UHF"},
        {0, Channel(kChCall, 0, 435000000), IsChFreqInvalid, true, "call 0 UHF"},
        {kDestUnset, Channel(kChCall, 2, 146520000), IsChFreqInvalid, false, "unset: forbidden test only"},
        {0, Channel(kChMemory, 5, 140000000), IsChFreqInvalid, true, "band needs the option"},
        {0, Channel(kChMemory, 5, 107000000), IsChFreqOutOfRange, true, "below the radio"},
        {0, Channel(kChMemory, 5, 479000000), IsChFreqOutOfRange, false, "top of the radio"},
        {0, Channel(kChMemory, 5, 118000000, 8, 9), IsChTsInvalid, true, "air band 5 kHz"},
        {0, Channel(kChMemory, 5, 118000000, 8, 12), IsChTsInvalid, false, "air band 8.33 kHz"},
        {0, Channel(kChMemory, 5, 118000000, 8, 18), IsChTsInvalid, false, "air band 25 kHz"},
        {0, Channel(kChMemory, 5, 145000000, 13, 12), IsChTsInvalid, true, "8.33 kHz outside the air band"},
        {0, Channel(kChMemory, 5, 145000000, 13, 28), IsChTsInvalid, true, "auto step"},
        {8, Channel(kChMemory, 5, 145000000, 13, 28), IsChTsInvalid, false, "auto step, destination 8"},
        {0, Channel(kChMemory, 5, 145000000, 13, 13), IsChTsInvalid, true, "9 kHz"},
        {0, Channel(kChMemory, 5, 118000000, 8), IsChModeInvalid, false, "AM in the air band"},
        {0, Channel(kChMemory, 5, 118000000, 13), IsChModeInvalid, true, "FM in the air band"},
        {0, Channel(kChMemory, 5, 145000000, 24), IsChModeInvalid, true, "mode Auto"},
        {7, Channel(kChMemory, 5, 434500000, 16), IsChFreqInvalidForMode, true, "destination 7 exclusion"},
    };
    for (const Case& c : cases) {
        // It is constructed inside the loop, so each row runs under its own destination and does
        // not inherit the previous row's.
        ScopedDestination dest(c.dest);
        EXPECT_EQ(c.check(c.rec), c.invalid) << c.what;
        // Every check must pass a copy marked not in use, whatever its frequency, mode or step.
        datCh unused = c.rec;
        unused.SetInUse(false);
        EXPECT_FALSE(c.check(unused)) << c.what << " (not in use)";
    }
}

TEST(Validators, ScanEdgeBandWalk)
{
    // modeInvalid and tsInvalid are the expected scan-edge verdicts. The CanSet calls must return
    // their negation for the record's own mode and step.
    struct Case { int dest; std::uint32_t low, high; int mode, step; bool modeInvalid, tsInvalid; };
    const Case cases[] = {
        {0, 137000000, 480000000, 16, 9, false, false},  // DV accepted by a band in between
        {0, 480000000, 137000000, 16, 9, false, false},  // edges in either order
        {0, 118000000, 119000000, 16, 9, true, true},    // air band only: no DV, no 5 kHz
        {0, 118000000, 150000000, 8, 12, false, false},  // air band is selectable
        {3, 118000000, 136000000, 8, 12, true, true},    // ...but not without the option
        {3, 118000000, 150000000, 8, 12, true, true},    // band 3 takes neither AM nor 8.33 kHz
        {3, 118000000, 150000000, 13, 9, false, false},  // the walk reaches band 3
        {0, 140000000, 143000000, 13, 9, true, true},    // band 2 needs the option
        {0, 200000000, 210000000, 13, 9, true, true},    // band 5 is never selectable
        {0, 118000000, 119000000, 25, 31, false, false}, // "-" always passes
    };
    for (const Case& c : cases) {
        ScopedDestination dest(c.dest);
        const datCh rec = ScanEdge(c.low, c.high, c.mode, c.step);
        EXPECT_EQ(IsScanEdgeModeInvalid(rec), c.modeInvalid) << c.dest << " " << c.low << "-" << c.high;
        EXPECT_EQ(IsScanEdgeTsInvalid(rec), c.tsInvalid) << c.dest << " " << c.low << "-" << c.high;
        // Asking whether the record's current mode and step may be set must agree with the
        // validators' verdicts on the same record.
        EXPECT_EQ(CanSetScanEdgeMode(c.mode, rec), !c.modeInvalid);
        EXPECT_EQ(CanSetScanEdgeTs(c.step, rec), !c.tsInvalid);
        // For every row, whatever the band walk decides, IsScanEdgeOtherInvalid stays false and an
        // RF gain of 3 stays settable.
        EXPECT_FALSE(IsScanEdgeOtherInvalid(rec));
        EXPECT_TRUE(CanSetRfGain(3, rec));
    }
    // Under destination 0, a low edge of 100000000 is out of range while a high edge of 140000000
    // is not. A low edge of 140000000 is in range but invalid.
    ScopedDestination dest(0);
    EXPECT_TRUE(IsScanEdgeLowFreqOutOfRange(ScanEdge(100000000, 140000000, 13, 9)));
    EXPECT_FALSE(IsScanEdgeHighFreqOutOfRange(ScanEdge(100000000, 140000000, 13, 9)));
    EXPECT_TRUE(IsScanEdgeLowFreqInvalid(ScanEdge(140000000, 145000000, 13, 9)));
}

// Each row lists a mode, a band and whether that mode is expected to be refused on that band slot.
// This table runs before the test sets any destination.
TEST(Validators, BandSlotRules)
{
    // mode, band, invalid
    const int modes[][3] = {{8, 1, 0}, {8, 3, 1}, {8, 6, 0}, {8, 8, 1}, {9, 2, 0}, {9, 3, 1}, {13, 1, 1},
                            {14, 3, 0}, {16, 1, 1}, {16, 5, 1}, {16, 6, 1}, {16, 9, 0}, {25, 1, 0}, {7, 3, 1},
                            {26, 3, 1}, {15, 3, 1}};
    for (const auto& m : modes)
        EXPECT_EQ(IsModeInvalidOnBandSlot(m[0], m[1]), m[2] != 0) << m[0] << " band " << m[1];
    // Asked about an existing record at 118000000 with mode 8, step 12 may replace step 9, but
    // step 9 may not replace step 12. Likewise, mode 8 may replace mode 13, but mode 13 may not
    // replace mode 8.
    ScopedDestination dest(0);
    EXPECT_TRUE(CanSetChTs(12, Channel(kChMemory, 0, 118000000, 8, 9)));
    EXPECT_FALSE(CanSetChTs(9, Channel(kChMemory, 0, 118000000, 8, 12)));
    EXPECT_TRUE(CanSetChMode(8, Channel(kChMemory, 0, 118000000, 13)));
    EXPECT_FALSE(CanSetChMode(13, Channel(kChMemory, 0, 118000000, 8)));
}

TEST(Validators, RadioAndRepeaterFrequencies)
{
    struct Case { int dest; std::uint32_t f; bool invalid; };
    // Destination 1 accepts 80000000, which destination 0 refuses. With the destination unset,
    // even 50000000 passes.
    for (Case c : {Case{0, 88000000, false}, Case{0, 80000000, true}, Case{1, 80000000, false},
                   Case{6, 86900000, true}, Case{kDestUnset, 50000000, false}}) {
        ScopedDestination dest(c.dest);
        EXPECT_EQ(IsRadioMemFreqInvalid(Channel(kChRadio, 0, c.f)), c.invalid) << c.dest << " " << c.f;
    }
    // The repeater bounds are inclusive: 30000 and 1399995000 pass, 29999 and 1399995001 fail, and
    // 0 passes as a case of its own.
    for (Case c : {Case{0, 0, false}, Case{0, 29999, true}, Case{0, 30000, false}, Case{0, 1399995000, false},
                   Case{0, 1399995001, true}, Case{0, 0xFFFFFFFFu, true}})
        EXPECT_EQ(IsRptFreqOutOfRange(Channel(kChRepeater, 0, c.f)), c.invalid) << c.f;
}

// Builds an in-use repeater record. call8 must point to at least eight bytes, which are copied
// without a terminator; a blank call sign is eight spaces.
datCh Repeater(int mode, int duplex, const char* call8, std::uint32_t freq)
{
    datCh r = Channel(kChRepeater, 0, freq);
    r.rptMode = mode;
    r.duplex = std::uint8_t(duplex);
    std::memcpy(r.rptCall, call8, 8);
    return r;
}

TEST(Validators, RepeaterTypes)
{
    ScopedDestination dest(0);
    // freqInvalid and simplexDupInvalid are the expected verdicts. No row may fail the raw
    // repeater range check, not even the ones at 0 Hz.
    struct Case { datCh rec; bool freqInvalid, simplexDupInvalid; const char* what; };
    const Case cases[] = {
        {Repeater(2, 0, "JP1YAA A", 0), false, false, "DV repeater at 0 Hz"},
        {Repeater(0, 1, "JP1YAA  ", 0), true, false, "FM repeater at 0 Hz"},
        {Repeater(2, 0, "        ", 0), true, false, "DV simplex at 0 Hz"},
        {Repeater(2, 2, "        ", 145000000), false, true, "DV simplex with duplex"},
        {Repeater(1, 0, "        ", 145000000), false, false, "FM-N simplex"},
        {Repeater(0, 2, "JP1YAA  ", 250000000), true, false, "outside the range classes"},
        {Repeater(0, 2, "JP1YAA  ", 1290000000), false, false, "23 cm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRptFreqInvalid(c.rec), c.freqInvalid) << c.what;
        EXPECT_EQ(IsRptSimplexDupInvalid(c.rec), c.simplexDupInvalid) << c.what;
        EXPECT_FALSE(IsRptFreqOutOfRange(c.rec)) << c.what;
    }
    // Mode and duplex choices by type.
    const datCh dvSimplex = Repeater(2, 0, "        ", 145000000);
    // A DV simplex entry (mode 2 with a blank call) allows mode 2 and duplex 0, but refuses mode 0
    // and duplex 1.
    EXPECT_TRUE(IsRptModeAllowed(2, dvSimplex));
    EXPECT_FALSE(IsRptModeAllowed(0, dvSimplex));
    EXPECT_TRUE(IsRptDupAllowed(0, dvSimplex));
    EXPECT_FALSE(IsRptDupAllowed(1, dvSimplex));
    const datCh fmRepeater = Repeater(0, 1, "JP1YAA  ", 145000000);
    EXPECT_TRUE(IsRptModeAllowed(1, fmRepeater));
    // An FM repeater may switch to mode 1 but may not drop to duplex 0.
    EXPECT_FALSE(IsRptDupAllowed(0, fmRepeater));
    // With the destination unset, the frequency that failed above as outside the range classes is
    // accepted.
    ScopedDestination unset(kDestUnset);
    EXPECT_FALSE(IsRptFreqInvalid(Repeater(0, 2, "JP1YAA  ", 250000000)));
}

TEST(Validators, Duplicates)
{
    RecordImage img;
    const char* calls[] = {"JA1AAA  ", "JA1BBB  ", "JA1AAA  ", "        "};
    // The list count is set to the number of records written below.
    SetUrListCount(img.data(), 4);
    for (int i = 0; i < 4; ++i) {
        datCh ur(img.data());
        ur.Clear();
        ur.SetInUse(true);
        std::memcpy(ur.urCall, calls[i], 8);
        std::memset(ur.name, ' ', 16);
        ur.Write(kChYourCall, i);
    }
    // Index 2 repeats the call at index 0 and is flagged, while index 0 is not, so only the later
    // copy counts.
    const bool urDup[] = {false, false, true, true};  // a blank call is never found
    for (int i = 0; i < 4; ++i) {
        datCh ur(img.data());
        ur.Read(kChYourCall, i);
        EXPECT_EQ(IsUrCallDuplicate(ur), urDup[i]) << i;
    }

    // DV repeaters match by call sign, FM repeaters by call sign and frequency class.
    struct Rpt { const char* call; int mode; std::uint32_t freq; bool dup; };
    // Row 1 repeats row 0 exactly. Row 5 shares row 3's call and frequency class, while row 4 at
    // 435010000 shares only the call. The blank DV call at the end is not flagged.
    const Rpt rpts[] = {
        {"JP1YAA A", 2, 439010000, false}, {"JP1YAA A", 2, 439010000, true}, {"JP1YAB B", 2, 145010000, false},
        {"JP1YAC  ", 0, 145010000, false}, {"JP1YAC  ", 0, 435010000, false}, {"JP1YAC  ", 0, 145630000, true},
        {"        ", 2, 145010000, false},
    };
    const int n = int(std::size(rpts));
    SetRptGroupCount(img.data(), 0, n);
    for (int i = 0; i < n; ++i) {
        datCh r(img.data());
        r.Clear();
        r.SetInUse(true);
        std::memcpy(r.rptCall, rpts[i].call, 8);
        std::memset(r.gwCall, ' ', 8);
        std::memset(r.name, ' ', 16);
        std::memset(r.rptSubName, ' ', 8);
        r.rptMode = rpts[i].mode;
        // Every entry gets duplex 1, so duplex plays no part in the matching.
        r.duplex = 1;
        r.freq = rpts[i].freq;
        r.Write(kChRepeater, i);
    }
    for (int i = 0; i < n; ++i) {
        datCh r(img.data());
        r.Read(kChRepeater, i);
        EXPECT_EQ(IsRptEntryDuplicate(r), rpts[i].dup) << i;
    }
}

TEST(Destination, OffsetsAndScanLinks)
{
    ScopedDestination dest(0);
    RecordImage img;
    // Template records are a copy of band 0's VFO records.
    datCh vfo(img.data());
    vfo.Clear();
    vfo.SetInUse(true);
    vfo.freq = 435000000;
    vfo.offset = 5000000;
    vfo.mode = 13;
    vfo.step = 9;
    std::memset(vfo.name, ' ', 16);
    // The record is written at VFO slot BandIndexToVfoSlot(9) * 2, which is where the class-2
    // offset default is read from.
    vfo.Write(kChVfo, BandIndexToVfoSlot(9) * 2);
    std::memcpy(img.at(layout::kTemplateCh), img.at(layout::kVfo), layout::kTemplateChCount * layout::kVfoSize);

    // Rows give the old frequency, the new frequency, the current offset and the expected offset.
    // Note that GetOffsetAfterFreqChange takes the new frequency before the old one. For example,
    // 145000000 to 435000000 crosses into class 2 and yields the 5000000 stored above.
    struct Case { std::uint32_t from, to, offset, result; };
    const Case cases[] = {
        {145000000, 146000000, 600000, 600000},      // same class: kept
        {145000000, 435000000, 600000, 5000000},     // class 2: the template of band index 9
        {1290000000, 1295000000, 7, 7},
        {1290000000, 50000000, 7, 500000},           // class 0: the destination's value
        {0, 1290000000, 7, 12000000},                // zero to nonzero: class 3 default
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetOffsetAfterFreqChange(img.data(), c.to, c.from, c.offset), c.result) << c.from << "->" << c.to;

    datCh row(img.data());
    row.kind = kChScanLink;
    // 26 * 2 + 3 gives index 55.
    row.index = 26 * 2 + 3;  // link 2
    // Setting bit 4 at kScanLinkMembers + 8 makes edge 4 unsettable while edge 5 stays settable.
    // Edges 255 and 25 are refused until all 25 bits 0 to 24 are set; after that, 25 is accepted.
    SetBit(img.at(layout::kScanLinkMembers + 8), 4, 1);
    EXPECT_FALSE(CanSetScanLinkEdge(4, row));
    EXPECT_TRUE(CanSetScanLinkEdge(5, row));
    EXPECT_FALSE(CanSetScanLinkEdge(255, row));
    EXPECT_FALSE(CanSetScanLinkEdge(25, row));
    for (int e = 0; e < 25; ++e)
        SetBit(img.at(layout::kScanLinkMembers + 8), e, 1);
    EXPECT_TRUE(CanSetScanLinkEdge(25, row));

    // A default-constructed record gets the hemisphere letters at byte 3 of its latitude and
    // longitude.
    datCh gps;
    SetDefaultHemispheres(gps);
    EXPECT_EQ(gps.latitude[3], 'N');
    EXPECT_EQ(gps.longitude[3], 'W');
}

}  // namespace
