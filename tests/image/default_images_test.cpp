// The nine built-in default images: layout marks, empty lists, frequencies in
// the destination's bands and on the step grid, and set-mode values that the
// set-mode cells accept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "image/channel.h"
#include "image/chtype.h"
#include "image/default_image.h"
#include "image/dstar.h"
#include "image/destination.h"
#include "image/eeprom.h"
#include "image/layout.h"
#include "image/steps.h"
#include "image/validators.h"
#include "image/versions.h"
#include "image/worktables.h"
#include "dest_fixture.h"

namespace {

using Bytes = std::span<const std::uint8_t>;
using namespace layout;

// Reads a 16-bit big-endian value: the byte at a is the high byte, so bytes 0x12 0x34 give 0x1234.
std::uint32_t U16(Bytes img, std::uint32_t a) { return img[a] << 8 | img[a + 1]; }
// Reads a 32-bit big-endian value, with the byte at a as the most significant byte.
std::uint32_t U32(Bytes img, std::uint32_t a)
{
    // The first byte is widened to uint32 before the 24-bit shift because a promoted int could
    // overflow for bytes of 0x80 and above. The shifts by 16 and 8 stay within int range.
    return std::uint32_t{img[a]} << 24 | img[a + 1] << 16 | img[a + 2] << 8 | img[a + 3];
}
// Copies n raw bytes starting at a into a string, with no terminator search, so embedded spaces
// and NULs are kept and compare exactly.
std::string Text(Bytes img, std::uint32_t a, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(img.data() + a), n);
}
// Bits are numbered from the least significant bit of each byte. For example, n = 10 reads bit 2
// of the byte at base + 1.
bool TestBit(Bytes img, std::uint32_t base, unsigned n) { return img[base + n / 8] >> (n % 8) & 1; }

// Hertz per megahertz. Stored frequencies are in hertz, and the scope ranges are compared in
// megahertz.
constexpr std::uint32_t kMHz = 1000000;

// The 5 kHz / 6.25 kHz grid, or the 8.33 kHz grid in the air band (band 1).
bool IsOnStepGrid(std::uint32_t f, int band)
{
    // Only the position inside each 50 kHz block matters, because 50000 is a common multiple of
    // 5000 and 6250. For example, 145512500 Hz leaves r = 12500, which is a multiple of 6250.
    const std::uint32_t r = f % 50000;
    // In band 1 the allowed remainders are k * 50000 / 6 with integer division: 0, 8333, 16666,
    // 25000, 33333 and 41666. For example, 118008333 Hz leaves 8333 and matches k = 1.
    if (band == 1) {
        // k = 6 yields 50000, which r can never equal, so it adds no match.
        for (std::uint32_t k = 0; k <= 6; ++k)
            if (r == k * 50000 / 6)
                return true;
        return false;
    }
    // A remainder that is a multiple of either step passes. For example, 12500 passes through
    // 6250, and 45000 passes through 5000.
    return r % 5000 == 0 || r % 6250 == 0;
}

// The radio's mode and tuning-step rules per VFO slot of a band.
bool IsModeValidInSlot(int mode, int slot)
{
    // Maps a decoded mode value to the VFO slots that accept it. Any mode not listed, including
    // none, is rejected everywhere.
    switch (mode) {
    // AM is rejected in slots 2, 3, 6, 7 and 8 and accepted in the others.
    case kModeAm: return slot != 2 && slot != 3 && slot != 6 && slot != 7 && slot != 8;
    // AM-N is accepted only in slots 0 and 1.
    case kModeAmN: return slot < 2;
    case kModeFm:
    case kModeFmN: return slot != 0;
    // DV is rejected in slots 0, 4 and 5.
    case kModeDv: return slot != 0 && slot != 4 && slot != 5;
    default: return false;
    }
}
bool IsStepValidInSlot(int step, int slot, int dest)
{
    // Decoded step values outside 9..28, and the value 13, are never valid in any slot.
    if (step < 9 || step == 13 || step > 28)
        return false;
    // Slot 0 takes only steps 12, 18 and 28, and it does so for every destination.
    if (slot == 0)
        return step == 12 || step == 18 || step == 28;
    if (step == 12)
        return false;
    // Outside slot 0, step 28 passes only for destination 8. For example, step 28 in slot 3 passes
    // for dest 8 and fails for dest 0, while step 20 passes for both.
    return step != 28 || dest == 8;
}

// Asks whether the frequency is permitted with FM as the mode, which is the usability test used
// for all records here.
bool IsAllowed(std::uint32_t f) { return IsFreqAllowed(f, kModeFm); }

// Holds the fields that the usability checks need, decoded from either layout. Units, mode and
// step are small integers taken from nibbles or decoded from codes.
struct Record {
    std::uint32_t freq, offset;
    int freqUnit, offsetUnit, mode, step, duplex;
};
// Decodes a VFO-layout record: the frequency at +0 and the offset at +4, both big-endian. Byte 8
// holds the frequency unit in its low nibble and the offset unit in its high nibble. Duplex comes
// from bits 2-3 of byte 12.
Record VfoRecord(Bytes img, std::uint32_t a)
{
    return {U32(img, a),           U32(img, a + 4),
            img[a + 8] & 0x0F,     img[a + 8] >> 4,
            ModeCodeToValue(img[a + 9]), StepCodeToValue(img[a + 10]),
            img[a + 12] >> 2 & 3};
}
// Decodes a channel-layout record. The unit nibbles are the reverse of the VFO layout, with the
// frequency unit in the high nibble of byte 8, and duplex is the high nibble of byte 11.
Record ChannelRecord(Bytes img, std::uint32_t a)
{
    return {U32(img, a),           U32(img, a + 4),
            img[a + 8] >> 4,       img[a + 8] & 0x0F,
            ModeCodeToValue(img[a + 9]), StepCodeToValue(img[a + 10]),
            img[a + 11] >> 4};
}

// The unit codes are those the radio's rule chooses for the frequency and offset.
void ExpectRuleUnits(const Record& r)
{
    // 255 cannot come from a 4-bit unit nibble, so if the rule leaves either output untouched, the
    // comparison fails instead of passing by chance.
    std::uint8_t uf = 255, uo = 255;
    ChooseFreqUnits(&uf, &uo, r.freq, r.offset, false);
    EXPECT_EQ(r.freqUnit, uf);
    EXPECT_EQ(r.offsetUnit, uo);
}

