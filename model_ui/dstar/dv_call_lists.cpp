/*
 * Builds the pick lists of a D-STAR call-sign dialog on three levels. A source list offers CQ or
 * not-used, the your-call list, all repeaters, each repeater group, and Internet for one
 * called-mode search. A names list holds the chosen source's entries, and a calls list holds the
 * chosen name's call signs. SelectSource fills names_ and its parallel rowIndex_, then SelectName
 * fills calls_. Preselect finds the source, name and call row that hold a current value, and the
 * Result methods read the picks back. Accepts filters repeaters by mode_, channelMode_ and
 * searchMode_. A source without entries shows a single "---" row and disables OK.
 */
#include "model_ui/dstar/dv_call_lists.h"

#include <cstring>

#include "catalog/gtex.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"
#include "settings/language.h"

namespace {

// Repeater mode and duplex values compared in Accepts.
constexpr int kRptModeDv = 2;
constexpr int kRptMode3 = 3;
constexpr int kDuplexRps = 3;
constexpr int kChannelModeDv3 = 17;  // the channel form of repeater mode 3
const char kPlaceholder[] = "---";

std::string SourceLabel(int line) { return cmcGTex::Instance().GetLine("GI_AppInd_YourCallSign_List", line); }

std::string Trimmed(const char* field, int width) { return TrimRightBlanks(std::string_view(field, width)); }

// A repeater as the lists show it: its name, or its call sign without one.
std::string RepeaterLabel(const datCh& r)
{
    // Names are 16 characters wide, call signs 8.
    std::string text = Trimmed(r.name, 16);
    return text.empty() ? Trimmed(r.rptCall, 8) : text;
}

}  // namespace

indDvCallLists::indDvCallLists(std::uint8_t* image, int mode, int channelMode, int searchMode,
                               const DvName16& accessName, bool check, int accessEntry)
    : image_(image), mode_(mode), channelMode_(channelMode), searchMode_(searchMode), access_(accessName),
      accessEntry_(accessEntry), check_(check)
{
    // Keeps sourceCodes_ and sourceTexts_ the same length, so source row n has code
    // sourceCodes_[n].
    const auto add = [this](int code, std::string text) {
        sourceCodes_.push_back(code);
        sourceTexts_.push_back(std::move(text));
    };
    // The your-call and called modes start with CQ and the your-call list; every other mode starts
    // with a not-used row.
    if (mode_ == kDvModeUr || mode_ == kDvModeCalled) {
        add(kDvSourceCq, SourceLabel(0));
        add(kDvSourceYourCall, SourceLabel(1));
    } else {
        add(kDvSourceNotUsed, SourceLabel(2));
    }
    add(kDvSourceAllRepeaters, SourceLabel(3));
    // The half-width middle dot of the environment's code page.
    const char dot = IsJapaneseEnvironment() ? '\xA5' : '\xB7';
    for (int g = 0; g < layout::kRptGroupCount; ++g) {
        std::string label;
        FormatRptGroupLabel(label, image_, g, 0);
        // Each group label is indented by a blank, the dot and a blank, with trailing blanks
        // trimmed.
        add(kDvSourceFirstGroup + g, TrimRightBlanks(std::string(" ") + dot + " " + label));
    }
    // The Internet row comes last and exists only in called mode with search mode 3.
    if (mode_ == kDvModeCalled && searchMode_ == kDvSearchMode3)
        add(kDvSourceInternet, SourceLabel(4));
}

void indDvCallLists::Placeholders()
{
    // rowIndex_ is left empty and both flags are set, so SelectName, FillCalls and Result ignore
    // the "---" rows.
    names_.assign(1, kPlaceholder);
    calls_.assign(1, kPlaceholder);
    rowIndex_.clear();
    namesPlaceholder_ = callsPlaceholder_ = true;
    nameRow_ = callRow_ = -1;
}

