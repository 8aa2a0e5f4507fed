#pragma once
// Program scan edges (kind 5), the rows of the scan links (kind 6) and the
// blank scan edge (kind 26).
#include <cstdint>

#include "image/layout.h"
#include "image/records/field.h"

struct datCh;

namespace rec::scan_edge {

constexpr int kSize = layout::kScanEdgeSize;  // 28

constexpr Field kFreqLow = Int(0, 4);
constexpr Field kFreqHigh = Int(4, 4);
constexpr Field kFreqLowUnit = Int(8, 1);
constexpr Field kFreqHighUnit = Int(9, 1);
constexpr Field kMode = Int(10, 1);
constexpr Field kStep = Int(11, 1);
constexpr Text kName{12, layout::kNameLen};

static_assert(AllFit(kSize, kFreqLow, kFreqHigh, kFreqLowUnit, kFreqHighUnit, kMode, kStep, kName));

// The member set of a scan link: bit e for scan edge e.
constexpr int kLinkSetSize = 4;
static_assert(8 * kLinkSetSize >= layout::kScanEdgeCount);

}  // namespace rec::scan_edge

void ReadScanEdgeRecord(datCh& r, std::uint8_t* image);
void WriteScanEdgeRecord(datCh& r, std::uint8_t* image);
void ReadScanLinkRow(datCh& r, std::uint8_t* image);
void WriteScanLinkRow(datCh& r, std::uint8_t* image);
void ReadBlankScanEdge(datCh& r, std::uint8_t* image);