// A record the radio accepts: frequency usable in its band and on the grid,
// mode and step valid there, and an offset that leads from the frequency into
// the same band.
void ExpectUsableRecord(int dest, const Record& r, const std::string& what)
{
    SCOPED_TRACE(what + " at " + std::to_string(r.freq) + " Hz");
    const int band = GetBandIndex(r.freq);
    const int slot = BandIndexToVfoSlot(band);
    EXPECT_TRUE(IsAllowed(r.freq));
    EXPECT_TRUE(IsOnStepGrid(r.freq, band));
    EXPECT_TRUE(IsModeValidInSlot(r.mode, slot)) << "mode " << r.mode;
    EXPECT_FALSE(IsModeInvalidOnBand(r.mode, r.freq)) << "mode " << r.mode;
    EXPECT_TRUE(IsStepValidInSlot(r.step, slot, dest)) << "step " << r.step;
    EXPECT_TRUE(IsOnStepGrid(r.offset, band));
    ExpectRuleUnits(r);
    EXPECT_LE(r.duplex, 2);
    // A zero offset means simplex and has no target frequency to check.
    if (r.offset != 0) {
        // The guard r.freq > r.offset keeps the unsigned subtraction from wrapping to a huge
        // value. It is enough for either the shifted-down or the shifted-up frequency to stay
        // allowed and in the same band.
        const bool down = r.freq > r.offset && IsAllowed(r.freq - r.offset) &&
                          GetBandIndex(r.freq - r.offset) == band;
        const bool up = IsAllowed(r.freq + r.offset) && GetBandIndex(r.freq + r.offset) == band;
        EXPECT_TRUE(down || up) << "offset " << r.offset;
    }
}

// The parameter is the destination index. Each run gets that destination's built-in image as a
// read-only span.
class DefaultImage : public ::testing::TestWithParam<int> {
protected:
    int dest = GetParam();
    Bytes img = GetBuiltInDefaultImage(GetParam());
    // This member is constructed with the destination index and lives for the whole test body, so
    // the destination-dependent checks such as IsAllowed and the band permissions run against this
    // destination.
    ScopedDestination scoped{GetParam()};
};

// testing::Range is half-open, so each test runs once for each destination 0 .. kBuiltInImageCount
// - 1.
INSTANTIATE_TEST_SUITE_P(Destinations, DefaultImage, ::testing::Range(0, kBuiltInImageCount));

// ---------------------------------------------------------------------------

TEST(DefaultImageAccess, NineImagesOfTheRadiosMemorySize)
{
    // The built-in size must equal the radio memory size. The fixed byte count below pins that
    // size at 256576.
    static_assert(kBuiltInImageSize == kRadioMemorySize);
    for (int n = 0; n < kBuiltInImageCount; ++n) {
        EXPECT_EQ(GetBuiltInDefaultImage(n).size(), 256576u);
        std::vector<std::uint8_t> copy(kBuiltInImageSize, 0);
        ASSERT_TRUE(CopyBuiltInDefaultImage(n, copy.data()));
        EXPECT_EQ(0, std::memcmp(copy.data(), GetBuiltInDefaultImage(n).data(), copy.size()));
    }
    // -1 is below the range, 9 is just past the last index, and 16 is further out. Each must give
    // an empty span and a failed copy.
    for (int code : {-1, 9, 16}) {
        EXPECT_TRUE(GetBuiltInDefaultImage(code).empty());
        std::uint8_t probe = 0x5A;
        // A one-byte buffer is enough here because a failed copy must not write anything. The
        // probe value staying 0x5A proves it.
        EXPECT_FALSE(CopyBuiltInDefaultImage(code, &probe));
        EXPECT_EQ(probe, 0x5A);
    }
    // The destinations differ (band plans), but only in a few bytes.
    for (int n = 1; n < kBuiltInImageCount; ++n) {
        // Every image is compared byte by byte with destination 0. The images must differ
        // somewhere, but in fewer than 400 bytes.
        const Bytes a = GetBuiltInDefaultImage(0), b = GetBuiltInDefaultImage(n);
        int differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            differ += a[i] != b[i];
        EXPECT_GT(differ, 0) << n;
        EXPECT_LT(differ, 400) << n;
    }
}

TEST(DefaultImageAccess, LoadAddsTheTemplateChannelsAndKeepsTheOtherWorkingTables)
{
    cmcEeprom image;
    image.SetSize(100);
    // Code 9 is past the last image, so the load must fail, and the eeprom must keep its size of
    // 100.
    EXPECT_FALSE(LoadBuiltInDefaultImage(image, 9));
    EXPECT_EQ(image.GetSize(), 100);

    image.SetSize(kImageSize);
    // 0x5A fills every byte the load does not write, so the checks below can see which areas the
    // load left alone.
    image.Fill(0x5A);
    ASSERT_TRUE(LoadBuiltInDefaultImage(image, 4));
    const Bytes img = GetBuiltInDefaultImage(4);
    EXPECT_EQ(0, std::memcmp(image.Bytes(), img.data(), img.size()));
    // The template channels are copied from the start of the VFO block, and the default broadcast
    // frequencies from the broadcast block.
    EXPECT_EQ(0, std::memcmp(image.Bytes() + kTemplateCh, img.data() + kVfo, kTemplateChCount * kVfoSize));
    EXPECT_EQ(0, std::memcmp(image.Bytes() + kDefaultBcFreq, img.data() + kBcFreq, kBcFreqCount * kBcFreqSize));
    // The first byte after the radio memory, a working-table byte, and the last image byte all
    // still hold the fill. The load writes only the image and the two copied tables.
    EXPECT_EQ(image.GetByte(kRadioMemorySize), 0x5A);  // unused gap before the working tables
    EXPECT_EQ(image.GetByte(kMemGroupUsed), 0x5A);     // rebuilt by the caller
    EXPECT_EQ(image.GetByte(kImageSize - 1), 0x5A);
}

// The bytes that differ between the map revisions hold revision-2 values, so a
// save in the earlier revision and its reload give the image back unchanged.
TEST_P(DefaultImage, EarlierMapRevisionRoundTripKeepsTheImage)
{
    // earlier receives the revision-1 form of image, and back receives that form converted again
    // to the current revision.
    cmcEeprom image, earlier, back;
    ASSERT_TRUE(LoadBuiltInDefaultImage(image, dest));
    // Converts from the current revision down to revision 1 within the same model. The revision
    // mark must then read 1.
    ConvertMapVersion(earlier, image, kModelCurrent, 1, kModelCurrent, kMapRevCurrent, image);
    EXPECT_EQ(earlier.GetByte(kMapRevMark), 1);
    ConvertMapVersion(back, earlier, kModelCurrent, kMapRevCurrent, kModelCurrent, 1, image);
    // ASSERT stops at the first changed byte and reports its hex address, instead of flooding the
    // output with one failure per byte.
    for (int a = 0; a < kRadioMemorySize; ++a)
        ASSERT_EQ(back.GetByte(a), image.GetByte(a)) << "byte 0x" << std::hex << a;
}

TEST_P(DefaultImage, MarkTagAndFixedText)
{
    EXPECT_EQ(img[kMapRevMark], 2);
    EXPECT_EQ(Text(img, kCloneFormatTag, kCloneFormatTagLen), kCloneFormatTagText);
    // The fixed text is 12 characters padded with 44 spaces, so the read length kFixedTextFieldLen
    // must be 56 for the strings to compare equal.
    EXPECT_EQ(Text(img, kFixedTextField, kFixedTextFieldLen), "TVR77,DSTAR*" + std::string(44, ' '));
}