void indDvCallLists::SelectSource(int row)
{
    if (row < 0 || row >= static_cast<int>(sourceCodes_.size()))
        return;
    const int code = sourceCodes_[static_cast<std::size_t>(row)];
    // sourceRow_ follows the row even when the code is unchanged; reselecting the current source
    // keeps its lists and name choice.
    sourceRow_ = row;
    if (code == source_)
        return;
    source_ = code;
    okEnabled_ = true;
    names_.clear();
    calls_.clear();
    rowIndex_.clear();
    nameRow_ = callRow_ = -1;
    namesPlaceholder_ = callsPlaceholder_ = false;
    if (code == kDvSourceYourCall) {
        FillYourCallRows();
    } else if (code == kDvSourceAllRepeaters) {
        // Every repeater of the list, from 0 to count - 1, across all groups.
        FillRepeaterRows(0, GetRptListCount(image_) - 1);
    } else if (code >= kDvSourceFirstGroup && code < kDvSourceInternet) {
        const int g = code - kDvSourceFirstGroup;
        FillRepeaterRows(GetRptGroupFirst(image_, g), GetRptGroupLast(image_, g));
    } else {
        Placeholders();  // the fixed choices: nothing to list
        return;
    }
    // A listing source whose entries were all filtered out or unused shows "---", and OK is
    // disabled.
    if (names_.empty()) {
        Placeholders();
        okEnabled_ = false;
        return;
    }
    // The first name is selected by default, which also fills the calls list.
    SelectName(0);
}

void indDvCallLists::SelectName(int row)
{
    // Selecting the current row again does not refill the calls.
    if (namesPlaceholder_ || row < 0 || row >= static_cast<int>(names_.size()) || row == nameRow_)
        return;
    nameRow_ = row;
    FillCalls();
}

void indDvCallLists::FillYourCallRows()
{
    const int count = GetUrListCount(image_);
    datCh entry(image_);
    for (int u = 0; u < count; ++u) {
        entry.Read(kChYourCall, u);
        std::string text = Trimmed(entry.name, 16);
        names_.push_back(text.empty() ? Trimmed(entry.urCall, 8) : text);
        rowIndex_.push_back(u);
    }
}

void indDvCallLists::FillRepeaterRows(int first, int last)
{
    // Created once, on the first repeater listing in called mode; Accepts dereferences routes_ in
    // that mode.
    if (mode_ == kDvModeCalled && !routes_)
        routes_ = std::make_unique<indDvRouteCodes>(image_, access_.data(), check_, searchMode_, accessEntry_);
    datCh r(image_);
    // Stops at kRptCount even when last lies beyond it, and skips entries not in use.
    for (int i = first; i <= last && i < layout::kRptCount; ++i) {
        r.Read(kChRepeater, i);
        if (!r.IsInUse())
            continue;
        std::string shown = RepeaterLabel(r);
        // The label is passed along so that called mode can test the route this text would make.
        if (!Accepts(r, shown))
            continue;
        names_.push_back(std::move(shown));
        rowIndex_.push_back(i);
    }
}

bool indDvCallLists::Accepts(const datCh& r, const std::string& shown) const
{
    const bool dvWithCall = r.rptMode == kRptModeDv && !IsBlankField(r.rptCall, 8);
    const bool mode3Rps = r.rptMode == kRptMode3 && r.duplex == kDuplexRps;
    switch (mode_) {
    case kDvModeAccess: {
        // Access mode keeps class 2 or 3 repeaters whose mode is DV or mode 3.
        const int c = ClassifyAccessRpt(image_, r.index, check_);
        return (c == 2 || c == 3) && (r.rptMode == kRptModeDv || r.rptMode == kRptMode3);
    }
    case kDvModeCalled: {
        // The route that the shown text, once picked, makes.
        const DvName16 to = ToDvField<16>(shown);
        if (!IsAccessRouteAllowed(routes_->AccessClass(), routes_->RouteCode(to.data(), r.index)))
            return false;
        if (searchMode_ == kDvSearchDv)
            return dvWithCall;
        if (searchMode_ == kDvSearchMode3)
            return mode3Rps;
        return true;
    }
    // In every other mode, channel mode kChannelModeDv3 keeps mode-3 RPS repeaters, and any other
    // channel mode keeps DV repeaters with a call sign.
    default: return channelMode_ == kChannelModeDv3 ? mode3Rps : dvWithCall;
    }
}

