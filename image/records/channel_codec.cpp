// Memory, skip and call channels (kinds 2, 3, 4): one 51-byte record each.
//
//   offset       field                                         name
//    0 ..  3     frequency, Hz                                 kFreq
//    4 ..  7     duplex offset, Hz                             kOffset
//    8           bits 7-4 frequency unit, 3-0 offset unit      kFreqUnit, kOffsetUnit
//    9           mode code                                     kMode
//   10           tuning-step code                              kStep
//   11           bits 7-4 duplex code, 3-0 kept as found       kDuplex
//   12 .. 27     name, 16 characters                           kName
//   FM and FM-N:
//   28           tone-mode code                                kToneMode
//   29           DTCS polarity code                            kPolarity
//   30           TSQL tone index                               kTsqlTone
//   31           repeater tone index                           kRptTone
//   32           DTCS code index                               kDtcsCode
//   33 .. 34     canceller frequency / 10                      kCanceller
//   DV:
//   28           DV squelch code                               kDvSql
//   29           DV squelch code number                        kDvSqlCode
//   30 .. 36     UR call sign, 8 characters of 7 bits          kUrCall
//   37 .. 43     RPT1 call sign, packed alike                  kRpt1Call
//   44 .. 50     RPT2 call sign, packed alike                  kRpt2Call
//   Other modes neither read nor write bytes 28..50.
//
// Beside the records each pool has a free, a skip and a P-skip bitmap (the
// call channels only a free one), bit n for record n. Memory index
// group x 100 + slot names the channel held in that slot of the group's slot
// table; the skip and call channels are indexed directly.
#include "image/records/channel_codec.h"

#include "base/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/memgroup.h"
#include "image/steps.h"

namespace ch = rec::channel;

namespace {

// Where a channel record of kinds 2, 3 and 4 lives, with its bitmaps.
struct ChannelPlace {
    int record = -1;     // image offset of the 51-byte record, -1 none
    int bit = 0;         // bit number in the bitmaps
    int freeMap = 0;
    int skipMap = -1;    // -1: no skip bitmaps
    int pskipMap = -1;
};

// Channel number of memory index group x 100 + slot from the group slot table;
// layout::kEmptySlot when the slot is empty, out of range or holds no valid channel.
int MemChannelOfIndex(const std::uint8_t* image, int index)
{
    if (index < 0 || index >= layout::kMemGroupCount * layout::kMemGroupSlotCount)
        return layout::kEmptySlot;
    const std::uint32_t n = GetLe32(image + layout::kMemGroupSlots + 4 * index);
    return n < std::uint32_t(layout::kMemChCount) ? int(n) : layout::kEmptySlot;
}

// The skip and call channels: records indexed directly, with their bitmaps.
struct DirectPool {
    int records;
    int count;
    int freeMap;
    int skipMap;   // -1: none
    int pskipMap;
};
constexpr DirectPool kSkipPool{layout::kSkipCh, layout::kSkipChCount, layout::kSkipChFreeBits,
                               layout::kSkipChSkipBits, layout::kSkipChPSkipBits};
constexpr DirectPool kCallPool{layout::kCallCh, layout::kCallChCount, layout::kCallChFreeBits, -1, -1};

ChannelPlace LocateChannel(const std::uint8_t* image, int kind, int index)
{
    ChannelPlace p;
    if (kind == kChMemory) {
        const int n = MemChannelOfIndex(image, index);
        if (n == layout::kEmptySlot)
            return p;
        p.record = layout::kMemCh + ch::kSize * n;
        p.bit = n;
        p.freeMap = layout::kMemChFreeBits;
        p.skipMap = layout::kMemChSkipBits;
        p.pskipMap = layout::kMemChPSkipBits;
        return p;
    }
    if (kind != kChSkip && kind != kChCall)
        return p;
    const DirectPool& pool = kind == kChSkip ? kSkipPool : kCallPool;
    if (index < 0 || index >= pool.count)
        return p;
    p.record = pool.records + ch::kSize * index;
    p.bit = index;
    p.freeMap = pool.freeMap;
    p.skipMap = pool.skipMap;
    p.pskipMap = pool.pskipMap;
    return p;
}

bool IsFmMode(int mode) { return mode == kModeFm || mode == kModeFmN; }

// Skip values: bit 0 SKIP, bit 1 P-skip (3 PSKIP sets both).
constexpr int kSkipBit = 1;
constexpr int kPSkipBit = 2;

}  // namespace

// ---- the parts of a work record ----------------------------------------------------

void DecodeChannelCommon(datCh& r, const std::uint8_t* c)
{
    rec::GetText(c, ch::kName, r.name);
    r.freq = rec::Get(c, ch::kFreq);
    r.offset = rec::Get(c, ch::kOffset);
    r.freqUnit = static_cast<std::uint8_t>(rec::Get(c, ch::kFreqUnit));
    r.offsetUnit = static_cast<std::uint8_t>(rec::Get(c, ch::kOffsetUnit));
    r.duplex = DuplexCodeToValue(static_cast<std::uint8_t>(rec::Get(c, ch::kDuplex)));
    r.step = StepCodeToValue(static_cast<std::uint8_t>(rec::Get(c, ch::kStep)));
    r.mode = ModeCodeToValue(static_cast<std::uint8_t>(rec::Get(c, ch::kMode)));
}

