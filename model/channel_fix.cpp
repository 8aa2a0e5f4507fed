#include "model/channel_fix.h"

#include <algorithm>
#include <limits>

#include "image/destination.h"

namespace {

constexpr std::uint32_t kSpan = 50000;
constexpr int kAirBand = 1;

}  // namespace

std::uint32_t RoundToStepGrid(std::uint32_t remainder, std::uint32_t n)
{
    const std::uint32_t q = remainder * n * 10 / kSpan;
    const std::uint32_t k = (q + 5) / 10;
    return k * kSpan / n;
}

std::uint32_t SnapToStepGrid(std::uint32_t f, int band, bool noAir)
{
    const std::uint32_t r = f % kSpan;
    std::uint32_t best = 10;
    std::uint32_t bestDiff = 999999999;
    for (std::uint32_t n = 10; n >= 6; --n) {
        const bool tried = (!noAir && band == kAirBand) ? n == 6 : (n == 10 || n == 8);
        if (!tried)
            continue;
        const std::uint32_t c = RoundToStepGrid(r, n);
        const std::uint32_t d = c > r ? c - r : r - c;
        if (d < bestDiff) {
            bestDiff = d;
            best = n;
        }
        if (bestDiff == 0)
            break;
    }
    const std::uint64_t base = f / kSpan * std::uint64_t{kSpan};
    std::uint32_t point = RoundToStepGrid(r, best);
    if (base + point > std::numeric_limits<std::uint32_t>::max())
        point = r * best / kSpan * kSpan / best;  // the grid point at or below f
    return static_cast<std::uint32_t>(base + point);
}

std::uint32_t SnapFrequency(std::uint32_t f) { return SnapToStepGrid(f, GetBandIndex(f), false); }

std::uint32_t SnapOffsetFrequency(std::uint32_t channelFreq, std::uint32_t offset)
{
    return SnapToStepGrid(offset, GetBandIndex(channelFreq), false);
}

int NormalizeCancellerFrequency(int value) { return std::clamp((value + 5) / 10 * 10, 300, 3000); }
