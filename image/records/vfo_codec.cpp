// VFO records (kind 20), the current channel of a band (kind 21) and the
// template channels (kind 25).
//
// VFO record, 17 bytes:
//   offset       field                                              name
//    0 ..  3     frequency, Hz                                      kFreq
//    4 ..  7     duplex offset, Hz                                  kOffset
//    8           bits 7-4 offset unit, 3-0 frequency unit           kOffsetUnit, kFreqUnit
//                (the other way round than in a channel record)
//    9           mode code                                          kMode
//   10           tuning-step code                                   kStep
//   11           bits 7-5 DV squelch code,                          kDvSql
//                bits 4-0 canceller bits 8-4                        kCanceller
//   12           bits 7-4 canceller bits 3-0,                       kCanceller
//                bits 3-2 duplex code, 1-0 DTCS polarity code       kDuplex, kPolarity
//   13           bits 7-2 TSQL tone index,                          kTsqlTone
//                bits 1-0 repeater tone index bits 5-4              kRptTone
//   14           bits 7-4 repeater tone index bits 3-0,             kRptTone
//                bits 3-0 tone-mode code                            kToneMode
//   15           DTCS code index                                    kDtcsCode
//   16           DV squelch code number                             kDvSqlCode
//   The canceller (frequency / 10) is bits 12-4 of bytes 11..12 read as
//   one big-endian number, the repeater tone index bits 9-4 of 13..14.
//
// Current channel record of a band, 57 bytes:
//    0 .. 16     a VFO record                                       kVfo
//   17 .. 40     UR, RPT1, RPT2 call signs, 8 characters each       kCalls
//   41 .. 56     name                                               kName
//
// The VFO records lie per band (band 0 first), nine slots each; index =
// slot x 2 + band. Their call signs lie per band in two 24-byte blocks (UR,
// RPT1, RPT2): slots 0-4 share the first, slots 5-8 the second. The nine
// template records of the program are VFO records of band 0, one per slot.
//
// A VFO-form record holds the FM and the DV fields at once: it is decoded
// through two 51-byte channel work records, the FM one and the DV one.
#include "image/records/vfo_codec.h"

#include <cstring>

#include "image/channel.h"
#include "image/chtype.h"
#include "image/records/channel_codec.h"
#include "image/steps.h"

namespace ch = rec::channel;
namespace vfo = rec::vfo;

namespace {

constexpr int kBandStride = layout::kVfoPerBand * vfo::kSize;
constexpr int kLastSlotOfFirstBlock = 4;

int VfoRecordOffset(int band, int slot) { return layout::kVfo + kBandStride * band + vfo::kSize * slot; }

int VfoCallBlockOffset(int band, int slot)
{
    return layout::kVfoCallSigns + 2 * vfo::kCallsSize * band + (slot > kLastSlotOfFirstBlock ? vfo::kCallsSize : 0);
}

// The template of a band index: indexes of 11 and more count as 10.
constexpr int kLastBandIndex = 10;

// Builds the FM and the DV work record of a VFO-form record.
void ExpandBoth(std::uint8_t* work102, const std::uint8_t* vfo17, const char* calls24, const char* name16)
{
    ExpandVfoRecord(work102, vfo17, calls24, name16, kModeFm);
    ExpandVfoRecord(work102 + ch::kSize, vfo17, calls24, name16, kModeDv);
}

void DecodeWorkPair(datCh& r, const std::uint8_t* work102)
{
    DecodeChannelCommon(r, work102);
    DecodeChannelFm(r, work102);
    DecodeChannelDv(r, work102 + ch::kSize);
}

void EncodeWorkPair(datCh& r, std::uint8_t* work102)
{
    std::memset(work102, 0, 2 * ch::kSize);
    EncodeChannelCommon(r, work102);
    EncodeChannelFm(r, work102);
    EncodeChannelCommon(r, work102 + ch::kSize);
    EncodeChannelDv(r, work102 + ch::kSize);
}

const char* Chars(const std::uint8_t* p) { return reinterpret_cast<const char*>(p); }
char* Chars(std::uint8_t* p) { return reinterpret_cast<char*>(p); }

}  // namespace

