/*
 * Matches the repeater entries of an old list range to those of a new range by a per-entry key and
 * carries old state across. SetOldList and SetNewList must both be called first; until then
 * RestoreUseFrom does nothing and FindHomeChRpt answers kNoHmchRepeater. The old image is held in
 * a cmcEeprom member, while the new one is kept only as a pointer. That pointer must stay valid
 * while these methods run, and RestoreUseFrom writes into it.
 */
#include "csv/rpt_status_keep.h"

#include <unordered_map>

#include "base/textutil.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "model/list_refs.h"

namespace {

// Five characters: the type character, then the frequency's four bytes, high byte first. Keys
// differ exactly when the type or the frequency differs.
std::string FrequencyKey(char type, std::uint32_t freq)
{
    return {type, static_cast<char>(freq >> 24), static_cast<char>(freq >> 16), static_cast<char>(freq >> 8),
            static_cast<char>(freq)};
}

}  // namespace

// The prefixes keep the key kinds apart: 'D' and 'F' start call-sign keys, and the digits '1' to
// '5' start frequency keys. A type 2 or 4 entry with a blank call falls back to a frequency key.
// Two blank-call FM entries on different frequencies then stay different repeaters.
std::optional<std::string> MakeRptSameKey(const datCh& r)
{
    const int type = GetRptType(r);
    const bool blankCall = IsBlankField(r.rptCall, 8);
    switch (type) {
    case 0: return "D" + std::string(r.rptCall, 8);
    case 1:
        if (r.freq == 0)
            return std::nullopt;
        return FrequencyKey('1', r.freq);
    case 2:
    case 4:
        if (blankCall)
            return FrequencyKey(static_cast<char>('0' + type), r.freq);
        return "F" + std::string(r.rptCall, 8) + static_cast<char>('0' + GetRangeClass(r.freq));
    case 3:
    case 5: return FrequencyKey(static_cast<char>('0' + type), r.freq);
    default: return std::nullopt;
    }
}

void indRptStatusKeep::SetOldList(const cmcEeprom& image, int first, int count)
{
    old_.Assign(image);
    oldFirst_ = first;
    oldCount_ = count;
}

void indRptStatusKeep::SetNewList(std::uint8_t* image, int first, int count)
{
    new_ = image;
    newFirst_ = first;
    newCount_ = count;
}

std::vector<datCh> indRptStatusKeep::ReadRange(std::uint8_t* image, int first, int count)
{
    // Every element is bound to the same image. Read then fills it as the repeater at first + i
    // and sets its index, which WriteBack uses later.
    std::vector<datCh> entries(static_cast<std::size_t>(count), datCh(image));
    for (int i = 0; i < count; ++i)
        entries[static_cast<std::size_t>(i)].Read(kChRepeater, first + i);
    return entries;
}

void indRptStatusKeep::RestoreUseFrom()
{
    if (!new_ || !old_.Bytes())
        return;
    // The first old entry of each repeater.
    std::unordered_map<std::string, std::int32_t> oldUseFrom;
    for (const datCh& was : ReadRange(old_.Bytes(), oldFirst_, oldCount_))
        if (const std::optional<std::string> key = MakeRptSameKey(was))
            oldUseFrom.emplace(*key, was.useFrom);
    for (datCh& entry : ReadRange(new_, newFirst_, newCount_)) {
        const std::optional<std::string> key = MakeRptSameKey(entry);
        const auto was = key ? oldUseFrom.find(*key) : oldUseFrom.end();
        // Entries are written back only when their flag actually changes, so unchanged entries
        // leave the image untouched.
        if (was != oldUseFrom.end() && entry.useFrom != was->second) {
            entry.useFrom = was->second;
            entry.WriteBack();
        }
    }
}

int indRptStatusKeep::FindHomeChRpt() const
{
    if (!new_ || !old_.Bytes())
        return kNoHmchRepeater;
    // The old image is only read here; the cast only fits the non-const parameters of
    // GetHmchRepeater and datCh.
    std::uint8_t* old = const_cast<std::uint8_t*>(old_.Bytes());
    const int home = GetHmchRepeater(old);
    if (home == kNoHmchRepeater)
        return kNoHmchRepeater;
    datCh was(old);
    was.Read(kChRepeater, home);
    datCh entry(new_);
    // A linear scan over the new range returns the first entry that is the same repeater.
    for (int i = newFirst_; i < newFirst_ + newCount_; ++i)
        if (IsSameRpt(was, entry.Read(kChRepeater, i)))
            return i;
    return kNoHmchRepeater;
}

bool indRptStatusKeep::IsHomeChRptInGroup(int g) const
{
    const std::uint8_t* old = old_.Bytes();
    if (!old)
        return false;
    const int home = GetHmchRepeater(old);
    // Also false when the old list had no home-channel repeater.
    return home != kNoHmchRepeater && GetRptGroupOfIndex(old, home) == g;
}
