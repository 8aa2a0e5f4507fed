/*
 * Runs the warning and error checks on records of the image and on the common settings, and sets a
 * check cell's warning and error flags from them. Each record kind has a check that picks a
 * validator chain by level, and CheckGroupRecords reads the records of a group range one by one
 * into a datCh and applies it. A live cmcRepeaterCheckCache installs an index of repeater entries
 * by call sign in a global that IsRepeaterDuplicate uses for records of the same image; its
 * destructor restores the index installed before it, so caches must end in the reverse order of
 * their creation. ExecuteCheckCell maps a cell id to a tree node and group and runs both levels.
 */
#include "model/record_checks.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "image/validators.h"
#include "image/warncheck.h"
#include "model/list_refs.h"
#include "settings/environ.h"

namespace {

constexpr int kScopeFixFreq = 0x3E990;  // four 5-byte entries, frequency in the first 4
constexpr int kHmchVfo = 0x3CA34;       // BE 32-bit Hz, 0 = not set

using Validator = bool (*)(const datCh&);

// The first validator of the chain that fires.
int FirstFiring(const datCh& record, std::initializer_list<Validator> chain)
{
    // Returns 1 as soon as one validator returns true, so the later ones do not run; 0 when none
    // does.
    for (Validator v : chain)
        if (v(record))
            return 1;
    return 0;
}

// Slots of memory groups 0..99, the skip and the call channels.
int MemGroupSlots(int group)
{
    // Any other group gives 0, so CheckMemChannelAt rejects every position of it.
    if (IsMemGroup(group) || group == kSkipGroup)
        return 100;
    if (group == kCallGroup)
        return 4;
    return 0;
}

}  // namespace

int CheckChannelRecord(const datCh& record, int level)
{
    // Any level other than kCheckError runs the warning chain.
    if (level == kCheckError)
        return FirstFiring(record, {IsChFreqOutOfRange});
    return FirstFiring(record, {IsChFreqInvalid, IsChModeInvalid, IsChTsInvalid});
}

int CheckScanEdgeRecord(const datCh& record, int level)
{
    if (level == kCheckError)
        return FirstFiring(record, {IsScanEdgeHighFreqOutOfRange, IsScanEdgeLowFreqOutOfRange});
    return FirstFiring(record, {IsChFreqInvalidForMode, IsScanEdgeLowFreqInvalid, IsScanEdgeModeInvalid,
                                IsScanEdgeTsInvalid, IsScanEdgeOtherInvalid});
}

int CheckRadioRecord(const datCh& record, int level)
{
    // Radio records have no error-level check.
    return level == kCheckError ? 0 : FirstFiring(record, {IsRadioMemFreqInvalid});
}

// ---- the repeater duplicate cache ----------------------------------------------------

struct cmcRepeaterCheckCache::Index {
    // The image the index was built from; IsRepeaterDuplicate ignores the index for records of any
    // other image.
    const std::uint8_t* image;
    // Entries by the first 7 characters of their call sign, ascending: every
    // entry that the duplicate searches can match shares them.
    std::unordered_map<std::uint64_t, std::vector<int>> byCall;
};

namespace {

// The index of the newest live cache; null while none exists.
cmcRepeaterCheckCache::Index* g_repeaterIndex = nullptr;

std::uint64_t CallKey(const char* call)
{
    std::uint64_t key = 0;
    // Seven bytes fill an 8-byte key whose last byte stays zero; the key is only compared for
    // equality, so its byte order does not matter.
    std::memcpy(&key, call, 7);
    return key;
}

}  // namespace

cmcRepeaterCheckCache::cmcRepeaterCheckCache(const std::uint8_t* image)
    : index_(std::make_unique<Index>()), previous_(g_repeaterIndex)
{
    index_->image = image;
    const int count = GetRptListCount(image);
    for (int i = 0; i < count; ++i) {
        char call[8];
        // Entries are pushed in index order, so each vector stays ascending, which the early break
        // in IsRepeaterDuplicate relies on.
        UnpackCallSign7(call, image + layout::kRpt + layout::kRptSize * i + 9);
        index_->byCall[CallKey(call)].push_back(i);
    }
    // Installed only once the index is complete.
    g_repeaterIndex = index_.get();
}

cmcRepeaterCheckCache::~cmcRepeaterCheckCache() { g_repeaterIndex = previous_; }

