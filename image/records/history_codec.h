#pragma once
// The call histories: the four transmit histories (kinds 14..17) and the
// received-call history (kind 18). They are read only.
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

// A transmit-history entry from FM: call sign and frequency. The other
// transmit histories hold a bare 8-character call sign.
namespace rec::tx_fm {

constexpr int kSize = layout::kTxHistFromFmSize;  // 12

constexpr Text kCall{0, layout::kCallLen};
constexpr Field kFreq = Int(8, 4);

static_assert(AllFit(kSize, kCall, kFreq));

}  // namespace rec::tx_fm

// The status byte of a received call.
namespace rec::rx_status {

constexpr int kSize = 1;

constexpr Field kFlag6 = Bits(0, 6, 1);
constexpr Field kBreak = Bits(0, 5, 1);
constexpr Field kEmergency = Bits(0, 3, 1);
constexpr Field kCode = Bits(0, 0, 3);

static_assert(AllFit(kSize, kFlag6, kBreak, kEmergency, kCode));

}  // namespace rec::rx_status

// The call record of a received call.
namespace rec::rx_call {

constexpr int kSize = layout::kRxHistCallSize;  // 46

constexpr Text kCaller{0, layout::kCallLen};
constexpr Text kCallerSuffix{8, 4};
constexpr Text kRpt1{12, layout::kCallLen};
constexpr Text kRpt2{20, layout::kCallLen};
constexpr Text kCalled{28, layout::kCallLen};
constexpr Field kFreq = Int(36, 4);
constexpr Text kDate{40, 3};
constexpr Text kTime{43, 3};

static_assert(AllFit(kSize, kCaller, kCallerSuffix, kRpt1, kRpt2, kCalled, kFreq, kDate, kTime));

}  // namespace rec::rx_call

// The position record of a received call.
namespace rec::rx_position {

constexpr int kSize = layout::kRxHistPosSize;  // 92

constexpr Text kLatitude{0, 4};
constexpr Text kLongitude{4, 4};
constexpr Field kAltitude = Int(8, 4);
constexpr Text kSymbol{12, 2};
constexpr Text kSsid{14, 2};
constexpr Text kTimeStamp{25, 4};
constexpr Field kDataType = Int(29, 1);
// Data types 1 and 6: course and speed; 2: power, height, gain, directivity
// (a 4-byte group at kTypeData).
constexpr Text kTypeData{30, 4};
// Data types 3 and 4: an object, with its own data type and group.
constexpr Text kObjectName{30, 9};
constexpr Field kObjectFlag = Int(39, 1);
constexpr Field kObjectDataType = Int(40, 1);
constexpr Text kObjectData{41, 4};
// Data type 5: weather.
constexpr Field kWindDirection = Int(30, 2);
constexpr Field kWindSpeed = Int(32, 2);
constexpr Field kWindGust = Int(34, 2);
constexpr Field kTemperature = Int(36, 2);  // signed
constexpr Field kRainfall = Int(38, 2);
constexpr Field kRain24h = Int(40, 2);
constexpr Field kRainSinceMidnight = Int(42, 2);
constexpr Field kHumidity = Int(44, 1);
constexpr Field kBarometric = Int(45, 4);
constexpr Text kGpsMessage{49, 43};

static_assert(AllFit(kSize, kLatitude, kLongitude, kAltitude, kSymbol, kSsid, kTimeStamp, kDataType, kTypeData,
                     kObjectName, kObjectFlag, kObjectDataType, kObjectData, kWindDirection, kWindSpeed, kWindGust,
                     kTemperature, kRainfall, kRain24h, kRainSinceMidnight, kHumidity, kBarometric, kGpsMessage));

// The 4-byte groups of kTypeData and kObjectData.
constexpr int kGroupSize = 4;
constexpr Field kCourse = Int(0, 2);  // signed
constexpr Field kSpeed = Int(2, 2);   // signed
constexpr Field kPower = Int(0, 1);
constexpr Field kHeight = Int(1, 1);
constexpr Field kGain = Int(2, 1);
constexpr Field kDirectivity = Int(3, 1);

static_assert(AllFit(kGroupSize, kCourse, kSpeed, kPower, kHeight, kGain, kDirectivity));

}  // namespace rec::rx_position

void ReadTxHistory(datCh& r, std::uint8_t* image);
void ReadRxHistory(datCh& r, std::uint8_t* image);
