// The call histories (kinds 14..18), read only.
//
// Transmit histories (kinds 14 from DV, 15 from FM, 16 to, 17 reflector):
// each list has an order byte per position (0xFF: empty, else the entry
// number k) and a table of entries. Kinds 14, 16 and 17 hold an 8-character
// call sign per entry; kind 15 a 12-byte entry:
//   offset       field                                         name
//    0 ..  7     call sign                                     kCall
//    8 .. 11     frequency, Hz                                 kFreq
//
// Received-call history (kind 18): position p shows the entry k whose order
// byte is p. Entry k has a status byte, a call record, a 20-character message
// and a position record.
// Status byte:
//    bit 6       status 3 when bits 2-0 give none              kFlag6
//    bit 5       BK                                            kBreak
//    bit 3       EMR                                           kEmergency
//    bits 2-0    status code: 1 or 2, else none                kCode
// Call record, 46 bytes:
//    0 ..  7     caller                                        kCaller
//    8 .. 11     caller suffix                                 kCallerSuffix
//   12 .. 19     RPT1                                          kRpt1
//   20 .. 27     RPT2                                          kRpt2
//   28 .. 35     called (UR)                                   kCalled
//   36 .. 39     frequency, Hz                                 kFreq
//   40 .. 42     date                                          kDate
//   43 .. 45     time                                          kTime
// Position record, 92 bytes:
//    0 ..  3     latitude                                      kLatitude
//    4 ..  7     longitude                                     kLongitude
//    8 .. 11     altitude                                      kAltitude
//   12 .. 13     symbol                                        kSymbol
//   14 .. 15     SSID                                          kSsid
//   25 .. 28     GPS time stamp                                kTimeStamp
//   29           data type                                     kDataType
//   30 .. 48     by data type:
//                1, 6: 30..31 course, 32..33 speed             kTypeData
//                2:    30 power, 31 height, 32 gain, 33 directivity
//                3, 4: 30..38 object name, 39 object flag,     kObjectName, kObjectFlag
//                      40 object data type (1 course and speed, kObjectDataType
//                      2 power ... directivity) at 41..44      kObjectData
//                5:    30..31 wind direction, 32..33 speed,    kWindDirection, kWindSpeed
//                      34..35 gust, 36..37 temperature,        kWindGust, kTemperature
//                      38..43 rainfall, last 24 hours, since   kRainfall, kRain24h,
//                      midnight, 44 humidity, 45..48 pressure  kRainSinceMidnight, kHumidity, kBarometric
//   49 .. 91     GPS message, 43 characters                    kGpsMessage
#include "image/records/history_codec.h"

#include <cstring>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/steps.h"

namespace tx = rec::tx_fm;
namespace status = rec::rx_status;
namespace call = rec::rx_call;
namespace pos = rec::rx_position;