void DecodeChannelFm(datCh& r, const std::uint8_t* c)
{
    r.toneMode = ToneCodeToValue(static_cast<std::uint8_t>(rec::Get(c, ch::kToneMode)));
    r.dtcsPolarity = PolarityCodeToValue(static_cast<std::uint8_t>(rec::Get(c, ch::kPolarity)));
    r.tsqlFreqIdx = static_cast<std::int32_t>(rec::Get(c, ch::kTsqlTone));
    r.toneFreqIdx = static_cast<std::uint8_t>(rec::Get(c, ch::kRptTone));
    r.dtcsCode = static_cast<std::uint8_t>(rec::Get(c, ch::kDtcsCode));
    r.cancelFreq = static_cast<std::uint16_t>(rec::Get(c, ch::kCanceller) * 10);
}

void DecodeChannelDv(datCh& r, const std::uint8_t* c)
{
    r.dvSql = DvSqlCodeToValue(static_cast<std::uint8_t>(rec::Get(c, ch::kDvSql)));
    r.dvCsqlCode = static_cast<std::uint8_t>(rec::Get(c, ch::kDvSqlCode));
    UnpackCallSign7(r.urCall, rec::At(c, ch::kUrCall));
    UnpackCallSign7(r.rpt1Call, rec::At(c, ch::kRpt1Call));
    UnpackCallSign7(r.rpt2Call, rec::At(c, ch::kRpt2Call));
}

void EncodeChannelCommon(const datCh& r, std::uint8_t* c)
{
    rec::Set(c, ch::kFreq, r.freq);
    rec::Set(c, ch::kOffset, r.offset);
    rec::Set(c, ch::kFreqUnit, r.freqUnit);
    rec::Set(c, ch::kOffsetUnit, r.offsetUnit);
    rec::Set(c, ch::kMode, ModeValueToCode(r.mode));
    rec::Set(c, ch::kStep, StepValueToCode(r.step));
    rec::Set(c, ch::kDuplex, DuplexValueToCode(r.duplex));
    rec::SetText(c, ch::kName, r.name);
}

void EncodeChannelFm(const datCh& r, std::uint8_t* c)
{
    rec::Set(c, ch::kToneMode, ToneValueToCode(r.toneMode));
    rec::Set(c, ch::kPolarity, PolarityValueToCode(r.dtcsPolarity));
    rec::Set(c, ch::kTsqlTone, static_cast<std::uint32_t>(r.tsqlFreqIdx));
    rec::Set(c, ch::kRptTone, r.toneFreqIdx);
    rec::Set(c, ch::kDtcsCode, r.dtcsCode);
    rec::Set(c, ch::kCanceller, r.cancelFreq / 10u);
}

// Packs the three call signs. When RPT2 is set, an RPT1 that ends in 'G' (a
// gateway) cannot be the access repeater: its 'G' becomes a blank, in the
// image and in the record.
void EncodeChannelDv(datCh& r, std::uint8_t* c)
{
    rec::Set(c, ch::kDvSql, DvSqlValueToCode(r.dvSql));
    rec::Set(c, ch::kDvSqlCode, r.dvCsqlCode);
    PackCallSign7(rec::At(c, ch::kUrCall), r.urCall);
    PackCallSign7(rec::At(c, ch::kRpt1Call), r.rpt1Call);
    PackCallSign7(rec::At(c, ch::kRpt2Call), r.rpt2Call);
    if (!r.IsRpt2CallBlank()) {
        UnpackCallSign7(r.rpt1Call, rec::At(c, ch::kRpt1Call));
        if (r.rpt1Call[layout::kCallLen - 1] == 'G') {
            r.rpt1Call[layout::kCallLen - 1] = ' ';
            PackCallSign7(rec::At(c, ch::kRpt1Call), r.rpt1Call);
        }
    }
}

// ---- the codec -------------------------------------------------------------------------

void ReadChannelRecord(datCh& r, std::uint8_t* image)
{
    const ChannelPlace p = LocateChannel(image, r.kind, r.index);
    if (p.record < 0 || TestBit(image + p.freeMap, p.bit)) {
        r.SetInUse(false);
        return;
    }
    const std::uint8_t* c = image + p.record;
    DecodeChannelCommon(r, c);
    if (p.skipMap >= 0) {
        r.skip = TestBit(image + p.pskipMap, p.bit)  ? kSkipBit | kPSkipBit
                 : TestBit(image + p.skipMap, p.bit) ? kSkipBit
                                                      : 0;
    }
    if (IsFmMode(r.mode))
        DecodeChannelFm(r, c);
    else if (r.mode == kModeDv)
        DecodeChannelDv(r, c);
}

void WriteChannelRecord(datCh& r, std::uint8_t* image)
{
    const ChannelPlace p = LocateChannel(image, r.kind, r.index);
    if (p.record < 0)
        return;
    SetBit(image + p.freeMap, p.bit, !r.IsInUse());
    ChooseFreqUnits(&r.freqUnit, &r.offsetUnit, r.freq, r.offset, false);
    if (!r.IsInUse())
        std::memset(r.name, ' ', sizeof r.name);
    std::uint8_t* c = image + p.record;
    EncodeChannelCommon(r, c);
    if (p.skipMap >= 0) {
        SetBit(image + p.pskipMap, p.bit, (r.skip & kPSkipBit) != 0);
        SetBit(image + p.skipMap, p.bit, (r.skip & kSkipBit) != 0);
    }
    if (IsFmMode(r.mode))
        EncodeChannelFm(r, c);
    else if (r.mode == kModeDv)
        EncodeChannelDv(r, c);
    // An unused memory row gives its channel back to the pool: the slot
    // empties with it, so that the slot tables keep agreeing with the
    // free bitmap (a freed channel left in its slot would be handed out
    // to a second slot, and would come back in use after a save and load).
    if (r.kind == kChMemory && !r.IsInUse())
        FreeMemSlots(image, r.index / layout::kMemGroupSlotCount, r.index % layout::kMemGroupSlotCount, 1);
}
