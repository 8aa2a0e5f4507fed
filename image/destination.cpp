/*
 * Holds the built-in band plans of the nine destinations and answers frequency, mode, offset and
 * edit questions against them. MakeTables gathers one destination's edges, permissions, exclusions
 * and fixed ranges into a BandTables value. The file-scope g_tables starts as destination 0 and is
 * replaced only by indDestination::LoadBandTables, so every test that reads it follows the last
 * load. Option, unset and destination-0 checks read Environ().destination instead, a separate
 * record that can name another code. The CanSet tests try a value on a copy of a record and run
 * its warning check.
 */
#include "image/destination.h"

#include <cmath>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/dstar_route.h"
#include "image/layout.h"
#include "image/validators.h"
#include "settings/environ.h"

namespace {

// The + 0.5 rounds to the nearest hertz, so a product just below a whole number is not truncated
// one short. For example, 144.0 gives 144000000.
constexpr std::uint32_t MHz(double mhz)
{
    return static_cast<std::uint32_t>(mhz * 1000000.0 + 0.5);
}

constexpr std::uint32_t kRadioLow = 108000000;
constexpr std::uint32_t kRadioHigh = 479000000;
constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

using Edges = std::array<std::uint32_t, kBandEdgeCount>;

// Edges are ascending, and edges 3, 8 and 9 vary by destination. Several edges sit 1 Hz above a
// round value, so 148.000000 MHz is still below edge 3 of destination 0.
constexpr Edges MakeEdges(std::uint32_t e3, std::uint32_t e8, std::uint32_t e9)
{
    return {MHz(108), MHz(137), MHz(144), e3, 174000001, MHz(225), MHz(322), MHz(375), e8, e9, 479000001};
}

constexpr Edges kEdges[kDestCount] = {
    MakeEdges(148000001, MHz(430), 450000001),
    MakeEdges(148000001, MHz(420), 450000001),
    MakeEdges(148000001, MHz(430), 440000001),
    MakeEdges(146000001, MHz(430), 440000001),
    MakeEdges(146000001, MHz(430), 440000001),
    MakeEdges(146000001, MHz(430), 440000001),
    MakeEdges(147000001, MHz(430), 440000001),
    MakeEdges(146000001, MHz(430), 440000001),
    MakeEdges(146000001, MHz(430), 440000001),
};

// Each list ends with a range reaching kEnd, which MakeTables treats as the last entry.
constexpr FreqRange kExcl7[] = {{434000001, 434999999}, {438000001, kEnd}};
constexpr FreqRange kExcl8[] = {{253800000, 254999999}, {262000000, 265999999}, {271000000, 274999999},
                                {380200000, 381324999}, {412000000, 414399999}, {479000001, kEnd}};

// cellular2, used for mode 15, is wider on both sides than cellular1.
constexpr std::array<FreqRange, 2> kCellular1 = {{{824000000, 848999999}, {869000000, 893999999}}};
constexpr std::array<FreqRange, 2> kCellular2 = {{{822000000, 850999999}, {867000000, 895999999}}};

constexpr std::array<FreqRange, 4> kClassRanges = {{
    {30000, 99999999}, {100000000, 199999999}, {400000000, 499999999}, {1200000000, 1399999999}}};
constexpr std::uint32_t kClassUpper[4] = {99999999, 199999999, 499999999, 1399999999};

constexpr FreqRange kBroadcast[kDestCount] = {
    {MHz(88), MHz(108)}, {MHz(76), MHz(108)}, {MHz(76), MHz(108)}, {MHz(76), MHz(108)}, {MHz(76), MHz(108)},
    {MHz(76), MHz(108)}, {MHz(87), MHz(108)}, {MHz(76), MHz(108)}, {MHz(76), MHz(108)}};

// {class 0/4, class 3}
constexpr std::uint32_t kDefaultOffsets[kDestCount][2] = {
    {500000, 12000000}, {500000, 20000000}, {500000, 12000000}, {500000, 20000000}, {500000, 28000000},
    {500000, 28000000}, {500000, 12000000}, {500000, 28000000}, {100000, 20000000}};

constexpr std::pair<char, char> kHemispheres[kDestCount] = {
    {'N', 'W'}, {'S', 'E'}, {'N', 'E'}, {'N', 'E'}, {'N', 'E'}, {'N', 'E'}, {'N', 'E'}, {'N', 'E'}, {'N', 'E'}};

// Pairs of edge indices {low, high} for GetScopeFixFreqRange.
constexpr std::pair<int, int> kScopeGroups[4] = {{0, 1}, {1, 4}, {5, 7}, {7, 10}};

// Repeater types 0..5: bit m set when mode / duplex value m is allowed.
constexpr std::uint8_t kRptModes[6] = {0b0100, 0b0100, 0b0011, 0b0011, 0b0011, 0b0011};
// For example, type 2 allows modes 0 and 1 and duplex values 1 and 2.
constexpr std::uint8_t kRptDups[6] = {0b0111, 0b0001, 0b0110, 0b0001, 0b0110, 0b0001};

// Any resolved code outside 0..8 falls back to destination 0's row.
int TableIndex(int dest)
{
    const int d = stDestInfo::ResolveCode(dest);
    return d >= 0 && d < kDestCount ? d : 0;
}

BandTables MakeTables(int dest)
{
    BandTables t;
    const int d = TableIndex(dest);
    t.code = d;
    const auto excl = GetDestExclusions(d);
    // Unused slots hold {kEnd, kEnd}. Exclusions() exposes only the first exclusionCount entries.
    for (auto& p : t.exclusions)
        p = {kEnd, kEnd};
    // Copying stops after the range that reaches kEnd. Destinations without a list get a count of
    // 0.
    for (const FreqRange& p : excl) {
        t.exclusions[std::size_t(t.exclusionCount++)] = p;
        if (p.high == kEnd)
            break;
    }
    t.cellular1 = kCellular1;
    t.cellular2 = kCellular2;
    t.edges = kEdges[d];
    for (int k = 0; k < kBandEdgeCount; ++k)
        t.permissions[std::size_t(k)] = GetBandPermission(d, k);
    t.radioRange = {kRadioLow, kRadioHigh};
    t.classRanges = kClassRanges;
    t.broadcastRange = kBroadcast[d];
    return t;
}

// Destination 0's tables until the first LoadBandTables call.
BandTables g_tables = MakeTables(0);

}  // namespace

