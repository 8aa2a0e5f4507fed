#include "model_ui/dstar/dv_route.h"

#include <cstring>

#include "catalog/gtex.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "model_ui/editors/value_editors.h"

namespace {

constexpr char kCq[] = "CQCQCQ";
constexpr int kRouteCq = 5;
constexpr int kRouteYourCall = 6;
constexpr int kRouteUnknownRouting = 7;  // a routing form that names no repeater
constexpr int kRouteInternet = 8;

void BlankCalls(datCh& record)
{
    std::memset(record.urCall, ' ', 8);
    std::memset(record.rpt1Call, ' ', 8);
    std::memset(record.rpt2Call, ' ', 8);
}

// The channel fields the routing functions read, and OK puts back when the
// route is not allowed.
void TakeChannelFields(datCh& to, const datCh& from)
{
    to.freq = from.freq;
    to.duplex = from.duplex;
    to.offset = from.offset;
    to.mode = from.mode;
    to.SetInUse(from.IsInUse());
}

std::string Rpt2Label(int line) { return cmcGTex::Instance().GetLine("GI_AppInd_Call_Sign_DR_Rpt2", line); }

// A list index of the channel's route fields as an entry.
int EntryOf(std::uint32_t routeIdx) { return routeIdx < kNoListIndex ? static_cast<int>(routeIdx) : kRptNotFound; }

}  // namespace

indDvRoute::indDvRoute(std::uint8_t* image, bool check) : image_(image), check_(check), work_(image), reader_(image)
{
    access_.fill(' ');
    called_ = ToDvField<16>(kCq);
}

void indDvRoute::Evaluate()
{
    EvaluateDvRoute(image_, access_.data(), called_.data(), accessClass_, routeCode_, check_, searchMode_, entries_);
}

bool indDvRoute::Linkable(int a, int b) const
{
    if (searchMode_ == kDvSearchDv)
        return IsDvRptLinkable(image_, a, b);
    if (searchMode_ == kDvSearchMode3)
        return IsMode3RptLinkable(image_, a, b);
    return false;
}

void indDvRoute::Begin(const datCh& channel)
{
    work_ = channel;
    reader_ = channel;
    searchMode_ = channel.IsInUse() && channel.duplex != 0 ? RouteSearchMode(channel.mode) : kDvSearchNone;

    // The stored route: access repeater = route name 2, called = route name 1,
    // the repeaters they name found by the channel's call signs.
    std::memcpy(access_.data(), channel.routeName2, 16);
    std::memcpy(called_.data(), channel.routeName1, 16);
    entries_ = {EntryOf(channel.routeIdx2), EntryOf(channel.routeIdx1), kRptNotFound};
    KeepStoredYourCall(channel);
    Evaluate();
    const int hops = static_cast<int>(channel.routeHops);
    bool fits = channel.routeClass >= 1 && channel.routeClass <= 4 && channel.IsInUse()
                && IsAccessRouteAllowed(accessClass_, routeCode_);
    if (fits) {
        const int idx2 = static_cast<int>(channel.routeIdx2);
        const int idx3 = static_cast<int>(channel.routeIdx3);
        switch (RouteCodeToDisplay(accessClass_, routeCode_)) {
        case 0: fits = hops == 0 || hops == 1; break;
        case 1: fits = hops == 3; break;
        case 2: fits = hops != 3 && Linkable(idx3, idx2); break;
        case 3: fits = Linkable(idx3, idx2); break;
        default: fits = false; break;
        }
    }
    tookOver_ = false;
    if (fits) {
        if (routeCode_ == kRouteInternet)
            called_ = ToDvField<16>(InternetRouteText());
        // The RPT2 entry as stored: a linked repeater's name in route name 3;
        // the access repeater named there is a blank RPT2, the same repeater.
        int rpt2Mode = hops;
        std::string rpt2 = TrimRightBlanks(std::string_view(channel.routeName3, 16));
        stDvRouteEntries entries = entries_;
        entries.rpt2 = rpt2Mode == kRpt2Linked ? EntryOf(channel.routeIdx3) : kRptNotFound;
        if (rpt2Mode == kRpt2Linked && channel.routeIdx3 < kNoListIndex && channel.routeIdx3 == channel.routeIdx2) {
            rpt2Mode = kRpt2Same;
            rpt2.clear();
            entries.rpt2 = kRptNotFound;
        }
        const DvName16 rpt2Field = ToDvField<16>(rpt2);
        // A route that can no longer be made is not taken over either.
        tookOver_ = SetDvRouteFromSelection(work_, access_.data(), called_.data(), rpt2Field.data(), rpt2Mode,
                                            searchMode_, entries);
        if (tookOver_) {
            rpt2Mode_ = rpt2Mode;
            rpt2Text_ = rpt2;
            entries_ = entries;
        }
    }
    if (!tookOver_) {
        work_ = channel;
        access_.fill(' ');
        called_ = ToDvField<16>(kCq);
        entries_ = {};
        rpt2Mode_ = hops;
        rpt2Text_.clear();
        Evaluate();
        std::memcpy(work_.urCall, "CQCQCQ  ", 8);
        std::memset(work_.rpt1Call, ' ', 8);
        std::memset(work_.rpt2Call, ' ', 8);
    }
    applied_ = tookOver_;
    RebuildRpt2Choices();
}