TEST_P(DefaultImage, ListsAreEmpty)
{
    struct Region {
        int addr, length;
        std::uint8_t value;
        const char* what;
    };
    // Each entry gives an area that must hold a single value throughout. 0x00 means no bit set in
    // skip and link bitmaps. 0xFF marks free bitmaps, order tables and chain links as unused.
    const Region regions[] = {
        {kMemChSkipBits, kMemChBitsLen, 0x00, "memory channel skip bitmap"},
        {kMemChPSkipBits, kMemChBitsLen, 0x00, "memory channel P-skip bitmap"},
        {kMemChFreeBits, kMemChBitsLen, 0xFF, "memory channel free bitmap"},
        {kSkipChSkipBits, 2 * kSkipChBitsLen, 0x00, "skip channel skip and P-skip bitmaps"},
        {kSkipChFreeBits, kSkipChBitsLen, 0xFF, "skip channel free bitmap"},
        {kRadioMemOrder, kRadioMemGroupCount * kRadioMemPerGroup * 2, 0xFF, "radio memory order table"},
        {kRptOrder, kRptCount * 2, 0xFF, "repeater order table"},
        {kRptGroupFirst, kRptGroupCount * 2, 0xFF, "repeater group first positions"},
        {kUrOrder, kUrCount * 2, 0xFF, "your-call order table"},
        {kRxHistOrder, kRxHistCount, 0xFF, "received-call history order"},
        {kTxHistFromDvOrder, kGpsOrder - kTxHistFromDvOrder, 0xFF, "transmit history orders"},
        {kGpsOrder, kGpsCount * 2, 0xFF, "GPS order table"},
        {kGpsGroupFirst, kGpsGroupCount * 2, 0xFF, "GPS group first positions"},
        {kRptUseFromBits, kRptUseFromBitsLen, 0x00, "USE(FROM) bitmap"},
        {kMemChNext, kMemChCount * 2, 0xFF, "memory channel links"},
        {kMemGroupEmptyBits, kMemGroupCount * kMemGroupEmptyBitsSize, 0xFF, "empty-slot bits of the groups"},
        {kMemChFreeChain, 4, 0xFF, "memory channel free chain"},
        {0x3E3C4, 2, 0xFF, "group 100 chain head"},
        {kSkipChNext, kSkipChCount * 2, 0xFF, "skip channel links"},
        {kSkipGroupChain, 6, 0xFF, "skip group chain head and free chain"},
        {kCallGroupChain + 2, 4, 0xFF, "call group free chain"},
        {kScanLinkMembers, kScanLinkCount * 4, 0x00, "scan link sets"},
        {0x3E944, 26, 0x00, "group links"},
    };
    // An ASSERT inside the nested loop ends the test at the first wrong byte, naming the area and
    // the offset into it.
    for (const Region& r : regions)
        for (int i = 0; i < r.length; ++i)
            ASSERT_EQ(img[r.addr + i], r.value) << r.what << " +" << i;

    const std::string blank16(16, ' ');
    struct Names {
        int addr, count, stride;
        const char* what;
    };
    // Each entry is a list of 16-byte name fields, count entries long, spaced stride bytes apart.
    // Every field must be all spaces.
    const Names names[] = {
        {kScanLinkNames, kScanLinkCount, 16, "scan link names"},
        {kRadioMemGroupNames, kRadioMemGroupCount, 16, "radio group names"},
        {kRptGroupNames, kRptGroupCount, 16, "repeater group names"},
        {kUrName, kUrCount, 16, "your-call names"},
        {kGpsGroupNames, kGpsGroupNameCount, 16, "GPS group names"},
        {kMemGroup + 3, kMemGroupCount, kMemGroupSize, "memory group names"},
        {kScanEdge + kScanEdgeSize + 12, kScanEdgeCount - 1, kScanEdgeSize, "free scan edge names"},
    };
    for (const Names& n : names)
        for (int k = 0; k < n.count; ++k)
            ASSERT_EQ(Text(img, n.addr + k * n.stride, 16), blank16) << n.what << " " << k;

    // No memory group in use: order byte and every group's next byte 255, heads 0xFFFF.
    EXPECT_EQ(img[kGroupOrderFirst], 255);
    // Each memory group record starts with the next byte at +0 and a 16-bit head at +1. This is
    // why the group names above start at +3.
    for (int g = 0; g < kMemGroupCount; ++g) {
        ASSERT_EQ(img[kMemGroup + kMemGroupSize * g], 255) << g;
        ASSERT_EQ(U16(img, kMemGroup + kMemGroupSize * g + 1), 0xFFFFu) << g;
    }
    // The call channels are in use and chained 0-1-2-3; the other pools are free.
    EXPECT_EQ(img[kCallChFreeBits] & 0x0F, 0);
    EXPECT_EQ(U16(img, kCallGroupChain), 0u);
    // The chain through the call channels is head 0, then 0 -> 1, 1 -> 2, 2 -> 3, and 0xFFFF after
    // channel 3 ends it. A clear free bit means the channel is in use.
    for (std::uint32_t c = 0; c < 3; ++c)
        EXPECT_EQ(U16(img, kCallChNext + 2 * c), c + 1);
    EXPECT_EQ(U16(img, kCallChNext + 6), 0xFFFFu);
    // A set bit marks a slot of group 100 as free.
    for (unsigned k = 0; k < kGroup100ChCount; ++k)
        EXPECT_TRUE(TestBit(img, kGroup100FreeBits, k)) << "group 100 slot " << k;
    // Scan edge 0 is set, the others free.
    EXPECT_FALSE(TestBit(img, kScanEdgeFreeBits, 0));
    // Scan edge 0 has its free bit clear because it holds the edges checked in the next test.
    // Edges 1 onward are free.
    for (unsigned k = 1; k < kScanEdgeCount; ++k)
        EXPECT_TRUE(TestBit(img, kScanEdgeFreeBits, k)) << "scan edge " << k;

    // Current groups unset, DR selections at none.
    EXPECT_EQ(img[kCurMemGroup], 255);
    EXPECT_EQ(img[kCurMemGroup + 1], 255);
    EXPECT_EQ(img[kCurRadioMem], 255);
    // Each band's DR selection block is kDrSelStride bytes long. The checks accept any index at or
    // above the bound, not one fixed value.
    for (int b = 0; b < kBandCount; ++b) {
        const int r = kDrSel + kDrSelStride * b;
        EXPECT_GE(U16(img, r + kDrSelFromRpt), 2500u) << "FROM repeater of band " << b;
        EXPECT_GE(U16(img, r + kDrSelToRpt), 2500u) << "TO repeater of band " << b;
        EXPECT_GE(U16(img, r + kDrSelUr), 300u) << "your-call of band " << b;
        EXPECT_EQ(img[r + 68], 0) << "TO selection of band " << b;
    }
    // Home channel none.
    EXPECT_EQ(U32(img, 0x3CA34), 0u);
    EXPECT_EQ(img[0x3CA38], 0xFF);
    EXPECT_EQ(U16(img, 0x3CA3B), 0xFFFFu);
}