const stDestInfo& GetRulesDestination()
{
    return Environ().destination;
}

int ResolveDestCode(int code, bool overrideFlag)
{
    if (code == kDestUnset)
        return kDestUnset;
    return overrideFlag ? 0 : code;
}

const BandTables& CurrentBandTables()
{
    return g_tables;
}

void indDestination::LoadBandTables() const
{
    // Replaces the whole table, so references taken from CurrentBandTables see the new values.
    g_tables = MakeTables(code);
}

std::uint32_t GetBandEdge(int dest, int k)
{
    // Reads the built-in table, not g_tables, so any destination can be asked. A k outside the
    // edge count answers 0.
    return k >= 0 && k < kBandEdgeCount ? kEdges[TableIndex(dest)][std::size_t(k)] : 0;
}

std::span<const FreqRange> GetDestExclusions(int dest)
{
    switch (TableIndex(dest)) {
    case 7: return kExcl7;
    case 8: return kExcl8;
    default: return {};
    }
}

std::pair<char, char> GetDefaultHemispheres()
{
    return kHemispheres[TableIndex(GetRulesDestination().GetCode())];
}

std::uint32_t GetDestDefaultOffset(int dest, int rangeClass)
{
    // Classes 0, 1, 2 and 4 all take column 0. GetDefaultOffset sends classes 1 and 2 to the
    // image's template channels instead.
    return kDefaultOffsets[TableIndex(dest)][rangeClass == 3 ? 1 : 0];
}

int GetBandIndex(std::uint32_t f)
{
    const auto& e = g_tables.edges;
    int k = 0;
    // Counts the edges at or below f. With destination 0, 145 MHz passes 108, 137 and 144 MHz and
    // stops at 148000001, giving band 3. Anything under 108 MHz is band 0, and 108 up to 137 MHz
    // is band 1, the air band.
    while (k < kBandEdgeCount && f >= e[std::size_t(k)])
        ++k;
    return k;
}

int GetRangeClass(std::uint32_t f)
{
    for (int c = 0; c < 4; ++c)
        if (f <= kClassUpper[c])
            return c;
    return 4;
}

bool IsAirBandFreq(std::uint32_t f)
{
    return f >= g_tables.edges[0] && f < g_tables.edges[1];
}

bool IsNotAirBandFreq(std::uint32_t f)
{
    return !IsAirBandFreq(f);
}

bool IsVhfFreq(std::uint32_t f)
{
    // A fixed 230 MHz split, independent of the loaded tables.
    return f < 230000000;
}

bool IsUhfFreq(std::uint32_t f)
{
    return f >= 230000000;
}

bool IsInFreqRange(std::uint32_t f)
{
    return g_tables.radioRange.Contains(f);
}

bool IsFreqOutOfRange(std::uint32_t f)
{
    // Uses the constants directly. Every MakeTables sets radioRange to this same pair, so this is
    // the negation of IsInFreqRange.
    return f < kRadioLow || f > kRadioHigh;
}