void indDvRoute::Recompute()
{
    Evaluate();
    applied_ = false;
    if (IsAccessRouteAllowed(accessClass_, routeCode_)) {
        const DvName16 rpt2 = ToDvField<16>(rpt2Text_);
        applied_ = SetDvRouteFromSelection(work_, access_.data(), called_.data(), rpt2.data(), rpt2Mode_, searchMode_,
                                           entries_);
    }
    if (!applied_)
        BlankCalls(work_);
}

// The your-call entry that the channel's UR was found as (FillUrCallName),
// where the called text is its name: a second entry of a shared name stays
// itself, and a UR with a module letter that the entry lacks is written back
// as the channel holds it, not as the entry's call sign.
void indDvRoute::KeepStoredYourCall(const datCh& channel)
{
    const int u = FindUrByCallLoose(image_, channel.urCall, 8);
    if (u >= kUrNotFound || std::memcmp(UrNameField(image_, u), called_.data(), 16) != 0)
        return;
    entries_.yourCall = u;
    if (std::memcmp(UrCallField(image_, u), channel.urCall, 8) != 0)
        entries_.yourCallSign.assign(channel.urCall, 8);
}

void indDvRoute::SetCalled(const DvName16& text, int entry, int yourCall)
{
    called_ = text;
    entries_.called = entry;
    entries_.yourCall = yourCall;
    entries_.yourCallSign.clear();
}

bool indDvRoute::NamesAnEntry(const DvName16& text) const
{
    DvName16 to = text;
    int accessClass = 0, routeCode = 0;
    EvaluateDvRoute(image_, access_.data(), to.data(), accessClass, routeCode, check_, searchMode_,
                    {entries_.access, kRptNotFound, kRptNotFound});
    // Route codes 6 and 7: a your-call entry, or a text that names nothing.
    return (routeCode != kRouteYourCall && routeCode != kRouteUnknownRouting) ||
           FindUrByName(image_, text.data()) < kUrNotFound;
}

DvName16 indDvRoute::MatchTyped(const DvName16& typed) const
{
    if (NamesAnEntry(typed))
        return typed;
    // The lists hold call signs in capitals.
    DvName16 capitals = typed;
    NormalizeCallSignField(reinterpret_cast<std::uint8_t*>(capitals.data()), 16);
    if (!IsBlankField(capitals.data(), 16) && capitals != typed && NamesAnEntry(capitals))
        return capitals;
    DvName16 name;
    if (const int u = FindUrByNameIgnoringCase(image_, typed.data()); u < kUrNotFound) {
        std::memcpy(name.data(), UrNameField(image_, u), 16);
        return name;
    }
    const int r =
        FindRptByNameIgnoringCase(image_, typed.data(), searchMode_ == kDvSearchMode3 ? kDvSearchMode3 : kDvSearchDv);
    if (r < kRptNotFound) {
        datCh repeater(image_);
        std::memcpy(name.data(), repeater.Read(kChRepeater, r).name, 16);
        return name;
    }
    return typed;
}

