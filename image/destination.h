#pragma once
// Destinations (market versions 0..8) and their band plans: the built-in
// tables, the current band tables of the program's destination, and the
// frequency and mode rules that cells, corrections and the warning check use.
// Frequencies are unsigned 32-bit hertz.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "image/cmc_range.h"
#include "settings/destinfo.h"

struct datCh;

inline constexpr int kDestCount = 9;
inline constexpr int kDestUnset = 16;

// The rules test against the settings' destination record
// (Environ().destination); the band tables follow the code given to
// indDestination::LoadBandTables.
const stDestInfo& GetRulesDestination();

// 16 stays 16, a set override flag gives 0, else the code.
int ResolveDestCode(int code, bool overrideFlag);

struct FreqRange {
    std::uint32_t low;   // inclusive
    std::uint32_t high;  // inclusive
    bool Contains(std::uint32_t f) const { return f >= low && f <= high; }
};

// The current band tables, filled by indDestination::LoadBandTables.
struct BandTables {
    int code = 0;  // resolved destination code
    std::array<std::uint32_t, kBandEdgeCount> edges{};
    std::array<std::uint8_t, kBandEdgeCount> permissions{};
    std::array<FreqRange, 9> exclusions{};
    int exclusionCount = 0;
    std::array<FreqRange, 2> cellular1{};
    std::array<FreqRange, 2> cellular2{};
    FreqRange radioRange{};
    std::array<FreqRange, 4> classRanges{};
    FreqRange broadcastRange{};

    std::span<const FreqRange> Exclusions() const { return {exclusions.data(), std::size_t(exclusionCount)}; }
};
const BandTables& CurrentBandTables();

class indDestination {
public:
    explicit indDestination(int code) : code(code) {}
    // Loads the tables of the resolved code (stDestInfo::ResolveCode) into
    // the current band tables.
    void LoadBandTables() const;
    int GetCode() const { return code; }

private:
    int code;
};

// ---- built-in tables -------------------------------------------------------
std::uint32_t GetBandEdge(int dest, int k);
std::span<const FreqRange> GetDestExclusions(int dest);
// {latitude, longitude} hemisphere letters of the effective destination.
std::pair<char, char> GetDefaultHemispheres();
// The destination's default offset for range classes 0/4 and 3 (classes 1 and
// 2 come from the template channels of an image).
std::uint32_t GetDestDefaultOffset(int dest, int rangeClass);

// ---- frequency tests --------------------------------------------------------
int GetBandIndex(std::uint32_t f);   // 0..11 from the current edges
int GetRangeClass(std::uint32_t f);  // 0..4
bool IsAirBandFreq(std::uint32_t f);
bool IsNotAirBandFreq(std::uint32_t f);
bool IsVhfFreq(std::uint32_t f);
bool IsUhfFreq(std::uint32_t f);
bool IsInFreqRange(std::uint32_t f);
bool IsFreqOutOfRange(std::uint32_t f);
bool IsInRangeClasses(std::uint32_t f);
bool IsOutsideRangeClasses(std::uint32_t f);
bool IsInBroadcastRange(int band, std::uint32_t f);
bool IsOutsideBroadcastRange(int band, std::uint32_t f);
bool IsInCellularRange(std::uint32_t f, int mode);
bool IsFreqAllowed(std::uint32_t f, int mode);
bool IsFreqForbidden(std::uint32_t f, int mode);
bool IsBandSelectable(int band);
bool IsModeInvalidOnBand(int mode, std::uint32_t f);

// ---- limits -------------------------------------------------------------------
inline double GetFreqMinMHz() { return 108.0; }
inline double GetFreqMaxMHz() { return 479.0; }
inline double GetMchOffsetMinMHz() { return 0.0; }
inline double GetRptFreqMinMHz() { return 0.03; }
inline double GetRptFreqMaxMHz() { return 1399.995; }
inline double GetRptOffsetMinMHz() { return 0.0; }
inline double GetRptOffsetMaxMHz(int rangeClass) { return rangeClass == 3 ? 99.995 : 59.995; }
double HzToMHzFloor5k(std::uint32_t f);
cmcRange<double> GetScopeFixFreqRange(int group);

// ---- repeater tables by repeater type 0..5 ------------------------------------
bool IsRptModeAllowedForType(int mode, int rptType);
bool IsRptDupAllowedForType(int duplex, int rptType);
// The same for a repeater record's type: the enable tests of the repeater
// list's mode and duplex choices.
bool IsRptModeAllowed(int mode, const datCh& rec);
bool IsRptDupAllowed(int duplex, const datCh& rec);

// ---- offsets ---------------------------------------------------------------------
// Classes 1 and 2: the offset of the image's template channel of band index 3
// or 9; class 3: the destination's class-3 value; others: its class-0/4 value.
std::uint32_t GetDefaultOffset(const std::uint8_t* image, int rangeClass);
// Keeps the offset when both frequencies are in the same range class and both
// are nonzero or both zero; otherwise the default offset of the new class.
std::uint32_t GetOffsetAfterFreqChange(const std::uint8_t* image, std::uint32_t newFreq, std::uint32_t oldFreq,
                                       std::uint32_t offset);

// ---- record rules ----------------------------------------------------------------
// Sets the hemisphere letters of the record's latitude and longitude.
void SetDefaultHemispheres(datCh& rec);
// Edit tests: whether the record would pass its warning check with the value.
bool CanSetChMode(int mode, const datCh& rec);
bool CanSetScanEdgeMode(int mode, const datCh& rec);
bool CanSetChTs(int step, const datCh& rec);
bool CanSetScanEdgeTs(int step, const datCh& rec);
bool CanSetRfGain(int value, const datCh& rec);
// Scan-link rows (link = index / 26, sets of the record's image): 255 never;
// 25 (all) only when all 25 edges are in the link already; an edge 0..24
// when it is not yet in the link.
bool CanSetScanLinkEdge(int choice, const datCh& rec);
