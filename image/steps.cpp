/*
 * Picks tuning-step units for frequencies, converts between hertz and step counts, snaps
 * frequencies to step grids, and translates the radio's codes to the program's values and back.
 * GetStepFitMask turns a frequency into a bit mask of the enabled steps that divide it.
 * ChooseFreqUnits and ChooseScanEdgeUnits then take the first unit of a preference order whose bit
 * is set. SnapToStepGrid splits a frequency at 50 kHz boundaries and rounds the remainder through
 * RoundToStepGrid. The code tables are searched linearly in both directions, and the first
 * matching pair wins.
 */
#include "image/steps.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "image/destination.h"

namespace {

// The 8333 entry has enabled 0, so GetStepFitMask never sets bit 2; a unit of kUnit8k33 only
// arises as the start value of the air-band order.
constexpr std::array<TuningStep, 3> kTuningSteps = {{
    {1, 5000, 0},
    {1, 6250, 1},
    {0, 8333, 2},
}};

// Preference orders for FirstFitting and the shared-unit search; the air order puts kUnit8k33
// first, so an air-band frequency with no fitting bit falls back to 8.33 kHz.
constexpr std::array<std::uint8_t, 3> kNormalOrder = {kUnit5k, kUnit6k25, kUnit8k33};
constexpr std::array<std::uint8_t, 3> kAirOrder = {kUnit8k33, kUnit5k, kUnit6k25};

using CodePair = std::pair<std::uint8_t, std::uint8_t>;  // {image code, program value}

// Each table's codes are distinct and its values are distinct, so a Decode and Encode round trip
// returns the input: kStep code 13 gives 24, and 24 gives 13 back. The 255 code in kStep and kMode
// is an ordinary entry, mapping to kStepNone (31) and kModeNone (25).
constexpr CodePair kDuplex[] = {{0, 0}, {1, 1}, {2, 2}};
constexpr CodePair kStep[] = {{0, 9},   {1, 10},  {2, 12},  {3, 13},  {4, 14},  {5, 15},
                              {6, 16},  {7, 17},  {8, 18},  {9, 19},  {10, 20}, {11, 21},
                              {12, 22}, {13, 24}, {14, 28}, {255, 31}};
constexpr CodePair kMode[] = {{3, 8}, {4, 9}, {0, 13}, {1, 14}, {5, 16}, {255, 25}};
constexpr CodePair kTone[] = {{0, 0}, {1, 1},  {3, 2},  {5, 4},   {6, 3},   {7, 5},
                              {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 10}, {13, 11}};
constexpr CodePair kPolarity[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}};
constexpr CodePair kDvSql[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
constexpr CodePair kRptMode[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}};

// Returns the value of the first pair whose code matches, or 255 when no pair has that code.
std::uint8_t Decode(std::span<const CodePair> table, std::uint8_t code)
{
    for (const auto& p : table)
        if (p.first == code)
            return p.second;
    return 255;
}

// Reverse search of Decode: the code of the first pair whose value matches, or 255.
std::uint8_t Encode(std::span<const CodePair> table, std::uint8_t value)
{
    for (const auto& p : table)
        if (p.second == value)
            return p.first;
    return 255;
}

// First unit of the order whose bit is set in the mask, else the start value.
std::uint8_t FirstFitting(const std::array<std::uint8_t, 3>& order, std::uint32_t mask, std::uint8_t start)
{
    for (std::uint8_t u : order)
        if (TestMaskBit(mask, u))
            return u;
    return start;
}

}  // namespace

const std::array<TuningStep, 3>& GetTuningSteps()
{
    return kTuningSteps;
}

// Example: 145,012,500 Hz is not a multiple of 5,000 but is 23,202 × 6,250, so the mask is 0x2. A
// frequency of 0 divides by both enabled steps and gives 0x3.
std::uint32_t GetStepFitMask(std::uint32_t freq, int /*flag*/)
{
    std::uint32_t mask = 0;
    for (const auto& s : kTuningSteps)
        if (s.enabled && freq % s.hz == 0)
            mask |= 1u << s.maskBit;
    return mask;
}

int TestMaskBit(std::uint32_t mask, int bit)
{
    return (mask >> bit) & 1u;
}