void indDvRoute::TypeCalled(std::string_view text)
{
    SetCalled(MatchTyped(ToDvField<16>(text)));
    const int before = routeCode_;
    Evaluate();
    const bool changed = routeCode_ != before;
    const bool sixToZero = before == kRouteYourCall && routeCode_ == 0;
    const bool zeroToSix = before == 0 && routeCode_ == kRouteYourCall;
    if (changed && !sixToZero && (!zeroToSix || choices_.empty()))
        RebuildRpt2Choices();
    Recompute();
}

void indDvRoute::TakePick(int searchModeBefore, int routeCodeBefore, bool called)
{
    Evaluate();
    // The picked access repeater belongs to the other kind of repeaters: the
    // called station chosen for the old kind does not carry over.
    const bool switched = searchModeBefore != searchMode_
                          && (searchModeBefore == kDvSearchDv || searchModeBefore == kDvSearchMode3)
                          && (searchMode_ == kDvSearchDv || searchMode_ == kDvSearchMode3);
    if (switched && routeCodeBefore != kRouteCq && routeCodeBefore != kRouteYourCall) {
        SetCalled(ToDvField<16>(kCq));
        Evaluate();
    }
    // Combinations the access repeater cannot make fall back to "CQCQCQ".
    const int c = routeCode_;
    const bool refused = accessClass_ == 2   ? (c == 3 || c == 4 || c == 7)
                         : accessClass_ == 3 ? c == 3
                         : accessClass_ == 0 ? (c != kRouteCq && c != kRouteYourCall)
                                             : false;
    if (refused) {
        SetCalled(ToDvField<16>(kCq));
        Evaluate();
    }
    if (called || (chosen_ >= 0 && chosen_ == sameEntry_)) {
        rpt2Mode_ = gatewayEntry_ >= 0 ? kRpt2Gateway : kRpt2None;
        rpt2Text_.clear();
        entries_.rpt2 = kRptNotFound;
    }
    RebuildRpt2Choices();
    Recompute();
}

void indDvRoute::TakeAccess(const DvName16& name, int searchModeBefore, int routeCodeBefore, int entry)
{
    access_ = name;
    entries_.access = entry;
    TakePick(searchModeBefore, routeCodeBefore, false);
}

void indDvRoute::TakeCalled(const DvName16& text, int searchModeBefore, int routeCodeBefore, int entry, int yourCall)
{
    SetCalled(text, entry, yourCall);
    TakePick(searchModeBefore, routeCodeBefore, true);
}

void indDvRoute::ChooseRpt2(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(choices_.size()))
        return;
    chosen_ = entry;
    FollowChoice();
    Recompute();
}

void indDvRoute::FollowChoice()
{
    if (chosen_ < 0) {
        rpt2Mode_ = kRpt2None;
    } else if (chosen_ == sameEntry_) {
        rpt2Mode_ = kRpt2Same;
    } else if (chosen_ == gatewayEntry_) {
        rpt2Mode_ = kRpt2Gateway;
    } else {
        rpt2Mode_ = kRpt2Linked;
        rpt2Text_ = choices_[static_cast<std::size_t>(chosen_)];
        entries_.rpt2 = choiceEntries_[static_cast<std::size_t>(chosen_)];
    }
}

int indDvRoute::FindAccessRepeater() const
{
    if (searchMode_ == kDvSearchDv || searchMode_ == kDvSearchMode3)
        return FindRptByNameChosen(image_, access_.data(), searchMode_, entries_.access);
    return FindRptByRpt1(image_, access_.data(), 8, searchMode_);
}