bool IsRepeaterDuplicate(const datCh& record)
{
    // Without a cache, or for another image, the full search decides.
    if (!g_repeaterIndex || g_repeaterIndex->image != record.image)
        return IsRptEntryDuplicate(record);
    // Unused records and blank call signs are never duplicates.
    if (!record.IsInUse() || IsBlankField(record.rptCall, 8))
        return false;
    int found = kRptNotFound;
    const auto it = g_repeaterIndex->byCall.find(CallKey(record.rptCall));
    if (it != g_repeaterIndex->byCall.end()) {
        for (int j : it->second) {
            // Only entries up to the record's own index are tried; mode 2 matches by call sign
            // alone, other modes by call sign and frequency.
            if (j > record.index)
                break;
            const int hit = record.rptMode == 2 ? FindRptByCallInRange(record.image, record.rptCall, j, j + 1)
                                                : FindRptByCallFreqInRange(record.image, record.rptCall, record.freq, j, j + 1);
            if (hit == j) {
                found = j;
                break;
            }
        }
    }
    // Example: entries 3 and 7 match; record 7 meets 3 first and is reported, record 3 meets
    // itself and is not.
    return found != record.index;
}

int CheckRepeaterRecord(const datCh& record, int level)
{
    if (level == kCheckError)
        return FirstFiring(record, {IsRptFreqOutOfRange});
    // The duplicate test runs first in the warning chain.
    return FirstFiring(record, {IsRepeaterDuplicate, IsRptFreqInvalid, IsRptSimplexDupInvalid});
}

int CheckUrRecord(const datCh& record, int level)
{
    return level == kCheckError ? 0 : FirstFiring(record, {IsUrCallDuplicate});
}

int CheckGroupRecords(std::uint8_t* image, int kind, const stGroupId& group, int level, bool countAll)
{
    // The kind picks the check; any other kind counts nothing.
    int (*check)(const datCh&, int) = nullptr;
    switch (kind) {
    case kChMemory:
    case kChSkip:
    case kChCall: check = CheckChannelRecord; break;
    case kChScanEdge: check = CheckScanEdgeRecord; break;
    case kChRadio: check = CheckRadioRecord; break;
    case kChRepeater: check = CheckRepeaterRecord; break;
    case kChYourCall: check = CheckUrRecord; break;
    default: return 0;
    }
    datCh record(image);
    int fired = 0;
    for (int i = group.first; i <= group.last; ++i) {
        // Memory and call positions are group slots and are turned into record indexes; other
        // kinds use the position as the index.
        const int index = kind == kChMemory || kind == kChCall ? MemGroupSlotToIndex(group.group, i) : i;
        record.Read(kind, index);
        const int r = check(record, level);
        // Without countAll the result is 1 at the first firing record; with it, the number of
        // firing records, e.g. 3 of a range of 10.
        if (r != 0 && !countAll)
            return r;
        fired += r != 0 ? 1 : 0;
    }
    return fired;
}

int CheckMemChannelAt(std::uint8_t* image, int group, int channel, int level)
{
    const int kind = MemGroupToChType(group);
    // A position beyond the group would name a record of another group.
    if (kind == kChNone || channel < 0 || channel >= MemGroupSlots(group))
        return 0;
    return CheckGroupRecords(image, kind, stGroupId{group, channel, channel, -1}, level, false);
}

int CheckRepeaterAt(std::uint8_t* image, int group, int position, int level)
{
    datCh record(image);
    record.Read(kChRepeater, GetRptIndex(image, group, position));
    // At warning level IsRptUsable decides instead of the warning chain.
    if (level == kCheckError)
        return CheckRepeaterRecord(record, kCheckError);
    return IsRptUsable(record) ? 0 : 1;
}

int CheckScopeFixFreq(const std::uint8_t* image, int n, int level)
{
    // Entry 0 is checked only when band 1 is allowed and entry 2 only when band 6 or 7 is; n
    // outside 0..3 gives 0.
    if (n < 0 || n > 3 || (n == 0 && !Environ().IsBand1Allowed()) || (n == 2 && !Environ().IsBand6Or7Allowed()))
        return 0;
    // Entry n starts 5 x n bytes in: n = 2 reads from 0x3E99A.
    const std::uint32_t f = GetBe32(image + kScopeFixFreq + 5 * n);
    // At warning level the frequency is tested as forbidden for FM.
    return (level == kCheckError ? IsFreqOutOfRange(f) : IsFreqForbidden(f, kModeFm)) ? 1 : 0;
}

int CheckScopeFixFreqAll(const std::uint8_t* image, int level)
{
    for (int n = 0; n < 4; ++n)
        if (const int r = CheckScopeFixFreq(image, n, level))
            return r;
    return 0;
}

int CheckHmchVfo(std::uint8_t* image, int level)
{
    const std::uint32_t f = GetBe32(image + kHmchVfo);
    // 0 means not set, so nothing is checked.
    if (f == 0)
        return 0;
    // A temporary in-use memory-channel record holding only this frequency lets the channel
    // validators test it.
    datCh record(image);
    record.kind = kChMemory;
    record.freq = f;
    record.SetInUse(true);
    return (level == kCheckError ? IsChFreqOutOfRange(record) : IsChFreqInvalid(record)) ? 1 : 0;
}