TEST_P(DefaultImage, FrequenciesLieInTheDestinationsBands)
{
    // VFO records: each slot's frequency belongs to that slot's band range.
    for (int b = 0; b < kBandCount; ++b)
        for (int s = 0; s < kVfoPerBand; ++s) {
            // VFO records are grouped by band and then by slot, so the record of band b, slot s
            // sits at kVfo + (kVfoPerBand * b + s) * kVfoSize.
            const Record r = VfoRecord(img, kVfo + kVfoPerBand * kVfoSize * b + kVfoSize * s);
            SCOPED_TRACE("VFO band " + std::to_string(b) + " slot " + std::to_string(s));
            const int band = GetBandIndex(r.freq);
            EXPECT_EQ(BandIndexToVfoSlot(band), s) << r.freq;
            EXPECT_TRUE(IsInFreqRange(r.freq)) << r.freq;
            // No VFO frequency may lie in band index 5.
            EXPECT_NE(band, 5);
            EXPECT_TRUE(IsOnStepGrid(r.freq, band));
            EXPECT_TRUE(IsOnStepGrid(r.offset, band));
            ExpectRuleUnits(r);
            EXPECT_TRUE(IsModeValidInSlot(r.mode, s));
            EXPECT_TRUE(IsStepValidInSlot(r.step, s, dest));
            // A VFO frequency may lie outside the destination's permitted range, so the full
            // usability check applies only to the slots this destination allows.
            if (IsAllowed(r.freq)) {
                ExpectUsableRecord(dest, r, "VFO record");
            }
        }
    // The amateur-band slots give the default offsets of range classes 1 and 2.
    EXPECT_NE(U32(img, kVfo + kVfoSize * 2 + 4), 0u);
    EXPECT_NE(U32(img, kVfo + kVfoSize * 7 + 4), 0u);

    // Current channel of each band: its current VFO slot's record.
    for (int b = 0; b < kBandCount; ++b) {
        const int cur = kCurCh + kCurChSize * b;
        // The per-band byte at 0x3E856 + b selects which VFO slot the current channel copies. It
        // must be a valid slot index.
        const int slot = img[0x3E856 + b];
        ASSERT_LT(slot, kVfoPerBand);
        // The current channel record must be byte-identical to the VFO record it selects.
        EXPECT_EQ(0, std::memcmp(img.data() + cur, img.data() + kVfo + kVfoPerBand * kVfoSize * b + kVfoSize * slot,
                                 kVfoSize));
        ExpectUsableRecord(dest, VfoRecord(img, cur), "current channel");
        EXPECT_EQ(BandIndexToVfoSlot(GetBandIndex(U32(img, cur))), slot);
        // The 16 bytes at +41 of a current channel record must be blank.
        EXPECT_EQ(Text(img, cur + 41, 16), std::string(16, ' '));
    }

    // Call channels: 0 and 1 below 230 MHz, 2 and 3 at or above.
    for (int c = 0; c < kCallChCount; ++c) {
        const Record r = ChannelRecord(img, kCallCh + kChRecSize * c);
        ExpectUsableRecord(dest, r, "call channel " + std::to_string(c));
        // IsVhfFreq must be true exactly for call channels 0 and 1.
        EXPECT_EQ(IsVhfFreq(r.freq), c < 2) << c;
    }
    // Memory channels 0 and 1 hold usable contents.
    for (int m = 0; m < 2; ++m)
        ExpectUsableRecord(dest, ChannelRecord(img, kMemCh + kChRecSize * m), "memory channel " + std::to_string(m));

    // Scan edge 0.
    const std::uint32_t low = U32(img, kScanEdge), high = U32(img, kScanEdge + 4);
    // The scan edge holds low and high as two big-endian words. Both ends must be allowed and in
    // strictly increasing order.
    EXPECT_TRUE(IsAllowed(low)) << low;
    EXPECT_TRUE(IsAllowed(high)) << high;
    EXPECT_LT(low, high);
    EXPECT_TRUE(IsOnStepGrid(low, GetBandIndex(low)));
    EXPECT_TRUE(IsOnStepGrid(high, GetBandIndex(high)));
    std::uint8_t lowUnit = 255, highUnit = 255;
    ChooseScanEdgeUnits(lowUnit, highUnit, low, high);
    EXPECT_EQ(img[kScanEdge + 8], lowUnit);
    EXPECT_EQ(img[kScanEdge + 9], highUnit);

    // Broadcast receiver frequencies in the destination's broadcast range, on
    // its grid: 50 kHz for destination 6, 100 kHz for the others.
    const std::uint32_t grid = dest == 6 ? 50000 : 100000;
    // Checks both broadcast frequency entries and the memory-mode frequency. The memory-mode
    // frequency must also equal the first entry.
    for (int a : {kBcFreq, kBcFreq + kBcFreqSize, kBcMemModeFreq}) {
        const std::uint32_t f = U32(img, a);
        EXPECT_TRUE(IsInBroadcastRange(0, f)) << std::hex << a << " " << std::dec << f;
        EXPECT_EQ(f % grid, 0u) << f;
    }
    EXPECT_EQ(U32(img, kBcFreq), U32(img, kBcMemModeFreq));

    // Scope fixed centre frequencies: within their ranges, and usable where the
    // warning check looks at them (0 with band 1, 2 with bands 6 or 7, 1 and 3 always).
    for (int k = 0; k < 4; ++k) {
        // Scope fixed centres are 5-byte entries: a 4-byte big-endian frequency at 5 * k, followed
        // by its unit byte at +4.
        const std::uint32_t f = U32(img, 0x3E990 + 5 * k);
        const cmcRange<double> range = GetScopeFixFreqRange(k);
        // The range is given in megahertz as double. The 1e-9 slack keeps a centre exactly at an
        // end from failing through rounding.
        EXPECT_GE(f / double(kMHz), range.low - 1e-9) << k;
        EXPECT_LE(f / double(kMHz), range.high + 1e-9) << k;
        std::uint8_t unit = 255;
        // A null offset-unit pointer asks only for the frequency unit. The stored unit byte must
        // match it.
        ChooseFreqUnits(&unit, nullptr, f, 0, false);
        EXPECT_EQ(img[0x3E990 + 5 * k + 4], unit) << k;
        // A permission of 2 for band 1 makes entry 0 subject to the check, and the same value for
        // band 6 or 7 does so for entry 2. Only entries under the check must be allowed.
        const bool checked = k == 1 || k == 3 || (k == 0 && GetBandPermission(dest, 1) == 2) ||
                             (k == 2 && (GetBandPermission(dest, 6) == 2 || GetBandPermission(dest, 7) == 2));
        if (checked) {
            EXPECT_TRUE(IsAllowed(f)) << k;
        }
    }
}

