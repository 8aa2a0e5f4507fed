/*
 * Keeps the order tables and DR selections of the your-call and repeater lists in a program image,
 * and works out D-STAR routes between repeaters. The Init functions derive list counts from the
 * order tables, the Apply functions then rebuild the lists from a source image in table order, and
 * the Build functions write an identity order and shared gateway slots back. ClassifyDvRoute
 * normalizes a copy of a channel record and fills in its names before it picks a route class.
 * EvaluateDvRoute and indDvRouteCodes give route codes from an access repeater to a text, and
 * SetDvRouteFromSelection resolves names to entries and writes the calls through ApplyDvRoute. The
 * rest decides repeater types, usability and editor cell states.
 */
#include "image/dstar_route.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/cellstyle.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/cmc_range.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "image/records/repeater_codec.h"
#include "image/memgroup.h"
#include "image/steps.h"

namespace {

// The end mark of an order table, also written as a gateway index for no gateway and as a group's
// first position when the group is empty.
constexpr int kEnd = 0xFFFF;

// Leading entries of an order table before its end mark, at most `capacity`.
int CountOrderEntries(const std::uint8_t* image, int table, int capacity)
{
    // Stops at the first end mark or at capacity, so a table filled to capacity needs no end mark.
    int n = 0;
    while (n < capacity && GetBe16(image + table + 2 * n) != kEnd)
        ++n;
    return n;
}

void WriteIdentityOrder(std::uint8_t* image, int table, int count, int capacity)
{
    for (int p = 0; p < count; ++p)
        PutBe16(image + table + 2 * p, static_cast<std::uint32_t>(p));
    // The end mark is written only when room remains, which is the form CountOrderEntries expects.
    if (count < capacity)
        PutBe16(image + table + 2 * count, kEnd);
}

std::uint8_t* GatewaySlot(std::uint8_t* image, int i)
{
    // The same gateway-call table the look-ups read, one packed slot per list position.
    return image + layout::kRptGatewayCall + layout::kRptGatewayCallSize * i;
}

bool IsBlankGateway(const std::uint8_t* packed7)
{
    char call[8];
    // Slots hold a packed 7-byte form, so each one is unpacked to 8 characters before the blank
    // test.
    UnpackCallSign7(call, packed7);
    return IsBlankField(call, 8);
}

}  // namespace

