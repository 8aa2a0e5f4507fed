#pragma once
// The channel record of the memory, skip and call channels (kinds 2, 3, 4),
// which is also the 51-byte work form that VFO records expand into.
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

namespace rec::channel {

constexpr int kSize = layout::kChRecSize;  // 51

constexpr Field kFreq = Int(0, 4);
constexpr Field kOffset = Int(4, 4);
constexpr Field kFreqUnit = Bits(8, 4, 4);
constexpr Field kOffsetUnit = Bits(8, 0, 4);
constexpr Field kMode = Int(9, 1);
constexpr Field kStep = Int(10, 1);
constexpr Field kDuplex = Bits(11, 4, 4);  // bits 3-0 of byte 11 are kept as found
constexpr Text kName{12, layout::kNameLen};
// FM and FM-N
constexpr Field kToneMode = Int(28, 1);
constexpr Field kPolarity = Int(29, 1);
constexpr Field kTsqlTone = Int(30, 1);
constexpr Field kRptTone = Int(31, 1);
constexpr Field kDtcsCode = Int(32, 1);
constexpr Field kCanceller = Int(33, 2);  // canceller frequency / 10
// DV
constexpr Field kDvSql = Int(28, 1);
constexpr Field kDvSqlCode = Int(29, 1);
constexpr Text kUrCall{30, 7};  // 7-bit packed call signs
constexpr Text kRpt1Call{37, 7};
constexpr Text kRpt2Call{44, 7};

static_assert(AllFit(kSize, kFreq, kOffset, kFreqUnit, kOffsetUnit, kMode, kStep, kDuplex, kName, kToneMode,
                     kPolarity, kTsqlTone, kRptTone, kDtcsCode, kCanceller, kDvSql, kDvSqlCode, kUrCall,
                     kRpt1Call, kRpt2Call));

}  // namespace rec::channel

// Kinds 2, 3, 4.
void ReadChannelRecord(datCh& r, std::uint8_t* image);
void WriteChannelRecord(datCh& r, std::uint8_t* image);

// The parts of a 51-byte work record: the fields every mode has, the FM
// fields and the DV fields (the DV encoder applies the RPT1 rule to r).
void DecodeChannelCommon(datCh& r, const std::uint8_t* c);
void DecodeChannelFm(datCh& r, const std::uint8_t* c);
void DecodeChannelDv(datCh& r, const std::uint8_t* c);
void EncodeChannelCommon(const datCh& r, std::uint8_t* c);
void EncodeChannelFm(const datCh& r, std::uint8_t* c);
void EncodeChannelDv(datCh& r, std::uint8_t* c);
