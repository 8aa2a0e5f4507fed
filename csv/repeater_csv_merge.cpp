// The repeater-list import that merges the file into the list ("Keep RPT
// order/USE (FROM) settings"). A line for a repeater already in the list
// updates that entry where it is, keeping its group, its USE(FROM) flag and
// its role as the home channel's DR repeater; a line for a new repeater is
// added at the end of a group; a second line for a repeater with a unique
// identity is discarded. The merge works on a copy of the list and writes
// the result back in one pass at the end, so the image is untouched until
// the whole file has been read.
//
// A repeater has a unique identity when it is a DV repeater, or an FM or
// FM-N repeater with a call sign; several lines may describe the others
// (simplex entries), each updating the next entry that is the same. A line
// equal in every field to an entry not yet updated is that entry, whatever
// its type (a DV simplex entry without a frequency is the same as no other),
// and changes nothing in it; so merging the list's own export changes
// nothing.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "csv/repeater_csv.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "model/indmain.h"
#include "model/list_refs.h"
#include "model/record_checks.h"

namespace {

constexpr int kGroups = layout::kRptGroupCount;

struct stRptEntry {
    datCh record;
    std::string fields;    // FormatRptCsvEntryFields of the record
    bool matched = false;  // updated by a line, or taken from the file
    bool home = false;     // the home channel's DR repeater
    bool changed = false;  // took other values from a line
};
using RptEntryPtr = std::unique_ptr<stRptEntry>;

// A new repeater whose group is decided at the end.
struct svTempRpt {
    char groupName[kRptGroupNameLen];
    RptEntryPtr entry;
};

// Results of one line: 0 stored, 1 discarded, 2 (one group) or 3 (all
// groups) the list is full.
enum MergeCode { kStored = 0, kDiscarded = 1, kFullGroup = 2, kFull = 3 };

bool SameName(const char* a, const char* b) { return std::memcmp(a, b, kRptGroupNameLen) == 0; }
bool IsBlankCall(const char* call8) { return IsBlankField(call8, layout::kCallLen); }

bool HasUniqueIdentity(const datCh& r)
{
    const int type = GetRptType(r);
    return type == 0 || ((type == 2 || type == 4) && !IsBlankCall(r.rptCall));
}

// The entry takes the line's values but stays where it is, with its
// USE(FROM) flag and its home mark. A line equal to it in every field leaves
// it as it is, also in what no file holds.
void TakeValues(stRptEntry& entry, const stRptEntry& line)
{
    entry.matched = true;
    if (entry.fields == line.fields)
        return;
    const std::int32_t group = entry.record.rptGroup;
    const std::int32_t useFrom = entry.record.useFrom;
    entry.record.CopyContents(line.record);
    entry.record.rptGroup = group;
    entry.record.useFrom = useFrom;
    entry.fields = line.fields;
    entry.changed = true;
}

// The working copy of the list and its group names.
class cmcRptMerge {
public:
    explicit cmcRptMerge(std::uint8_t* image) : image_(image)
    {
        for (int g = 0; g < kGroups; ++g)
            std::memcpy(names_[g], RptGroupNameAt(image, g), kRptGroupNameLen);
        CollectRptList();
        std::memcpy(available_, empty_, sizeof empty_);
    }

    bool IsFull() const { return static_cast<int>(list_.size()) >= kRptCsvListLimit; }
    bool HadHome() const { return hadHome_; }
    bool WasEmpty(int g) const { return empty_[g]; }
    char* Name(int g) { return names_[g]; }
    const std::vector<RptEntryPtr>& List() const { return list_; }

    // Matches the record against the whole list: 0 an entry was updated,
    // 1 a new repeater, 2 a duplicate line.
    int MergeIntoList(stRptEntry& line, const char* groupName)
    {
        line.matched = true;
        const datCh& r = line.record;
        const int g = r.rptGroup;
        stRptEntry* same = FindEqual(line, g, false);
        for (auto it = list_.begin(); !same && it != list_.end(); ++it) {
            if (!IsSameRpt((*it)->record, r))
                continue;
            if (!(*it)->matched)
                same = it->get();
            else if (HasUniqueIdentity(r))
                return 2;
        }
        if (!same)
            return 1;
        if (IsBlankRptGroupName(names_[g]) && same->record.rptGroup == g)
            std::memcpy(names_[g], groupName, kRptGroupNameLen);
        TakeValues(*same, line);
        return 0;
    }

