#pragma once
// The repeater list (kind 12) and its default entry (kind 30).
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

namespace rec::repeater {

constexpr int kSize = layout::kRptSize;  // 50

constexpr Field kFreqUnit = Bits(0, 7, 1);
constexpr Field kOffsetUnit = Bits(0, 6, 1);
constexpr Field kZero = Bits(0, 3, 3);  // written as zero
constexpr Field kFreqCount = WideBits(0, 3, 0, 19);
constexpr Field kOffsetCount = Int(3, 2);
constexpr Field kGatewayIndex = Int(5, 2);
constexpr Field kMode = Bits(7, 6, 2);
constexpr Field kDuplex = Bits(7, 4, 2);
constexpr Field kTone = Bits(7, 2, 2);
constexpr Field kPosition = Bits(7, 0, 2);
constexpr Field kToneIndex = Int(8, 1);
constexpr Text kCall{9, 7};  // 7-bit packed
constexpr Text kName{16, layout::kNameLen};
constexpr Text kSubName{32, 8};
constexpr Text kLatitude{40, 4};
constexpr Text kLongitude{44, 4};
constexpr Field kUtcOffset = Int(48, 2);  // signed minutes

static_assert(AllFit(kSize, kFreqUnit, kOffsetUnit, kZero, kFreqCount, kOffsetCount, kGatewayIndex, kMode, kDuplex,
                     kTone, kPosition, kToneIndex, kCall, kName, kSubName, kLatitude, kLongitude, kUtcOffset));

// The raw record at list position i.
inline const std::uint8_t* At(const std::uint8_t* image, int i) { return image + layout::kRpt + kSize * i; }
inline std::uint8_t* At(std::uint8_t* image, int i) { return image + layout::kRpt + kSize * i; }

}  // namespace rec::repeater

void ReadRepeater(datCh& r, std::uint8_t* image);
void WriteRepeater(datCh& r, std::uint8_t* image);
void ReadDefaultRepeater(datCh& r, std::uint8_t* image);
// Every repeater field of position i (0..2499) into the record.
void DecodeRepeater(datCh& r, const std::uint8_t* image, int i);