bool IsInRangeClasses(std::uint32_t f)
{
    // Zero counts as inside, so an empty frequency passes.
    if (f == 0)
        return true;
    for (const auto& r : g_tables.classRanges)
        if (r.Contains(f))
            return true;
    return false;
}

bool IsOutsideRangeClasses(std::uint32_t f)
{
    // With the rules destination unset, nothing is reported as outside.
    return !GetRulesDestination().IsUnset() && !IsInRangeClasses(f);
}

bool IsInBroadcastRange(int /*band*/, std::uint32_t f)
{
    return g_tables.broadcastRange.Contains(f);
}

bool IsOutsideBroadcastRange(int band, std::uint32_t f)
{
    return !GetRulesDestination().IsUnset() && !IsInBroadcastRange(band, f);
}

bool IsInCellularRange(std::uint32_t f, int mode)
{
    // Mode 15 tests the wider cellular2 ranges; every other mode uses cellular1.
    const auto& list = mode == 15 ? g_tables.cellular2 : g_tables.cellular1;
    return list[0].Contains(f) || list[1].Contains(f);
}

bool IsFreqAllowed(std::uint32_t f, int mode)
{
    const int band = GetBandIndex(f);
    // Outside the radio range or in band 5 (from edge 4 up to 225 MHz) is never allowed, even with
    // the option.
    const bool inRange = IsInFreqRange(f) && band != 5;
    if (!inRange)
        return false;
    // A permission below 2 or a hit in any exclusion marks the frequency limited. For example,
    // 434.5 MHz under destination 7 falls in its first exclusion and so needs the option whatever
    // its band's permission.
    bool limited = band <= 10 && g_tables.permissions[std::size_t(band)] < 2;
    for (const auto& p : g_tables.Exclusions())
        limited = limited || p.Contains(f);
    // The cellular test for destination 0 without the option runs before the option check and
    // refuses outright.
    if (GetRulesDestination().IsZeroWithoutOption() && IsInCellularRange(f, mode))
        return false;
    return GetRulesDestination().HasOption() || !limited;
}

bool IsFreqForbidden(std::uint32_t f, int mode)
{
    return !GetRulesDestination().IsUnset() && !IsFreqAllowed(f, mode);
}

bool IsBandSelectable(int band)
{
    // Band 5 and indices outside 0..10 are never selectable. Permission 2 is always selectable,
    // and permission 1 only with the option.
    if (band == 5 || band < 0 || band >= 11)
        return false;
    const std::uint8_t p = g_tables.permissions[std::size_t(band)];
    return p == 2 || (p == 1 && GetRulesDestination().HasOption());
}

bool IsModeInvalidOnBand(int mode, std::uint32_t f)
{
    const int b = GetBandIndex(f);
    auto in = [b](std::initializer_list<int> bands) {
        for (int x : bands)
            if (x == b)
                return true;
        return false;
    };
    // Bands are GetBandIndex results under the loaded edges. For example, mode 9 is valid only on
    // bands 1 and 2, from 108 to 144 MHz for every destination.
    switch (mode) {
    case 8: return in({0, 3, 4, 5, 8, 9, 10, 11});
    case 9: return b == 0 || b >= 3;
    case 13:
    case 14: return in({0, 1, 5, 11});
    case 16: return in({0, 1, 5, 6, 7, 11});
    case 15:
        // Invalid only in the parts of the wider cellular ranges outside the narrower ones, for
        // example 849.5 MHz, and only for destination 0 without the option.
        return GetRulesDestination().IsZeroWithoutOption() && IsInCellularRange(f, 15) && !IsInCellularRange(f, 13);
    default: return false;
    }
}

double HzToMHzFloor5k(std::uint32_t f)
{
    // Drops to a 5 kHz multiple before scaling. For example, 145012345 Hz gives 145.010 MHz.
    return static_cast<double>(f - f % 5000) * 0.000001;
}

cmcRange<double> GetScopeFixFreqRange(int group)
{
    cmcRange<double> r;
    // Unknown groups give low and high of 0.
    if (group < 0 || group >= 4) {
        r.low = r.high = 0.0;
        return r;
    }
    const auto [a, b] = kScopeGroups[group];
    const std::uint64_t top = g_tables.edges[std::size_t(b)] - 1u;
    // Group 0 rounds down to a multiple of 25000/3 Hz. Its top of 136999999 gives 136991666
    // (136.991666 MHz). Other groups round down to 5 kHz.
    const std::uint64_t high = group == 0 ? (3 * top / 25000) * 25000 / 3 : top - top % 5000;
    r.high = static_cast<double>(high) * 0.000001;
    // The low end is one hertz below the group's first edge, for example 107.999999 MHz for group
    // 0.
    r.low = static_cast<double>(g_tables.edges[std::size_t(a)] - 1u) * 0.000001;
    return r;
}