// The records decode through the channel record as described, and writing
// them back stores the very same bytes (the correction pass rewrites them).
TEST_P(DefaultImage, RecordsDecodeAndRewriteUnchanged)
{
    cmcEeprom image;
    ASSERT_TRUE(LoadBuiltInDefaultImage(image, dest));
    // Copies the whole loaded image so that, after every record is read and written back, any
    // changed byte can be found by comparison.
    const cmcEeprom before = image;
    // Reads of these kinds go through the image registered here. The registration is cleared at
    // the end because image is a local that dies with the test.
    SetDefaultChannelImage(image.Bytes());

    datCh rec(image.Bytes());
    struct Pick {
        int kind, first, last;
    };
    // Call channels 0-3, scan edge 0, VFO records 0-17 and current channels 0-1 are the records
    // the image fills.
    for (const Pick p : {Pick{kChCall, 0, 3}, Pick{kChScanEdge, 0, 0}, Pick{kChVfo, 0, 17}, Pick{kChCurrent, 0, 1}}) {
        for (int i = p.first; i <= p.last; ++i) {
            SCOPED_TRACE("kind " + std::to_string(p.kind) + " index " + std::to_string(i));
            // Each record is read, checked, and then written back through WriteAndReread before
            // the next one. A write that alters bytes shows up in the final comparison.
            rec.Read(p.kind, i);
            EXPECT_TRUE(rec.IsInUse());
            if (p.kind != kChScanEdge) {
                EXPECT_EQ(rec.toneMode, 0);
                EXPECT_EQ(rec.toneFreqIdx, 8);   // 88.5 Hz
                EXPECT_EQ(rec.tsqlFreqIdx, 8);
                EXPECT_EQ(rec.dtcsCode, 0);      // 023
                EXPECT_EQ(rec.dtcsPolarity, 2);  // BOTH N
                EXPECT_EQ(rec.cancelFreq, 2280);
                EXPECT_EQ(rec.duplex, 0);
            } else {
                EXPECT_EQ(rec.mode, kModeNone);
                EXPECT_EQ(rec.step, kStepNone);
            }
            if (p.kind == kChVfo || p.kind == kChCurrent) {
                EXPECT_EQ(std::string(rec.urCall, 8), "CQCQCQ  ");
            }
            rec.WriteAndReread();
        }
    }
    // After the writes, all kRadioMemorySize bytes must equal the copy taken before them.
    for (int a = 0; a < kRadioMemorySize; ++a)
        ASSERT_EQ(image.GetByte(a), before.GetByte(a)) << "byte 0x" << std::hex << a;

    // Template channels: one per band index, in that band.
    for (int band = 1; band <= 10; ++band) {
        // Band index 5 is skipped, as it has no VFO slot of its own. Each other band's template
        // channel must fall in a band that maps to the same slot.
        if (band == 5)
            continue;
        rec.Read(kChTemplate, band);
        EXPECT_EQ(BandIndexToVfoSlot(GetBandIndex(rec.freq)), BandIndexToVfoSlot(band)) << band;
    }
    // Default broadcast frequency.
    rec.Read(kChDefaultBcFreq, 0);
    EXPECT_TRUE(IsInBroadcastRange(0, rec.freq)) << rec.freq;
    // Clears the registered image so that later tests do not reach a buffer that no longer exists.
    SetDefaultChannelImage(nullptr);
}

// The warning check: once loaded, no record of any list breaks a rule of the
// radio, neither a warning nor an error rule.
TEST_P(DefaultImage, WarningCheckFindsNothingAfterLoad)
{
    cmcEeprom image;
    ASSERT_TRUE(LoadBuiltInDefaultImage(image, dest));
    // Prepares the loaded image before the rules run. The lists are then checked as the radio
    // would use them.
    PrepareLoadedImage(image);
    // The rule functions read through the registered image, so it is set before the first record
    // is read.
    SetDefaultChannelImage(image.Bytes());

    using Rule = bool (*)(const datCh&);
    struct ListRules {
        int kind;
        std::vector<int> indexes;
        std::vector<Rule> rules;
    };
    // Builds the index list 0 .. n-1. For example, upTo(3) is {0, 1, 2}.
    const auto upTo = [](int n) {
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i)
            v[i] = i;
        return v;
    };
    std::vector<int> radio;
    // Radio memory indexes pack the group into the hundreds, so group 2, position 5 is index 205.
    for (int g = 0; g < kRadioMemGroupCount; ++g)
        for (int p = 0; p < kRadioMemPerGroup; ++p)
            radio.push_back(100 * g + p);
    // Memory, skip and call channels share these four rules. Scan edges, radio memories, repeaters
    // and your-calls have their own rules below.
    const std::vector<Rule> channel = {IsChFreqInvalid, IsChModeInvalid, IsChTsInvalid, IsChFreqOutOfRange};
    // Repeater and your-call lists are read up to the counts stored in the image, not up to their
    // capacity.
    const ListRules lists[] = {
        {kChMemory, upTo(kMemGroupCount * kMemGroupSlotCount), channel},
        {kChSkip, upTo(kSkipChCount), channel},
        {kChCall, upTo(kCallChCount), channel},
        {kChScanEdge, upTo(kScanEdgeCount),
         {IsChFreqInvalidForMode, IsScanEdgeLowFreqInvalid, IsScanEdgeModeInvalid, IsScanEdgeTsInvalid,
          IsScanEdgeOtherInvalid, IsScanEdgeHighFreqOutOfRange, IsScanEdgeLowFreqOutOfRange}},
        {kChRadio, radio, {IsRadioMemFreqInvalid}},
        {kChRepeater, upTo(GetRptListCount(image.Bytes())),
         {IsRptEntryDuplicate, IsRptFreqInvalid, IsRptSimplexDupInvalid, IsRptFreqOutOfRange}},
        {kChYourCall, upTo(GetUrListCount(image.Bytes())), {IsUrCallDuplicate}},
    };
    datCh rec(image.Bytes());
    int records = 0;
    for (const ListRules& list : lists)
        for (int i : list.indexes) {
            rec.Read(list.kind, i);
            // Counts records in use across every list, so the test can check that nothing beyond
            // the expected records is filled.
            records += rec.IsInUse() ? 1 : 0;
            for (std::size_t k = 0; k < list.rules.size(); ++k)
                EXPECT_FALSE(list.rules[k](rec)) << "kind " << list.kind << " index " << i << " rule " << k;
        }
    // Exactly kCallChCount + 1 records may be in use across all lists. Any extra filled entry in
    // any list fails here.
    EXPECT_EQ(records, kCallChCount + 1);  // the call channels and scan edge 0
    SetDefaultChannelImage(nullptr);
}

// ---------------------------------------------------------------------------
// Set-mode values: each field's list or range of the set-mode sheets.