// ---- expand and compress ----------------------------------------------------------------

void ExpandVfoRecord(std::uint8_t* dst51, const std::uint8_t* src17, const char* callSigns24,
                     const char* name16, int mode)
{
    std::memset(dst51, 0, ch::kSize);
    rec::Set(dst51, ch::kFreq, rec::Get(src17, vfo::kFreq));
    rec::Set(dst51, ch::kOffset, rec::Get(src17, vfo::kOffset));
    rec::Set(dst51, ch::kFreqUnit, rec::Get(src17, vfo::kFreqUnit));
    rec::Set(dst51, ch::kOffsetUnit, rec::Get(src17, vfo::kOffsetUnit));
    rec::Set(dst51, ch::kMode, rec::Get(src17, vfo::kMode));
    rec::Set(dst51, ch::kStep, rec::Get(src17, vfo::kStep));
    rec::Set(dst51, ch::kDuplex, rec::Get(src17, vfo::kDuplex));
    if (name16)
        rec::SetText(dst51, ch::kName, name16);
    else
        std::memset(rec::At(dst51, ch::kName), ' ', ch::kName.length);
    if (mode == kModeFm) {
        rec::Set(dst51, ch::kToneMode, rec::Get(src17, vfo::kToneMode));
        rec::Set(dst51, ch::kPolarity, rec::Get(src17, vfo::kPolarity));
        rec::Set(dst51, ch::kTsqlTone, rec::Get(src17, vfo::kTsqlTone));
        rec::Set(dst51, ch::kRptTone, rec::Get(src17, vfo::kRptTone));
        rec::Set(dst51, ch::kDtcsCode, rec::Get(src17, vfo::kDtcsCode));
        rec::Set(dst51, ch::kCanceller, rec::Get(src17, vfo::kCanceller));
    } else if (mode == kModeDv) {
        char blanks[vfo::kCallsSize];
        std::memset(blanks, ' ', sizeof blanks);
        const std::uint8_t* calls = reinterpret_cast<const std::uint8_t*>(callSigns24 ? callSigns24 : blanks);
        rec::Set(dst51, ch::kDvSql, rec::Get(src17, vfo::kDvSql));
        rec::Set(dst51, ch::kDvSqlCode, rec::Get(src17, vfo::kDvSqlCode));
        PackCallSign7(rec::At(dst51, ch::kUrCall), Chars(rec::At(calls, vfo::kUrCall)));
        PackCallSign7(rec::At(dst51, ch::kRpt1Call), Chars(rec::At(calls, vfo::kRpt1Call)));
        PackCallSign7(rec::At(dst51, ch::kRpt2Call), Chars(rec::At(calls, vfo::kRpt2Call)));
    }
}