void FormatRptGroupLabel(std::string& out, const std::uint8_t* image, int g, int leadingBlank)
{
    // Positions outside the groups get a blank name but are still numbered g + 1.
    static const char kBlankName[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const bool isGroup = g >= 0 && g < layout::kRptGroupCount;
    FormatNumberedLabel(out, g + 1,
                        isGroup ? reinterpret_cast<const char*>(image + layout::kRptGroupNames + layout::kNameLen * g)
                                : kBlankName,
                        leadingBlank);
}

// ---- order tables ---------------------------------------------------------------------------

void InitUrListCount(std::uint8_t* image)
{
    SetUrListCount(image, CountOrderEntries(image, layout::kUrOrder, layout::kUrCount));
}

void ApplyUrListOrder(std::uint8_t* image, const std::uint8_t* src)
{
    // The destination's count drives the loop, so InitUrListCount must have run first. Position p
    // takes the entry that order word p names in src, and src must not overlap the destination
    // while entries are overwritten; the one-argument form copies the image first.
    const int count = GetUrListCount(image);
    datCh entry(image);
    for (int p = 0; p < count; ++p) {
        const int n = GetBe16(src + layout::kUrOrder + 2 * p);
        // An order word at or past capacity, such as the end mark, gets the default your-call
        // entry instead.
        if (n < layout::kUrCount) {
            std::memcpy(image + layout::kUrCall + layout::kCallLen * p, src + layout::kUrCall + layout::kCallLen * n,
                        layout::kCallLen);
            std::memcpy(image + layout::kUrName + layout::kNameLen * p, src + layout::kUrName + layout::kNameLen * n,
                        layout::kNameLen);
        } else {
            entry.Clear();
            entry.LoadDefault(kChDefaultUr, 0);
            entry.Write(kChYourCall, p);
        }
    }
}

void ApplyUrListOrder(std::uint8_t* image)
{
    // Copies the whole image so entries can move without overwriting ones that are still to be
    // read.
    const std::vector<std::uint8_t> copy(image, image + layout::kImageSize);
    ApplyUrListOrder(image, copy.data());
}

void BuildUrListOrder(std::uint8_t* image)
{
    WriteIdentityOrder(image, layout::kUrOrder, GetUrListCount(image), layout::kUrCount);
}

void InitRptGroupCounts(std::uint8_t* image)
{
    const int total = CountOrderEntries(image, layout::kRptOrder, layout::kRptCount);
    // All counts are zeroed first, so a group that the table does not mention stays empty.
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(image, g, 0);
    // Walking down, `next` is the first position of the group above; a first
    // position that does not lie below it (a table that does not rise) leaves
    // its group empty, so no count is negative and the sum stays within total.
    int next = total;
    for (int g = layout::kRptGroupCount - 1; g >= 0; --g) {
        // Example: total 10 and first positions 0, kEnd, 6 for groups 0 to 2, with the rest kEnd:
        // group 2 gets 10 - 6 = 4, group 1 is skipped and group 0 gets 6.
        const int first = GetBe16(image + layout::kRptGroupFirst + 2 * g);
        if (first >= layout::kRptCount || first >= next)
            continue;
        SetRptGroupCount(image, g, next - first);
        next = first;
    }
}

void ApplyRptListOrder(std::uint8_t* image, const std::uint8_t* src)
{
    // Same rules as the your-call form, so InitRptGroupCounts must already have set the counts.
    const int count = GetRptListCount(image);
    datCh entry(image);
    for (int p = 0; p < count; ++p) {
        const int n = GetBe16(src + layout::kRptOrder + 2 * p);
        // An order word past capacity gives a default repeater marked not in use.
        if (n >= layout::kRptCount) {
            entry.Clear();
            entry.LoadDefault(kChDefaultRpt, 0);
            entry.SetInUse(false);
            entry.Write(kChRepeater, p);
            continue;
        }
        std::memcpy(rec::repeater::At(image, p), rec::repeater::At(src, n), rec::repeater::kSize);
        // The use-from bit moves with its record.
        SetBit(image + layout::kRptUseFromBits, p, TestBit(src + layout::kRptUseFromBits, n));
        // The source record's gateway index names the slot that holds its gateway call, since
        // Build keeps each call only once. The call is copied into this entry's own slot, so after
        // Apply each entry holds its gateway directly; an index past capacity leaves a blank
        // gateway.
        const int gw = static_cast<int>(rec::Get(rec::repeater::At(src, n), rec::repeater::kGatewayIndex));
        if (gw < layout::kRptCount) {
            std::memcpy(GatewaySlot(image, p), src + layout::kRptGatewayCall + layout::kRptGatewayCallSize * gw,
                        layout::kRptGatewayCallSize);
        } else {
            const char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
            PackCallSign7(GatewaySlot(image, p), blanks);
        }
    }
}

void ApplyRptListOrder(std::uint8_t* image)
{
    const std::vector<std::uint8_t> copy(image, image + layout::kImageSize);
    ApplyRptListOrder(image, copy.data());
}

void BuildRptListOrder(std::uint8_t* image)
{
    for (int g = 0; g < layout::kRptGroupCount; ++g) {
        // An empty group gets kEnd as its first position, which InitRptGroupCounts then skips.
        const int first = GetRptGroupCount(image, g) > 0 ? GetRptGroupFirst(image, g) : kEnd;
        PutBe16(image + layout::kRptGroupFirst + 2 * g, static_cast<std::uint32_t>(first));
    }
    const int count = GetRptListCount(image);
    // The entries already stand in list order, so the order table is the identity.
    WriteIdentityOrder(image, layout::kRptOrder, count, layout::kRptCount);

    // Each gateway call sign is kept once, in the slot of the first entry that
    // has it; later entries point at that entry.
    std::map<std::vector<std::uint8_t>, int> firstWithGateway;
    for (int p = 0; p < count; ++p) {
        std::uint8_t* slot = GatewaySlot(image, p);
        // A blank gateway gets the index kEnd, which Apply reads back as a blank gateway.
        if (IsBlankGateway(slot)) {
            rec::Set(rec::repeater::At(image, p), rec::repeater::kGatewayIndex, kEnd);
            continue;
        }
        std::vector<std::uint8_t> key(slot, slot + layout::kRptGatewayCallSize);
        // For a repeated call, emplace returns the existing entry. Example: if entries 2 and 5
        // share a gateway, both get index 2 and slot 5 is blanked. The key compares the packed
        // bytes.
        const auto [it, added] = firstWithGateway.emplace(std::move(key), p);
        rec::Set(rec::repeater::At(image, p), rec::repeater::kGatewayIndex, static_cast<std::uint32_t>(it->second));
        if (!added) {
            const char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
            PackCallSign7(slot, blanks);
        }
    }
}

// ---- DR selections --------------------------------------------------------------------------

namespace {

// Each band's DR selections sit at a fixed stride, with the field offset added.
int DrField(int band, int field) { return layout::kDrSel + layout::kDrSelStride * band + field; }
bool IsBand(int band) { return band == 0 || band == 1; }

int GetDrValue(const std::uint8_t* image, int band, int field)
{
    // Any band other than 0 or 1 reads -1.
    return IsBand(band) ? GetBe16(image + DrField(band, field)) : -1;
}

void ResetDrValue(std::uint8_t* image, int band, int field)
{
    if (!IsBand(band))
        return;
    // Restores the default image's value at the same address; with no default image, the field
    // gets kEnd.
    const std::uint8_t* def = GetDefaultChannelImage();
    const int address = DrField(band, field);
    if (def)
        std::memcpy(image + address, def + address, 2);
    else
        PutBe16(image + address, kEnd);
}

void ResetDrInRange(std::uint8_t* image, int lo, int hi, int field)
{
    // The loop covers kBandCount; bands that IsBand rejects read -1 and are skipped by writes. A
    // selection within lo..hi, both inclusive, is reset.
    for (int band = 0; band < layout::kBandCount; ++band) {
        const int v = GetDrValue(image, band, field);
        if (v >= lo && v <= hi)
            ResetDrValue(image, band, field);
    }
}

}  // namespace

int GetDrFromRpt(const std::uint8_t* image, int band) { return GetDrValue(image, band, layout::kDrSelFromRpt); }
int GetDrToRpt(const std::uint8_t* image, int band, int k)
{
    // Only k of 0 has a stored field; any other k reads -1.
    return k == 0 ? GetDrValue(image, band, layout::kDrSelToRpt) : -1;
}
int GetDrToUr(const std::uint8_t* image, int band) { return GetDrValue(image, band, layout::kDrSelUr); }

bool IsDrFromRpt(const std::uint8_t* image, int index, int band)
{
    // An index at or past the list capacity never counts as selected.
    return index < layout::kRptCount && GetDrFromRpt(image, band) == index;
}

bool IsDrToRpt(const std::uint8_t* image, int index, int band)
{
    return index < layout::kRptCount && GetDrToRpt(image, band, 0) == index;
}

void ResetDrFromRpt(std::uint8_t* image, int band) { ResetDrValue(image, band, layout::kDrSelFromRpt); }
void ResetDrToRpt(std::uint8_t* image, int band) { ResetDrValue(image, band, layout::kDrSelToRpt); }
void ResetDrToUr(std::uint8_t* image, int band) { ResetDrValue(image, band, layout::kDrSelUr); }

void ResetAllDrRpt(std::uint8_t* image)
{
    for (int band = 0; band < layout::kBandCount; ++band) {
        ResetDrFromRpt(image, band);
        ResetDrToRpt(image, band);
    }
}

void ResetAllDrToUr(std::uint8_t* image)
{
    for (int band = 0; band < layout::kBandCount; ++band)
        ResetDrToUr(image, band);
}

void ResetDrFromRptInRange(std::uint8_t* image, int lo, int hi) { ResetDrInRange(image, lo, hi, layout::kDrSelFromRpt); }
void ResetDrToRptInRange(std::uint8_t* image, int lo, int hi) { ResetDrInRange(image, lo, hi, layout::kDrSelToRpt); }
void ResetDrToUrInRange(std::uint8_t* image, int lo, int hi) { ResetDrInRange(image, lo, hi, layout::kDrSelUr); }

// ---- call-sign routing -------------------------------------------------------------------------

namespace {

constexpr int kRptModeFm = 0;
constexpr int kRptModeFmN = 1;
constexpr int kRptModeDv = 2;
constexpr int kRptMode3 = 3;
constexpr int kRptDupRps = 3;
// The largest offset an access repeater may have when ClassifyAccessRpt checks it.
constexpr std::uint32_t kMaxAccessOffset = 59999999;
constexpr char kCq[] = "CQCQCQ  ";

// Indexed by route class, 11 characters each; Unlisted's shift of 5 moves classes 2 to 4 onto the
// last three texts.
const char* const kRouteTexts[10] = {"?          ", "Direct     ", "Single     ", "Asist Link ", "Gateway    ",
                                     "?          ", "?          ", "Single?    ", "Asist Link?", "Gateway?   "};

bool Same(const char* a, const char* b, int n) { return std::memcmp(a, b, n) == 0; }
bool Blank8(const char* call) { return IsBlankField(call, 8); }
bool IsGatewayCall(const char* call8) { return call8[7] == 'G'; }

// Unlike PadField this has no null test, so callers pass an empty string with length 0 instead of
// null.
void Pad(char* dst, int n, const char* src, int len)
{
    std::memset(dst, ' ', n);
    std::memcpy(dst, src, std::min(n, len));
}

datCh ReadRpt(const std::uint8_t* image, int index)
{
    datCh r(const_cast<std::uint8_t*>(image));
    r.Read(kChRepeater, index);
    return r;
}

// An access or destination repeater by name (by search mode), then by call
// sign; from the tables of `index` when there are any, else by scanning. The
// entry the user chose (stDvRouteEntries) comes first when the text is its name.
int FindRptByNameOrCall(const std::uint8_t* image, const indDstarIndex* index, const char* text16, int searchMode,
                        int chosen)
{
    // The chosen entry wins only when it is a repeater of the matching mode with exactly this
    // name, so a text that is a call sign never picks it.
    if (chosen != kRptNotFound && IsRptNamed(image, chosen, text16, searchMode == 3 ? kRptMode3 : kRptModeDv))
        return chosen;
    int found = kRptNotFound;
    if (index)
        found = searchMode == 3 ? index->FindMode3RptByName(text16) : index->FindDvRptByName(text16);
    else
        found = searchMode == 3 ? FindMode3RptByName(image, text16) : FindDvRptByName(image, text16);
    // The call-sign search runs only when no name matched. Both paths take the 16 characters as a
    // call only if the last eight are blank.
    if (found == kRptNotFound)
        found = index ? index->FindRptByCall(text16, 16, searchMode)
                      : FindRptByCall(image, text16, nullptr, 16, 0, searchMode);
    return found;
}

int FindRptByNameOrCall(const std::uint8_t* image, const char* text16, int searchMode, int chosen)
{
    return FindRptByNameOrCall(image, nullptr, text16, searchMode, chosen);
}

// A channel takes its access repeater's mode and duplex, and its record holds
// only some of them: not the mode of value 3, nor the RPS duplex (3), which a
// file or the radio may give a repeater.
bool CanChannelHold(const datCh& repeater)
{
    // Each value goes to a channel code and back; a value the channel codes cannot hold comes back
    // different, which rejects the repeater.
    const std::uint8_t mode = RptModeToChMode(static_cast<std::uint8_t>(repeater.rptMode));
    const std::uint8_t duplex = RptDupToChDup(static_cast<std::uint8_t>(repeater.duplex));
    return ModeCodeToValue(ModeValueToCode(mode)) == mode && DuplexCodeToValue(DuplexValueToCode(duplex)) == duplex;
}

// Class 2, 3 and 4 become 7, 8 and 9 when a repeater is not in the list.
int Unlisted(int routeClass, const datCh& c)
{
    // Example: a gateway route (4) where either RPT index is at or past kNoListIndex becomes 9.
    return c.rpt1Idx >= kNoListIndex || c.rpt2Idx >= kNoListIndex ? routeClass + 5 : routeClass;
}

void SetRouteName(char* dst16, const char* src, std::uint32_t& idxField, std::uint32_t idx)
{
    std::memcpy(dst16, src, 16);
    idxField = idx;
}

}  // namespace

std::string InternetRouteText()
{
    std::string text(16, ' ');
    // The localized text is fitted into 16 blank-padded characters. Route texts are compared with
    // it byte for byte, so every caller builds it through this function.
    TextToFixedField(reinterpret_cast<std::uint8_t*>(text.data()), 16,
                     cmcGTex::Instance().GetText("GI_AppInd_YourCallSign_List_Input"), ' ');
    return text;
}

void NormalizeDvCalls(datCh& record)
{
    // A blank UR becomes CQ.
    if (Blank8(record.urCall))
        std::memcpy(record.urCall, kCq, 8);
    // Example: blank RPT1 and RPT2 'JR1ABC G' give RPT1 'JR1ABC G', which the module step below
    // turns into 'JR1ABC  '.
    if (Blank8(record.rpt1Call) && !Blank8(record.rpt2Call))
        std::memcpy(record.rpt1Call, record.rpt2Call, 8);
    else if (Blank8(record.rpt2Call) && !Blank8(record.rpt1Call))
        std::memcpy(record.rpt2Call, record.rpt1Call, 8);
    // After the copy RPT2 is set whenever RPT1 is, and RPT1 is the access
    // repeater, never a gateway: its 'G' becomes a blank, whichever way the
    // copy went (as a channel write stores it).
    if (record.rpt1Call[7] == 'G')
        record.rpt1Call[7] = ' ';
}

void FillUrCallName(datCh& record)
{
    // The name defaults to the call, and urRptIdx is reset so an index from an earlier call cannot
    // remain. The your-call list, then a routing-form repeater, then the internet text are tried
    // in that order.
    Pad(record.urName, 16, record.urCall, 8);
    record.urRptIdx = kNoListIndex;
    const std::uint8_t* image = record.image;
    if (!image)
        return;
    const int ur = FindUrByCallLoose(image, record.urCall, 8);
    if (ur < kUrNotFound) {
        const char* name = UrNameField(image, ur);
        if (!IsBlankField(name, 16))
            std::memcpy(record.urName, name, 16);
        return;
    }
    // A UR in routing form finds its destination repeater, whose index and name the route display
    // then uses.
    const int rpt = FindRptByGatewayRoute(image, record.urCall, 8, RouteSearchMode(record.mode));
    if (rpt < kRptNotFound) {
        record.urRptIdx = static_cast<std::uint32_t>(rpt);
        const datCh r = ReadRpt(image, rpt);
        if (!IsBlankField(r.name, 16))
            std::memcpy(record.urName, r.name, 16);
        return;
    }
    // The access repeater's own gateway called without a module, as the
    // internet text routes (through a DV or a mode-3 repeater alike).
    if (record.urCall[7] == ' ') {
        // Example: UR 'JR1ABC  ' with RPT2 'JR1ABC G' shows the internet text; RPT1 is tested
        // first when it too is a gateway.
        const char* gw = IsGatewayCall(record.rpt1Call) ? record.rpt1Call
                         : IsGatewayCall(record.rpt2Call) ? record.rpt2Call
                                                          : nullptr;
        if (gw && Same(record.urCall, gw, 7)) {
            const std::string text = InternetRouteText();
            std::memcpy(record.urName, text.data(), 16);
        }
    }
}

namespace {

// Name (17 characters, 'G' as the 17th for a gateway call) of a found repeater,
// or the call itself.
void RptCallName(char* name17, const std::uint8_t* image, int index, const char* call8)
{
    // A repeater that is not found or has a blank name shows its 8-character call followed by nine
    // blanks.
    std::memset(name17, ' ', 17);
    if (index < kRptNotFound) {
        const datCh r = ReadRpt(image, index);
        if (!IsBlankField(r.name, 16)) {
            std::memcpy(name17, r.name, 16);
            if (IsGatewayCall(call8))
                name17[16] = 'G';
            return;
        }
    }
    std::memcpy(name17, call8, 8);
}

}  // namespace

void FillRptCallNames(datCh& record)
{
    const std::uint8_t* image = record.image;
    // Both indices are reset first, so they are set only where a look-up succeeds.
    record.rpt1Idx = record.rpt2Idx = kNoListIndex;
    if (!image) {
        RptCallName(record.rpt1Name, nullptr, kRptNotFound, record.rpt1Call);
        RptCallName(record.rpt2Name, nullptr, kRptNotFound, record.rpt2Call);
        return;
    }
    const int searchMode = RouteSearchMode(record.mode);
    const int r1 = FindRptByRpt1(image, record.rpt1Call, 8, searchMode);
    if (r1 < kRptNotFound) {
        const datCh r = ReadRpt(image, r1);
        // The RPT1 index is recorded only for an entry with both a frequency and a duplex, though
        // its name is shown whatever the entry holds.
        if (r.freq != 0 && r.duplex != 0)
            record.rpt1Idx = static_cast<std::uint32_t>(r1);
    }
    RptCallName(record.rpt1Name, image, r1, record.rpt1Call);
    // useKey 1 makes RPT1 the key, so a gateway RPT2 resolves to the repeater matching RPT1.
    const int r2 = FindRptByRpt2(image, record.rpt1Call, record.rpt2Call, 8, 1, searchMode);
    if (r2 < kRptNotFound)
        record.rpt2Idx = static_cast<std::uint32_t>(r2);
    RptCallName(record.rpt2Name, image, r2, record.rpt2Call);
}

void ClassifyDvRoute(datCh& record)
{
    // Works on a copy, so normalizing and the names looked up never change the record's calls;
    // only the route fields of record are written.
    datCh c = record;
    NormalizeDvCalls(c);
    FillUrCallName(c);
    FillRptCallNames(c);
    const bool hasDup = record.duplex != 0;

    int routeClass = kRouteUnknown;
    std::memset(record.routeName1, ' ', 16);
    std::memset(record.routeName2, ' ', 16);
    std::memset(record.routeName3, ' ', 16);
    record.routeIdx1 = record.routeIdx2 = record.routeIdx3 = kNoListIndex;
    // Defaults that every branch below may override; a branch that sets no class leaves
    // kRouteUnknown with all names blank.
    record.routeHops = 1;

    const bool isCq = Same(c.urCall, kCq, 8);
    const bool isRouting = c.urCall[0] == '/';
    const bool bothBlank = Blank8(c.rpt1Call) && Blank8(c.rpt2Call);
    const bool sameRpt = Same(c.rpt1Call, c.rpt2Call, 8);
    const bool toGateway = IsGatewayCall(c.rpt2Call);
    auto name1 = [&](const char* n, std::uint32_t i) { SetRouteName(record.routeName1, n, record.routeIdx1, i); };
    auto name2 = [&](const char* n, std::uint32_t i) { SetRouteName(record.routeName2, n, record.routeIdx2, i); };
    auto name3 = [&](const char* n, std::uint32_t i) { SetRouteName(record.routeName3, n, record.routeIdx3, i); };

    // A plain call as UR: direct when no repeater is set or there is no duplex, otherwise decided
    // by whether RPT1 and RPT2 differ and whether RPT2 is a gateway.
    if (!isCq && !isRouting) {
        name1(c.urName, c.urRptIdx);
        if (bothBlank || !hasDup) {
            routeClass = kRouteDirect;
        } else if (!sameRpt && !toGateway) {
            routeClass = Unlisted(kRouteAssistLink, c);
            name2(c.rpt1Name, c.rpt1Idx);
            name3(c.rpt2Name, c.rpt2Idx);
            record.routeHops = 2;
        } else if (!sameRpt) {
            routeClass = Unlisted(kRouteGateway, c);
            name2(c.rpt1Name, c.rpt1Idx);
            // The gateway's name is not shown; only its index is kept.
            record.routeIdx3 = c.rpt2Idx;
            record.routeHops = 3;
        } else {
            routeClass = Unlisted(kRouteSingle, c);
            name2(c.rpt1Name, c.rpt1Idx);
            record.routeIdx3 = c.rpt2Idx;
            // A single-repeater route shows RPT2's name, and counts two hops, only when that name
            // is non-blank.
            if (!IsBlankField(c.rpt2Name, 16)) {
                std::memcpy(record.routeName3, c.rpt2Name, 16);
                record.routeHops = 2;
            }
        }
    } else if (isRouting) {
        // A routing-form UR is classified only as a gateway route; any other combination stays
        // unknown.
        if (hasDup && !sameRpt && toGateway) {
            routeClass = Unlisted(kRouteGateway, c);
            name1(c.urName, c.urRptIdx);
            name2(c.rpt1Name, c.rpt1Idx);
        }
    } else if (hasDup && !bothBlank) {
        if (sameRpt) {
            routeClass = Unlisted(kRouteSingle, c);
            name1(c.urName, c.urRptIdx);
            name2(c.rpt1Name, c.rpt1Idx);
        } else if (!toGateway) {
            routeClass = Unlisted(kRouteAssistLink, c);
            name1(c.rpt2Name, c.rpt2Idx);
            name2(c.rpt1Name, c.rpt1Idx);
        }
    } else {
        // CQ with no duplex or with both repeaters blank is direct.
        routeClass = kRouteDirect;
        name1(c.urName, c.urRptIdx);
    }
    record.routeClass = static_cast<std::uint32_t>(routeClass);
    std::memcpy(record.routeText, kRouteTexts[routeClass], 11);
}

int ClassifyAccessRpt(const std::uint8_t* image, int index, bool check)
{
    // An index out of range gives 4. A missing frequency or duplex, or a mode or duplex a channel
    // cannot hold, gives 1, and with check set so do a forbidden or air-band frequency or an
    // offset past the limit. Otherwise a gateway call ending in 'G' gives 3, else 2.
    if (index < 0 || index >= kRptNotFound)
        return 4;
    const datCh r = ReadRpt(image, index);
    if (r.freq == 0 || r.duplex == 0 || !CanChannelHold(r))
        return 1;
    if (check && (IsFreqForbidden(r.freq, RptModeToChMode(static_cast<std::uint8_t>(r.rptMode))) ||
                  IsAirBandFreq(r.freq) || r.offset > kMaxAccessOffset))
        return 1;
    return IsGatewayCall(r.gwCall) ? 3 : 2;
}

int RouteBetween(const std::uint8_t* image, int toIndex, int fromIndex, int searchMode)
{
    const datCh to = ReadRpt(image, toIndex);
    const datCh from = ReadRpt(image, fromIndex);
    // In search mode 3, a destination with a blank module and a blank name whose seven call
    // characters equal the access gateway's gives 8 before any other test.
    if (searchMode == 3 && to.rptCall[7] == ' ' && IsBlankField(to.name, 16) && Same(to.rptCall, from.gwCall, 7))
        return 8;
    if (Same(to.rptCall, from.rptCall, 8))
        return 1;
    // A shared gateway counts only when the destination's gateway is non-blank; beyond that, a
    // destination whose gateway ends in 'G' gives 4, else 3.
    if (!Blank8(to.gwCall) && Same(to.gwCall, from.gwCall, 8))
        return 2;
    return IsGatewayCall(to.gwCall) ? 4 : 3;
}

namespace {

// The access side of a route evaluation.
struct RouteAccess {
    // With no access name the access is not found, with class 0.
    int index = kRptNotFound;
    int accessClass = 0;
};

RouteAccess FindRouteAccess(const std::uint8_t* image, const indDstarIndex* index, const char* fromName16, bool check,
                            int searchMode, int chosen)
{
    RouteAccess a;
    if (fromName16 && !IsBlankField(fromName16, 16)) {
        a.index = FindRptByNameOrCall(image, index, fromName16, searchMode, chosen);
        a.accessClass = ClassifyAccessRpt(image, a.index, check);
    }
    return a;
}

// The route code to toText16 (in and out: a routing form may come back in
// repeater form or cleared). A repeater with a call sign is a destination
// whether it is named by its name or by its call sign; `chosen` is the called
// entry of stDvRouteEntries.
int RouteCodeTo(const std::uint8_t* image, const indDstarIndex* index, const RouteAccess& from, char* toText16,
                int chosen, int searchMode, const std::string& internet)
{
    char to[16];
    std::memcpy(to, toText16, 16);
    // A routing-form text is turned into repeater form for the searches, then written back or
    // cleared at the end.
    const bool routing = toText16[0] == '/';
    if (routing)
        FromRoutingForm(to, toText16);

    // Both tests are lambdas, so each search runs only when the earlier tests fail.
    const auto yourCallName = [&] { return (index ? index->FindUrByName(to) : FindUrByName(image, to)) < kUrNotFound; };
    const auto mode3NameNotRps = [&] {
        return (index ? index->FindMode3RptByNameNotRps(to) : FindMode3RptByNameNotRps(image, to)) < kRptNotFound;
    };
    int routeCode = 0;
    // Order of tests: blank 0, internet text 8, the class-3 access's own gateway in mode 3 also 8,
    // CQ 5, a your-call name 6, a non-RPS mode-3 name 0, then a repeater.
    if (IsBlankField(to, 16)) {
        routeCode = 0;
    } else if (Same(to, internet.data(), 16)) {
        routeCode = 8;
    } else if (searchMode == 3 && !routing && from.accessClass == 3 && IsBlankField(to + 7, 9) &&
               Same(to, ReadRpt(image, from.index).gwCall, 7)) {
        routeCode = 8;
    } else if (Same(to, "CQCQCQ          ", 16)) {
        routeCode = 5;
    } else if (yourCallName()) {
        routeCode = 6;
    } else if (searchMode == 3 && mode3NameNotRps()) {
        routeCode = 0;
    } else {
        // A routing text never takes the chosen entry, since it names its repeater by call sign.
        const int dest = FindRptByNameOrCall(image, index, to, searchMode, routing ? kRptNotFound : chosen);
        // A text that is no repeater gives 6; an access of class 0 or 4 gives 1 for any repeater
        // found; otherwise RouteBetween decides.
        if (dest >= kRptNotFound)
            routeCode = 6;
        else if (from.accessClass != 0 && from.accessClass != 4)
            routeCode = RouteBetween(image, dest, from.index, searchMode);
        else
            routeCode = 1;
    }

    // For a routing text, codes 1 and 2 write the repeater form back, code 3 clears the text and
    // becomes 0, and every other code becomes 7.
    if (routing) {
        if (routeCode == 1 || routeCode == 2) {
            std::memcpy(toText16, to, 16);
        } else if (routeCode == 3) {
            std::memset(toText16, ' ', 16);
            routeCode = 0;
        } else {
            routeCode = 7;
        }
    }
    return routeCode;
}

}  // namespace

void EvaluateDvRoute(const std::uint8_t* image, const char* fromName16, char* toText16, int& accessClass,
                     int& routeCode, bool check, int searchMode, const stDvRouteEntries& entries)
{
    // Scans the lists on every call and builds the internet text anew each time; indDvRouteCodes
    // avoids both across many calls.
    const RouteAccess from = FindRouteAccess(image, nullptr, fromName16, check, searchMode, entries.access);
    accessClass = from.accessClass;
    routeCode = RouteCodeTo(image, nullptr, from, toText16, entries.called, searchMode, InternetRouteText());
}

// Builds the tables and the internet text once, and finds the access repeater once; the image must
// stay unchanged while the object is in use.
indDvRouteCodes::indDvRouteCodes(const std::uint8_t* image, const char* fromName16, bool check, int searchMode,
                                 int accessEntry)
    : image_(image), index_(std::make_unique<indDstarIndex>(image)), searchMode_(searchMode),
      internet_(InternetRouteText())
{
    const RouteAccess from = FindRouteAccess(image, index_.get(), fromName16, check, searchMode, accessEntry);
    access_ = from.index;
    accessClass_ = from.accessClass;
}

indDvRouteCodes::~indDvRouteCodes() = default;

int indDvRouteCodes::RouteCode(const char* toText16, int toEntry) const
{
    char to[16];
    std::memcpy(to, toText16, 16);
    // The text is copied first, so unlike EvaluateDvRoute the caller's text is never rewritten.
    return RouteCodeTo(image_, index_.get(), RouteAccess{access_, accessClass_}, to, toEntry, searchMode_, internet_);
}

bool IsAccessRouteAllowed(int accessClass, int routeCode)
{
    // Class 0 allows codes 0, 5 and 6; class 2 allows 1, 2, 5 and 6; class 3 allows 1, 2 and 4 to
    // 8. Any other class allows none.
    switch (accessClass) {
    case 0:
        return routeCode == 0 || routeCode == 5 || routeCode == 6;
    case 2:
        return routeCode == 1 || routeCode == 2 || routeCode == 5 || routeCode == 6;
    case 3:
        return routeCode == 1 || routeCode == 2 || (routeCode >= 4 && routeCode <= 8);
    default:
        return false;
    }
}

int RouteCodeToDisplay(int accessClass, int routeCode)
{
    // Code 8 gives 1 for every access class; code 6 gives 2 or 3 by access class; everything else
    // gives 0.
    if (routeCode == 8)
        return 1;
    if (routeCode == 6 && accessClass == 2)
        return 2;
    if (routeCode == 6 && accessClass == 3)
        return 3;
    return 0;
}

void ApplyDvRoute(datCh& record, int access, int dest, int rpt2, const char* toText16, int bandIndex)
{
    const std::uint8_t* image = record.image;
    // Without an image, or with an index out of range, the record keeps its frequency and the
    // calls go without an access repeater.
    const bool hasAccess = image && access >= 0 && access < kRptNotFound;
    const datCh a = hasAccess ? ReadRpt(image, access) : datCh(record.image);
    // A record not yet in use first takes a template at the access frequency and band, or at its
    // own.
    if (!record.IsInUse()) {
        TakeTemplateIfUnused(record, hasAccess ? a.freq : record.freq,
                             hasAccess ? GetBandIndex(a.freq) : bandIndex);
        record.SetInUse(true);
    }
    if (hasAccess) {
        record.freq = a.freq;
        record.duplex = RptDupToChDup(static_cast<std::uint8_t>(a.duplex));
        record.mode = RptModeToChMode(static_cast<std::uint8_t>(a.rptMode));
        // The offset is copied only when the channel mode is DV.
        if (record.mode == kModeDv)
            record.offset = a.offset;
    } else {
        record.mode = kModeDv;
    }

    char* ur = record.urCall;
    char* r1 = record.rpt1Call;
    char* r2 = record.rpt2Call;
    auto set = [](char* dst, const char* src) {
        if (src)
            std::memcpy(dst, src, 8);
        else
            std::memset(dst, ' ', 8);
    };
    const char* text = toText16;
    const bool hasDestRpt = image && dest >= 0 && dest < kRptNotFound;
    const datCh b = hasDestRpt ? ReadRpt(image, dest) : datCh(record.image);

    // Blank clears all three calls; the own gateway sends the gateway call with a blank module;
    // without an access repeater only UR is set; CQ goes through the access repeater alone.
    if (dest == kDestBlank) {
        set(ur, nullptr), set(r1, nullptr), set(r2, nullptr);
    } else if (dest == kDestOwnGateway && hasAccess) {
        set(ur, a.gwCall);
        ur[7] = ' ';
        set(r1, a.rptCall), set(r2, a.gwCall);
    } else if (!hasAccess) {
        set(ur, hasDestRpt ? b.rptCall : dest == kDestCq ? kCq : text);
        set(r1, nullptr), set(r2, nullptr);
    } else if (dest == kDestCq) {
        set(ur, kCq), set(r1, a.rptCall), set(r2, nullptr);
    } else if (hasDestRpt) {
        // The same repeater is a local CQ, and a shared non-blank gateway puts the destination in
        // RPT2; otherwise the destination is reached in routing form through the access gateway.
        if (Same(b.rptCall, a.rptCall, 8)) {
            set(ur, kCq), set(r1, a.rptCall), set(r2, nullptr);
        } else if (!Blank8(b.gwCall) && Same(b.gwCall, a.gwCall, 8)) {
            set(ur, kCq), set(r1, a.rptCall), set(r2, b.rptCall);
        } else {
            char routing[8];
            // Example: destination 'JR1XYZ B' gives UR '/JR1XYZB', with RPT2 the access gateway.
            ToRoutingForm(routing, b.rptCall);
            set(ur, routing), set(r1, a.rptCall), set(r2, a.gwCall);
        }
    } else {
        set(ur, text), set(r1, a.rptCall);
        // A routing text goes through the gateway; otherwise RPT2 is blank when no linked repeater
        // was chosen, the gateway for kDestCq, or the chosen repeater's call.
        if (text && text[0] == '/')
            set(r2, a.gwCall);
        else if (rpt2 == kRptNotFound || rpt2 < 0)
            set(r2, nullptr);
        else if (rpt2 == kDestCq)
            set(r2, a.gwCall);
        else
            set(r2, ReadRpt(image, rpt2).rptCall);
    }
}

bool SetDvRouteFromSelection(datCh& record, const char* fromName16, const char* toText16, const char* rpt2Text16,
                             int rpt2Mode, int searchMode, const stDvRouteEntries& entries)
{
    const std::uint8_t* image = record.image;
    if (!image)
        return false;
    // A repeater named but no longer in the list makes no route: nothing is
    // written (a route without it would be a different call).
    int access = kRptNotFound;
    if (fromName16 && !IsBlankField(fromName16, 16)) {
        access = FindRptByNameOrCall(image, fromName16, searchMode, entries.access);
        // An access repeater whose mode or duplex a channel cannot hold also writes nothing.
        if (access >= kRptNotFound || !CanChannelHold(ReadRpt(image, access)))
            return false;
    }
    int rpt2 = kRptNotFound;
    // rpt2Mode 3 selects the gateway, and modes 0 and 1 take no linked repeater.
    if (rpt2Mode == 3) {
        rpt2 = kDestCq;
    } else if (rpt2Mode != 0 && rpt2Mode != 1 && rpt2Text16 && !IsBlankField(rpt2Text16, 16)) {
        // The choices name a linked repeater by its name, or by its call sign.
        rpt2 = FindRptByNameOrCall(image, rpt2Text16, searchMode, entries.rpt2);
        if (rpt2 >= kRptNotFound)
            rpt2 = FindRptByRpt1(image, rpt2Text16, 8, searchMode);
        if (rpt2 >= kRptNotFound)
            return false;
    }

    char text[16];
    // A null text is padded to 16 blanks.
    Pad(text, 16, toText16 ? toText16 : "", toText16 ? 16 : 0);
    int dest = kDestText;
    if (IsBlankField(text, 16)) {
        dest = kDestBlank;
    } else if (Same(text, InternetRouteText().data(), 16)) {
        dest = kDestOwnGateway;
    } else if (searchMode == 3 && text[0] != '/' && access < kRptNotFound && IsBlankField(text + 7, 9) &&
               Same(text, ReadRpt(image, access).gwCall, 7)) {
        dest = kDestOwnGateway;
    } else if (Same(text, "CQCQCQ          ", 16)) {
        dest = kDestCq;
    } else if (const int ur = FindUrByNameChosen(image, text, entries.yourCall); ur < kUrNotFound) {
        // The entry's call sign, or the one the channel holds for it.
        const std::string& held = entries.yourCallSign;
        if (ur == entries.yourCall && !held.empty())
            Pad(text, 16, held.data(), std::min(static_cast<int>(held.size()), 8));
        else
            Pad(text, 16, UrCallField(image, ur), 8);
    } else if (const int rpt = FindRptByNameOrCall(image, text, searchMode, entries.called); rpt < kRptNotFound) {
        // A repeater found by name or call makes dest its list index, which ApplyDvRoute reads as
        // the destination repeater.
        dest = rpt;
    }
    ApplyDvRoute(record, access, dest, rpt2, text, GetBandIndex(record.freq));
    return true;
}

namespace {

bool SameCallOrGateway(const datCh& a, const datCh& b)
{
    // The gateway test needs a non-blank gateway on a; b's call and gateway are only compared.
    return Same(a.rptCall, b.rptCall, 8) || (!Blank8(a.gwCall) && Same(a.gwCall, b.gwCall, 8));
}

}  // namespace

bool IsDvRptLinkable(const std::uint8_t* image, int a, int b)
{
    const datCh ra = ReadRpt(image, a);
    const datCh rb = ReadRpt(image, b);
    // Only a must be DV with a non-blank call; b need only be in use.
    return ra.IsInUse() && rb.IsInUse() && ra.rptMode == kRptModeDv && !Blank8(ra.rptCall) &&
           SameCallOrGateway(ra, rb);
}

bool IsMode3RptLinkable(const std::uint8_t* image, int a, int b)
{
    const datCh ra = ReadRpt(image, a);
    const datCh rb = ReadRpt(image, b);
    // Only a must be a mode-3 repeater with the RPS duplex.
    return ra.IsInUse() && rb.IsInUse() && ra.rptMode == kRptMode3 && ra.duplex == kRptDupRps &&
           SameCallOrGateway(ra, rb);
}

// ---- repeater types -----------------------------------------------------------------------------

int GetRptType(const datCh& record)
{
    // Unused records and mode-3 repeaters give 0, the same type as a DV repeater with a call.
    if (!record.IsInUse())
        return 0;
    switch (record.rptMode) {
    case kRptModeDv:
        return Blank8(record.rptCall) ? 1 : 0;
    case kRptModeFm:
        return record.duplex != 0 ? 2 : 3;
    case kRptModeFmN:
        return record.duplex != 0 ? 4 : 5;
    default:
        return 0;
    }
}

void SetRptType(int type, datCh& record)
{
    const bool fmMode = record.rptMode == kRptModeFm || record.rptMode == kRptModeFmN;
    switch (type) {
    case 0:
        // A DV repeater gets a placeholder call when blank, and a duplex above 2 is cleared.
        if (Blank8(record.rptCall))
            std::memcpy(record.rptCall, "CALLSIGN", 8);
        if (record.duplex > 2)
            record.duplex = 0;
        record.rptMode = kRptModeDv;
        break;
    case 1:
        std::memset(record.rptCall, ' ', 8);
        std::memset(record.gwCall, ' ', 8);
        record.duplex = 0;
        record.rptMode = kRptModeDv;
        break;
    case 2:
    case 4:
        // The repeater types need duplex 1 or 2, defaulting to 1.
        if (record.duplex != 1 && record.duplex != 2)
            record.duplex = 1;
        // An FM or narrow FM mode is kept; any other mode becomes FM, for types 4 and 5 as well.
        if (!fmMode)
            record.rptMode = kRptModeFm;
        break;
    case 3:
    case 5:
        std::memset(record.rptCall, ' ', 8);
        std::memset(record.gwCall, ' ', 8);
        record.duplex = 0;
        if (!fmMode)
            record.rptMode = kRptModeFm;
        break;
    default:
        break;
    }
}

bool IsRptTypeRepeater(int type) { return type == 0 || type == 2 || type == 4; }
bool IsFmRptType(int type) { return type >= 2 && type <= 5; }
bool IsRptTypeNotImportable(int) { return false; }
bool IsRptTypeExcluded(int) { return false; }

namespace {
// An optional test set by SetRepeaterRecordCheck; when it returns true, the record is unusable.
bool (*g_rptCheck)(const datCh&) = nullptr;
}

void SetRepeaterRecordCheck(bool (*check)(const datCh& record)) { g_rptCheck = check; }

bool IsRptUsable(const datCh& record)
{
    if (record.freq == 0)
        return false;
    if (g_rptCheck && g_rptCheck(record))
        return false;
    if (IsFreqForbidden(record.freq, RptModeToChMode(static_cast<std::uint8_t>(record.rptMode))) ||
        IsFreqOutOfRange(record.freq))
        return false;
    // Repeater types also need a duplex; simplex types need only a frequency allowed for their
    // mode and within range.
    return !IsRptTypeRepeater(GetRptType(record)) || record.duplex != 0;
}

int CountUsableRptInGroup(const std::uint8_t* image, int g)
{
    int n = 0;
    const int first = GetRptGroupFirst(image, g);
    // The group count is read again on every pass of the loop, and slots follow the group's first
    // position.
    for (int slot = 0; slot < GetRptGroupCount(image, g); ++slot)
        n += IsRptUsable(ReadRpt(image, first + slot)) ? 1 : 0;
    return n;
}

bool IsRptUsableInGroup(const std::uint8_t* image, int g, int slot)
{
    if (slot < 0 || slot >= GetRptGroupCount(image, g))
        return false;
    return IsRptUsable(ReadRpt(image, GetRptIndex(image, g, slot)));
}

bool IsSameRpt(const datCh& a, const datCh& b)
{
    const int ta = GetRptType(a);
    const int tb = GetRptType(b);
    const auto fmRepeater = [](int t) { return t == 2 || t == 4; };
    if (fmRepeater(ta) && fmRepeater(tb)) {
        // FM repeaters of types 2 and 4 compare across the two types: with both calls blank they
        // must share type and frequency, otherwise they need the same call and range class.
        if (Blank8(a.rptCall) && Blank8(b.rptCall))
            return ta == tb && a.freq == b.freq;
        return Same(a.rptCall, b.rptCall, 8) && GetRangeClass(a.freq) == GetRangeClass(b.freq);
    }
    if (ta != tb)
        return false;
    switch (ta) {
    case 0:
        return Same(a.rptCall, b.rptCall, 8);
    case 1:
        // A type-1 entry with zero frequency never matches.
        return a.freq != 0 && a.freq == b.freq;
    case 3:
    case 5:
        return a.freq == b.freq;
    default:
        return false;
    }
}

bool SetRptUseFromInRange(std::uint8_t* image, int flag, const cmcRange<int>& range)
{
    bool changed = false;
    const int count = GetRptListCount(image);
    datCh r(image);
    // The range is inclusive and clipped to the entries in use; a flag other than 1 clears
    // use-from on every entry in range.
    for (int i = std::max(range.low, 0); i <= range.high && i < count; ++i) {
        r.Read(kChRepeater, i);
        if (!r.IsInUse())
            continue;
        int use = 0;
        if (flag == 1) {
            const int type = GetRptType(r);
            const bool typeAllows = (type == 1 && r.duplex == 0) || IsFmRptType(type) || (type == 0 && r.duplex != 0);
            // Use-from needs a non-zero frequency within the range classes, allowed for the mode,
            // outside the air band, and a type that allows it.
            use = r.freq != 0 && IsInRangeClasses(r.freq) && IsFreqAllowed(r.freq, r.rptMode) &&
                          !IsAirBandFreq(r.freq) && typeAllows
                      ? 1
                      : 0;
        }
        // Writes back only on a change, so the return value tells whether any record changed.
        if (r.useFrom != use) {
            r.useFrom = use;
            r.WriteBack();
            changed = true;
        }
    }
    return changed;
}

namespace {

int CapsuleCellId(const cmcCellCapsule& capsule) { return capsule.cell ? capsule.cell->GetIds().cellId : kNoCell; }

struct RptCellRow {
    int cellId;
    std::uint8_t byType[6];
};

// One row per cell; columns are repeater types 0 to 5, and a 0 disables the cell for that type.
constexpr RptCellRow kRptCellsByType[] = {
    {cell::CL_Repeater_List_Name, {1, 1, 1, 1, 1, 1}},
    {cell::CL_Repeater_List_SubName, {1, 1, 1, 1, 1, 1}},
    {cell::CL_Repeater_List_R_Callsign_Code, {1, 0, 1, 0, 1, 0}},
    {cell::CL_Repeater_List_G_Callsign_Code, {1, 0, 0, 0, 0, 0}},
    {cell::CL_Repeater_List_Freq, {1, 1, 1, 1, 1, 1}},
    {cell::CL_Repeater_List_Dup, {1, 0, 1, 0, 1, 0}},
    {cell::CL_Repeater_List_Offset_Freq, {1, 0, 1, 0, 1, 0}},
    {cell::CL_Repeater_List_Mode, {0, 0, 1, 1, 1, 1}},
    {cell::CL_Repeater_List_Tone, {0, 0, 1, 1, 1, 1}},
    {cell::CL_Repeater_List_Tone_Freq, {0, 0, 1, 1, 1, 1}},
};

}  // namespace

int GreyOutRptCell(cmcCellCapsule& capsule, const datCh& record)
{
    const int id = CapsuleCellId(capsule);
    const bool dvRepeater = GetRptType(record) == 0;
    const bool noDup = record.duplex == 0;
    bool grey = false;
    // Frequency, duplex and offset grey for a DV repeater that lacks a frequency, a duplex or
    // use-from; the offset also greys whenever there is no duplex.
    if (id == cell::CL_Repeater_List_Freq || id == cell::CL_Repeater_List_Dup ||
        id == cell::CL_Repeater_List_Offset_Freq)
        grey = dvRepeater && (record.freq == 0 || noDup || record.useFrom == 0);
    if (id == cell::CL_Repeater_List_Offset_Freq)
        grey = grey || noDup;
    // Tone frequency greys unless the tone setting is 1 or 2, and position cells grey when no
    // position is set.
    if (id == cell::CL_Repeater_List_Tone_Freq)
        grey = record.rptTone != 1 && record.rptTone != 2;
    if (id == cell::CL_Repeater_List_Rpt1use)
        grey = dvRepeater && (record.freq == 0 || noDup);
    if (id == cell::CL_Repeater_List_Latitude || id == cell::CL_Repeater_List_Longitude)
        grey = record.position == 0;
    if (!grey)
        return 0;
    StyleCellSilver(capsule);
    return 1;
}

int DisableRptCellByType(cmcCellCapsule& capsule, const datCh& record, int colourFlag)
{
    const int id = CapsuleCellId(capsule);
    const int type = GetRptType(record);
    for (const RptCellRow& row : kRptCellsByType) {
        // Types outside 0 to 5 never disable a cell.
        if (row.cellId == id && type >= 0 && type < 6 && row.byType[type] == 0) {
            StyleCellKeysDisabled(capsule, colourFlag);
            return 1;
        }
    }
    return 0;
}
