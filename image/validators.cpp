/*
 * Implements the warning-check predicates on a datCh record; each returns true for a rule break,
 * and most return false at once when the record is not in use. Band rules go through
 * BandIndexToVfoSlot. The scan-edge step and mode checks apply those rules to every band the two
 * edges span, through IsInvalidOnEveryBandBetween. Frequency checks defer to destination helpers.
 * The duplicate checks search the record's own image and compare the index found with the record's
 * index.
 */
#include "image/validators.h"

#include <algorithm>

#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/steps.h"
#include "settings/environ.h"

namespace {

constexpr std::uint32_t kVhfUhfSplit = 230000000;  // call channels 0, 1 below, 2, 3 at or above

// Walks the bands from the lower edge's band up to the higher edge's band:
// valid as soon as a band is selectable and accepts the value.
template <class Invalid>
bool IsInvalidOnEveryBandBetween(const datCh& rec, Invalid invalidOn)
{
    // The edges may be stored in either order; min and max make the walk go upward. Example:
    // freqLow 440 MHz with freq 430 MHz walks from the band of 430 MHz to the band of 440 MHz.
    const std::uint32_t lo = std::min(rec.freqLow, rec.freq);
    const std::uint32_t hi = std::max(rec.freqLow, rec.freq);
    const int last = GetBandIndex(hi);
    for (int b = GetBandIndex(lo); b <= last; ++b)
        if (IsBandSelectable(b) && !invalidOn(b))
            return false;
    return true;
}

}  // namespace

bool IsStepInvalidOnBand(int step, int band)
{
    // Step 13 and steps above 28 fail everywhere. Slot 0 accepts only 12, 18 and 28. Other slots
    // reject 12 and accept 28 only when Environ().IsDestination8() holds.
    if (step == 13 || step > 28)
        return true;
    if (BandIndexToVfoSlot(band) == 0)
        return step != 12 && step != 18 && step != 28;
    if (step == 12)
        return true;
    return step == 28 && !Environ().IsDestination8();
}

bool IsModeInvalidOnBandSlot(int mode, int band)
{
    const int slot = BandIndexToVfoSlot(band);
    switch (mode) {
    // kModeNone passes on every band, while modes without a case, such as kMode15 and kModeDv17,
    // fail on every band.
    case kModeAm: return slot == 2 || slot == 3 || slot == 6 || slot == 7 || slot == 8;
    case kModeAmN: return slot >= 2 && slot <= 8;
    case kModeFm:
    case kModeFmN: return slot == 0;
    case kModeDv: return slot == 0 || slot == 4 || slot == 5;
    case kModeNone: return false;
    default: return true;
    }
}

bool IsChFreqInvalid(const datCh& rec)
{
    if (!rec.IsInUse())
        return false;
    if (IsFreqForbidden(rec.freq, kModeFm))
        return true;
    // With a rules destination set, call channels 0 and 1 must lie below kVhfUhfSplit and the
    // others at or above it. Example: index 2 at 145 MHz gives false != true, so it is invalid.
    if (rec.kind == kChCall && !GetRulesDestination().IsUnset())
        return (rec.index <= 1) != (rec.freq < kVhfUhfSplit);
    return false;
}

bool IsChFreqOutOfRange(const datCh& rec)
{
    return rec.IsInUse() && IsFreqOutOfRange(rec.freq);
}

bool IsChModeInvalid(const datCh& rec)
{
    return rec.IsInUse() && (IsModeInvalidOnBand(rec.mode, rec.freq) || rec.mode == 24);
}

bool IsChTsInvalid(const datCh& rec)
{
    return rec.IsInUse() && IsStepInvalidOnBand(rec.step, GetBandIndex(rec.freq));
}

bool IsChFreqInvalidForMode(const datCh& rec)
{
    return rec.IsInUse() && IsFreqForbidden(rec.freq, rec.mode);
}

bool IsScanEdgeLowFreqInvalid(const datCh& rec)
{
    return rec.IsInUse() && IsFreqForbidden(rec.freqLow, rec.mode);
}

bool IsScanEdgeLowFreqOutOfRange(const datCh& rec)
{
    return rec.IsInUse() && IsFreqOutOfRange(rec.freqLow);
}

bool IsScanEdgeHighFreqOutOfRange(const datCh& rec)
{
    return IsChFreqOutOfRange(rec);
}

bool IsScanEdgeTsInvalid(const datCh& rec)
{
    // A step of kStepNone means the edge has no step, so it passes.
    if (!rec.IsInUse() || rec.step == kStepNone)
        return false;
    return IsInvalidOnEveryBandBetween(rec, [&rec](int b) { return IsStepInvalidOnBand(rec.step, b); });
}

bool IsScanEdgeModeInvalid(const datCh& rec)
{
    if (!rec.IsInUse() || rec.mode == kModeNone)
        return false;
    return IsInvalidOnEveryBandBetween(rec, [&rec](int b) { return IsModeInvalidOnBandSlot(rec.mode, b); });
}

bool IsScanEdgeOtherInvalid(const datCh& /*rec*/)
{
    return false;
}

bool IsRadioMemFreqInvalid(const datCh& rec)
{
    return rec.IsInUse() && IsOutsideBroadcastRange(0, rec.freq);
}

bool IsUrCallDuplicate(const datCh& rec)
{
    return FindUrByCall(rec.image, rec.urCall, 8) != rec.index;
}

bool IsRptEntryDuplicate(const datCh& rec)
{
    if (!rec.IsInUse() || IsBlankField(rec.rptCall, 8))
        return false;
    // Mode 2 entries are matched by call alone; others are matched by call and frequency. Both
    // searches are bounded by 0 and index + 1.
    const int found = rec.rptMode == 2 ? FindRptByCallInRange(rec.image, rec.rptCall, 0, rec.index + 1)
                                       : FindRptByCallFreqInRange(rec.image, rec.rptCall, rec.freq, 0, rec.index + 1);
    return found != rec.index;
}

bool IsRptFreqOutOfRange(const datCh& rec)
{
    // A zero frequency passes here; IsRptFreqInvalid decides on 0 Hz by repeater type.
    return rec.IsInUse() && rec.freq != 0 && (rec.freq < 30000 || rec.freq > 1399995000);
}

bool IsRptFreqInvalid(const datCh& rec)
{
    if (!rec.IsInUse())
        return false;
    if (IsOutsideRangeClasses(rec.freq))
        return true;
    const int type = GetRptType(rec);
    return type >= 1 && type <= 5 && rec.freq == 0;
}

bool IsRptSimplexDupInvalid(const datCh& rec)
{
    return GetRptType(rec) == 1 && rec.duplex != 0;
}
