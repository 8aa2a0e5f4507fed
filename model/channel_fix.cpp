/*
 * Snaps offsets to their channel's band grid; canceller 2285 becomes 2290, and 9 becomes 300.
 */
#include "model/channel_fix.h"

#include <algorithm>

#include "image/destination.h"

std::uint32_t SnapOffsetFrequency(std::uint32_t channelFreq, std::uint32_t offset)
{
    return SnapToStepGrid(offset, GetBandIndex(channelFreq), false);
}

int NormalizeCancellerFrequency(int value) { return std::clamp((value + 5) / 10 * 10, 300, 3000); }
