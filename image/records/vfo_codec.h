#pragma once
// VFO records, the current channel of a band and the template channels
// (kinds 20, 21, 25): a 17-byte record that holds the FM and the DV fields at
// once, with its D-STAR call signs beside it.
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

namespace rec::vfo {

constexpr int kSize = layout::kVfoSize;  // 17

constexpr Field kFreq = Int(0, 4);
constexpr Field kOffset = Int(4, 4);
constexpr Field kOffsetUnit = Bits(8, 4, 4);
constexpr Field kFreqUnit = Bits(8, 0, 4);
constexpr Field kMode = Int(9, 1);
constexpr Field kStep = Int(10, 1);
constexpr Field kDvSql = Bits(11, 5, 3);
constexpr Field kCanceller = WideBits(11, 2, 4, 9);  // canceller frequency / 10
constexpr Field kDuplex = Bits(12, 2, 2);
constexpr Field kPolarity = Bits(12, 0, 2);
constexpr Field kTsqlTone = Bits(13, 2, 6);
constexpr Field kRptTone = WideBits(13, 2, 4, 6);
constexpr Field kToneMode = Bits(14, 0, 4);
constexpr Field kDtcsCode = Int(15, 1);
constexpr Field kDvSqlCode = Int(16, 1);

static_assert(AllFit(kSize, kFreq, kOffset, kOffsetUnit, kFreqUnit, kMode, kStep, kDvSql, kCanceller, kDuplex,
                     kPolarity, kTsqlTone, kRptTone, kToneMode, kDtcsCode, kDvSqlCode));

// The three D-STAR call signs, plain 8-character texts.
constexpr int kCallsSize = 3 * layout::kCallLen;  // 24
constexpr Text kUrCall{0, layout::kCallLen};
constexpr Text kRpt1Call{8, layout::kCallLen};
constexpr Text kRpt2Call{16, layout::kCallLen};
static_assert(AllFit(kCallsSize, kUrCall, kRpt1Call, kRpt2Call));

}  // namespace rec::vfo

// The current channel record of a band.
namespace rec::current {

constexpr int kSize = layout::kCurChSize;  // 57

constexpr Text kVfo{0, layout::kVfoSize};
constexpr Text kCalls{17, rec::vfo::kCallsSize};
constexpr Text kName{41, layout::kNameLen};

static_assert(AllFit(kSize, kVfo, kCalls, kName));

}  // namespace rec::current

// Kinds 20, 21 (read and write) and 25 (read).
void ReadVfoRecord(datCh& r, std::uint8_t* image);
void WriteVfoRecord(datCh& r, std::uint8_t* image);