void ChooseFreqUnits(std::uint8_t* unitA, std::uint8_t* unitB, std::uint32_t freqA, std::uint32_t freqB,
                     bool repeaterFlag)
{
    const bool air = IsAirBandFreq(freqA);
    std::uint32_t maskA = GetStepFitMask(freqA);
    const std::uint32_t maskB = GetStepFitMask(freqB);
    // Outside repeater records, the air band clears the 5 and 6.25 kHz bits of A, so A always ends
    // at the start value kUnit8k33. Other bands clear bit 2, which keeps 8.33 kHz out of A's mask.
    if (!repeaterFlag) {
        if (air)
            maskA &= ~0x3u;
        else
            maskA &= ~0x4u;
    }
    const bool airOrder = air && !repeaterFlag;
    const auto& order = airOrder ? kAirOrder : kNormalOrder;
    const std::uint8_t start = airOrder ? kUnit8k33 : kUnit5k;

    std::uint8_t a = start, b = start;
    // A unit that fits both frequencies wins, so A and B share it. Example: A = 145 MHz (mask 0x3)
    // and B = 12,500 Hz (mask 0x2) share kUnit6k25.
    const auto both = std::find_if(order.begin(), order.end(),
                                   [&](std::uint8_t u) { return TestMaskBit(maskA, u) && TestMaskBit(maskB, u); });
    if (both != order.end()) {
        a = b = *both;
    } else {
        // Without a shared unit, each frequency takes its own first fit, or the start value when
        // none fits.
        a = FirstFitting(order, maskA, start);
        b = FirstFitting(order, maskB, start);
    }
    if (unitA)
        *unitA = a;
    if (unitB)
        *unitB = b;
}

void ChooseScanEdgeUnits(std::uint8_t& freqLowUnit, std::uint8_t& freqUnit, std::uint32_t freqLow,
                         std::uint32_t freqHigh)
{
    // No repeater masking is applied here. Because bit 2 is never in the mask, an air-band edge
    // that is a multiple of 5 kHz gets kUnit5k, and only an edge fitting neither step gets
    // kUnit8k33.
    auto unitOf = [](std::uint32_t f) {
        const bool air = IsAirBandFreq(f);
        return FirstFitting(air ? kAirOrder : kNormalOrder, GetStepFitMask(f), air ? kUnit8k33 : kUnit5k);
    };
    freqLowUnit = unitOf(freqLow);
    freqUnit = unitOf(freqHigh);
}

std::uint32_t FreqToStepCount(std::uint32_t freq, int unit)
{
    const std::uint64_t f = freq;
    switch (unit) {
    case kUnit6k25:
        return static_cast<std::uint32_t>(f / 6250);
    case kUnit8k33: {
        // The count is 3f/25000 rounded to the nearest whole, and an exact half rounds down.
        // Example: f = 118,008,333 gives 3f = 354,024,999, which is 14,160 with remainder 24,999.
        // That is above 12,500, so the count is 14,161, and StepCountToFreq(14161) truncates back
        // to 118,008,333.
        const std::uint64_t n = 3 * f;
        return static_cast<std::uint32_t>(n / 25000 + (n % 25000 > 12500 ? 1 : 0));
    }
    default:
        return static_cast<std::uint32_t>(f / 5000);
    }
}

std::uint32_t StepCountToFreq(std::uint32_t count, int unit)
{
    const std::uint64_t c = count;
    std::uint64_t f;
    switch (unit) {
    case kUnit6k25:
        f = c * 6250;
        break;
    case kUnit8k33:
        f = c * 25000 / 3;
        break;
    default:
        f = c * 5000;
        break;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(f, 0xFFFFFFFFu));
}

namespace {

constexpr std::uint32_t kGridSpan = 50000;  // the grids divide 50 kHz into n steps
constexpr int kAirBand = 1;

}  // namespace