void indDvCallLists::FillCalls()
{
    calls_.clear();
    callRow_ = 0;
    // Requires a valid, non-placeholder nameRow_, which SelectName checks before calling.
    const int index = rowIndex_[static_cast<std::size_t>(nameRow_)];
    if (source_ == kDvSourceYourCall) {
        datCh entry(image_);
        entry.Read(kChYourCall, index);
        calls_.push_back(Trimmed(entry.urCall, 8));
        return;
    }
    datCh r(image_);
    r.Read(kChRepeater, index);
    // The your-call mode offers only the repeater call in routing form.
    if (mode_ == kDvModeUr) {
        char routing[8];
        ToRoutingForm(routing, r.rptCall);
        calls_.push_back(Trimmed(routing, 8));
        return;
    }
    calls_.push_back(Trimmed(r.rptCall, 8));
    // A gateway row is added when the gateway matches the first 7 characters of the call and ends
    // in 'G', as with "ABCD   B" and "ABCD   G".
    const bool gateway = std::memcmp(r.gwCall, r.rptCall, 7) == 0 && r.gwCall[7] == 'G';
    if ((mode_ == kDvModeRpt1 || mode_ == kDvModeRpt2) && gateway)
        calls_.push_back(Trimmed(r.gwCall, 8));
}

int indDvCallLists::SourceRowOf(int code) const
{
    for (std::size_t row = 0; row < sourceCodes_.size(); ++row)
        if (sourceCodes_[row] == code)
            return static_cast<int>(row);
    return -1;
}

bool indDvCallLists::SelectRepeater(int index)
{
    if (index < 0 || index >= kRptNotFound)
        return false;
    const int g = GetRptGroupOfIndex(image_, index);
    // -1 when the repeater's group has no source row.
    const int row = SourceRowOf(kDvSourceFirstGroup + g);
    if (row < 0)
        return false;
    SelectSource(row);
    // Its place among the rows the mode keeps for the group.
    for (std::size_t n = 0; n < rowIndex_.size() && !namesPlaceholder_; ++n) {
        if (rowIndex_[n] == index) {
            SelectName(static_cast<int>(n));
            return true;
        }
    }
    // False when the repeater is not among the rows this mode accepts for its group.
    return false;
}

