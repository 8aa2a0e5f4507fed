// The repeater list (kind 12) and the default repeater entry (kind 30).
//
// Repeater record, 50 bytes:
//   offset       field                                         name
//    0           bit 7 frequency unit (0 5 kHz, 1 6.25 kHz)    kFreqUnit
//                bit 6 offset unit                             kOffsetUnit
//                bits 5-3 zero                                 kZero
//                bits 2-0 frequency step count bits 18-16      kFreqCount
//    1 ..  2     frequency step count bits 15-0                kFreqCount
//    3 ..  4     offset step count                             kOffsetCount
//    5 ..  6     gateway index (0xFFFF none)                   kGatewayIndex
//    7           bits 7-6 repeater mode code                   kMode
//                bits 5-4 duplex                               kDuplex
//                bits 3-2 tone mode                            kTone
//                bits 1-0 position accuracy                    kPosition
//    8           tone index                                    kToneIndex
//    9 .. 15     call sign, 8 characters of 7 bits             kCall
//   16 .. 31     name, 16 characters                           kName
//   32 .. 39     sub-name, 8 characters                        kSubName
//   40 .. 43     latitude                                      kLatitude
//   44 .. 47     longitude                                     kLongitude
//   48 .. 49     UTC offset in minutes, signed (32767 none)    kUtcOffset
//
// Beside the records: the gateway call sign of position i, packed alike, in
// a table of 7-byte entries, and its USE(FROM) flag, bit i of a bitmap.
// Positions below the list's count (the sum of the group counts) are in use.
#include "image/records/repeater_codec.h"

#include <cstring>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/steps.h"
#include "settings/environ.h"

namespace rpt = rec::repeater;

namespace {

const std::uint8_t* GatewayCall(const std::uint8_t* image, int i)
{
    return image + layout::kRptGatewayCall + layout::kRptGatewayCallSize * i;
}
std::uint8_t* GatewayCall(std::uint8_t* image, int i)
{
    return image + layout::kRptGatewayCall + layout::kRptGatewayCallSize * i;
}

// Defaults of a new entry.
constexpr std::int32_t kRptModeDv = 2;
constexpr std::int32_t kDefaultToneIndex = 8;
constexpr std::int32_t kNoUtcOffset = 32767;
constexpr std::int32_t kNoGateway = 65535;
constexpr std::uint32_t kDest8Offset = 5000000;  // DUP- 5 MHz on destination 8

}  // namespace

void DecodeRepeater(datCh& r, const std::uint8_t* image, int i)
{
    const std::uint8_t* p = rpt::At(image, i);
    rec::GetText(p, rpt::kName, r.name);
    rec::GetText(p, rpt::kSubName, r.rptSubName);
    r.rptMode = RptModeCodeToValue(static_cast<std::uint8_t>(rec::Get(p, rpt::kMode)));
    UnpackCallSign7(r.rptCall, rec::At(p, rpt::kCall));
    UnpackCallSign7(r.gwCall, GatewayCall(image, i));
    r.rptToneFreqIdx = static_cast<std::int32_t>(rec::Get(p, rpt::kToneIndex));
    r.freqUnit = static_cast<std::uint8_t>(rec::Get(p, rpt::kFreqUnit));
    r.offsetUnit = static_cast<std::uint8_t>(rec::Get(p, rpt::kOffsetUnit));
    r.freq = StepCountToFreq(rec::Get(p, rpt::kFreqCount), r.freqUnit);
    r.offset = StepCountToFreq(rec::Get(p, rpt::kOffsetCount), r.offsetUnit);
    r.duplex = static_cast<std::uint8_t>(rec::Get(p, rpt::kDuplex));
    r.rptTone = static_cast<std::int32_t>(rec::Get(p, rpt::kTone));
    r.useFrom = TestBit(image + layout::kRptUseFromBits, i);
    r.position = static_cast<std::int32_t>(rec::Get(p, rpt::kPosition));
    rec::GetText(p, rpt::kLatitude, r.latitude);
    rec::GetText(p, rpt::kLongitude, r.longitude);
    r.utcOffset = static_cast<std::int16_t>(rec::Get(p, rpt::kUtcOffset));
    r.rptGroup = GetRptGroupOfIndex(image, i);
    r.gwIndex = static_cast<std::int32_t>(rec::Get(p, rpt::kGatewayIndex));
}

void ReadRepeater(datCh& r, std::uint8_t* image)
{
    if (r.index < 0 || r.index >= layout::kRptCount || r.index >= GetRptListCount(image)) {
        r.SetInUse(false);
        return;
    }
    DecodeRepeater(r, image, r.index);
}

// The units are chosen for frequency and offset (never 8.33 kHz in the list)
// and both are stored as step counts of their unit.
void WriteRepeater(datCh& r, std::uint8_t* image)
{
    if (r.index < 0 || r.index >= layout::kRptCount)
        return;
    std::uint8_t* p = rpt::At(image, r.index);
    rec::SetText(p, rpt::kName, r.name);
    rec::SetText(p, rpt::kSubName, r.rptSubName);
    PackCallSign7(rec::At(p, rpt::kCall), r.rptCall);
    PackCallSign7(GatewayCall(image, r.index), r.gwCall);
    rec::Set(p, rpt::kToneIndex, static_cast<std::uint32_t>(r.rptToneFreqIdx));
    ChooseFreqUnits(&r.freqUnit, &r.offsetUnit, r.freq, r.offset, true);
    rec::Set(p, rpt::kFreqCount, FreqToStepCount(r.freq, r.freqUnit));
    rec::Set(p, rpt::kFreqUnit, r.freqUnit);
    rec::Set(p, rpt::kOffsetUnit, r.offsetUnit);
    rec::Set(p, rpt::kZero, 0);
    rec::Set(p, rpt::kOffsetCount, FreqToStepCount(r.offset, r.offsetUnit));
    rec::Set(p, rpt::kGatewayIndex, static_cast<std::uint32_t>(r.gwIndex));
    rec::Set(p, rpt::kMode, RptModeValueToCode(static_cast<std::uint8_t>(r.rptMode)));
    rec::Set(p, rpt::kDuplex, r.duplex);
    rec::Set(p, rpt::kTone, static_cast<std::uint32_t>(r.rptTone));
    rec::Set(p, rpt::kPosition, static_cast<std::uint32_t>(r.position));
    SetBit(image + layout::kRptUseFromBits, r.index, r.useFrom != 0);
    rec::SetText(p, rpt::kLatitude, r.latitude);
    rec::SetText(p, rpt::kLongitude, r.longitude);
    rec::Set(p, rpt::kUtcOffset, static_cast<std::uint32_t>(r.utcOffset));
}

// A DV entry that is not in use, with the call sign "CALLSIGN"; destination
// 8 gives it DUP- with 5 MHz.
void ReadDefaultRepeater(datCh& r, std::uint8_t* image)
{
    r.SetInUse(false);
    r.rptMode = kRptModeDv;
    std::memcpy(r.rptCall, "CALLSIGN", layout::kCallLen);
    r.freqUnit = r.offsetUnit = 0;
    r.freq = 0;
    if (Environ().IsDestination8()) {
        r.offset = kDest8Offset;
        r.duplex = 1;
    }
    r.rptTone = 0;
    r.rptToneFreqIdx = kDefaultToneIndex;
    std::memset(r.latitude, 0, sizeof r.latitude);
    std::memset(r.longitude, 0, sizeof r.longitude);
    SetDefaultHemispheres(r);
    r.utcOffset = kNoUtcOffset;
    r.rptGroup = GetRptGroupOfIndex(image, r.index);
    r.gwIndex = kNoGateway;
}