bool IsRptModeAllowedForType(int mode, int rptType)
{
    // The mode or duplex value picks a bit of the type's mask. A value outside 0..7 or a type
    // outside 0..5 gives false.
    return rptType >= 0 && rptType < 6 && mode >= 0 && mode < 8 && ((kRptModes[rptType] >> mode) & 1);
}

bool IsRptDupAllowedForType(int duplex, int rptType)
{
    return rptType >= 0 && rptType < 6 && duplex >= 0 && duplex < 8 && ((kRptDups[rptType] >> duplex) & 1);
}

std::uint32_t GetDefaultOffset(const std::uint8_t* image, int rangeClass)
{
    if (rangeClass == 1 || rangeClass == 2) {
        datCh tmpl(const_cast<std::uint8_t*>(image));
        // Class 1 takes template channel 3's offset and class 2 takes template channel 9's. For
        // example, 145 MHz (class 1) uses channel 3.
        tmpl.Read(kChTemplate, rangeClass == 1 ? 3 : 9);
        return tmpl.offset;
    }
    return GetDestDefaultOffset(GetRulesDestination().GetCode(), rangeClass);
}

std::uint32_t GetOffsetAfterFreqChange(const std::uint8_t* image, std::uint32_t newFreq, std::uint32_t oldFreq,
                                       std::uint32_t offset)
{
    const int cls = GetRangeClass(newFreq);
    // Keeps the offset for 145 to 146 MHz. It takes template 9's offset for 145 to 435 MHz (class
    // 1 to 2). It still resets for 0 to 50 MHz, even though both are class 0, because zero is
    // crossed.
    if (cls == GetRangeClass(oldFreq) && (newFreq != 0) == (oldFreq != 0))
        return offset;
    return GetDefaultOffset(image, cls);
}

void SetDefaultHemispheres(datCh& rec)
{
    // The letters follow the rules destination, not the loaded band tables, and go into byte 3 of
    // each coordinate.
    const auto [lat, lon] = GetDefaultHemispheres();
    rec.latitude[3] = static_cast<std::uint8_t>(lat);
    rec.longitude[3] = static_cast<std::uint8_t>(lon);
}

namespace {

template <class Set, class Invalid>
bool PassesWith(const datCh& rec, Set set, Invalid invalid)
{
    // The test runs on a copy, so the caller's record is never changed.
    datCh copy(rec);
    set(copy);
    return !invalid(copy);
}

}  // namespace

bool CanSetChMode(int mode, const datCh& rec)
{
    return PassesWith(rec, [mode](datCh& r) { r.mode = std::uint8_t(mode); }, IsChModeInvalid);
}

bool CanSetScanEdgeMode(int mode, const datCh& rec)
{
    return PassesWith(rec, [mode](datCh& r) { r.mode = std::uint8_t(mode); }, IsScanEdgeModeInvalid);
}

bool CanSetChTs(int step, const datCh& rec)
{
    return PassesWith(rec, [step](datCh& r) { r.step = std::uint8_t(step); }, IsChTsInvalid);
}

bool CanSetScanEdgeTs(int step, const datCh& rec)
{
    return PassesWith(rec, [step](datCh& r) { r.step = std::uint8_t(step); }, IsScanEdgeTsInvalid);
}

bool CanSetRfGain(int value, const datCh& rec)
{
    // RF gain is judged by the scan-edge "other" check.
    return PassesWith(rec, [value](datCh& r) { r.rfGain = std::uint8_t(value); }, IsScanEdgeOtherInvalid);
}

bool CanSetScanLinkEdge(int choice, const datCh& rec)
{
    // For example, row 53 is link 2. Its member set is 4 bytes at kScanLinkMembers + 4 × link,
    // tested with TestBit by edge number.
    const int link = rec.index / kScanLinkRowsPerLink;
    // A record with no image, a negative index or a link beyond kScanLinkCount never passes.
    if (choice == 255 || !rec.image || rec.index < 0 || link >= layout::kScanLinkCount)
        return false;
    const std::uint8_t* set = rec.image + layout::kScanLinkMembers + 4 * link;
    if (choice == layout::kScanEdgeCount) {
        for (int e = 0; e < layout::kScanEdgeCount; ++e)
            if (!TestBit(set, e))
                return false;
        return true;
    }
    return choice >= 0 && choice < layout::kScanEdgeCount && !TestBit(set, choice);
}

bool IsRptModeAllowed(int mode, const datCh& rec)
{
    // The record's repeater type picks the mask, and a type outside 0..5 allows no mode.
    return IsRptModeAllowedForType(mode, GetRptType(rec));
}

bool IsRptDupAllowed(int duplex, const datCh& rec)
{
    return IsRptDupAllowedForType(duplex, GetRptType(rec));
}
