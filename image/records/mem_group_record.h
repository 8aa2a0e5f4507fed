#pragma once
// The record of a memory group, 19 bytes (groups 0..99):
//   offset       field                                         name
//    0           next group in the group order (255 last)      kNext
//    1 ..  2     first channel of the group's chain            kChainHead
//                (0xFFFF: empty group)
//    3 .. 18     group name, 16 characters                     kName
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

namespace rec::mem_group {

constexpr int kSize = layout::kMemGroupSize;  // 19

constexpr Field kNext = Int(0, 1);
constexpr Field kChainHead = Int(1, 2);
constexpr Text kName{3, layout::kNameLen};

static_assert(AllFit(kSize, kNext, kChainHead, kName));

inline const std::uint8_t* At(const std::uint8_t* image, int g) { return image + layout::kMemGroup + kSize * g; }
inline std::uint8_t* At(std::uint8_t* image, int g) { return image + layout::kMemGroup + kSize * g; }

}  // namespace rec::mem_group