namespace {

// ---- transmit histories ------------------------------------------------------------------

struct TxHistory {
    int order;      // order bytes, one per position
    int entries;    // entry table
    int entrySize;
    int capacity;
};

TxHistory TxHistoryOf(int kind)
{
    switch (kind) {
    case kChTxHisFromDv:
        return {layout::kTxHistFromDvOrder, layout::kTxHistFromDv, layout::kCallLen, layout::kTxHistFromDvCount};
    case kChTxHisFromFm:
        return {layout::kTxHistFromFmOrder, layout::kTxHistFromFm, tx::kSize, layout::kTxHistFromFmCount};
    case kChTxHisTo:
        return {layout::kTxHistToOrder, layout::kTxHistTo, layout::kCallLen, layout::kTxHistToCount};
    default:
        return {layout::kTxHistReflOrder, layout::kTxHistRefl, layout::kCallLen, layout::kTxHistReflCount};
    }
}

// Search mode of the repeater look-ups: DV repeaters.
constexpr int kDvSearch = 2;

// ---- received-call history ------------------------------------------------------------------

// Data types of a position record.
enum : std::uint32_t {
    kTypeCourse = 1,
    kTypePhg = 2,
    kTypeObject = 3,
    kTypeItem = 4,
    kTypeWeather = 5,
    kTypeCourse6 = 6,
};
// Data types of an object.
enum : std::uint32_t {
    kObjectCourse = 1,
    kObjectPhg = 2,
};

enum : std::uint8_t {
    kStatusNone = 0,
    kStatus1 = 1,
    kStatus2 = 2,
    kStatus3 = 3,
};

void CourseSpeed(datCh& r, const std::uint8_t* group)
{
    r.rxCourse = static_cast<std::int16_t>(rec::Get(group, pos::kCourse));
    r.rxSpeed = static_cast<std::int16_t>(rec::Get(group, pos::kSpeed));
}

void Phg(datCh& r, const std::uint8_t* group)
{
    r.rxPower = static_cast<std::uint8_t>(rec::Get(group, pos::kPower));
    r.rxHeight = static_cast<std::uint8_t>(rec::Get(group, pos::kHeight));
    r.rxGain = static_cast<std::uint8_t>(rec::Get(group, pos::kGain));
    r.rxDirectivity = static_cast<std::uint8_t>(rec::Get(group, pos::kDirectivity));
}

// The type-dependent fields: none, then those the data type carries.
void ReadRxTypeData(datCh& r, const std::uint8_t* p)
{
    r.rxCourse = -1;
    r.rxSpeed = -1;
    r.rxPower = r.rxHeight = r.rxGain = r.rxDirectivity = 0xFF;
    r.rxObjectFlag = 0xFF;
    std::memset(r.rxObjectName, ' ', sizeof r.rxObjectName);
    r.rxTemperature = 32767;
    for (int i = 0; i < 3; ++i)
        r.rxRain[i] = r.rxWind[i] = 0xFFFF;
    r.rxBarometric = 0xFFFFFFFFu;
    r.rxHumidity = 0xFF;

    const std::uint32_t type = rec::Get(p, pos::kDataType);
    r.rxDataType = static_cast<std::uint8_t>(type);
    switch (type) {
    case kTypeCourse:
    case kTypeCourse6:
        CourseSpeed(r, rec::At(p, pos::kTypeData));
        break;
    case kTypePhg:
        Phg(r, rec::At(p, pos::kTypeData));
        break;
    case kTypeObject:
    case kTypeItem: {
        rec::GetText(p, pos::kObjectName, r.rxObjectName);
        r.rxObjectFlag = static_cast<std::uint8_t>(rec::Get(p, pos::kObjectFlag));
        const std::uint32_t objectType = rec::Get(p, pos::kObjectDataType);
        if (objectType == kObjectCourse)
            CourseSpeed(r, rec::At(p, pos::kObjectData));
        else if (objectType == kObjectPhg)
            Phg(r, rec::At(p, pos::kObjectData));
        break;
    }
    case kTypeWeather:
        r.rxWind[0] = static_cast<std::uint16_t>(rec::Get(p, pos::kWindDirection));
        r.rxWind[1] = static_cast<std::uint16_t>(rec::Get(p, pos::kWindSpeed));
        r.rxWind[2] = static_cast<std::uint16_t>(rec::Get(p, pos::kWindGust));
        r.rxTemperature = static_cast<std::int16_t>(rec::Get(p, pos::kTemperature));
        r.rxRain[0] = static_cast<std::uint16_t>(rec::Get(p, pos::kRainfall));
        r.rxRain[1] = static_cast<std::uint16_t>(rec::Get(p, pos::kRain24h));
        r.rxRain[2] = static_cast<std::uint16_t>(rec::Get(p, pos::kRainSinceMidnight));
        r.rxHumidity = static_cast<std::uint8_t>(rec::Get(p, pos::kHumidity));
        r.rxBarometric = rec::Get(p, pos::kBarometric);
        break;
    default:
        break;
    }
}

}  // namespace