int CheckHmchMemory(std::uint8_t* image, int level)
{
    const stHmchMemoryRef home = GetHmchMemory(image);
    // CheckMemChannelAt gives 0 for a group without a channel kind or a position outside the
    // group.
    return CheckMemChannelAt(image, home.group, home.position, level);
}

int CheckHmchRepeater(std::uint8_t* image, int level)
{
    const int index = GetHmchRepeater(image);
    if (index == kNoHmchRepeater)
        return 0;
    const int group = GetRptGroupOfIndex(image, index);
    return CheckRepeaterAt(image, group, GetRptSlotInGroup(image, index), level);
}

void ClearHmchVfo(std::uint8_t* image) { std::memset(image + kHmchVfo, 0, 4); }
// Three 0xFF bytes, which IsHmchPartSet reads as not set.
void ClearHmchMemory(std::uint8_t* image) { std::memset(image + layout::kHmchGroup, 0xFF, 3); }
void ClearHmchRepeater(std::uint8_t* image) { SetHmchRepeater(image, kNoHmchRepeater); }

HmchPart HmchPartOfCell(int cellId)
{
    if (cellId == cell::CL_Common_HmchVfo)
        return HmchPart::Vfo;
    // The cell ids from the group cell to the info cell all belong to one part.
    if (cellId >= cell::CL_Common_HmchMrGrp && cellId <= cell::CL_Common_HmchMrInfo)
        return HmchPart::Memory;
    if (cellId >= cell::CL_Common_HmchDrGrp && cellId <= cell::CL_Common_HmchDrInfo)
        return HmchPart::Repeater;
    return HmchPart::None;
}

bool IsHmchPartSet(const std::uint8_t* image, HmchPart part)
{
    switch (part) {
    case HmchPart::Vfo: return GetBe32(image + kHmchVfo) != 0;
    case HmchPart::Memory:
        return std::any_of(image + layout::kHmchGroup, image + layout::kHmchGroup + 3, [](std::uint8_t b) { return b != 0xFF; });
    case HmchPart::Repeater: return GetHmchRepeater(image) != kNoHmchRepeater;
    case HmchPart::None: break;
    }
    return false;
}

void ExecuteCheckCell(cmcCellCapsule& capsule, std::uint8_t* image)
{
    // Both flags are cleared first, so a null cell or image, or an id with no check, leaves
    // neither set.
    capsule.stateFlags &= static_cast<std::uint8_t>(~(cmcCellCapsule::kStateWarning | cmcCellCapsule::kStateError));
    if (!capsule.cell || !image)
        return;
    const int id = capsule.cell->cellId;
    const auto mark = [&](bool warning, bool error) {
        if (warning)
            capsule.stateFlags |= cmcCellCapsule::kStateWarning;
        if (error)
            capsule.stateFlags |= cmcCellCapsule::kStateError;
    };
    if (id == cell::CL_Check_CommonSet) {
        const auto any = [image](int level) {
            return CheckScopeFixFreqAll(image, level) != 0 || CheckHmchVfo(image, level) != 0 ||
                   CheckHmchMemory(image, level) != 0 || CheckHmchRepeater(image, level) != 0;
        };
        // Warning and error levels run separately, so both flags can be set.
        mark(any(kCheckWarning), any(kCheckError));
        return;
    }
    const bool radio = id >= cell::CL_Check_RadioA && id <= cell::CL_Check_RadioZ;
    const bool repeater = id >= cell::CL_Check_RPTList0 && id <= cell::CL_Check_RPTList49;
    const bool single = id == cell::CL_Check_MemoryCH || id == cell::CL_Check_SkipCH || id == cell::CL_Check_CallCh ||
                        id == cell::CL_Check_ScanEdge || id == cell::CL_Check_URList;
    if (!radio && !repeater && !single)
        return;
    // Single cells take n from the cell's index; radio and repeater cells from their id's offset,
    // e.g. CL_Check_RadioA + 2 gives n = 2.
    const int n = single ? capsule.cell->index : id - (radio ? cell::CL_Check_RadioA : cell::CL_Check_RPTList0);
    const int node = GetWarningCheckTreeId(id, n);
    // No tree node for this cell: neither flag is set.
    if (node == kWarningCheckFallbackNode)
        return;
    const int kind = TreeIdToChType(node);
    // Single cells pass 0 as the tree number.
    const stGroupId group = MakeGroupIdOfTreeNumber(image, node, single ? 0 : n, false);
    mark(CheckGroupRecords(image, kind, group, kCheckWarning, false) != 0,
         CheckGroupRecords(image, kind, group, kCheckError, false) != 0);
}