void CompressVfoRecord(std::uint8_t* dst17, char* callSigns24, char* name16, const std::uint8_t* src102)
{
    const std::uint8_t* fm = src102;
    const std::uint8_t* dv = src102 + ch::kSize;
    rec::Set(dst17, vfo::kFreq, rec::Get(fm, ch::kFreq));
    rec::Set(dst17, vfo::kOffset, rec::Get(fm, ch::kOffset));
    rec::Set(dst17, vfo::kOffsetUnit, rec::Get(fm, ch::kOffsetUnit));
    rec::Set(dst17, vfo::kFreqUnit, rec::Get(fm, ch::kFreqUnit));
    rec::Set(dst17, vfo::kMode, rec::Get(fm, ch::kMode));
    rec::Set(dst17, vfo::kStep, rec::Get(fm, ch::kStep));
    rec::Set(dst17, vfo::kDvSql, rec::Get(dv, ch::kDvSql));
    rec::Set(dst17, vfo::kCanceller, rec::Get(fm, ch::kCanceller));
    rec::Set(dst17, vfo::kDuplex, rec::Get(fm, ch::kDuplex));
    rec::Set(dst17, vfo::kPolarity, rec::Get(fm, ch::kPolarity));
    rec::Set(dst17, vfo::kTsqlTone, rec::Get(fm, ch::kTsqlTone));
    rec::Set(dst17, vfo::kRptTone, rec::Get(fm, ch::kRptTone));
    rec::Set(dst17, vfo::kToneMode, rec::Get(fm, ch::kToneMode));
    rec::Set(dst17, vfo::kDtcsCode, rec::Get(fm, ch::kDtcsCode));
    rec::Set(dst17, vfo::kDvSqlCode, rec::Get(dv, ch::kDvSqlCode));
    if (callSigns24) {
        std::uint8_t* calls = reinterpret_cast<std::uint8_t*>(callSigns24);
        UnpackCallSign7(Chars(rec::At(calls, vfo::kUrCall)), rec::At(dv, ch::kUrCall));
        UnpackCallSign7(Chars(rec::At(calls, vfo::kRpt1Call)), rec::At(dv, ch::kRpt1Call));
        UnpackCallSign7(Chars(rec::At(calls, vfo::kRpt2Call)), rec::At(dv, ch::kRpt2Call));
    }
    if (name16)
        rec::GetText(fm, ch::kName, name16);
}

// ---- the codec -------------------------------------------------------------------------------

void ReadVfoRecord(datCh& r, std::uint8_t* image)
{
    std::uint8_t work[2 * ch::kSize];
    if (r.kind == kChVfo) {
        if (r.index < 0 || r.index >= layout::kBandCount * layout::kVfoPerBand) {
            r.SetInUse(false);
            return;
        }
        const int band = r.index % layout::kBandCount;
        const int slot = r.index / layout::kBandCount;
        ExpandBoth(work, image + VfoRecordOffset(band, slot), Chars(image + VfoCallBlockOffset(band, slot)), nullptr);
    } else if (r.kind == kChCurrent) {
        if (r.index < 0 || r.index >= layout::kBandCount) {
            r.SetInUse(false);
            return;
        }
        const std::uint8_t* cur = image + layout::kCurCh + rec::current::kSize * r.index;
        ExpandBoth(work, rec::At(cur, rec::current::kVfo), Chars(rec::At(cur, rec::current::kCalls)),
                   Chars(rec::At(cur, rec::current::kName)));
    } else {
        if (r.index < 0) {
            r.SetInUse(false);
            return;
        }
        // The template's call signs are the default image's of band 0.
        const int slot = BandIndexToVfoSlot(r.index > kLastBandIndex ? kLastBandIndex : r.index);
        const std::uint8_t* defaults = GetDefaultChannelImage();
        ExpandBoth(work, image + layout::kTemplateCh + vfo::kSize * slot,
                   defaults ? Chars(defaults + VfoCallBlockOffset(0, slot)) : nullptr, nullptr);
    }
    DecodeWorkPair(r, work);
}

void WriteVfoRecord(datCh& r, std::uint8_t* image)
{
    if (!r.IsInUse())
        std::memset(r.name, ' ', sizeof r.name);
    std::uint8_t work[2 * ch::kSize];
    if (r.kind == kChVfo) {
        if (r.index < 0 || r.index >= layout::kBandCount * layout::kVfoPerBand)
            return;
        const int band = r.index % layout::kBandCount;
        const int slot = r.index / layout::kBandCount;
        EncodeWorkPair(r, work);
        CompressVfoRecord(image + VfoRecordOffset(band, slot), Chars(image + VfoCallBlockOffset(band, slot)), nullptr,
                          work);
    } else {
        if (r.index < 0 || r.index >= layout::kBandCount)
            return;
        std::uint8_t* cur = image + layout::kCurCh + rec::current::kSize * r.index;
        EncodeWorkPair(r, work);
        CompressVfoRecord(rec::At(cur, rec::current::kVfo), Chars(rec::At(cur, rec::current::kCalls)),
                          Chars(rec::At(cur, rec::current::kName)), work);
    }
}
