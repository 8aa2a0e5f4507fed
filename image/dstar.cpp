/*
 * Answers look-ups over the your-call and repeater lists held in a program image. Counts come from
 * big-endian 16-bit words, and repeater positions are laid out group after group. Each scan reads
 * one record at a time through ReadRaw, tests it with a predicate and returns the first match or
 * the list's not-found value. Call-sign helpers convert between the repeater form and the routing
 * form. indDstarIndex builds hash tables in one pass over the same lists, so repeated name and
 * call look-ups need no rescans; the image must not change while an index built from it is in use.
 */
#include "image/dstar.h"

#include <algorithm>
#include <cstring>

#include "base/textutil.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/records/repeater_codec.h"
#include "image/steps.h"

namespace {

// Repeater mode values as RptModeCodeToValue returns them. kDuplexRps is the duplex value that the
// mode-3 gateway search requires and the not-RPS name searches exclude.
constexpr int kRptModeFm = 0;
constexpr int kRptModeFmN = 1;
constexpr int kRptModeDv = 2;
constexpr int kRptMode3 = 3;
constexpr int kDuplexRps = 3;
constexpr std::uint32_t kRptModeCodeDv = 0;  // the image's code of a DV repeater

namespace rpt = rec::repeater;

// The fields of a raw repeater record that the look-ups compare.
struct RawRpt {
    // Points at the record inside the image, so NameOf and the frequency reads go back to its
    // bytes.
    const std::uint8_t* rec;
    int mode;
    int duplex;
    char call[8];
    // Both call signs are unpacked into 8 characters. The gateway comes from the separate
    // gateway-call table at the same index, not from the record itself.
    char gw[8];
};

// Reads entry i without a range check; callers keep i below GetRptListCount, through FindRpt's
// clamp, IsRptNamed's test or the index loop.
RawRpt ReadRaw(const std::uint8_t* image, int i)
{
    RawRpt r;
    r.rec = rpt::At(image, i);
    r.mode = RptModeCodeToValue(static_cast<std::uint8_t>(rec::Get(r.rec, rpt::kMode)));
    r.duplex = static_cast<int>(rec::Get(r.rec, rpt::kDuplex));
    UnpackCallSign7(r.call, rec::At(r.rec, rpt::kCall));
    UnpackCallSign7(r.gw, image + layout::kRptGatewayCall + layout::kRptGatewayCallSize * i);
    return r;
}

// The name is 16 raw bytes with no terminator, so every comparison of it uses the fixed length 16.
const char* NameOf(const RawRpt& r) { return reinterpret_cast<const char*>(rec::At(r.rec, rpt::kName)); }

// Limits a search range to the entries in use.
void ClampRange(const std::uint8_t* image, int& from, int& to)
{
    // A negative from becomes 0, and to stops at the used entries, so callers passing
    // layout::kRptCount search only entries in use; from >= to gives an empty loop.
    from = std::max(from, 0);
    to = std::min(to, GetRptListCount(image));
}

// A module letter of 'A' or blank in a key matches 'A' or blank.
bool ModuleMatches(char key, char rec)
{
    // Example: key 'A' or ' ' matches a record module of 'A' or ' '; key 'B' matches only 'B'.
    if (key == 'A' || key == ' ')
        return rec == 'A' || rec == ' ';
    return key == rec;
}

bool Same(const char* a, const char* b, int n) { return std::memcmp(a, b, n) == 0; }

// Equal names when ASCII letters count the same in either case; the second
// byte of a double-byte character is compared as it is.
bool SameIgnoringCase(const char* a, const char* b, int n)
{
    // Only ASCII A-Z are folded; every other byte compares unchanged.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (int i = 0; i < n; ++i) {
        // Only a's bytes are tested for a lead byte. A lead byte with a following byte inside the
        // field makes both compare exactly, so a trail byte in the A-Z range is not folded; a lead
        // byte in the last position takes the single-byte comparison.
        if (IsSjisLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < n) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Copies a text of the given length into a blank-padded field of n characters.
void PadField(char* dst, int n, const char* text, int length)
{
    // The field is blanked first, so a null text or a length of 0 or less leaves n blanks, and a
    // longer text is cut to n.
    std::memset(dst, ' ', n);
    if (text && length > 0)
        std::memcpy(dst, text, std::min(length, n));
}

// A call sign as a look-up takes it: 8 characters, any beyond them blank.
bool IsCallText(const char* call, int length)
{
    // Example: a 16-character field 'JR1ABC B' followed by eight blanks passes; any non-blank in
    // positions 8 and beyond fails, so a text holding a longer name is not taken as a call.
    if (!call || length < 8)
        return false;
    for (int i = 8; i < length; ++i)
        if (call[i] != ' ')
            return false;
    return true;
}

// The key of a repeater call sign in a table: its 7 characters and the module,
// 'A' standing for 'A' and blank alike (the module rule).
std::string CallKey(const char* call8)
{
    // Example: 'JR1ABC  ' with a blank module gives the key 'JR1ABC A', the same key as 'JR1ABC
    // A', which matches the module rule for a key of 'A' or blank.
    std::string key(call8, 7);
    key += call8[7] == ' ' ? 'A' : call8[7];
    return key;
}

// Returns the first matching position, so where entries are duplicates the lowest index wins; each
// position is read afresh into a RawRpt for the predicate.
template <typename Pred>
int FindRpt(const std::uint8_t* image, int from, int to, Pred pred)
{
    ClampRange(image, from, to);
    for (int i = from; i < to; ++i) {
        if (pred(ReadRaw(image, i)))
            return i;
    }
    return kRptNotFound;
}

// Mode and all 16 name bytes must match exactly; notRps also drops entries whose duplex is the RPS
// value.
int FindRptByNameAndMode(const std::uint8_t* image, const char* name16, int mode, bool notRps)
{
    return FindRpt(image, 0, layout::kRptCount, [&](const RawRpt& r) {
        return r.mode == mode && Same(NameOf(r), name16, 16) && (!notRps || r.duplex != kDuplexRps);
    });
}

// Gateway search shared by the DV and the mode-3 repeaters.
template <typename Pred>
int FindByGateway(const std::uint8_t* image, const char* gw8, const char* key8, int from, int to, Pred kindOk)
{
    // Only a call whose eighth character is 'G' is a gateway; anything else finds nothing before
    // any scan.
    if (gw8[7] != 'G')
        return kRptNotFound;
    // A candidate must have a non-blank call sign, exactly gw8 in its gateway slot and whatever
    // kindOk requires.
    const auto candidate = [&](const RawRpt& r) {
        return kindOk(r) && !IsBlankField(r.call, 8) && Same(r.gw, gw8, 8);
    };
    // A non-blank key selects the candidate whose first seven call characters equal the key's, in
    // any module; the key's module letter is not compared.
    if (key8 && !IsBlankField(key8, 8))
        return FindRpt(image, from, to,
                       [&](const RawRpt& r) { return candidate(r) && Same(r.call, key8, 7); });
    // Without a key, a second pass wants the gateway's own seven characters with a blank or 'A'
    // module, and a third takes those seven with any module. Example: gateway 'JR1ABC G' with
    // 'JR1ABC B' at 3 and 'JR1ABC A' at 7 returns 7.
    const int home = FindRpt(image, from, to, [&](const RawRpt& r) {
        return candidate(r) && Same(r.call, gw8, 7) && (r.call[7] == ' ' || r.call[7] == 'A');
    });
    if (home != kRptNotFound)
        return home;
    return FindRpt(image, from, to, [&](const RawRpt& r) { return candidate(r) && Same(r.call, gw8, 7); });
}

}  // namespace

// ---- counts and positions --------------------------------------------------------

int GetUrListCount(const std::uint8_t* image)
{
    // The stored count may exceed the capacity, so it is clamped and loops over it stay within the
    // tables.
    return std::min<int>(GetBe16(image + layout::kUrEntries), layout::kUrCount);
}

const char* UrCallField(const std::uint8_t* image, int i)
{
    // Fixed-length fields with no terminator: 8 bytes for a call and 16 for a name.
    return reinterpret_cast<const char*>(image + layout::kUrCall + layout::kCallLen * i);
}

const char* UrNameField(const std::uint8_t* image, int i)
{
    return reinterpret_cast<const char*>(image + layout::kUrName + layout::kNameLen * i);
}

void SetUrListCount(std::uint8_t* image, int n)
{
    // A negative n writes 0, and an n above capacity writes the capacity.
    PutBe16(image + layout::kUrEntries, static_cast<std::uint32_t>(std::clamp(n, 0, layout::kUrCount)));
}

int GetRptGroupCount(const std::uint8_t* image, int g)
{
    if (g < 0 || g >= layout::kRptGroupCount)
        return 0;
    // Group counts sit 2 bytes apart, and each is clamped to the list capacity on its own.
    return std::min<int>(GetBe16(image + layout::kRptGroupEntries + 2 * g), layout::kRptCount);
}

void SetRptGroupCount(std::uint8_t* image, int g, int n)
{
    if (g < 0 || g >= layout::kRptGroupCount)
        return;
    PutBe16(image + layout::kRptGroupEntries + 2 * g, static_cast<std::uint32_t>(std::clamp(n, 0, layout::kRptCount)));
}

namespace {

// Entries of the groups before g, at most the list's capacity.
int SumRptGroupCounts(const std::uint8_t* image, int g)
{
    // Because each group is clamped separately, the running sum can pass the capacity, so it is
    // clamped again at the end.
    int sum = 0;
    for (int k = 0; k < g; ++k)
        sum += GetRptGroupCount(image, k);
    return std::min(sum, layout::kRptCount);
}

}  // namespace

int GetRptListCount(const std::uint8_t* image) { return SumRptGroupCounts(image, layout::kRptGroupCount); }

int GetRptGroupFirst(const std::uint8_t* image, int g)
{
    if (g < 0 || g >= layout::kRptGroupCount)
        return 0;
    // Groups are stored one after another in group order, so a group begins after the entries of
    // all earlier groups. Example: counts 3, 0, 2 put group 2 at position 3.
    return SumRptGroupCounts(image, g);
}

int GetRptGroupLast(const std::uint8_t* image, int g)
{
    // An empty group yields one less than its first position, so a loop from first to last runs
    // zero times.
    return GetRptGroupFirst(image, g) + GetRptGroupCount(image, g) - 1;
}

int GetRptGroupOfIndex(const std::uint8_t* image, int i)
{
    // Example: with counts 3, 0, 2, positions 0..2 give group 0 and 3..4 give group 2, since the
    // empty group 1 does not raise the sum; a position at or past the total gives kRptGroupCount.
    int running = 0;
    for (int g = 0; g < layout::kRptGroupCount; ++g) {
        running += GetRptGroupCount(image, g);
        if (running > i)
            return g;
    }
    return layout::kRptGroupCount;
}

int GetRptSlotInGroup(const std::uint8_t* image, int i)
{
    // For a position past the total, the group is kRptGroupCount, whose first position reads 0, so
    // the slot equals i.
    return i - GetRptGroupFirst(image, GetRptGroupOfIndex(image, i));
}

int GetRptIndex(const std::uint8_t* image, int g, int slot) { return GetRptGroupFirst(image, g) + slot; }

// ---- call-sign forms -------------------------------------------------------------

void ToRoutingForm(char* dst8, const char* call8)
{
    // A blank call is copied unchanged, so blank stays blank rather than becoming '/'.
    if (IsBlankField(call8, 8)) {
        std::memcpy(dst8, call8, 8);
        return;
    }
    // Example: 'JR1ABC B' becomes '/JR1ABCB'; the call's seventh character is dropped to make room
    // for the slash.
    char out[8];
    out[0] = '/';
    std::memcpy(out + 1, call8, 6);
    out[7] = call8[7];
    std::memcpy(dst8, out, 8);
}

void FromRoutingForm(char* dst8, const char* call8)
{
    // Only a leading '/' is converted; any other text, blanks included, is copied unchanged.
    if (call8[0] != '/') {
        std::memcpy(dst8, call8, 8);
        return;
    }
    // Example: '/JR1ABCB' becomes 'JR1ABC B', undoing ToRoutingForm for a call whose seventh
    // character was blank.
    char out[8];
    std::memcpy(out, call8 + 1, 6);
    out[6] = ' ';
    out[7] = call8[7];
    std::memcpy(dst8, out, 8);
}

std::uint32_t GetRptRecordFreq(const std::uint8_t* record50)
{
    // The record stores a step count and a unit selector, and StepCountToFreq turns them into the
    // frequency the frequency look-ups compare.
    return StepCountToFreq(rec::Get(record50, rpt::kFreqCount), static_cast<int>(rec::Get(record50, rpt::kFreqUnit)));
}

// ---- repeater look-ups ------------------------------------------------------------

int FindDvRptByName(const std::uint8_t* image, const char* name16)
{
    return FindRptByNameAndMode(image, name16, kRptModeDv, false);
}

int FindMode3RptByName(const std::uint8_t* image, const char* name16)
{
    return FindRptByNameAndMode(image, name16, kRptMode3, false);
}

int FindMode3RptByNameNotRps(const std::uint8_t* image, const char* name16)
{
    return FindRptByNameAndMode(image, name16, kRptMode3, true);
}

bool IsRptNamed(const std::uint8_t* image, int i, const char* name16, int mode)
{
    // Any index outside the entries in use, kRptNotFound among them, simply reads as not named.
    if (i < 0 || i >= GetRptListCount(image))
        return false;
    const RawRpt r = ReadRaw(image, i);
    return r.mode == mode && Same(NameOf(r), name16, 16);
}

int FindRptByNameChosen(const std::uint8_t* image, const char* name16, int searchMode, int chosen)
{
    // Only the DV and mode-3 search modes apply, and the search mode is then compared directly as
    // the repeater mode value.
    if (searchMode != kRptModeDv && searchMode != kRptMode3)
        return kRptNotFound;
    if (IsRptNamed(image, chosen, name16, searchMode))
        return chosen;
    return FindRptByNameAndMode(image, name16, searchMode, false);
}

int FindRptByNameIgnoringCase(const std::uint8_t* image, const char* name16, int mode)
{
    // Scans every used entry, and the first with the same mode and a case-folded equal name wins.
    return FindRpt(image, 0, layout::kRptCount,
                   [&](const RawRpt& r) { return r.mode == mode && SameIgnoringCase(NameOf(r), name16, 16); });
}

int FindRptByCall(const std::uint8_t* image, const char* call, const char* key, int length, int type,
                  int searchMode)
{
    // The call must pass IsCallText first, so a 16-character field holding a name never reaches a
    // call search.
    if (!IsCallText(call, length))
        return kRptNotFound;
    const int count = GetRptListCount(image);
    // Each search covers the whole used list. Only these four pairs of type and search mode have a
    // search; for example, a type-0 call in search mode 3 finds nothing.
    if (type == 1 && searchMode == 2)
        return FindDvRptByRoutingCall(image, call, 0, count);
    if (type == 2 && searchMode == 2)
        return FindDvRptByGateway(image, call, key, 0, count);
    if (type == 2 && searchMode == 3)
        return FindMode3RptByGateway(image, call, key, 0, count);
    if (type == 0 && searchMode == 2)
        return FindRptByCallInRange(image, call, 0, count);
    return kRptNotFound;
}

int FindDvRptByRoutingCall(const std::uint8_t* image, const char* call8, int from, int to)
{
    // The call is in routing form: its characters 1..6 are compared with the repeater's first six
    // and its module with the repeater's by the module rule, so '/JR1ABCB' finds 'JR1ABC B'.
    return FindRpt(image, from, to, [&](const RawRpt& r) {
        return r.mode == kRptModeDv && !IsBlankField(r.call, 8) && Same(r.call, call8 + 1, 6) &&
               ModuleMatches(call8[7], r.call[7]);
    });
}

int FindDvRptByGateway(const std::uint8_t* image, const char* gw8, const char* key8, int from, int to)
{
    return FindByGateway(image, gw8, key8, from, to, [](const RawRpt& r) { return r.mode == kRptModeDv; });
}

int FindMode3RptByGateway(const std::uint8_t* image, const char* gw8, const char* key8, int from, int to)
{
    // A mode-3 repeater qualifies only with the RPS duplex.
    return FindByGateway(image, gw8, key8, from, to,
                         [](const RawRpt& r) { return r.mode == kRptMode3 && r.duplex == kDuplexRps; });
}

int FindRptByCallInRange(const std::uint8_t* image, const char* call8, int from, int to)
{
    return FindRpt(image, from, to, [&](const RawRpt& r) {
        // Tests the raw mode code from the record against kRptModeCodeDv rather than the converted
        // mode; seven call characters and the module rule decide the rest.
        return rec::Get(r.rec, rpt::kMode) == kRptModeCodeDv && Same(r.call, call8, 7) &&
               ModuleMatches(call8[7], r.call[7]);
    });
}

int FindRptByCallFreq(const std::uint8_t* image, const char* call8, std::uint32_t freq, int from, int to)
{
    return FindRpt(image, from, to, [&](const RawRpt& r) {
        // Only FM or narrow FM entries with a non-zero duplex qualify, and they need all eight
        // call characters and the exact frequency.
        return (r.mode == kRptModeFm || r.mode == kRptModeFmN) && r.duplex != 0 && Same(r.call, call8, 8) &&
               GetRptRecordFreq(r.rec) == freq;
    });
}

int FindRptByCallFreqInRange(const std::uint8_t* image, const char* call8, std::uint32_t freq, int from, int to)
{
    // Entries compare by range class only, so any two frequencies in one class match. Zero is put
    // in class 4 rather than passed to GetRangeClass, and no duplex is required here.
    const auto classOf = [](std::uint32_t f) { return f == 0 ? 4 : GetRangeClass(f); };
    const int wanted = classOf(freq);
    return FindRpt(image, from, to, [&](const RawRpt& r) {
        return (r.mode == kRptModeFm || r.mode == kRptModeFmN) && Same(r.call, call8, 8) &&
               classOf(GetRptRecordFreq(r.rec)) == wanted;
    });
}

int FindRptByRpt1(const std::uint8_t* image, const char* call, int length, int searchMode)
{
    // A null, short or blank RPT1 finds nothing. A trailing 'G' makes it a gateway search (type
    // 2); anything else is a repeater-call search (type 0).
    if (!call || length < 8 || IsBlankField(call, 8))
        return kRptNotFound;
    return FindRptByCall(image, call, nullptr, length, call[7] == 'G' ? 2 : 0, searchMode);
}

int FindRptByRpt2(const std::uint8_t* image, const char* rpt1, const char* rpt2, int length, int useKey,
                  int searchMode)
{
    if (!rpt2 || length < 8 || IsBlankField(rpt2, 8))
        return kRptNotFound;
    // RPT1 becomes the gateway search key only when useKey is 1 and RPT1 is non-blank, so a
    // gateway RPT2 resolves to the repeater whose seven call characters match RPT1.
    const char* key = (useKey == 1 && rpt1 && !IsBlankField(rpt1, 8)) ? rpt1 : nullptr;
    return FindRptByCall(image, rpt2, key, length, rpt2[7] == 'G' ? 2 : 0, searchMode);
}

int FindRptByGatewayRoute(const std::uint8_t* image, const char* call, int length, int searchMode)
{
    // Only a text starting with '/' is taken as a routing call; it is searched as type 1, which
    // has a search only in search mode 2.
    if (!call || length < 1 || call[0] != '/')
        return kRptNotFound;
    return FindRptByCall(image, call, nullptr, length, 1, searchMode);
}

// ---- your-call look-ups -------------------------------------------------------------

namespace {

template <typename Pred>
int FindUr(const std::uint8_t* image, Pred pred)
{
    // Only the entries in use are scanned, and the first match wins.
    const int count = GetUrListCount(image);
    for (int i = 0; i < count; ++i) {
        const char* call = UrCallField(image, i);
        const char* name = UrNameField(image, i);
        if (pred(call, name))
            return i;
    }
    return kUrNotFound;
}

}  // namespace

int FindUrByName(const std::uint8_t* image, const char* name16)
{
    return FindUr(image, [&](const char*, const char* name) { return Same(name, name16, 16); });
}

int FindUrByNameChosen(const std::uint8_t* image, const char* name16, int chosen)
{
    // A chosen index outside the used entries, or with another name, falls back to the first entry
    // with that name.
    if (chosen >= 0 && chosen < GetUrListCount(image) && Same(UrNameField(image, chosen), name16, 16))
        return chosen;
    return FindUrByName(image, name16);
}

int FindUrByNameIgnoringCase(const std::uint8_t* image, const char* name16)
{
    return FindUr(image, [&](const char*, const char* name) { return SameIgnoringCase(name, name16, 16); });
}

int FindUrByCall(const std::uint8_t* image, const char* call, int length)
{
    char key[8];
    // The call is blank-padded to 8 characters, and a blank key finds nothing rather than matching
    // every blank entry.
    PadField(key, 8, call, length);
    if (IsBlankField(key, 8))
        return kUrNotFound;
    return FindUr(image, [&](const char* c, const char*) { return Same(c, key, 8); });
}

int FindUrByCallLoose(const std::uint8_t* image, const char* call, int length)
{
    char key[8];
    PadField(key, 8, call, length);
    // A routing-form or blank call finds nothing.
    if (key[0] == '/' || IsBlankField(key, 8))
        return kUrNotFound;
    return FindUr(image, [&](const char* c, const char*) {
        // Example: key 'JR1ABC B' matches 'JR1ABC B' and 'JR1ABC  ' but not 'JR1ABC C'.
        return Same(c, key, 7) && (c[7] == key[7] || c[7] == ' ');
    });
}

int FindUrForText(const std::uint8_t* image, const char* text, int length)
{
    // The name search comes first; only when it fails and the text fits in 8 characters is the
    // text tried as a call.
    if (length <= 16) {
        char name[16];
        PadField(name, 16, text, length);
        const int i = FindUrByName(image, name);
        if (i != kUrNotFound)
            return i;
    }
    if (length <= 8) {
        const int i = FindUrByCallLoose(image, text, length);
        if (i != kUrNotFound)
            return i;
    }
    return 65535;
}

int RouteSearchMode(int mode) { return mode == 17 ? 3 : 2; }

// ---- look-ups from tables -------------------------------------------------------------

indDstarIndex::indDstarIndex(const std::uint8_t* image)
{
    // Each table keeps the first entry of a key, as the scans find it.
    const int urCount = GetUrListCount(image);
    // Only the your-call entries in use are indexed, the same bound FindUr uses.
    for (int i = 0; i < urCount; ++i)
        urByName_.emplace(std::string(UrNameField(image, i), 16), i);
    const int count = GetRptListCount(image);
    for (int i = 0; i < count; ++i) {
        const RawRpt r = ReadRaw(image, i);
        const std::string name(NameOf(r), 16);
        // Mode-3 repeaters are indexed by name only; the call-sign table holds DV entries alone.
        if (r.mode == kRptModeDv) {
            dvByName_.emplace(name, i);
            // CallKey folds a blank module to 'A', so 'JR1ABC  ' and 'JR1ABC A' share one key, and
            // the lower index keeps it.
            dvByCall_.emplace(CallKey(r.call), i);
        } else if (r.mode == kRptMode3) {
            mode3ByName_.emplace(name, i);
            if (r.duplex != kDuplexRps)
                mode3NotRpsByName_.emplace(name, i);
        }
    }
}

int indDstarIndex::Find(const Table& table, const std::string& key)
{
    const auto it = table.find(key);
    // A missing key gives kRptNotFound for every table, and FindUrByName turns that into
    // kUrNotFound.
    return it == table.end() ? kRptNotFound : it->second;
}

int indDstarIndex::FindUrByName(const char* name16) const
{
    const int i = Find(urByName_, std::string(name16, 16));
    return i == kRptNotFound ? kUrNotFound : i;
}

int indDstarIndex::FindDvRptByName(const char* name16) const { return Find(dvByName_, std::string(name16, 16)); }

int indDstarIndex::FindMode3RptByName(const char* name16) const { return Find(mode3ByName_, std::string(name16, 16)); }

int indDstarIndex::FindMode3RptByNameNotRps(const char* name16) const
{
    return Find(mode3NotRpsByName_, std::string(name16, 16));
}

int indDstarIndex::FindRptByCall(const char* call, int length, int searchMode) const
{
    // Only search mode 2 has a call table; any other mode, or a text that is not a call, finds
    // nothing.
    if (!IsCallText(call, length) || searchMode != 2)
        return kRptNotFound;
    // The caller's module is folded the same way, so a blank or 'A' module finds an entry stored
    // with either one.
    return Find(dvByCall_, CallKey(call));
}