void indDvRoute::RebuildRpt2Choices()
{
    choices_.clear();
    choiceEntries_.clear();
    chosen_ = sameEntry_ = gatewayEntry_ = -1;
    rpt2Enabled_ = false;
    const int display = RouteCodeToDisplay(accessClass_, routeCode_);
    const auto add = [this](std::string text, int entry) {
        choices_.push_back(std::move(text));
        choiceEntries_.push_back(entry);
    };
    if (display == 1) {
        add(Rpt2Label(1), kRptNotFound);
        gatewayEntry_ = chosen_ = 0;
    } else if (display == 2 || display == 3) {
        rpt2Enabled_ = true;
        if (rpt2Mode_ == kRpt2None)
            rpt2Mode_ = kRpt2Gateway;
        add(Rpt2Label(0), kRptNotFound);
        sameEntry_ = 0;
        if (rpt2Mode_ == kRpt2Same)
            chosen_ = sameEntry_;
        const int access = FindAccessRepeater();
        if (access < kRptNotFound) {
            datCh r(image_);
            const int count = GetRptListCount(image_);
            // The access repeater itself is the same-repeater entry, not a linked one.
            for (int i = 0; i < count; ++i) {
                if (i == access || !Linkable(i, access))
                    continue;
                r.Read(kChRepeater, i);
                std::string text = TrimRightBlanks(std::string_view(r.name, 16));
                if (text.empty())
                    text = TrimRightBlanks(std::string_view(r.rptCall, 8));
                // Linked repeaters may share a name: the one chosen by its entry.
                const bool named = entries_.rpt2 != kRptNotFound ? i == entries_.rpt2 : text == rpt2Text_;
                if (rpt2Mode_ == kRpt2Linked && chosen_ < 0 && named)
                    chosen_ = static_cast<int>(choices_.size());
                add(std::move(text), i);
            }
        }
        if (display == 3) {
            gatewayEntry_ = static_cast<int>(choices_.size());
            add(Rpt2Label(1), kRptNotFound);
            if (rpt2Mode_ == kRpt2Gateway)
                chosen_ = gatewayEntry_;
        }
        if (chosen_ < 0)
            chosen_ = gatewayEntry_ >= 0 ? gatewayEntry_ : sameEntry_;
    }
    FollowChoice();
}

bool indDvRoute::Finish(datCh& channel)
{
    // An unused row becomes a channel through its access repeater, which
    // gives the frequency: with none chosen OK adds nothing, as Cancel.
    if (!reader_.IsInUse() && IsBlankField(access_.data(), 16))
        return false;
    Recompute();
    if (!IsAccessRouteAllowed(accessClass_, routeCode_)) {
        BlankCalls(work_);
        TakeChannelFields(work_, reader_);
    } else if (!applied_) {
        return false;
    }
    if (!work_.IsInUse())
        return false;
    NormalizeCallSignField(reinterpret_cast<std::uint8_t*>(work_.urCall), 8);
    channel.CopyContents(work_);
    return true;
}

std::string indDvRoute::CalledText() const
{
    if (std::string_view(called_.data(), 16) == InternetRouteText())
        return cmcGTex::Instance().GetLine("GI_AppInd_YourCallSign_List", 4);
    return DvFieldText(called_);
}

std::string indDvRoute::UrText() const
{
    DvCall8 ur;
    std::memcpy(ur.data(), work_.urCall, 8);
    // A your-call entry or free text: shown as the radio would send it.
    if (routeCode_ == kRouteYourCall || routeCode_ == 7)
        NormalizeCallSignField(reinterpret_cast<std::uint8_t*>(ur.data()), 8);
    return DvFieldText(ur);
}

std::string indDvRoute::Rpt2Shown() const
{
    return chosen_ >= 0 && chosen_ < static_cast<int>(choices_.size()) ? choices_[static_cast<std::size_t>(chosen_)]
                                                                        : std::string();
}