    // One-group merge into group g: an entry of g is updated, or a new
    // repeater joins g at the end of the list; a repeater with a unique
    // identity found in another group is not added.
    MergeCode MergeIntoGroup(RptEntryPtr line, const char* groupName, int g)
    {
        line->matched = true;
        const bool unique = HasUniqueIdentity(line->record);
        bool stored = false;
        bool mayAdd = true;
        if (stRptEntry* same = FindEqual(*line, g, true)) {
            TakeValues(*same, *line);
            stored = true;
            mayAdd = false;
        }
        for (auto it = list_.begin(); !stored && it != list_.end(); ++it) {
            stRptEntry* entry = it->get();
            if (!IsSameRpt(entry->record, line->record))
                continue;
            if (entry->record.rptGroup != g) {
                mayAdd = mayAdd && !unique;
                continue;
            }
            if (!entry->matched) {
                TakeValues(*entry, *line);
                stored = true;
                mayAdd = false;
                break;
            }
            if (unique) {
                mayAdd = false;
                break;
            }
        }
        if (mayAdd) {
            if (IsFull())
                return kFullGroup;
            line->record.rptGroup = g;
            list_.push_back(std::move(line));
            stored = true;
        }
        if (!stored)
            return kDiscarded;
        if (IsBlankRptGroupName(names_[g]) && !IsBlankRptGroupName(groupName))
            std::memcpy(names_[g], groupName, kRptGroupNameLen);
        return kStored;
    }

    // A new entry at the end of group g.
    void InsertSorted(int g, RptEntryPtr entry)
    {
        entry->record.rptGroup = g;
        auto at = list_.end();
        while (at != list_.begin() && (*(at - 1))->record.rptGroup > g)
            --at;
        list_.insert(at, std::move(entry));
        available_[g] = false;
    }

    // A held-back record into group g (after matching it once more): 0
    // stored, 1 discarded, 3 the list is full.
    MergeCode PlaceHeld(int g, svTempRpt& held)
    {
        const int r = MergeIntoList(*held.entry, held.groupName);
        if (r == 0)
            return kStored;
        if (r == 2)
            return kDiscarded;
        if (IsFull())
            return kFull;
        InsertSorted(g, std::move(held.entry));
        return kStored;
    }

    // The first group (from group 1) whose working name is `name`; -1 when none.
    int FindNamedGroup(const char* name) const
    {
        for (int g = 0; g < kGroups; ++g)
            if (SameName(names_[g], name))
                return g;
        return -1;
    }
    // The first group without a name that no import line has gone into yet.
    int FindFreeGroup() const
    {
        for (int g = 0; g < kGroups; ++g)
            if (IsBlankRptGroupName(names_[g]) && available_[g])
                return g;
        return -1;
    }

    // Writes the group names and the merged entries. When the merge added
    // no entry, none moves: the changed entries are written where they
    // are, and every index into the list (the home channel's DR repeater,
    // the DR selections) stays. Otherwise the `count` entries from list
    // index `first` on are removed and the entries that `keep` selects are
    // stored in list order from `first` on (the frame inserts each: "All"
    // at the end of its own group, else into the request's group); the
    // home channel's DR repeater follows its entry. True when that entry
    // is in the list.
    template <class Keep>
    bool WriteBack(const stCsvInfo& request, int first, int count, Keep keep)
    {
        for (int g = 0; g < kGroups; ++g)
            std::memcpy(RptGroupNameAt(image_, g), names_[g], kRptGroupNameLen);
        if (list_.size() == collected_) {
            bool home = false;
            for (const RptEntryPtr& entry : list_) {
                if (entry->changed)
                    entry->record.WriteBack();
                home = home || entry->home;
            }
            return home;
        }
        RemoveRptCsvRange(image_, first, count);
        int home = -1;
        int position = first;
        for (const RptEntryPtr& entry : list_) {
            if (!keep(*entry))
                continue;
            StoreCsvRecord(entry->record, position++, request);
            if (entry->home)
                home = entry->record.index;
        }
        if (home >= 0)
            SetHmchRepeater(image_, home);
        return home >= 0;
    }

private:
    // The first entry not yet matched that equals the line in every field:
    // one of group g when there is one, else (unless `onlyInGroup`) any.
    stRptEntry* FindEqual(const stRptEntry& line, int g, bool onlyInGroup) const
    {
        stRptEntry* other = nullptr;
        for (const RptEntryPtr& entry : list_) {
            if (entry->matched || entry->fields != line.fields)
                continue;
            if (entry->record.rptGroup == g)
                return entry.get();
            if (!other && !onlyInGroup)
                other = entry.get();
        }
        return other;
    }