// The entry at the position; then the repeater or your-call entry it names,
// when one is found, fills the record's list fields (histFound 1).
void ReadTxHistory(datCh& r, std::uint8_t* image)
{
    r.SetInUse(false);
    const TxHistory h = TxHistoryOf(r.kind);
    if (r.index < 0 || r.index >= h.capacity)
        return;
    const int k = image[h.order + r.index];
    if (k >= h.capacity)  // 0xFF: empty; other values outside the list are not trusted
        return;
    r.SetInUse(true);
    const std::uint8_t* e = image + h.entries + h.entrySize * k;
    rec::GetText(e, tx::kCall, r.histCall);
    if (r.kind == kChTxHisReflector)
        return;
    if (r.kind == kChTxHisFromFm)
        r.freq = rec::Get(e, tx::kFreq);
    r.histFound = 0;

    const int count = GetRptListCount(image);
    int rpt = layout::kRptCount;
    if (r.kind == kChTxHisFromDv) {
        rpt = FindRptByRpt1(image, r.histCall, layout::kCallLen, kDvSearch);
    } else if (r.kind == kChTxHisFromFm) {
        rpt = FindRptByCallFreq(image, r.histCall, r.freq, 0, count);
    } else {
        int ur = FindUrByCall(image, r.histCall, layout::kCallLen);
        if (ur >= layout::kUrCount)
            ur = FindUrByCallLoose(image, r.histCall, layout::kCallLen);
        if (ur < layout::kUrCount && ur < GetUrListCount(image)) {
            r.histFound = 1;
            r.ReadUrEntry(ur);
            return;
        }
        rpt = FindRptByGatewayRoute(image, r.histCall, layout::kCallLen, kDvSearch);
    }
    if (rpt >= 0 && rpt < count) {
        r.histFound = 1;
        r.ReadRptEntry(rpt);
    }
}

void ReadRxHistory(datCh& r, std::uint8_t* image)
{
    r.SetInUse(false);
    if (r.index < 0 || r.index >= layout::kRxHistCount)
        return;
    int k = -1;
    for (int i = 0; i < layout::kRxHistCount; ++i) {
        if (image[layout::kRxHistOrder + i] == r.index) {
            k = i;
            break;
        }
    }
    if (k < 0)
        return;
    r.SetInUse(true);
    const std::uint8_t* s = image + layout::kRxHistStatus + status::kSize * k;
    const std::uint32_t code = rec::Get(s, status::kCode);
    r.rxStatus = code == kStatus1   ? kStatus1
                 : code == kStatus2 ? kStatus2
                 : rec::Get(s, status::kFlag6) ? kStatus3
                                               : kStatusNone;
    r.rxBk = static_cast<std::uint8_t>(rec::Get(s, status::kBreak));
    r.rxEmr = static_cast<std::uint8_t>(rec::Get(s, status::kEmergency));

    const std::uint8_t* c = image + layout::kRxHistCall + call::kSize * k;
    rec::GetText(c, call::kCaller, r.rxCaller);
    rec::GetText(c, call::kCallerSuffix, r.rxCallerSuffix);
    rec::GetText(c, call::kRpt1, r.rxRpt1);
    rec::GetText(c, call::kRpt2, r.rxRpt2);
    rec::GetText(c, call::kCalled, r.rxCalled);
    r.rxFreq = rec::Get(c, call::kFreq);
    r.rxMode = kModeDv;
    rec::GetText(c, call::kDate, r.rxDate);
    rec::GetText(c, call::kTime, r.rxTime);

    std::memcpy(r.rxMessage, image + layout::kRxHistMsg + layout::kRxHistMsgSize * k, layout::kRxHistMsgSize);

    const std::uint8_t* p = image + layout::kRxHistPos + pos::kSize * k;
    rec::GetText(p, pos::kLatitude, r.rxLatitude);
    rec::GetText(p, pos::kLongitude, r.rxLongitude);
    r.rxAltitude = rec::Get(p, pos::kAltitude);
    rec::GetText(p, pos::kSymbol, r.rxSymbol);
    rec::GetText(p, pos::kSsid, r.rxSsid);
    rec::GetText(p, pos::kTimeStamp, r.rxTimeStamp);
    ReadRxTypeData(r, p);
    rec::GetText(p, pos::kGpsMessage, r.rxGpsMessage);
}