struct SetModeField {
    // Address of the first byte of the field.
    std::uint32_t addr;
    // The count consecutive bytes from addr each hold one value, and each must lie in the same
    // list.
    int count;           // bytes of an indexed field (A/B band, VHF/UHF, microphone keys)
    const char* values;  // "0-2", "0,1,3", ...
    const char* cell;
};

// The values strings use comma-separated items, where each item is a single number or an inclusive
// lo-hi range. The cell text is only printed in failure messages.
const SetModeField kSetModeFields[] = {
    // Digital
    {0x3CA13, 1, "0-2", "CL_Common_RxBass"},
    {0x3CA14, 1, "0-2", "CL_Common_RxTreble"},
    {0x3CA15, 1, "0-1", "CL_Common_RxBassBoost"},
    {0x3CA16, 1, "0-2", "CL_Common_TxBass"},
    {0x3CA17, 1, "0-2", "CL_Common_TxTreble"},
    {0x3C9C5, 1, "0-3", "CL_Common_Auto_Reply"},
    {0x3C9C6, 1, "0-1", "CL_Common_DV_Auto_Tx"},
    {0x3CA4F, 1, "0-1", "CL_Common_FastData"},
    {0x3CA51, 1, "0-1", "CL_Common_FastData_GPSSpd"},
    {0x3CA50, 1, "0-10", "CL_Common_FastData_PTTDelay"},
    {0x3C9C7, 1, "0-2", "CL_Common_Digital_Monitor"},
    {0x3C9C8, 1, "0-2", "CL_Common_Digital_RPT_Set"},
    {0x3C9D3, 1, "0-1", "CL_Common_DV_Auto_Detect"},
    {0x3C9D4, 1, "0-1", "CL_Common_RxRecord"},
    {0x3CA5B, 1, "0-1", "CL_Common_RxCs_Key"},
    {0x3C9E7, 1, "0-3", "CL_Common_RX_CallSign_Disp"},
    {0x3C9E9, 1, "0-1", "CL_Common_RxPos_Indic"},
    {0x3C9EA, 1, "0-2", "CL_Common_RXPos_Disp"},
    {0x3C9EB, 1, "0-4", "CL_Common_RxPos_Disp_Timer"},
    {0x3CA2B, 1, "0-1", "CL_Common_ReplyPosDisp"},
    {0x3CA79, 1, "0-1", "CL_Common_RxPic_Indic"},
    {0x3C9EC, 1, "0-1", "CL_Common_RxBackLight"},
    {0x3C9E8, 1, "0-2", "CL_Common_TX_CallSign_Disp"},
    {0x3CA52, 1, "0-1", "CL_Common_RXHis_CsName_Chg"},
    {0x3C9F6, 1, "0-3", "CL_Common_Standby_Beep"},
    {0x3C9FA, 1, "0-39", "CL_Common_EmrAfLevel"},
    // DV gateway, picture
    {0x3CA6E, 1, "0-1", "CL_Common_Gateway_Connection"},
    {0x3CA6F, 1, "0-2", "CL_Common_TxPicSize"},
    {0x3CA70, 1, "0-2", "CL_Common_TxPicQty"},
    // GPS
    {0x3CA06, 1, "0,1,3", "CL_Common_GPS_Select"},
    {0x3CA04, 1, "0-2", "CL_Common_PosRxSel"},
    {0x3CA03, 1, "0-2", "CL_Common_CompassDirection"},
    {0x3C9FD, 1, "0-1", "CL_Common_GPS_Out"},
    {0x3C9FE, 1, "0-1", "CL_Common_GPS_SBAS"},
    {0x3C9FF, 1, "0-1", "CL_Common_GPS_GLONASS"},
    {0x3CA00, 1, "0-5", "CL_Common_GPS_IntPSave"},
    {0x3CA01, 1, "0-1", "CL_Common_GPS_SateInfoOut"},
    {0x3CA02, 1, "0-2", "CL_Common_AlarmArea2"},
    {0x3CAAE, 1, "0-3", "CL_Common_GPSAlarmType"},
    {0x3C9CB, 1, "0-2", "CL_Common_GPS_Tx"},
    {0x3C9CC, 6, "0-1", "CL_Common_GPS_ControlMode (sentence flags)"},
    {0x3C9D2, 1, "0,3-8", "CL_Common_GPS_AutoTx"},
    {0x3CAD6, 1, "0-3", "CL_Common_DprsTxFmt"},
    {0x3CB10, 1, "0-3", "CL_Common_AprsSymbol_CH"},
    {0x3CB0F, 1, "0-42", "CL_Common_SSID"},
    {0x3CB19, 1, "0-3", "CL_Common_AprsComment_CH"},
    {0x3CBCB, 1, "0-2", "CL_Common_TimeStamp"},
    {0x3CBCC, 1, "0-1", "CL_Common_Alt"},
    {0x3CBC6, 1, "0-2", "CL_Common_DataExtension"},
    {0x3CBC7, 3, "0-9", "CL_Common_PosPhgdPow, Height, Gain"},
    {0x3CBCA, 1, "0-8", "CL_Common_PosPhgdDir"},
    {0x3CBD6, 1, "0-1", "CL_Common_ObjType"},
    {0x3CC14, 1, "0-2", "CL_Common_ObjDataExtension"},
    {0x3CC15, 3, "0-9", "CL_Common_ObjPhgdPow, Height, Gain"},
    {0x3CC18, 1, "0-8", "CL_Common_ObjPhgdDir"},
    {0x3CC19, 1, "0-42", "CL_Common_ObjSSID"},
    {0x3CC1A, 1, "1-2", "CL_Common_ObjTimeStamp"},
    {0x3CC24, 1, "0-1", "CL_Common_ItmType"},
    {0x3CC62, 1, "0-2", "CL_Common_ItmDataExtension"},
    {0x3CC63, 3, "0-9", "CL_Common_ItmPhgdPow, Height, Gain"},
    {0x3CC66, 1, "0-8", "CL_Common_ItmPhgdDir"},
    {0x3CC67, 1, "0-42", "CL_Common_ItmSSID"},
    {0x3CC69, 1, "0-42", "CL_Common_WxSSID"},
    {0x3CC97, 1, "0-2", "CL_Common_WxTimeStamp"},
    {0x3CA11, 1, "0-1", "CL_Common_GpsLogger"},
    {0x3CA22, 1, "0-6", "CL_Common_GpsLogInterval"},
    {0x3CA5A, 1, "16,32,48,64,80,96,112,128,144,160,176,192,208,224,240", "CL_Common_GpsLogSentence"},
    // Common
    {0x3C9AC, 1, "0-4", "CL_Common_AutoPowerOFF"},
    {0x3C9B3, 1, "0-3", "CL_Common_PowerSave"},
    {0x3C9B5, 1, "0-1", "CL_Common_Monitor"},
    {0x3C9B6, 1, "0-1", "CL_Common_DialSpeedUP"},
    {0x3C9AE, 1, "0-2", "CL_Common_AutoRepeater (destination 0)"},
    {0x3C9AD, 1, "0-1", "CL_Common_AutoRepeater (destinations 3, 8)"},
    {0x3C9B8, 1, "0-3", "CL_Common_KeyLock"},
    {0x3C9AF, 1, "0-1", "CL_Common_PTTLock"},
    {0x3C9B0, 1, "0-1", "CL_Common_BusyLockout"},
    {0x3C9B1, 1, "0-6", "CL_Common_TOT"},
    {0x3C9B2, 1, "0-2", "CL_Common_ActiveBand"},
    {0x3C9BA, 2, "0-3", "CL_Common_MicGainInt, Ext"},
    {0x3CA6B, 1, "0-2", "CL_Common_UsbConnectMode"},
    {0x3CA6C, 1, "0-2", "CL_Common_UsbSerialportFunc"},
    {0x3CA4C, 1, "0-1", "CL_Common_Heterodyne"},
    {0x3CA7D, 1, "0-1", "CL_Common_BattSelDisp"},
    {0x3CA4D, 1, "0-1", "CL_Common_ChargingPowerOn"},
    {0x3CA4E, 1, "0-1", "CL_Common_RxUsbPower"},
    {0x3CA7C, 1, "0-1", "CL_Common_LOCALL"},
    {0x3CA7A, 1, "0-1", "CL_Common_ScreenCapturePowerSW"},
    {0x3CA7B, 1, "0-1", "CL_Common_ScreenCaptureFileType"},
    {0x3CA3D, 4, "0-31", "CL_Common_RemoteMicKey_Nor"},
    {0x3CA44, 4, "0-4", "CL_Common_RemoteMicKey_Tx"},
    {0x3C9E1, 1, "0-1", "CL_Common_ChannelSelectionGroup"},
    {0x3C9DE, 1, "0-1", "CL_Common_Scan_MrDupShift"},
    {0x3CA87, 1, "0-1", "CL_Common_Scope_Disp_Step"},
    {0x3CA83, 1, "0-1", "CL_Common_Scope_WF_Func"},
    {0x3CA84, 1, "0-1", "CL_Common_Scope_WF_Speed"},
    {0x3C9F9, 1, "0-1", "CL_Common_Scope_AF_out"},
    {0x3C9BC, 1, "0-1", "CL_Common_VOX"},
    {0x3C9BD, 1, "0-10", "CL_Common_VOX_SensLv"},
    {0x3C9BE, 1, "0-5", "CL_Common_VOX_Delay"},
    {0x3C9BF, 1, "0-7", "CL_Common_VOX_TOT"},
    {0x3C9C4, 1, "0-1", "CL_Common_VOX_HS_Sel"},
    {0x3CA07, 1, "0-1", "CL_Common_GPS_Correct"},
    {0x3CA5C, 2, "0-1", "CL_Common_Bluetooth, BtAutocon"},
    {0x3CA5E, 1, "0-1", "CL_Common_BtAfOut"},
    {0x3CA6D, 1, "0-2", "CL_Common_HsMode"},
    {0x3CA66, 1, "0-11", "CL_Common_BtAutoDiscon"},
    {0x3CA67, 1, "0-1", "CL_Common_BtHs_VOX"},
    {0x3CA68, 1, "0-10", "CL_Common_BtHs_VOX_SensLv"},
    {0x3CA69, 1, "0-5", "CL_Common_BtHs_VOX_Delay"},
    {0x3CA6A, 1, "0-7", "CL_Common_BtHs_VOX_TOT"},
    {0x3CA5F, 4, "0-1", "CL_Common_BtHsSaving, BtHsOtPtt, BtHsPttBeep_Off, BtHsKeyBeep"},
    {0x3CA41, 3, "0-31", "CL_Common_CustomKey_Bt"},
    {0x3CA63, 1, "0-2", "CL_Common_BtSerialFunc"},
    {0x3C9C0, 1, "2-223", "CL_Common_KXP_Address"},
    {0x3C9C1, 1, "2-5", "CL_Common_KXP_BaudRate"},
    {0x3C9C2, 1, "0-1", "CL_Common_KXP_Transceive"},
    {0x3CA64, 1, "0-223", "CL_Common_KXP_BT_Transceive"},
    {0x3C9E4, 1, "0-3", "CL_Common_Backlight"},
    {0x3C9E3, 1, "0-2", "CL_Common_Backlight_Tm"},
    {0x3C9E6, 1, "0-7", "CL_Common_Brightness"},
    {0x3CA7E, 1, "0-1", "CL_Common_Dimmer"},
    {0x3CA7F, 1, "0-4", "CL_Common_Dimmer_Tm"},
    {0x3CA80, 1, "0-6", "CL_Common_Dimmer_Brightness"},
    {0x3CA88, 1, "0-6", "CL_Common_ScrnSaver"},
    {0x3C9F2, 1, "0-1", "CL_Common_BackgroundColor"},
    {0x3CA81, 1, "0-2", "CL_Common_Contrast"},
    {0x3C9E2, 1, "0-1", "CL_Common_BusyLED"},
    {0x3C9ED, 1, "0-1", "CL_Common_Scroll"},
    {0x3C9EE, 1, "0-1", "CL_Common_OpeningMessage"},
    {0x3C9E5, 1, "0-1", "CL_Common_Voltage"},
    {0x3C9F1, 1, "0-1", "CL_Common_SingleDisp"},
    {0x3C9EF, 2, "0-1", "CL_Common_DispLang, SysLang"},
    {0x3CA09, 1, "0-4", "CL_Common_Display_Type"},
    {0x3C9FB, 1, "0-2", "CL_Common_PositionFormat"},
    {0x3C9FC, 1, "0-1", "CL_Common_Units"},
    {0x3CA0C, 1, "0-2", "CL_Common_Speed_Units"},
    {0x3CA53, 1, "0-1", "CL_Common_Temp_Units"},
    {0x3CA54, 1, "0-3", "CL_Common_Baro_Units"},
    {0x3CA55, 1, "0-1", "CL_Common_Rain_Units"},
    {0x3CA56, 1, "0-3", "CL_Common_WidSpd_Units"},
    {0x3CA26, 1, "0-2", "CL_Common_VolumeSelect"},
    {0x3CA27, 1, "0-10", "CL_Common_RadioLevel"},
    {0x3CA05, 1, "0-1", "CL_Common_EarphoneMode"},
    {0x3C9F3, 1, "0-9", "CL_Common_BeepLevel"},
    {0x3C9F4, 5, "0-1", "CL_Common_KeyTouchBeep, StopBeep, (Standby), BandEdgeBeep, BeepVolLink"},
    {0x3CA4B, 1, "0-1", "CL_Common_HmchBeep"},
    {0x3CA23, 1, "0-3", "CL_Common_SubBandMute"},
    {0x3CA18, 1, "0-2", "CL_Common_Speech_RxCall"},
    {0x3CA19, 6, "0-1", "CL_Common_Speech_RxCs, Dial, Mode, Language, Alphabet, Speed"},
    {0x3CA1F, 1, "0-9", "CL_Common_Speech_Level"},
    {0x3CA0E, 1, "0-1", "CL_Common_RecCondition"},
    {0x3CA0D, 1, "0-1", "CL_Common_FileSplit"},
    {0x3CA10, 1, "0-1", "CL_Common_RecOpe"},
    {0x3CA20, 1, "0-1", "CL_Common_PttAutoRec"},
    {0x3CA21, 1, "0-3", "CL_Common_PlaySkipTime"},
    {0x3CA2D, 1, "0-3", "CL_Common_VcMem_MicGain"},
    {0x3CA2C, 1, "0-3", "CL_Common_VcMem_PlaySkipTime"},
    {0x3CA2E, 1, "0-14", "CL_Common_VcTxRptTime"},
    {0x3CA2F, 1, "0-1", "CL_Common_VcTxMon"},
    {0x3CA28, 1, "0-11", "CL_Common_Radio_AutoMute"},
    {0x3CA29, 1, "0-1", "CL_Common_FM_Antenna"},
    {0x3CA2A, 1, "0-1", "CL_Common_Radio_PowerSave"},
    {0x3CA30, 2, "0-1", "CL_Common_QsoLog, RxHisLog"},
    {0x3CA32, 2, "0-2", "CL_Common_CsvSepdec, CsvDate"},
    {0x3CA58, 2, "0-2", "CL_Common_Exp_CsvSepdec, Exp_CsvDate"},
    {0x3CA92, 2, "0-4", "CL_Common_RFPower"},
    {0x3C9B9, 1, "0-1", "CL_Common_ToneBurst"},
    {0x3C9C3, 1, "0-1", "CL_Common_GPSSpeed"},
    {0x3C9D9, 1, "0-3", "CL_Common_DTMF_SPEED"},
    // A/B band
    {0x3C9D5, 2, "0-10", "CL_Common_PauseTimer"},
    {0x3C9D7, 2, "0-6", "CL_Common_ResumeTimer"},
    {0x3CA24, 2, "0-4", "CL_Common_TempSkipTimer"},
    {0x3C9DC, 2, "0-1", "CL_Common_ProgramSkipScan"},
    {0x3C9DA, 2, "0-1", "CL_Common_Wx_Alert"},
    {0x3E932, 2, "0-9", "CL_Common_Wx_Ch"},
    {0x3CA85, 2, "0,1,3", "CL_Common_Scope_Mode"},
};

