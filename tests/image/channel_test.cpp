/*
 * Tests how datCh decodes and encodes the radio image's records: the 7-bit call-sign packing,
 * memory slots and free bits, mode-dependent bytes, frequency and offset units, VFO and repeater
 * layouts, histories filled from lists, defaults, the kind table and out-of-range indexes. A test
 * builds bytes in a RecordImage or sets fields on a datCh. Read(kind, index) decodes one record
 * into the fields, and Write or WriteBack encodes them back at the place that kind and index
 * select. Several tests pin fields to byte offsets, because a field read and written at the same
 * wrong place still round-trips.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/steps.h"
#include "dest_fixture.h"
#include "record_fixture.h"

namespace {

// The packing of the radio, written out byte by byte.
void ReferencePack(std::uint8_t* d, const char* s)
{
    // Only the low 7 bits of each character are kept, so 8 characters need 56 bits, exactly 7
    // bytes.
    const auto c = [s](int i) { return static_cast<unsigned>(static_cast<unsigned char>(s[i]) & 0x7F); };
    // Byte k holds the low 7-k bits of character k, shifted up by k+1, then the top k+1 bits of
    // character k+1. Byte 0, for example, is c0<<1 | c1>>6.
    d[0] = static_cast<std::uint8_t>(c(0) << 1 | c(1) >> 6);
    d[1] = static_cast<std::uint8_t>(c(1) << 2 | c(2) >> 5);
    d[2] = static_cast<std::uint8_t>(c(2) << 3 | c(3) >> 4);
    d[3] = static_cast<std::uint8_t>(c(3) << 4 | c(4) >> 3);
    d[4] = static_cast<std::uint8_t>(c(4) << 5 | c(5) >> 2);
    d[5] = static_cast<std::uint8_t>(c(5) << 6 | c(6) >> 1);
    d[6] = static_cast<std::uint8_t>(c(6) << 7 | c(7));
}

TEST(CallSignPacking, PacksSevenBitsPerCharacterAndRoundTrips)
{
    struct Case {
        const char* in;
        const char* back;
    };
    const Case cases[] = {
        {"CQCQCQ  ", "CQCQCQ  "},
        {"JA1YKX B", "JA1YKX B"},
        {"/JP1YIUA", "/JP1YIUA"},
        {"        ", "        "},
        {"\xC1\xB1" "BCDEFG", "A1BCDEFG"},  // bit 7 is dropped
    };
    for (const Case& c : cases) {
        std::uint8_t packed[7];
        std::uint8_t expected[7];
        // Packing is compared with the reference byte for byte before unpacking. Without that, a
        // packer and unpacker that agree on a wrong layout would still pass.
        PackCallSign7(packed, c.in);
        ReferencePack(expected, c.in);
        EXPECT_EQ(0, std::memcmp(packed, expected, 7)) << c.in;
        char back[8];
        UnpackCallSign7(back, packed);
        EXPECT_EQ(Field(back, 8), c.back);
    }
}

class ChannelTest : public ::testing::Test {
protected:
    RecordImage img;

    // Memory group g, slot s holds channel ch, which is in use.
    void UseMemSlot(int g, int s, int ch)
    {
        // The slot table says which channel group g, slot s holds, and a clear free bit marks that
        // channel in use. kChMemory reads and writes go through both.
        img.SetSlot(g, s, static_cast<std::uint32_t>(ch));
        SetBit(img.at(layout::kMemChFreeBits), ch, 0);
    }

    // The same fields are set whatever the mode, so a test can see which of them a given mode's
    // write actually stores.
    datCh MakeChannel(std::uint8_t mode)
    {
        datCh r(img.data());
        r.freq = 145000000;
        r.offset = 600000;
        r.mode = mode;
        std::memcpy(r.name, "REPEATER 1      ", 16);
        return r;
    }
};

TEST_F(ChannelTest, MemoryChannelRoundTripsThroughItsSlot)
{
    // Index 307 reaches group 3, slot 7, which this entry maps to channel 512. Its 51-byte record
    // therefore starts at kMemCh + 51 * 512.
    UseMemSlot(3, 7, 512);
    datCh w = MakeChannel(kModeFm);
    w.duplex = 1;
    w.step = 14;
    w.skip = 3;
    w.toneMode = 2;
    w.tsqlFreqIdx = 12;
    w.cancelFreq = 1230;
    w.Write(kChMemory, 307);

    const std::uint8_t* rec = img.at(layout::kMemCh + 51 * 512);
    EXPECT_EQ(GetBe32(rec), 145000000u);
    EXPECT_TRUE(TestBit(img.at(layout::kMemChSkipBits), 512));  // PSKIP is stored as both bits
    EXPECT_TRUE(TestBit(img.at(layout::kMemChPSkipBits), 512));

    datCh r(img.data());
    r.Read(kChMemory, 307);
    ASSERT_TRUE(r.IsInUse());
    EXPECT_EQ(r.freq, 145000000u);
    EXPECT_EQ(r.offset, 600000u);
    EXPECT_EQ(r.duplex, 1);
    EXPECT_EQ(r.step, 14);
    EXPECT_EQ(r.skip, 3);
    EXPECT_EQ(r.toneMode, 2);
    EXPECT_EQ(r.tsqlFreqIdx, 12);
    EXPECT_EQ(r.cancelFreq, 1230);
    EXPECT_EQ(Field(r.name, 16), "REPEATER 1      ");
}

TEST_F(ChannelTest, UnusedRowWriteBlanksTheNameAndSetsTheFreeBit)
{
    UseMemSlot(0, 0, 0);
    datCh w = MakeChannel(kModeFm);
    w.Write(kChMemory, 0);
    ASSERT_FALSE(TestBit(img.at(layout::kMemChFreeBits), 0));

    // Writing the row as unused sets its free bit and blanks the 16-byte name at byte 12 of the
    // record. A later read gives frequency 0, not the old 145 MHz.
    w.SetInUse(false);
    w.Write(kChMemory, 0);
    EXPECT_TRUE(TestBit(img.at(layout::kMemChFreeBits), 0));
    EXPECT_EQ(Field(reinterpret_cast<const char*>(img.at(layout::kMemCh + 12)), 16), Padded("", 16));

    datCh r(img.data());
    r.Read(kChMemory, 0);
    EXPECT_FALSE(r.IsInUse());
    EXPECT_EQ(r.freq, 0u);
    EXPECT_EQ(Field(r.name, 16), Padded("", 16));
}

// Group 0, slot 5 was given no channel, so writing index 5 has nowhere to go and no byte of the
// image changes.
TEST_F(ChannelTest, EmptyMemorySlotWritesNothing)
{
    const std::vector<std::uint8_t> before = img.bytes;
    datCh w = MakeChannel(kModeFm);
    w.Write(kChMemory, 5);
    EXPECT_EQ(img.bytes, before);
}

TEST_F(ChannelTest, ModeDecidesWhichOfBytes28To50AreWritten)
{
    struct Case {
        std::uint8_t mode;
        int firstChanged;  // -1: none of bytes 28..50 may change
        int lastChanged;
    };
    // -1 as both bounds means no byte may change. AM modes leave bytes 28 to 50 alone, FM writes
    // only the 7 bytes 28 to 34, and DV may write all 23.
    const Case cases[] = {{kModeAm, -1, -1}, {kModeAmN, -1, -1}, {kModeFm, 28, 34}, {kModeDv, 28, 50}};
    for (const Case& c : cases) {
        UseMemSlot(0, 1, 1);
        std::uint8_t* rec = img.at(layout::kMemCh + 51);
        // Filling bytes 28 to 50 with 0xA5 before each write exposes any byte that a mode should
        // leave alone but changes.
        std::memset(rec + 28, 0xA5, 23);
        datCh w = MakeChannel(c.mode);
        w.Write(kChMemory, 1);
        for (int b = 28; b <= 50; ++b) {
            const bool mayChange = b >= c.firstChanged && b <= c.lastChanged;
            if (!mayChange) {
                EXPECT_EQ(rec[b], 0xA5) << "mode " << int(c.mode) << " byte " << b;
            }
        }
    }
}

TEST_F(ChannelTest, DvRpt1GatewayLetterIsBlankedOnlyWhenRpt2IsSet)
{
    struct Case {
        const char* rpt1;
        const char* rpt2;
        const char* stored;
    };
    // The gateway letter G in RPT1 is blanked only when RPT2 is not blank. An RPT1 ending in B is
    // kept, even when RPT2 ends in G.
    const Case cases[] = {
        {"JP1YIU G", "JP1YIU A", "JP1YIU  "},
        {"JP1YIU G", "        ", "JP1YIU G"},
        {"JP1YIU B", "JP1YIU G", "JP1YIU B"},
    };
    for (const Case& c : cases) {
        datCh w(img.data());
        w.mode = kModeDv;
        std::memcpy(w.rpt1Call, c.rpt1, 8);
        std::memcpy(w.rpt2Call, c.rpt2, 8);
        w.Write(kChCall, 2);
        // Write also changes the datCh's own RPT1, not just the image.
        EXPECT_EQ(Field(w.rpt1Call, 8), c.stored) << "record";
        datCh r(img.data());
        r.Read(kChCall, 2);
        EXPECT_EQ(Field(r.rpt1Call, 8), c.stored) << "image";
        EXPECT_EQ(Field(r.rpt2Call, 8), c.rpt2);
    }
}

TEST_F(ChannelTest, UnitNibblesAreSwappedBetweenVfoAndChannelRecords)
{
    // VFO byte 8: offset unit high, frequency unit low; channel byte 8 the other way.
    img.at(layout::kVfo)[8] = 0x12;
    // In a VFO record, byte 8 = 0x12 reads as frequency unit 2 and offset unit 1. The same byte in
    // a memory channel reads the other way round: 1 and 2.
    datCh v(img.data());
    v.Read(kChVfo, 0);
    EXPECT_EQ(v.freqUnit, 2);
    EXPECT_EQ(v.offsetUnit, 1);

    UseMemSlot(0, 0, 0);
    img.at(layout::kMemCh)[8] = 0x12;
    datCh c(img.data());
    c.Read(kChMemory, 0);
    EXPECT_EQ(c.freqUnit, 1);
    EXPECT_EQ(c.offsetUnit, 2);

    // A VFO record keeps its units on write; a channel gets them recomputed.
    v.Write(kChVfo, 2);
    EXPECT_EQ(img.at(layout::kVfo + 17)[8], 0x12);
}

TEST_F(ChannelTest, ChannelUnitsAreChosenForTheFrequencyOnWrite)
{
    struct Case {
        std::uint32_t freq;
        std::uint32_t offset;
        std::uint8_t unitByte;  // frequency unit high, offset unit low
    };
    // The frequency unit follows the frequency: 145 MHz sits on the 5 kHz grid and gives 0, and
    // 145.0125 MHz needs 6.25 kHz and gives 1. Beside 145.0125 MHz, an offset of 600000 (96 steps
    // of 6250) gets 1, while 5000 gets 0. The air band gets 2 even at 118.000 MHz.
    const Case cases[] = {
        {145000000, 600000, 0x00},
        {145012500, 600000, 0x11},
        {145012500, 5000, 0x10},
        {118008333, 0, 0x20},  // air band: 8.33 kHz
        {118000000, 0, 0x20},
    };
    for (const Case& c : cases) {
        datCh w(img.data());
        w.freq = c.freq;
        w.offset = c.offset;
        // Setting both units to 0x0F shows that a channel write does not reuse what the record
        // held.
        w.freqUnit = w.offsetUnit = 0x0F;  // whatever the record held
        w.Write(kChCall, 0);
        EXPECT_EQ(img.at(layout::kCallCh)[8], c.unitByte) << c.freq;
        EXPECT_EQ(w.freqUnit, c.unitByte >> 4);
    }
}

TEST_F(ChannelTest, VfoIndexMapsToBandSlotAndCallSignBlock)
{
    struct Case {
        int index;
        int band;
        int slot;
        int block;  // 0: slots 0..4, 1: slots 5..8
    };
    // Indexes 0 to 9 alternate bands over slots 0 to 4, and 10 to 17 alternate bands over slots 5
    // to 8: index 9 is band 1, slot 4, and index 17 is band 1, slot 8. Each band has nine 17-byte
    // records (153 bytes) and two 24-byte call-sign blocks.
    const Case cases[] = {{0, 0, 0, 0}, {9, 1, 4, 0}, {10, 0, 5, 1}, {17, 1, 8, 1}};
    for (const Case& c : cases) {
        RecordImage fresh;
        std::uint8_t* vfo = fresh.at(layout::kVfo + 153 * c.band + 17 * c.slot);
        PutBe32(vfo, 430000000);
        vfo[9] = 5;  // DV
        // A block holds UR, RPT1 and RPT2 as 8 plain bytes each, not packed.
        fresh.SetText(layout::kVfoCallSigns + 48 * c.band + 24 * c.block, "URCALL  RPT1    RPT2    ", 24);
        datCh r(fresh.data());
        r.Read(kChVfo, c.index);
        EXPECT_EQ(r.freq, 430000000u) << c.index;
        EXPECT_EQ(r.mode, kModeDv);
        EXPECT_EQ(Field(r.urCall, 8), "URCALL  ") << c.index;
        EXPECT_EQ(Field(r.rpt2Call, 8), "RPT2    ");

        // Written back to the same places, with the call signs in plain text.
        std::memcpy(r.urCall, "NEWCALL ", 8);
        r.Write(kChVfo, c.index);
        EXPECT_EQ(GetBe32(vfo), 430000000u);
        EXPECT_EQ(Field(reinterpret_cast<const char*>(fresh.at(layout::kVfoCallSigns + 48 * c.band + 24 * c.block)), 8),
                  "NEWCALL ");
    }
}

TEST_F(ChannelTest, VfoRecordHoldsFmAndDvFieldsAtOnce)
{
    datCh w(img.data());
    w.freq = 146520000;
    w.mode = kModeFm;
    w.duplex = 2;
    w.toneMode = 4;      // DTCS
    w.dtcsPolarity = 5;  // BOTH R
    w.tsqlFreqIdx = 49;
    w.toneFreqIdx = 37;
    w.dtcsCode = 103;
    // The canceller is kept in tens of Hz, so 5110 is 511 x 10.
    w.cancelFreq = 5110;  // largest 9-bit value
    w.dvSql = 4;
    w.dvCsqlCode = 99;
    std::memcpy(w.rpt1Call, "JR6YPR A", 8);
    w.Write(kChCurrent, 1);

    datCh r(img.data());
    r.Read(kChCurrent, 1);
    EXPECT_EQ(r.freq, 146520000u);
    EXPECT_EQ(r.duplex, 2);
    EXPECT_EQ(r.toneMode, 4);
    EXPECT_EQ(r.dtcsPolarity, 5);
    EXPECT_EQ(r.tsqlFreqIdx, 49);
    EXPECT_EQ(r.toneFreqIdx, 37);
    EXPECT_EQ(r.dtcsCode, 103);
    EXPECT_EQ(r.cancelFreq, 5110);
    EXPECT_EQ(r.dvSql, 4);
    EXPECT_EQ(r.dvCsqlCode, 99);
    EXPECT_EQ(Field(r.rpt1Call, 8), "JR6YPR A");
    // The current channel of band 1 is the 57-byte record at kCurCh + 57. Its RPT1 sits in plain
    // text 8 bytes after the 17-byte VFO part.
    EXPECT_EQ(Field(reinterpret_cast<const char*>(img.at(layout::kCurCh + 57 + 17 + 8)), 8), "JR6YPR A");
}

TEST_F(ChannelTest, RepeaterStoresStepCountsWithTheirUnits)
{
    struct Case {
        std::uint32_t freq;
        std::uint32_t offset;
        std::uint8_t byte0;   // unit bits and count bits 18-16
        std::uint16_t freqCount;
        std::uint16_t offsetCount;
    };
    // A count is the frequency divided by its unit. 145012500 / 6250 = 23202. 439000000 / 5000 =
    // 87800: its bit 16 goes into byte 0 (0x01) and its low 16 bits into bytes 1 and 2. 1299990000
    // / 5000 = 259998 puts 3 into bits 18 to 16.
    const Case cases[] = {
        {145012500, 600000, 0xC0, 23202, 96},           // 6.25 kHz for both
        {439000000, 5000000, 0x01, 87800 & 0xFFFF, 1000},  // 5 kHz, count above 16 bits
        {118000000, 0, 0x00, 23600, 0},                 // air band: never 8.33 kHz in the list
        {145006250, 600000, 0xC0, 23201, 96},
        {1299990000, 20000000, 0x03, 259998 & 0xFFFF, 4000},
    };
    // A count of 1 in group 0 makes index 0 part of the list. An index past the list's count reads
    // as unused, as the round-trip test below shows.
    SetRptGroupCount(img.data(), 0, 1);
    for (const Case& c : cases) {
        datCh w(img.data());
        // Starting each case from the default repeater gives every case the same fields apart from
        // the two frequencies.
        w.Read(kChDefaultRpt, 0);
        w.freq = c.freq;
        w.offset = c.offset;
        w.Write(kChRepeater, 0);
        const std::uint8_t* rec = img.at(layout::kRpt);
        EXPECT_EQ(rec[0], c.byte0) << c.freq;
        EXPECT_EQ(GetBe16(rec + 1), c.freqCount) << c.freq;
        EXPECT_EQ(GetBe16(rec + 3), c.offsetCount) << c.freq;
        datCh r(img.data());
        r.Read(kChRepeater, 0);
        EXPECT_EQ(r.freq, c.freq);
        EXPECT_EQ(r.offset, c.offset);
    }
}

TEST_F(ChannelTest, RepeaterFieldsRoundTrip)
{
    // Groups 1 and 2 stay empty, so index 2 is the first entry after group 0's two, and it reads
    // back with rptGroup 3.
    SetRptGroupCount(img.data(), 0, 2);
    SetRptGroupCount(img.data(), 3, 1);
    datCh w(img.data());
    std::memcpy(w.name, "Tokyo Tower     ", 16);
    std::memcpy(w.rptSubName, "Minato  ", 8);
    std::memcpy(w.rptCall, "JP1YIU A", 8);
    std::memcpy(w.gwCall, "JP1YIU G", 8);
    w.rptMode = 2;
    w.duplex = 1;
    w.rptTone = 2;
    w.position = 2;
    w.rptToneFreqIdx = 20;
    w.useFrom = 1;
    w.utcOffset = -300;
    w.gwIndex = 2;
    w.freq = 439010000;
    w.offset = 5000000;
    w.latitude[0] = 35;
    w.latitude[3] = 'N';
    w.Write(kChRepeater, 2);

    datCh r(img.data());
    r.Read(kChRepeater, 2);
    ASSERT_TRUE(r.IsInUse());
    EXPECT_EQ(Field(r.name, 16), "Tokyo Tower     ");
    EXPECT_EQ(Field(r.rptSubName, 8), "Minato  ");
    EXPECT_EQ(Field(r.rptCall, 8), "JP1YIU A");
    EXPECT_EQ(Field(r.gwCall, 8), "JP1YIU G");
    EXPECT_EQ(r.rptMode, 2);
    EXPECT_EQ(r.duplex, 1);
    EXPECT_EQ(r.rptTone, 2);
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(r.rptToneFreqIdx, 20);
    EXPECT_EQ(r.useFrom, 1);
    EXPECT_EQ(r.utcOffset, -300);
    EXPECT_EQ(r.gwIndex, 2);
    EXPECT_EQ(r.rptGroup, 3);
    EXPECT_EQ(r.latitude[3], 'N');

    // The three groups set above give three entries in all, so index 3 is one past the list.
    r.Read(kChRepeater, 3);  // beyond the list's count
    EXPECT_FALSE(r.IsInUse());
}

// Records built byte by byte as the radio stores them: every field decodes
// from its own bits, and writing the record back gives the same bytes. A
// field read and written at the same wrong place would pass the round trips
// above but not this.
TEST_F(ChannelTest, RecordFieldsSitAtTheRadiosOffsets)
{
    // Compares the image from addr with a snapshot taken before decoding, and reports each byte
    // that differs.
    const auto expectSameBytes = [this](int addr, const std::vector<std::uint8_t>& bytes, const char* what) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(img.at(addr)[i], bytes[i]) << what << " byte " << i;
    };
    const auto take = [this](int addr, int n) { return std::vector<std::uint8_t>(img.at(addr), img.at(addr) + n); };

    // Call channel 0 in FM, call channel 1 in DV.
    SetBit(img.at(layout::kCallChFreeBits), 0, 0);
    SetBit(img.at(layout::kCallChFreeBits), 1, 0);
    std::uint8_t* fm = img.at(layout::kCallCh);
    PutBe32(fm, 145012500);
    PutBe32(fm + 4, 5000);
    fm[8] = 0x10;  // frequency 6.25 kHz, offset 5 kHz
    fm[9] = 0;     // FM
    fm[10] = 4;    // 10 kHz
    fm[11] = 0x2A; // DUP+, low nibble kept
    img.SetText(layout::kCallCh + 12, "PIN FM", 16);
    // The last byte, 228, decodes as canceller 2280, in tens of Hz.
    const std::uint8_t fmFields[7] = {6, 1, 12, 37, 103, 0x00, 228};  // TSQL-R, TN-RR, ..., 2280 Hz
    std::memcpy(fm + 28, fmFields, 7);
    std::uint8_t* dv = img.at(layout::kCallCh + 51);
    PutBe32(dv, 145000000);
    dv[9] = 5;  // DV
    img.SetText(layout::kCallCh + 51 + 12, "PIN DV", 16);
    dv[28] = 2;  // DSQL
    dv[29] = 42;
    PackCallSign7(dv + 30, "CQCQCQ  ");
    PackCallSign7(dv + 37, "JP1YIU A");
    PackCallSign7(dv + 44, "JP1YIU G");
    // The snapshots are taken after the bytes are built, and WriteBack must reproduce them
    // exactly, including the kept low nibble of byte 11.
    const auto fmBytes = take(layout::kCallCh, 51);
    const auto dvBytes = take(layout::kCallCh + 51, 51);

    datCh r(img.data());
    r.Read(kChCall, 0);
    EXPECT_EQ(r.freq, 145012500u);
    EXPECT_EQ(r.offset, 5000u);
    EXPECT_EQ(r.freqUnit, 1);
    EXPECT_EQ(r.offsetUnit, 0);
    EXPECT_EQ(r.mode, kModeFm);
    EXPECT_EQ(r.step, 14);
    EXPECT_EQ(r.duplex, 2);
    EXPECT_EQ(Field(r.name, 16), Padded("PIN FM", 16));
    EXPECT_EQ(r.toneMode, 3);
    EXPECT_EQ(r.dtcsPolarity, 3);
    EXPECT_EQ(r.tsqlFreqIdx, 12);
    EXPECT_EQ(r.toneFreqIdx, 37);
    EXPECT_EQ(r.dtcsCode, 103);
    EXPECT_EQ(r.cancelFreq, 2280);
    // WriteBack writes to the kind and index of the last Read.
    r.WriteBack();
    expectSameBytes(layout::kCallCh, fmBytes, "FM channel");

    r.Read(kChCall, 1);
    EXPECT_EQ(r.mode, kModeDv);
    EXPECT_EQ(r.dvSql, 2);
    EXPECT_EQ(r.dvCsqlCode, 42);
    EXPECT_EQ(Field(r.urCall, 8), "CQCQCQ  ");
    EXPECT_EQ(Field(r.rpt1Call, 8), "JP1YIU A");
    EXPECT_EQ(Field(r.rpt2Call, 8), "JP1YIU G");
    r.WriteBack();
    expectSameBytes(layout::kCallCh + 51, dvBytes, "DV channel");

    // VFO index 3: band 1, slot 1, with the first call-sign block of band 1.
    const int vfoAt = layout::kVfo + 153 + 17;
    const std::uint8_t vfo[17] = {
        0x19, 0xCF, 0x0E, 0x40,  // 433 MHz
        0, 0, 0, 0,
        0x01,  // offset unit 5 kHz (high nibble), frequency unit 6.25 kHz (low nibble)
        5,     // DV
        14,    // Auto
        0x92,  // CSQL (code 4) in bits 7-5; canceller 300 bits 8-4
        0xC6,  // canceller bits 3-0; DUP- in bits 3-2; polarity TR-RN
        0xC6,  // TSQL tone 49 in bits 7-2; repeater tone 37 bits 5-4
        0x59,  // repeater tone 37 bits 3-0; tone mode code 9
        77,    // DTCS code
        99,    // DV squelch code
    };
    std::memcpy(img.at(vfoAt), vfo, 17);
    // Band 1's first call-sign block starts 48 bytes in. RPT1 ends in B here.
    img.SetText(layout::kVfoCallSigns + 48, "CQCQCQ  JP1YIU BJP1YIU G", 24);
    r.Read(kChVfo, 3);
    EXPECT_EQ(r.freq, 433000000u);
    EXPECT_EQ(r.freqUnit, 1);
    EXPECT_EQ(r.offsetUnit, 0);
    EXPECT_EQ(r.mode, kModeDv);
    EXPECT_EQ(r.step, 28);
    EXPECT_EQ(r.dvSql, 4);
    // The packed canceller value 300 reads as 3000, in tens of Hz.
    EXPECT_EQ(r.cancelFreq, 3000);
    EXPECT_EQ(r.duplex, 1);
    EXPECT_EQ(r.dtcsPolarity, 4);
    EXPECT_EQ(r.tsqlFreqIdx, 49);
    EXPECT_EQ(r.toneFreqIdx, 37);
    EXPECT_EQ(r.toneMode, 7);
    EXPECT_EQ(r.dtcsCode, 77);
    EXPECT_EQ(r.dvCsqlCode, 99);
    EXPECT_EQ(Field(r.rpt1Call, 8), "JP1YIU B");
    r.WriteBack();
    expectSameBytes(vfoAt, std::vector<std::uint8_t>(vfo, vfo + 17), "VFO");

    // Repeater position 0: FM, 6.25 kHz counts above 16 bits.
    SetRptGroupCount(img.data(), 0, 1);
    std::uint8_t* rpt = img.at(layout::kRpt);
    rpt[0] = 0xC1;              // both units 6.25 kHz, count bits 18-16 = 1
    PutBe16(rpt + 1, 0x1262);   // 70242 x 6.25 kHz = 439.0125 MHz
    PutBe16(rpt + 3, 800);      // 5 MHz
    PutBe16(rpt + 5, 7);        // gateway index
    rpt[7] = 0x56;              // FM (code 1), DUP-, TONE, exact position
    rpt[8] = 20;
    PackCallSign7(rpt + 9, "JR1VF  B");
    img.SetText(layout::kRpt + 16, "PIN RPT", 16);
    img.SetText(layout::kRpt + 32, "SUB", 8);
    const std::uint8_t position[8] = {35, 0x27, 0x10, 'N', 139, 0x0B, 0xB8, 'E'};
    std::memcpy(rpt + 40, position, 8);
    // The UTC offset -284 is stored as a 16-bit two's complement value.
    PutBe16(rpt + 48, static_cast<std::uint16_t>(-284));
    // The gateway call and the USE(FROM) bit live in tables apart from the 50-byte record, and are
    // reached by the same position.
    PackCallSign7(img.at(layout::kRptGatewayCall), "JR1VF  G");
    SetBit(img.at(layout::kRptUseFromBits), 0, 1);
    // Only the 50 record bytes are snapshotted. The gateway and USE(FROM) tables are checked
    // through the decoded fields.
    const auto rptBytes = take(layout::kRpt, 50);
    r.Read(kChRepeater, 0);
    EXPECT_EQ(r.rptMode, 0);
    EXPECT_EQ(r.duplex, 1);
    EXPECT_EQ(r.rptTone, 1);
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(r.freqUnit, 1);
    EXPECT_EQ(r.offsetUnit, 1);
    EXPECT_EQ(r.freq, 439012500u);
    EXPECT_EQ(r.offset, 5000000u);
    EXPECT_EQ(r.gwIndex, 7);
    EXPECT_EQ(r.rptToneFreqIdx, 20);
    EXPECT_EQ(r.utcOffset, -284);
    EXPECT_EQ(r.useFrom, 1);
    EXPECT_EQ(Field(r.rptCall, 8), "JR1VF  B");
    EXPECT_EQ(Field(r.gwCall, 8), "JR1VF  G");
    EXPECT_EQ(Field(r.rptSubName, 8), Padded("SUB", 8));
    EXPECT_EQ(r.latitude[0], 35);
    EXPECT_EQ(r.longitude[3], 'E');
    r.WriteBack();
    expectSameBytes(layout::kRpt, rptBytes, "repeater");

    // Scan edge 4 and the GPS memory in record 7 at order position 0.
    SetBit(img.at(layout::kScanEdgeFreeBits), 4, 0);
    // A scan edge is a 28-byte record: low edge, high edge, bytes 8 and 9, the mode and step
    // codes, and the name at byte 12.
    std::uint8_t* edge = img.at(layout::kScanEdge + 28 * 4);
    PutBe32(edge, 144000000);
    PutBe32(edge + 4, 146000000);
    edge[8] = edge[9] = 0;
    edge[10] = 1;  // FM-N
    edge[11] = 8;  // 25 kHz
    img.SetText(layout::kScanEdge + 28 * 4 + 12, "PIN EDGE", 16);
    const auto edgeBytes = take(layout::kScanEdge + 28 * 4, 28);
    r.Read(kChScanEdge, 4);
    EXPECT_EQ(r.freqLow, 144000000u);
    EXPECT_EQ(r.freq, 146000000u);
    EXPECT_EQ(r.mode, kModeFmN);
    EXPECT_EQ(r.step, 18);
    r.WriteBack();
    expectSameBytes(layout::kScanEdge + 28 * 4, edgeBytes, "scan edge");

    // Order position 0 names GPS record 7, and group 0 starts at 0. So Read(kChGps, 0) reaches the
    // 34-byte record at kGps + 34 * 7: position, BCD stamp, 32-bit altitude at 14, and name at 18.
    PutBe16(img.at(layout::kGpsOrder), 7);
    PutBe16(img.at(layout::kGpsGroupFirst), 0);
    std::uint8_t* gps = img.at(layout::kGps + 34 * 7);
    std::memcpy(gps, position, 8);
    const std::uint8_t stamp[6] = {0x31, 0x12, 0x25, 0x23, 0x59, 0x58};
    std::memcpy(gps + 8, stamp, 6);
    PutBe32(gps + 14, 12345);
    img.SetText(layout::kGps + 34 * 7 + 18, "PIN GPS", 16);
    const auto gpsBytes = take(layout::kGps + 34 * 7, 34);
    r.Read(kChGps, 0);
    ASSERT_TRUE(r.IsInUse());
    EXPECT_EQ(r.gpsAltitude, 12345);
    EXPECT_EQ(r.gpsDateTime[0], 0x31);
    EXPECT_EQ(r.latitude[3], 'N');
    EXPECT_EQ(Field(r.gpsName, 16), Padded("PIN GPS", 16));
    r.WriteBack();
    expectSameBytes(layout::kGps + 34 * 7, gpsBytes, "GPS memory");
}

// The records the test above leaves out: radio memories, the current channel
// of a band, and the received-call history with each kind of type data.
TEST_F(ChannelTest, MoreRecordFieldsSitAtTheRadiosOffsets)
{
    const auto take = [this](int addr, int n) { return std::vector<std::uint8_t>(img.at(addr), img.at(addr) + n); };
    datCh r(img.data());

    // Radio memory index 203 (group 2, position 3) holds record 17.
    PutBe16(img.at(layout::kRadioMemOrder + 100 * 2 + 2 * 3), 17);
    // Each group's order entries take 100 bytes, so index 203 reads entry 3 of group 2, which
    // names record 17. Radio records are 20 bytes: a frequency, then a name.
    std::uint8_t* radio = img.at(layout::kRadioMem + 20 * 17);
    PutBe32(radio, 87500000);
    img.SetText(layout::kRadioMem + 20 * 17 + 4, "PIN RADIO", 16);
    // The skip flag lives in a separate bit table, and it must survive the WriteBack.
    SetBit(img.at(layout::kRadioMemSkipBits), 17, 1);
    const auto radioBytes = take(layout::kRadioMem + 20 * 17, 20);
    r.Read(kChRadio, 203);
    ASSERT_TRUE(r.IsInUse());
    EXPECT_EQ(r.freq, 87500000u);
    EXPECT_EQ(Field(r.name, 16), Padded("PIN RADIO", 16));
    EXPECT_EQ(r.skip, 1);
    r.WriteBack();
    EXPECT_EQ(take(layout::kRadioMem + 20 * 17, 20), radioBytes);
    EXPECT_TRUE(TestBit(img.at(layout::kRadioMemSkipBits), 17));

    // Current channel of band 1: a VFO record, three plain call signs, a name.
    const int cur = layout::kCurCh + 57;
    PutBe32(img.at(cur), 439010000);
    img.at(cur)[9] = 5;  // DV
    img.SetText(cur + 17, "CQCQCQ  JP1YIU AJP1YIU G", 24);
    img.SetText(cur + 41, "PIN CURRENT", 16);
    const auto curBytes = take(cur, 57);
    r.Read(kChCurrent, 1);
    EXPECT_EQ(r.freq, 439010000u);
    EXPECT_EQ(Field(r.urCall, 8), "CQCQCQ  ");
    EXPECT_EQ(Field(r.rpt1Call, 8), "JP1YIU A");
    EXPECT_EQ(Field(r.rpt2Call, 8), "JP1YIU G");
    EXPECT_EQ(Field(r.name, 16), Padded("PIN CURRENT", 16));
    r.WriteBack();
    EXPECT_EQ(take(cur, 57), curBytes);

    // Received call: entry 4 shown at position 1.
    img.at(layout::kRxHistOrder + 4)[0] = 1;
    // The order byte of entry 4 is 1, so position 1 shows entry 4. Its 46-byte call block holds
    // the caller, a 4-byte suffix, RPT1, RPT2 and the called call, then the frequency at 36 and
    // the BCD date and time at 40.
    img.at(layout::kRxHistStatus + 4)[0] = 0x02;
    const int call = layout::kRxHistCall + 46 * 4;
    img.SetText(call, "JA1ABC  ID51JP1YIU AJP1YIU GCQCQCQ  ", 36);
    PutBe32(img.at(call + 36), 439010000);
    const std::uint8_t stamp[6] = {0x24, 0x12, 0x31, 0x23, 0x59, 0x01};
    std::memcpy(img.at(call + 40), stamp, 6);
    // The 92-byte position block holds latitude and longitude, altitude at 8, symbol at 12, SSID
    // at 15, a timestamp at 25 and the message at 49.
    const int pos = layout::kRxHistPos + 92 * 4;
    const std::uint8_t position[8] = {35, 0x27, 0x10, 'N', 139, 0x0B, 0xB8, 'E'};
    std::memcpy(img.at(pos), position, 8);
    PutBe32(img.at(pos + 8), 1234);
    img.SetText(pos + 12, "/>", 2);
    img.at(pos + 15)[0] = 9;
    PutBe32(img.at(pos + 25), 0x01020304);
    img.SetText(pos + 49, "ON THE AIR", 43);
    r.Read(kChRxHis, 1);
    ASSERT_TRUE(r.IsInUse());
    EXPECT_EQ(r.rxStatus, 2);
    EXPECT_EQ(r.rxBk, 0);
    EXPECT_EQ(Field(r.rxCaller, 8), "JA1ABC  ");
    EXPECT_EQ(Field(r.rxCallerSuffix, 4), "ID51");
    EXPECT_EQ(Field(r.rxRpt1, 8), "JP1YIU A");
    EXPECT_EQ(Field(r.rxRpt2, 8), "JP1YIU G");
    EXPECT_EQ(Field(r.rxCalled, 8), "CQCQCQ  ");
    EXPECT_EQ(r.rxFreq, 439010000u);
    EXPECT_EQ(0, std::memcmp(r.rxDate, stamp, 3));
    EXPECT_EQ(0, std::memcmp(r.rxTime, stamp + 3, 3));
    EXPECT_EQ(0, std::memcmp(r.rxLatitude, position, 4));
    EXPECT_EQ(0, std::memcmp(r.rxLongitude, position + 4, 4));
    EXPECT_EQ(r.rxAltitude, 1234u);
    EXPECT_EQ(Field(r.rxSymbol, 2), "/>");
    EXPECT_EQ(r.rxSsid[1], 9);
    EXPECT_EQ(r.rxTimeStamp[3], 4);
    EXPECT_EQ(Field(r.rxGpsMessage, 43), Padded("ON THE AIR", 43));

    // Type data: course and speed, or power, height, gain and directivity,
    // at byte 30, or after an object's name, flag and own type at byte 41.
    struct Case {
        std::uint8_t type, objectType;
        int at;
        bool motion;
    };
    // Types 1 and 6 carry course and speed at byte 30, and type 2 carries the other set there.
    // Types 3 and 4 put their data at 41, and their object type, 2 or 1, decides which set it is.
    const Case cases[] = {{1, 0, 30, true}, {6, 0, 30, true}, {2, 0, 30, false}, {3, 2, 41, false}, {4, 1, 41, true}};
    for (const Case& c : cases) {
        // Clearing the 20 bytes keeps one case's object name from reaching the next case.
        std::memset(img.at(pos + 29), 0, 20);
        img.at(pos + 29)[0] = c.type;
        if (c.objectType) {
            img.SetText(pos + 30, "OBJECT 01", 9);
            img.at(pos + 39)[0] = 1;
            img.at(pos + 40)[0] = c.objectType;
        }
        // As motion data, 0x010E is course 270 and 0x0037 is speed 55. As the other set, the same
        // bytes give power 0x01 and directivity 0x37. A field a type does not carry reads -1 or
        // 0xFF.
        const std::uint8_t data[4] = {0x01, 0x0E, 0x00, 0x37};
        std::memcpy(img.at(pos + c.at), data, 4);
        r.Read(kChRxHis, 1);
        const std::string what = "type " + std::to_string(c.type);
        EXPECT_EQ(r.rxCourse, c.motion ? 270 : -1) << what;
        EXPECT_EQ(r.rxSpeed, c.motion ? 55 : -1) << what;
        EXPECT_EQ(r.rxPower, c.motion ? 0xFF : 0x01) << what;
        EXPECT_EQ(r.rxDirectivity, c.motion ? 0xFF : 0x37) << what;
        EXPECT_EQ(r.rxObjectFlag, c.objectType ? 1 : 0xFF) << what;
        EXPECT_EQ(Field(r.rxObjectName, 9), c.objectType ? "OBJECT 01" : "         ") << what;
    }
}

TEST_F(ChannelTest, ScanLinkRowFindsThePositionthMemberAndKeepsItOnWriteBack)
{
    // Each link has a 4-byte member bitmap. Link 2 gets edges 3 and 17.
    std::uint8_t* set = img.at(layout::kScanLinkMembers + 4 * 2);
    SetBit(set, 3, 1);
    SetBit(set, 17, 1);
    SetBit(img.at(layout::kScanEdgeFreeBits), 17, 0);
    PutBe32(img.at(layout::kScanEdge + 28 * 17), 144000000);
    PutBe32(img.at(layout::kScanEdge + 28 * 17 + 4), 146000000);

    datCh r(img.data());
    // Index 2 * 26 + p asks link 2 for position p. Positions count set bits from 1, so position 1
    // is the lowest member (edge 3) and position 2 the next (edge 17).
    r.Read(kChScanLink, 2 * 26 + 0);
    EXPECT_FALSE(r.IsInUse());  // position 0 is never a member
    r.Read(kChScanLink, 2 * 26 + 1);
    EXPECT_EQ(r.linkEdge, 3);
    EXPECT_EQ(r.flags, 1);  // edge 3 itself is free
    r.Read(kChScanLink, 2 * 26 + 2);
    EXPECT_EQ(r.linkEdge, 17);
    EXPECT_EQ(r.flags, 7);
    EXPECT_EQ(r.linkEdgeLow, 144000000u);
    EXPECT_EQ(r.linkEdgeHigh, 146000000u);
    r.Read(kChScanLink, 2 * 26 + 3);
    EXPECT_FALSE(r.IsInUse());

    r.Read(kChScanLink, 2 * 26 + 2);
    // WriteAndReread keeps the member that the position found.
    r.WriteAndReread();
    EXPECT_EQ(r.linkEdge, 17);
    // Clearing linkSet and writing removes edge 17 from link 2's bitmap.
    r.linkSet = 0;
    r.Write(0, r.index);
    EXPECT_FALSE(TestBit(set, 17));
}

TEST_F(ChannelTest, HistoriesAreFilledFromTheLists)
{
    // Repeater list: a DV repeater with a gateway, an FM repeater.
    SetRptGroupCount(img.data(), 0, 2);
    datCh rpt(img.data());
    rpt.Read(kChDefaultRpt, 0);
    rpt.SetInUse(true);
    std::memcpy(rpt.name, "DV repeater     ", 16);
    std::memcpy(rpt.rptCall, "JP1YIU A", 8);
    std::memcpy(rpt.gwCall, "JP1YIU G", 8);
    rpt.Write(kChRepeater, 0);
    std::memcpy(rpt.name, "FM repeater     ", 16);
    std::memcpy(rpt.rptCall, "JR1VF   ", 8);
    rpt.rptMode = 0;
    rpt.duplex = 1;
    rpt.freq = 439500000;
    rpt.Write(kChRepeater, 1);
    // Your-call list: one entry.
    SetUrListCount(img.data(), 1);
    img.SetText(layout::kUrCall, "JA1ABC", 8);
    img.SetText(layout::kUrName, "Friend", 16);

    // The first From-DV order entry is 4, so position 0 is the call at kTxHistFromDv + 32, which
    // is the DV repeater's call.
    img.at(layout::kTxHistFromDvOrder)[0] = 4;
    img.SetText(layout::kTxHistFromDv + 8 * 4, "JP1YIU A", 8);
    img.at(layout::kTxHistFromFmOrder)[0] = 0;
    // This FM entry has the FM repeater's call and, after the 8-byte call, its frequency of 439.5
    // MHz.
    img.SetText(layout::kTxHistFromFm, "JR1VF", 8);
    PutBe32(img.at(layout::kTxHistFromFm + 8), 439500000);
    // To positions 0, 1 and 2 select entries 1, 2 and 3: a your-call, the DV repeater's call
    // written as "/JP1YIUA", and a call found in no list.
    img.at(layout::kTxHistToOrder)[0] = 1;
    img.at(layout::kTxHistToOrder)[1] = 2;
    img.at(layout::kTxHistToOrder)[2] = 3;
    img.SetText(layout::kTxHistTo + 8, "JA1ABC", 8);
    img.SetText(layout::kTxHistTo + 16, "/JP1YIUA", 8);
    img.SetText(layout::kTxHistTo + 24, "NOBODY", 8);

    struct Case {
        int kind;
        int index;
        int found;
        const char* name;
    };
    // An entry whose call matches nothing is still in use, with histFound 0 and a blank name.
    const Case cases[] = {
        {kChTxHisFromDv, 0, 1, "DV repeater     "},
        {kChTxHisFromFm, 0, 1, "FM repeater     "},
        {kChTxHisTo, 0, 1, "Friend          "},
        {kChTxHisTo, 1, 1, "DV repeater     "},
        {kChTxHisTo, 2, 0, "                "},
    };
    for (const Case& c : cases) {
        datCh r(img.data());
        r.Read(c.kind, c.index);
        EXPECT_TRUE(r.IsInUse()) << c.kind << "/" << c.index;
        EXPECT_EQ(r.histFound, c.found) << c.kind << "/" << c.index;
        EXPECT_EQ(Field(r.name, 16), c.name) << c.kind << "/" << c.index;
    }
}

TEST_F(ChannelTest, ReceivedHistoryDecodesStatusAndTypeData)
{
    img.at(layout::kRxHistOrder + 7)[0] = 0;  // entry 7 is shown at position 0
    img.at(layout::kRxHistStatus + 7)[0] = 0x68;  // bits 6, 5, 3: status 3, BK, EMR
    img.SetText(layout::kRxHistCall + 46 * 7, "JA1ABC  ", 8);
    PutBe32(img.at(layout::kRxHistCall + 46 * 7 + 36), 145000000);
    img.SetText(layout::kRxHistMsg + 20 * 7, "Hello", 20);
    std::uint8_t* pos = img.at(layout::kRxHistPos + 92 * 7);
    pos[29] = 5;  // weather data
    PutBe16(pos + 30, 270);
    // The temperature is a signed 16-bit value; -12 is stored as its two's complement.
    PutBe16(pos + 36, static_cast<std::uint16_t>(-12));
    pos[44] = 80;

    datCh r(img.data());
    r.Read(kChRxHis, 0);
    ASSERT_TRUE(r.IsInUse());
    EXPECT_EQ(r.rxStatus, 3);
    EXPECT_EQ(r.rxBk, 1);
    EXPECT_EQ(r.rxEmr, 1);
    EXPECT_EQ(Field(r.rxCaller, 8), "JA1ABC  ");
    EXPECT_EQ(r.rxFreq, 145000000u);
    // The mode reads as DV without any mode byte being set.
    EXPECT_EQ(r.rxMode, kModeDv);
    EXPECT_EQ(Field(r.rxMessage, 5), "Hello");
    EXPECT_EQ(r.rxWind[0], 270);
    EXPECT_EQ(r.rxTemperature, -12);
    EXPECT_EQ(r.rxHumidity, 80);
    EXPECT_EQ(r.rxCourse, -1);  // not part of weather data
    EXPECT_EQ(r.rxPower, 0xFF);

    r.Read(kChRxHis, 1);
    EXPECT_FALSE(r.IsInUse());
}

TEST_F(ChannelTest, NewGpsMemoryIsStampedFromTheInjectedClockInUtc)
{
    // Local 2020-01-02 05:00:30 minus 9 hours is 2020-01-01 20:00:30 UTC. In BCD that is day 01,
    // month 01, year 20, hour 20, minute 00, second 30.
    SetLocalTimeSource([] { return LocalDateTime{2020, 1, 2, 5, 0, 30}; });
    PutBe16(img.at(layout::kUtcOffset), 540);  // +9:00
    datCh r(img.data());
    r.Read(kChNewGps, 0);
    // The injected clock is removed right after the read, so it does not reach later tests.
    SetLocalTimeSource({});
    const std::uint8_t expected[6] = {0x01, 0x01, 0x20, 0x20, 0x00, 0x30};
    EXPECT_EQ(0, std::memcmp(r.gpsDateTime, expected, 6));
    // A new GPS memory gets altitude 0x7FFFFFFF. A blank one gets 0x99 in every date and time
    // byte.
    EXPECT_EQ(r.gpsAltitude, 0x7FFFFFFF);

    r.Read(kChBlankGps, 0);
    for (std::uint8_t b : r.gpsDateTime)
        EXPECT_EQ(b, 0x99);
}

TEST_F(ChannelTest, TemplateComesFromTheDefaultImageWhateverTheRecordsOwnImage)
{
    RecordImage defaults;
    // Template records are 17 bytes apart, and img holds a different frequency in the same slot,
    // so the result shows which image was read.
    PutBe32(defaults.at(layout::kTemplateCh + 17 * 2), 145000000);  // band index 3 = slot 2
    PutBe32(img.at(layout::kTemplateCh + 17 * 2), 435000000);
    PutBe32(defaults.at(layout::kTemplateCh + 17 * 8), 440000000);  // band indexes 0, 10 and above
    SetDefaultChannelImage(defaults.data());
    datCh r(img.data());
    r.LoadDefault(kChTemplate, 3);
    EXPECT_EQ(r.freq, 145000000u);
    // The record still points at its own image; only its data came from the defaults.
    EXPECT_EQ(r.image, img.data());
    EXPECT_TRUE(r.IsInUse());
    r.LoadDefault(kChTemplate, 15);
    EXPECT_EQ(r.freq, 440000000u);
    SetDefaultChannelImage(nullptr);
}

// Every index outside its kind's capacity, and every record or entry number an
// order or slot table yields outside its list, reads as not in use and writes
// nothing.
TEST_F(ChannelTest, OutOfRangeIndexesReadAsUnusedAndWriteNothing)
{
    // Tables that point outside their lists.
    img.SetSlot(1, 0, 1000);
    // Memory index 100 is group 1, slot 0. Its entry, 1000, lies past channels 0 to 999, even
    // though the free bit of channel 0 is cleared.
    SetBit(img.at(layout::kMemChFreeBits), 0, 0);
    // Order entries 500 and 300 and the history order bytes 10, 20 and 5 each point one past their
    // list.
    PutBe16(img.at(layout::kRadioMemOrder), 500);
    PutBe16(img.at(layout::kGpsOrder), 300);
    img.at(layout::kTxHistFromDvOrder)[0] = 10;
    img.at(layout::kTxHistToOrder)[0] = 20;
    img.at(layout::kTxHistReflOrder)[0] = 5;
    // Counts of 2500 repeaters and 300 your-calls make indexes 2500 and 300 one past the end.
    SetRptGroupCount(img.data(), 0, 2500);
    SetUrListCount(img.data(), 300);
    std::memset(img.at(layout::kRxHistOrder), 0, 50);

    struct Case {
        int kind;
        int index;
    };
    const Case cases[] = {
        {kChMemory, -1}, {kChMemory, 10000}, {kChMemory, 100},  // slot table holds 1000
        {kChSkip, 100}, {kChCall, 4}, {kChScanEdge, 25}, {kChScanEdge, -3},
        {kChScanLink, 260}, {kChRadio, 2600}, {kChRadio, 50}, {kChRadio, 0},
        {kChGps, 300}, {kChGps, 0}, {kChRepeater, 2500}, {kChYourCall, 300},
        {kChTxHisFromDv, 0}, {kChTxHisFromDv, 10}, {kChTxHisFromFm, 10}, {kChTxHisTo, 0},
        {kChTxHisReflector, 0}, {kChTxHisReflector, 5}, {kChRxHis, 50}, {kChRxHis, -1},
        {kChVfo, 18}, {kChVfo, -1}, {kChCurrent, 2},
    };
    for (const Case& c : cases) {
        datCh r(img.data());
        r.Read(c.kind, c.index);
        EXPECT_FALSE(r.IsInUse()) << "kind " << c.kind << " index " << c.index;

        const std::vector<std::uint8_t> before = img.bytes;
        datCh w(img.data());
        // The writer carries a frequency and a link member, so any write that did go through would
        // change bytes.
        w.freq = 145000000;
        w.linkEdge = 3;
        w.linkSet = 1;
        w.Write(c.kind, c.index);
        // Comparing the whole image also catches a write into any table, not only into the kind's
        // records.
        EXPECT_TRUE(img.bytes == before) << "kind " << c.kind << " index " << c.index;
    }
}

// The broadcast-receiver VFO frequency reads the record its index selects but
// is always written to the first; the memory-mode frequency has no index.
TEST_F(ChannelTest, BroadcastFrequenciesWriteWithoutAnIndex)
{
    PutBe32(img.at(layout::kBcFreq), 88100000);
    PutBe32(img.at(layout::kBcFreq + layout::kBcFreqSize), 76500000);
    PutBe32(img.at(layout::kBcMemModeFreq), 80000000);

    datCh r(img.data());
    EXPECT_EQ(r.Read(kChBcFreq, 0).freq, 88100000u);
    EXPECT_EQ(r.Read(kChBcFreq, 1).freq, 76500000u);
    // Index 2 lies past the two broadcast frequencies.
    EXPECT_FALSE(r.Read(kChBcFreq, 2).IsInUse());
    EXPECT_EQ(r.Read(kChBcMemFreq, 0).freq, 80000000u);
    EXPECT_EQ(r.Read(kChBcMemFreq, 3).freq, 80000000u);

    r.freq = 90000000;
    // The writes with index 1 and index 3 land on the first broadcast frequency and on the
    // memory-mode one. The second broadcast frequency stays at 76.5 MHz.
    r.Write(kChBcFreq, 1);
    r.Write(kChBcMemFreq, 3);
    EXPECT_EQ(GetBe32(img.at(layout::kBcFreq)), 90000000u);
    EXPECT_EQ(GetBe32(img.at(layout::kBcFreq + layout::kBcFreqSize)), 76500000u);
    EXPECT_EQ(GetBe32(img.at(layout::kBcMemModeFreq)), 90000000u);
}

// The blank scan edge: both edges at 108 MHz, in the air band, with the
// channel rule's unit (8.33 kHz), mode and step none.
TEST(DefaultRecords, BlankScanEdgeTakesTheChannelUnitsOfItsEdges)
{
    // Destination 0 is set for the test's scope, and the blank scan edge is read from it.
    ScopedDestination dest(0);
    datCh r;
    r.Read(kChBlankScanEdge, 0);
    EXPECT_EQ(r.freqLow, 108000000u);
    EXPECT_EQ(r.freq, 108000000u);
    EXPECT_EQ(r.freqLowUnit, kUnit8k33);
    EXPECT_EQ(r.freqUnit, kUnit8k33);
    EXPECT_EQ(r.mode, kModeNone);
    EXPECT_EQ(r.step, kStepNone);
}

// The kind table: {first, last, count, flag} of the list kinds; 0 and 19
// carry no rows.
TEST(ChTypeTable, RangesOfTheListKinds)
{
    struct Row {
        int first, last, count, flag;
    };
    const Row rows[20] = {
        {0, 0, 0, 0},    {0, 99, 100, 1}, {0, 999, 1000, 1}, {0, 99, 100, 1},   {0, 3, 4, 1},
        {0, 24, 25, 1},  {0, 24, 25, 1},  {0, 25, 26, 0},    {0, 2599, 500, 1}, {0, 26, 27, 0},
        {0, 299, 300, 1}, {0, 49, 50, 0}, {0, 2499, 2500, 1}, {0, 299, 300, 1}, {0, 9, 10, 1},
        {0, 9, 10, 1},   {0, 19, 20, 1},  {0, 4, 5, 1},      {0, 49, 50, 1},    {0, 0, 0, 0},
    };
    for (int kind = 0; kind < 20; ++kind) {
        EXPECT_EQ(GetChTypeFirstIndex(kind), rows[kind].first) << kind;
        EXPECT_EQ(GetChTypeLastIndex(kind), rows[kind].last) << kind;
        EXPECT_EQ(GetChTypeCount(kind), rows[kind].count) << kind;
        EXPECT_EQ(GetChTypeFlag(kind), rows[kind].flag) << kind;
    }
    // For kind 9, whose row flag is 0, the OrMax form gives 100000000 instead of 26. Kind 12 keeps
    // its own last index, 2499.
    EXPECT_EQ(GetChTypeFirstIndexOrZero(9), 0);
    EXPECT_EQ(GetChTypeLastIndexOrMax(9), 100000000);
    EXPECT_EQ(GetChTypeLastIndexOrMax(19), 100000000);
    EXPECT_EQ(GetChTypeLastIndexOrMax(12), 2499);
}

// Decoding and encoding back must not move bytes. On random images a first
// pass brings each record into the form the image can hold (units chosen for
// the frequency, unknown codes stored as 255, names of unused rows blanked);
// it may change only the record's own bytes. After it, decoding and encoding
// leave the image byte-identical.
TEST(ChannelProperty, ReadWriteOfEveryKindIsByteIdenticalOnRandomImages)
{
    struct Region {
        int address;
        int length;
    };
    struct KindCase {
        int kind;
        std::vector<int> indexes;
        std::vector<Region> regions;
    };
    // Every seventh memory index from 0 to 9999 touches each group of 100 while keeping the run
    // short.
    std::vector<int> memIndexes;
    for (int i = 0; i < 10000; i += 7)
        memIndexes.push_back(i);
    const auto range = [](int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(i);
        return v;
    };
    std::vector<int> radioIndexes;
    // Radio indexes are group * 100 + position, over all 26 groups and every third of 50
    // positions.
    for (int g = 0; g < 26; ++g)
        for (int p = 0; p < 50; p += 3)
            radioIndexes.push_back(g * 100 + p);
    // Regions list the bytes a kind may change on the first pass. A kind with no regions must
    // change nothing at all.
    const std::vector<KindCase> kinds = {
        // An unused memory row frees its slot, and with it the group's
        // count and the current channel that the group remembers.
        {kChMemory, memIndexes,
         {{layout::kMemCh, 51000}, {layout::kMemChSkipBits, 375}, {layout::kMemGroupChCount, 400},
          {layout::kMemGroupSlots, 40000}, {layout::kGroupSlot, 206}, {layout::kCurSlot, 4}}},
        {kChSkip, range(100), {{layout::kSkipCh, 5100}, {layout::kSkipChSkipBits, 39}}},
        {kChCall, range(4), {{layout::kCallCh, 204}, {layout::kCallChFreeBits, 1}}},
        {kChScanEdge, range(25), {{layout::kScanEdge, 700}, {layout::kScanEdgeFreeBits, 4}}},
        {kChScanLink, range(260), {{layout::kScanLinkMembers, 40}}},
        {kChRadio, radioIndexes, {{layout::kRadioMem, 10000}, {layout::kRadioMemSkipBits, 63}}},
        {kChGps, range(300), {{layout::kGps, 10200}}},
        {kChRepeater, range(2500),
         {{layout::kRpt, 125000}, {layout::kRptGatewayCall, 17500}, {layout::kRptUseFromBits, 313}}},
        {kChYourCall, range(300), {{layout::kUrCall, 2400}, {layout::kUrName, 4800}}},
        {kChTxHisFromDv, range(10), {}},
        {kChTxHisFromFm, range(10), {}},
        {kChTxHisTo, range(20), {}},
        {kChTxHisReflector, range(5), {}},
        {kChRxHis, range(50), {}},
        {kChVfo, range(18), {{layout::kVfo, 306}, {layout::kVfoCallSigns, 96}}},
        {kChCurrent, range(2), {{layout::kCurCh, 114}}},
        {kChBcFreq, range(1), {{layout::kBcFreq, 4}}},
        {kChBcMemFreq, range(1), {{layout::kBcMemModeFreq, 4}}},
        {kChTemplate, range(12), {}},
    };

    // The fixed seed gives the same random images on every run.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 3; ++round) {
        RecordImage img;
        // Random bytes fill the whole image. The slot table is then refilled: a quarter of the
        // slots get 65535, the rest a channel below 1000.
        for (auto& b : img.bytes)
            b = static_cast<std::uint8_t>(rng());
        // Working tables as a loaded image has them, filled from random numbers.
        for (int i = 0; i < 10000; ++i)
            img.SetSlot(i / 100, i % 100, rng() % 4 == 0 ? 65535u : rng() % 1000);
        // 50 repeater group counts of 0 to 59 each, and a your-call count from 0 to 300.
        for (int g = 0; g < 50; ++g)
            SetRptGroupCount(img.data(), g, static_cast<int>(rng() % 60));
        SetUrListCount(img.data(), static_cast<int>(rng() % 301));

        for (const KindCase& k : kinds) {
            const std::vector<std::uint8_t> start = img.bytes;
            datCh r(img.data());
            for (int index : k.indexes) {
                r.Read(k.kind, index);
                r.Write(k.kind, index);
            }
            // own marks every address inside the kind's regions; a change anywhere else fails the
            // first pass.
            std::vector<bool> own(img.bytes.size(), false);
            for (const Region& reg : k.regions)
                for (int a = reg.address; a < reg.address + reg.length; ++a)
                    own[a] = true;
            for (std::size_t a = 0; a < img.bytes.size(); ++a)
                if (!own[a] && img.bytes[a] != start[a]) {
                    ADD_FAILURE() << "kind " << k.kind << " changed byte " << a << " outside its records";
                    // Stopping at the first stray byte gives one failure per kind, not thousands.
                    break;
                }

            // The first pass may bring records into the form the image can hold. The second pass
            // must then leave every byte as it was.
            const std::vector<std::uint8_t> normal = img.bytes;
            for (int index : k.indexes) {
                r.Read(k.kind, index);
                r.Write(k.kind, index);
            }
            EXPECT_TRUE(img.bytes == normal) << "kind " << k.kind << " round " << round;
        }
    }
}

}  // namespace

#include "image/destination.h"
#include "settings/environ.h"

namespace {

TEST(DefaultRecords, DefaultRepeaterFollowsTheDestination)
{
    RecordImage img;
    struct Case {
        int dest;
        std::uint32_t offset;
        int duplex;
        char lat;
        char lon;
    };
    // Destination 8 gives a 5 MHz offset, duplex 1, and N and E. Destination 0 gives no offset
    // with N and W. Destination 1 gives no offset with S and E.
    const Case cases[] = {{8, 5000000, 1, 'N', 'E'}, {0, 0, 0, 'N', 'W'}, {1, 0, 0, 'S', 'E'}};
    for (const Case& c : cases) {
        indEnviron env;
        env.destination.code = c.dest;
        // InstallEnviron returns the environment it replaces. That one is put back right after the
        // read, because env is destroyed at the end of each loop pass.
        indEnviron* previous = InstallEnviron(&env);
        datCh r(img.data());
        r.Read(kChDefaultRpt, 0);
        InstallEnviron(previous);

        // Whatever the destination, the default repeater is not in use and has the call
        // "CALLSIGN", mode 2, UTC offset 32767 and gateway index 65535.
        EXPECT_FALSE(r.IsInUse());
        EXPECT_EQ(r.offset, c.offset) << c.dest;
        EXPECT_EQ(r.duplex, c.duplex) << c.dest;
        EXPECT_EQ(r.latitude[3], c.lat) << c.dest;
        EXPECT_EQ(r.longitude[3], c.lon) << c.dest;
        EXPECT_EQ(Field(r.rptCall, 8), "CALLSIGN");
        EXPECT_EQ(r.rptMode, 2);
        EXPECT_EQ(r.utcOffset, 32767);
        EXPECT_EQ(r.gwIndex, 65535);
    }
}

}  // namespace