    // Every entry of the list in list order (so sorted by group), the empty
    // groups, and the home channel's DR repeater.
    void CollectRptList()
    {
        const int home = GetHmchRepeater(image_);
        hadHome_ = home != 65535;
        std::fill(std::begin(empty_), std::end(empty_), true);
        const int count = GetRptListCount(image_);
        list_.reserve(static_cast<std::size_t>(kRptCsvListLimit));
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_unique<stRptEntry>();
            entry->record.SetImage(image_);
            entry->record.Read(kChRepeater, i);
            entry->fields = FormatRptCsvEntryFields(entry->record);
            entry->home = i == home;
            empty_[entry->record.rptGroup] = false;
            list_.push_back(std::move(entry));
        }
        collected_ = list_.size();
    }

    std::uint8_t* image_;
    std::vector<RptEntryPtr> list_;
    std::size_t collected_ = 0;  // the entries of the image
    char names_[kGroups][kRptGroupNameLen];
    bool empty_[kGroups];
    bool available_[kGroups];
    bool hadHome_ = false;
};

// Counts one line's (or held record's) result.
void Count(stCsvReadResult& result, MergeCode code, int corrections)
{
    switch (code) {
    case kStored:
        result.corrected += corrections != 0 ? 1 : 0;
        ++result.stored;
        break;
    case kDiscarded: ++result.discarded; break;
    default: result.overflow = 2; break;
    }
}

// The data lines as records of the file, lines without any field skipped.
struct stRptLineReader {
    stRptLineReader(cmcCsvReader& lines, stCsvReadResult& result) : lines(lines), result(result) {}

    // The next record and its group name; false at the end or at a
    // malformed line (the result then tells it).
    bool Next(RptEntryPtr& entry, char* groupName, int& corrections)
    {
        while (lines.Next(line)) {
            entry = std::make_unique<stRptEntry>();
            entry->record = defaults;
            std::memset(groupName, ' ', kRptGroupNameLen);
            corrections = 0;
            const bool repeater = ParseRptCsvLine(line, entry->record, groupName, corrections, defaults);
            if (result.Stop(line))
                return false;
            if (repeater) {
                entry->fields = FormatRptCsvEntryFields(entry->record);
                return true;
            }
        }
        result.Stop(line);
        return false;
    }

    cmcCsvReader& lines;
    stCsvReadResult& result;
    datCh defaults = GetDefaultRptCsvRecord();
    stCsvLine line;
};

// A full list turned lines away: the overflow box shows it even when no
// line was stored.
void ShowOverflow(stCsvReadResult& result)
{
    if (result.overflow != 0 && result.stored == 0)
        result.stored = 1;
}

}  // namespace