void indDvCallLists::Preselect(const DvName16& value, const DvCall8* rpt1, int entry, int yourCall)
{
    const int width = Width();
    const char* v = value.data();
    bool found = false;
    if (!IsBlankField(v, width)) {
        // Called and access modes match the value as a 16-character name; the others match it as
        // an 8-character call sign.
        const bool names = mode_ == kDvModeCalled || mode_ == kDvModeAccess;
        int rpt = kRptNotFound;
        int ur = 65535;
        if (mode_ == kDvModeCalled && std::string_view(v, 16) == InternetRouteText()) {
            const int row = SourceRowOf(kDvSourceInternet);
            if (row >= 0) {
                SelectSource(row);
                found = true;
            }
        } else if (mode_ == kDvModeUr) {
            // The your-call mode tries a repeater by gateway route, then falls back to a your-call
            // entry with that text.
            rpt = FindRptByGatewayRoute(image_, v, 8, searchMode_);
            if (rpt >= kRptNotFound)
                ur = FindUrForText(image_, v, 8);
        } else if (mode_ == kDvModeRpt1) {
            rpt = FindRptByRpt1(image_, v, 8, searchMode_);
        } else if (mode_ == kDvModeRpt2) {
            // Without an RPT1 value, the search uses eight blanks.
            rpt = FindRptByRpt2(image_, rpt1 ? rpt1->data() : "        ", v, 8, 1, searchMode_);
        } else if (mode_ == kDvModeCalled && yourCall < kUrNotFound &&
                   FindUrByNameChosen(image_, v, yourCall) == yourCall) {
            ur = yourCall;  // the your-call entry picked or found for the channel
        } else if (names) {
            rpt = FindRptByNameChosen(image_, v, searchMode_, entry);
            if (rpt >= kRptNotFound)
                rpt = FindRptByRpt1(image_, v, 16, searchMode_);
            if (rpt >= kRptNotFound && mode_ == kDvModeCalled) {
                rpt = FindRptByGatewayRoute(image_, v, 16, searchMode_);
                if (rpt >= kRptNotFound)
                    ur = FindUrForText(image_, v, 16);
            }
        }
        // A matching repeater is tried before a your-call entry.
        if (!found && rpt < kRptNotFound)
            found = SelectRepeater(rpt);
        if (!found && ur < layout::kUrCount) {
            const int row = SourceRowOf(kDvSourceYourCall);
            if (row >= 0) {
                SelectSource(row);
                // The your-call source lists entries 0 to count - 1 in order, so the name row
                // equals the entry index; found only if that row was selected.
                SelectName(ur);
                found = nameRow_ == ur;
            }
        }
        // The call-sign row that holds the value (a gateway row for RPT2).
        if (found && !names) {
            const std::string text = TrimRightBlanks(std::string_view(v, 8));
            // When several call rows hold the value, the last one wins.
            for (std::size_t n = 0; n < calls_.size(); ++n)
                if (calls_[n] == text)
                    callRow_ = static_cast<int>(n);
        }
    }
    if (!found) {
        // Resetting source_ makes SelectSource(0) refill its lists even when row 0 was already
        // current.
        source_ = -1;
        SelectSource(0);
    }
}

DvName16 indDvCallLists::Result() const
{
    const bool names = mode_ == kDvModeCalled || mode_ == kDvModeAccess;
    std::string text;
    switch (source_) {
    // The Internet source returns its route text whatever rows are selected.
    case kDvSourceInternet: return ToDvField<16>(InternetRouteText());
    // CQ gives "CQCQCQ", and not-used gives an all-blank field.
    case kDvSourceCq: text = "CQCQCQ"; break;
    case kDvSourceNotUsed: break;
    default:
        // Name modes return the picked name and the other modes the picked call; a placeholder or
        // missing pick gives a blank field.
        if (names && nameRow_ >= 0 && !namesPlaceholder_)
            text = names_[static_cast<std::size_t>(nameRow_)];
        else if (!names && callRow_ >= 0 && !callsPlaceholder_)
            text = calls_[static_cast<std::size_t>(callRow_)];
        break;
    }
    return ToDvField<16>(text);
}

int indDvCallLists::ResultEntry() const
{
    const bool repeaterSource = source_ == kDvSourceAllRepeaters
                                || (source_ >= kDvSourceFirstGroup && source_ < kDvSourceInternet);
    if (!repeaterSource || nameRow_ < 0 || namesPlaceholder_)
        return kRptNotFound;
    return rowIndex_[static_cast<std::size_t>(nameRow_)];
}

int indDvCallLists::ResultYourCall() const
{
    if (source_ != kDvSourceYourCall || nameRow_ < 0 || namesPlaceholder_)
        return kUrNotFound;
    return rowIndex_[static_cast<std::size_t>(nameRow_)];
}

int indDvCallLists::ResultSearchMode() const
{
    // Outside access mode the search mode passes through. In access mode it becomes the picked
    // repeater's mode, or kDvSearchNone when no repeater is picked.
    if (mode_ != kDvModeAccess)
        return searchMode_;
    const int entry = ResultEntry();
    if (entry == kRptNotFound)
        return kDvSearchNone;
    datCh r(image_);
    return r.Read(kChRepeater, entry).rptMode;
}