// Expands a value list into a set. For example, "0,3-8" gives {0, 3, 4, 5, 6, 7, 8}, and "16,32"
// gives {16, 32}.
std::set<int> ParseValues(const std::string& list)
{
    std::set<int> out;
    std::stringstream in(list);
    std::string part;
    // Each comma-separated item is handled on its own. An item without a dash is a single value.
    while (std::getline(in, part, ',')) {
        // When no dash is found, find returns npos, and substr(0, npos) takes the whole item as
        // the single number.
        const auto dash = part.find('-');
        const int lo = std::stoi(part.substr(0, dash));
        // A range item such as "2-5" inserts 2 through 5. If lo is above hi, the loop inserts
        // nothing for that item.
        const int hi = dash == std::string::npos ? lo : std::stoi(part.substr(dash + 1));
        for (int v = lo; v <= hi; ++v)
            out.insert(v);
    }
    return out;
}

TEST_P(DefaultImage, SetModeValuesAreMembersOfTheirLists)
{
    for (const SetModeField& f : kSetModeFields) {
        const std::set<int> allowed = ParseValues(f.values);
        // Every byte of a multi-byte field is tested against the field's list. A failure prints
        // the cell, the index, the hex address and the decimal value found.
        for (int i = 0; i < f.count; ++i)
            EXPECT_TRUE(allowed.count(img[f.addr + i]))
                << f.cell << "[" << i << "] at 0x" << std::hex << f.addr + i << " holds " << std::dec
                << int(img[f.addr + i]);
    }
    // Transmit sentences: a combination of at most four (one the radio supports).
    int sentences = 0;
    // The six bytes at 0x3C9CC are the same 0-1 sentence flags listed above, so their sum is the
    // number of sentences switched on.
    for (int i = 0; i < 6; ++i)
        sentences += img[0x3C9CC + i];
    EXPECT_LE(sentences, 4);

    // UTC offset: -14:00..+14:00 in steps of 5 minutes.
    const int utc = static_cast<std::int16_t>(U16(img, kUtcOffset));
    // The 16-bit value is read as signed minutes, with ±840 being 14 hours. For example, -330
    // passes, and -333 fails because it is not a multiple of 5.
    EXPECT_TRUE(utc >= -840 && utc <= 840 && utc % 5 == 0) << utc;

    // Positions: zero with the destination's hemisphere letters; altitudes none.
    const auto [latitude, longitude] = GetDefaultHemispheres();
    // Each of the three position records holds a latitude letter at +3, a longitude letter at +7,
    // and 0x7FFFFFFF in the 4 bytes at +8.
    for (std::uint32_t a : {0x3CAB6u, 0x3CC04u, 0x3CC52u}) {
        EXPECT_EQ(img[a + 3], latitude) << std::hex << a;
        EXPECT_EQ(img[a + 7], longitude) << std::hex << a;
        EXPECT_EQ(U32(img, a + 8), 0x7FFFFFFFu) << std::hex << a;
    }

    // Auto repeater: only the field of the destination's own rule is switched on.
    EXPECT_EQ(img[0x3C9AE] != 0, dest == 0);
    // Destinations 3 and 8 use the byte at 0x3C9AD. Every other destination must leave it at zero.
    EXPECT_EQ(img[0x3C9AD] != 0, dest == 3 || dest == 8);
}

