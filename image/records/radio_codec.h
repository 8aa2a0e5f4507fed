#pragma once
// The broadcast receiver: radio memories (kind 8), its VFO frequency records
// (kind 22), its memory-mode frequency (kind 23) and the default frequency
// (kind 27).
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

namespace rec::radio {

constexpr int kSize = layout::kRadioMemSize;  // 20

constexpr Field kFreq = Int(0, 4);
constexpr Text kName{4, layout::kNameLen};

static_assert(AllFit(kSize, kFreq, kName));

// The order table: per group, one big-endian record number per position.
constexpr Field kOrderEntry = Int(0, 2);
constexpr int kOrderGroupSize = layout::kRadioMemPerGroup * kOrderEntry.bytes;

}  // namespace rec::radio

// The broadcast receiver's frequency records (VFO, memory mode, default copy).
namespace rec::bc_freq {

constexpr int kSize = layout::kBcFreqSize;  // 6

constexpr Field kFreq = Int(0, 4);

static_assert(AllFit(kSize, kFreq));

}  // namespace rec::bc_freq

void ReadRadioMemory(datCh& r, std::uint8_t* image);
void WriteRadioMemory(datCh& r, std::uint8_t* image);
void ReadBcFreq(datCh& r, std::uint8_t* image);
void WriteBcFreq(datCh& r, std::uint8_t* image);
