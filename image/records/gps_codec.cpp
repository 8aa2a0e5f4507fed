// GPS memories (kind 10) and the new and blank GPS memories (kinds 28, 29).
//
// GPS memory record, 34 bytes:
//   offset       field                                         name
//    0 ..  3     latitude: three position bytes, 'N' or 'S'    kLatitude
//    4 ..  7     longitude: three position bytes, 'E' or 'W'   kLongitude
//    8 .. 13     date and time                                 kDateTime
//   14 .. 17     altitude, signed (0x7FFFFFFF none)            kAltitude
//   18 .. 33     name, 16 characters                           kName
//
// A GPS memory's index is its position in the order table, which holds the
// big-endian record number of each position (300 or more: empty).
#include "image/records/gps_codec.h"

#include <cstring>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/destination.h"
#include "image/gps.h"

namespace gps = rec::gps;

namespace {

std::uint8_t* GpsRecord(std::uint8_t* image, int n) { return image + layout::kGps + gps::kSize * n; }

constexpr std::int32_t kNoAltitude = 0x7FFFFFFF;
constexpr std::uint8_t kNoDateTimeByte = 0x99;

}  // namespace

void ReadGpsMemory(datCh& r, std::uint8_t* image)
{
    const int n = GpsRecordAt(image, r.index);
    if (n >= layout::kGpsCount) {
        r.SetInUse(false);
        return;
    }
    const std::uint8_t* g = GpsRecord(image, n);
    rec::GetText(g, gps::kLatitude, r.latitude);
    rec::GetText(g, gps::kLongitude, r.longitude);
    rec::GetText(g, gps::kDateTime, r.gpsDateTime);
    r.gpsAltitude = static_cast<std::int32_t>(rec::Get(g, gps::kAltitude));
    rec::GetText(g, gps::kName, r.gpsName);
    r.gpsGroup = GetGpsGroupOfIndex(image, r.index);
}

// Only a record in use is written, and only to a position that holds a
// record number.
void WriteGpsMemory(datCh& r, std::uint8_t* image)
{
    if (!r.IsInUse())
        return;
    const int n = GpsRecordAt(image, r.index);
    if (n >= layout::kGpsCount)
        return;
    std::uint8_t* g = GpsRecord(image, n);
    rec::SetText(g, gps::kLatitude, r.latitude);
    rec::SetText(g, gps::kLongitude, r.longitude);
    rec::SetText(g, gps::kDateTime, r.gpsDateTime);
    rec::Set(g, gps::kAltitude, static_cast<std::uint32_t>(r.gpsAltitude));
    rec::SetText(g, gps::kName, r.gpsName);
}

// Kind 28 is stamped with the current time in UTC (the offset the set mode
// holds), kind 29 carries no date; both lie at zero with the destination's
// hemisphere letters, without altitude.
void ReadNewGpsMemory(datCh& r, std::uint8_t* image)
{
    if (r.kind == kChNewGps)
        SetDateTimeToUtcNow(r.gpsDateTime, GetUtcOffsetSetting(image));
    else
        std::memset(r.gpsDateTime, kNoDateTimeByte, sizeof r.gpsDateTime);
    std::memset(r.latitude, 0, sizeof r.latitude);
    std::memset(r.longitude, 0, sizeof r.longitude);
    SetDefaultHemispheres(r);
    r.gpsAltitude = kNoAltitude;
    r.gpsGroup = GetGpsGroupOfIndex(image, r.index);
}
