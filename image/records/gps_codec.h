#pragma once
// GPS memories (kind 10), a new one stamped with the current time (kind 28)
// and a blank one (kind 29).
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

namespace rec::gps {

constexpr int kSize = layout::kGpsSize;  // 34

constexpr Text kLatitude{0, 4};
constexpr Text kLongitude{4, 4};
constexpr Text kDateTime{8, 6};
constexpr Field kAltitude = Int(14, 4);  // signed
constexpr Text kName{18, layout::kNameLen};

static_assert(AllFit(kSize, kLatitude, kLongitude, kDateTime, kAltitude, kName));

}  // namespace rec::gps

void ReadGpsMemory(datCh& r, std::uint8_t* image);
void WriteGpsMemory(datCh& r, std::uint8_t* image);
void ReadNewGpsMemory(datCh& r, std::uint8_t* image);
