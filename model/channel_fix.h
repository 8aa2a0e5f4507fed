#pragma once
// Fitting offsets to the radio's step grids, and the canceller value. The
// step grids themselves (SnapToStepGrid, SnapFrequency) are the image's.
#include <cstdint>

#include "image/steps.h"

// The offset follows the grid of the channel frequency's band.
std::uint32_t SnapOffsetFrequency(std::uint32_t channelFreq, std::uint32_t offset);
// The nearest multiple of 10, limited to 300..3000.
int NormalizeCancellerFrequency(int value);