TEST(DefaultImageAccess, SetModeDiffersOnlyByTheDestinationsRules)
{
    // The set-mode block is the same for every destination except the UTC
    // offset, the auto repeater and the hemisphere letters of the positions.
    const std::set<std::uint32_t> ruled = {0x3C9AD, 0x3C9AE, 0x3CAB4, 0x3CAB5, 0x3CAB9,
                                           0x3CABD, 0x3CC07, 0x3CC0B, 0x3CC55, 0x3CC59};
    // Destination 0 is the reference, and every other destination is compared with it over the
    // set-mode block.
    const Bytes first = GetBuiltInDefaultImage(0);
    for (int n = 1; n < kBuiltInImageCount; ++n) {
        const Bytes other = GetBuiltInDefaultImage(n);
        // The bound 0x3CF58 is inclusive, so the last byte of the range is compared as well.
        for (std::uint32_t a = 0x3C9AA; a <= 0x3CF58; ++a) {
            // The ruled bytes include the +3 and +7 letter bytes of the three position records
            // checked above, along with the two auto repeater bytes. All other bytes must match
            // exactly.
            if (!ruled.count(a)) {
                ASSERT_EQ(first[a], other[a]) << "destination " << n << " at 0x" << std::hex << a;
            }
        }
    }
}

}  // namespace