std::uint32_t RoundToStepGrid(std::uint32_t remainder, std::uint32_t n)
{
    if (n == 0)
        return remainder;
    // In 64 bits: a value of any size finds its grid point.
    const std::uint64_t q = std::uint64_t{remainder} * n * 10 / kGridSpan;
    const std::uint64_t point = (q + 5) / 10 * kGridSpan / n;
    if (point > std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::uint32_t>(q / 10 * kGridSpan / n);  // the point at or below
    return static_cast<std::uint32_t>(point);
}

std::uint32_t SnapToStepGrid(std::uint32_t freq, int band, bool noAir)
{
    const std::uint32_t r = freq % kGridSpan;
    std::uint32_t best = 10;
    std::uint32_t bestDiff = 999999999;
    // Only n = 6 is tried on the air band unless noAir is set, and otherwise only 10 and 8.
    // Example: remainder 18,750 rounds to 20,000 on grid 10 (diff 1,250) and to 18,750 on grid 8
    // (diff 0), so grid 8 wins and the loop stops.
    for (std::uint32_t n = 10; n >= 6; --n) {
        const bool tried = (!noAir && band == kAirBand) ? n == 6 : (n == 10 || n == 8);
        if (!tried)
            continue;
        const std::uint32_t c = RoundToStepGrid(r, n);
        const std::uint32_t d = c > r ? c - r : r - c;
        if (d < bestDiff) {  // a tie keeps the earlier grid: 5 kHz before 6.25 kHz
            bestDiff = d;
            best = n;
        }
        if (bestDiff == 0)
            break;
    }
    // base is 64-bit because point may be 50,000, which pushes the sum past the next block and
    // possibly past 32 bits.
    const std::uint64_t base = freq / kGridSpan * std::uint64_t{kGridSpan};
    std::uint32_t point = RoundToStepGrid(r, best);
    if (base + point > std::numeric_limits<std::uint32_t>::max())
        point = r * best / kGridSpan * kGridSpan / best;  // the grid point at or below freq
    return static_cast<std::uint32_t>(base + point);
}

std::uint32_t SnapFrequency(std::uint32_t freq) { return SnapToStepGrid(freq, GetBandIndex(freq), false); }

std::uint8_t DuplexCodeToValue(std::uint8_t code) { return Decode(kDuplex, code); }
std::uint8_t DuplexValueToCode(std::uint8_t value) { return Encode(kDuplex, value); }
std::uint8_t StepCodeToValue(std::uint8_t code) { return Decode(kStep, code); }
std::uint8_t StepValueToCode(std::uint8_t value) { return Encode(kStep, value); }
std::uint8_t ModeCodeToValue(std::uint8_t code) { return Decode(kMode, code); }
std::uint8_t ModeValueToCode(std::uint8_t value) { return Encode(kMode, value); }
std::uint8_t ToneCodeToValue(std::uint8_t code) { return Decode(kTone, code); }
std::uint8_t ToneValueToCode(std::uint8_t value) { return Encode(kTone, value); }
std::uint8_t PolarityCodeToValue(std::uint8_t code) { return Decode(kPolarity, code); }
std::uint8_t PolarityValueToCode(std::uint8_t value) { return Encode(kPolarity, value); }
std::uint8_t DvSqlCodeToValue(std::uint8_t code) { return Decode(kDvSql, code); }
std::uint8_t DvSqlValueToCode(std::uint8_t value) { return Encode(kDvSql, value); }
std::uint8_t RptModeCodeToValue(std::uint8_t code) { return Decode(kRptMode, code); }
std::uint8_t RptModeValueToCode(std::uint8_t value) { return Encode(kRptMode, value); }

std::uint8_t RptModeToChMode(std::uint8_t mode)
{
    switch (mode) {
    case 1: return kModeFmN;
    case 2: return kModeDv;
    case 3: return kModeDv17;
    default: return kModeFm;
    }
}

std::uint8_t RptDupToChDup(std::uint8_t duplex)
{
    return duplex <= 3 ? duplex : 0;
}

int BandIndexToVfoSlot(int band)
{
    // Bands 0 and 10 both map to slot 8, and bands 5 and 6 share slot 4. A band outside 0..10,
    // including 11, also yields 8.
    static constexpr int kSlots[11] = {8, 0, 1, 2, 3, 4, 4, 5, 6, 7, 8};
    return band >= 0 && band <= 10 ? kSlots[band] : 8;
}