void ImportRptCsvMergeAll(stCsvReadResult& result, cmcCsvReader& lines, const stCsvInfo& request)
{
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    const int oldCount = GetRptListCount(image);
    cmcRptMerge merge(image);
    std::vector<svTempRpt> held;
    stRptLineReader reader(lines, result);

    // Places every held record named `name` into group g, in held order.
    const auto placeHeldNamed = [&](int g, const char* name, int corrections) {
        for (auto it = held.begin(); it != held.end();) {
            if (!SameName(it->groupName, name)) {
                ++it;
                continue;
            }
            Count(result, merge.PlaceHeld(g, *it), corrections);
            it = held.erase(it);
        }
    };

    char n[kRptGroupNameLen];
    int corrections = 0;
    RptEntryPtr line;
    while (reader.Next(line, n, corrections)) {
        const int r = merge.MergeIntoList(*line, n);
        MergeCode code = r == 0 ? kStored : kDiscarded;
        if (r == 1 && merge.IsFull()) {
            code = kFull;
        } else if (r == 1) {
            // A new repeater: into the group its group name or number
            // names, or held back until the end.
            code = kStored;
            const int own = line->record.rptGroup;
            const char* current = RptGroupNameAt(image, own);
            int target = -1;
            if (SameName(n, current))
                target = own;
            else if (!IsBlankRptGroupName(n))
                target = merge.FindNamedGroup(n);
            if (target < 0 && IsBlankRptGroupName(current) && merge.WasEmpty(own)) {
                target = own;
                if (IsBlankRptGroupName(merge.Name(own)) && !IsBlankRptGroupName(n)) {
                    std::memcpy(merge.Name(own), n, kRptGroupNameLen);
                    placeHeldNamed(own, n, corrections);
                }
            }
            if (target < 0) {
                held.push_back(svTempRpt{{}, std::move(line)});
                std::memcpy(held.back().groupName, n, kRptGroupNameLen);
            } else if (merge.IsFull()) {
                code = kFull;  // the held records just placed filled it
            } else {
                merge.InsertSorted(target, std::move(line));
            }
        }
        Count(result, code, corrections);
    }
    if (result.badLine != 0)
        return;

    // The held records: those with a group name take the first free group
    // and give it their name, with every other of that name; those without
    // take the first free group with every other of their group number; the
    // rest go to group 50.
    for (bool named : {true, false}) {
        for (std::size_t k = 0; k < held.size();) {
            if (IsBlankRptGroupName(held[k].groupName) == named) {
                ++k;
                continue;
            }
            const int target = merge.FindFreeGroup();
            if (target < 0) {
                ++k;
                continue;
            }
            svTempRpt first = std::move(held[k]);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(k));
            const int group = first.entry->record.rptGroup;
            const MergeCode code = merge.PlaceHeld(target, first);
            Count(result, code, 0);
            if (code != kStored)
                continue;
            if (named) {
                std::memcpy(merge.Name(target), first.groupName, kRptGroupNameLen);
                placeHeldNamed(target, first.groupName, 0);
            } else {
                for (auto it = held.begin(); it != held.end();) {
                    if (it->entry->record.rptGroup != group) {
                        ++it;
                        continue;
                    }
                    Count(result, merge.PlaceHeld(target, *it), 0);
                    it = held.erase(it);
                }
            }
        }
    }
    for (svTempRpt& rest : held)
        Count(result, merge.PlaceHeld(kGroups - 1, rest), 0);

    const bool homeStored = merge.WriteBack(request, 0, oldCount, [](const stRptEntry&) { return true; });
    if (merge.HadHome() && !homeStored)
        ClearHmchRepeater(image);
    ShowOverflow(result);
    PostRptGroupLabels();
}

void ImportRptCsvMergeGroup(stCsvReadResult& result, cmcCsvReader& lines, const stCsvInfo& request)
{
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    const int g = request.group;
    cmcRptMerge merge(image);
    stRptLineReader reader(lines, result);
    char n[kRptGroupNameLen];
    int corrections = 0;
    RptEntryPtr line;
    while (reader.Next(line, n, corrections))
        Count(result, merge.MergeIntoGroup(std::move(line), n, g), corrections);
    if (result.badLine != 0)
        return;

    merge.WriteBack(request, GetRptGroupFirst(image, g), GetRptGroupCount(image, g),
                    [g](const stRptEntry& entry) { return entry.record.rptGroup == g; });
    if (result.overflow == 2 && GetRptGroupCount(image, g) < kRptCsvListLimit)
        result.overflow = 1;
    ShowOverflow(result);
    PostRptGroupLabels();
}
