#pragma once
// What the DR Repeater Setting dialog knows, apart from its widgets: the
// three choices the user makes (the access repeater, the called station and,
// where the route allows one, the RPT2 entry), the route they make, and the
// UR, RPT1 and RPT2 call signs that result, computed on a work copy of the
// channel record after every change. Only Finish writes the channel record.
//
// Names and call signs are fixed fields of their width (DvName16, DvCall8),
// blank-padded like the image's fields; a text put into one is cut at a
// character boundary, never inside a double-byte character.
//
// The modules of one repeater site often share a name, so a repeater shown
// by its name is kept with its list index (its entry) where it was chosen
// from the list or comes from the channel's call signs; a name typed by hand
// means the first repeater that carries it. Your-call entries are kept the
// same way, and a channel's UR that its entry holds without the module letter
// is kept as the channel holds it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/textutil.h"
#include "image/channel.h"
#include "image/dstar_route.h"

template <std::size_t N>
using DvField = std::array<char, N>;
using DvCall8 = DvField<8>;
using DvName16 = DvField<16>;

template <std::size_t N>
DvField<N> ToDvField(std::string_view text)
{
    DvField<N> field;
    TextToFixedField(reinterpret_cast<std::uint8_t*>(field.data()), static_cast<int>(N), text, ' ');
    return field;
}

// The field's text without trailing blanks.
template <std::size_t N>
std::string DvFieldText(const DvField<N>& field)
{
    return TrimRightBlanks(std::string_view(field.data(), N));
}

// Repeater search modes: DV repeaters, repeaters of mode value 3, neither
// (no access repeater chosen yet).
constexpr int kDvSearchDv = 2;
constexpr int kDvSearchMode3 = 3;
constexpr int kDvSearchNone = 4;

// RPT2 modes: none, the access repeater itself, a linked repeater (named by
// the RPT2 text), the access repeater's gateway.
constexpr int kRpt2None = 0;
constexpr int kRpt2Same = 1;
constexpr int kRpt2Linked = 2;
constexpr int kRpt2Gateway = 3;

class indDvRoute {
public:
    // `check`: the access repeater's frequency and offset are checked too.
    indDvRoute(std::uint8_t* image, bool check);

    // Opens on a channel whose route fields are filled in (ClassifyDvRoute).
    // A stored route that still fits the list is taken over; otherwise the
    // dialog starts without access repeater, calling "CQCQCQ".
    void Begin(const datCh& channel);
    // The called station typed in its edit. A text that names no entry as
    // it is typed is taken in capitals when it is a call sign, else as the
    // name of the first your-call entry or repeater spelt so in any case.
    void TypeCalled(std::string_view text);
    // A picker's answer and the repeater-list entry it names (kRptNotFound
    // for none). The search mode and route code are their values when the
    // picker opened (the access picker may change the search mode).
    void TakeAccess(const DvName16& name, int searchModeBefore, int routeCodeBefore, int entry = kRptNotFound);
    // `yourCall`: the your-call entry picked (kUrNotFound for none).
    void TakeCalled(const DvName16& text, int searchModeBefore, int routeCodeBefore, int entry = kRptNotFound,
                    int yourCall = kUrNotFound);
    // An entry of the RPT2 choices taken (the Repeater Select dialog).
    void ChooseRpt2(int entry);
    // OK: the route is computed once more and the work record copied into
    // the channel (its kind, index and image stay). A route the dialog does
    // not allow leaves blank call signs and the channel's own frequency;
    // a route that can no longer be made writes nothing and gives false, as
    // does an unused row that no access repeater makes a channel.
    bool Finish(datCh& channel);

    // ---- what the dialog shows
    std::string AccessText() const { return DvFieldText(access_); }
    // The internet text as the list's label for it.
    std::string CalledText() const;
    std::string UrText() const;
    std::string Rpt1Text() const { return TrimRightBlanks(std::string_view(work_.rpt1Call, 8)); }
    std::string Rpt2Text() const { return TrimRightBlanks(std::string_view(work_.rpt2Call, 8)); }
    const std::vector<std::string>& Rpt2Choices() const { return choices_; }
    int ChosenRpt2() const { return chosen_; }
    bool Rpt2Enabled() const { return rpt2Enabled_; }
    std::string Rpt2Shown() const;

    const DvName16& AccessName() const { return access_; }
    const DvName16& Called() const { return called_; }
    // The repeaters the access name and the called text stand for; kRptNotFound
    // where the text alone names it.
    int AccessEntry() const { return entries_.access; }
    int CalledEntry() const { return entries_.called; }
    // The your-call entry the called text stands for; kUrNotFound where the text alone names it.
    int CalledYourCall() const { return entries_.yourCall; }
    int SearchMode() const { return searchMode_; }
    void SetSearchMode(int mode) { searchMode_ = mode; }
    int AccessClass() const { return accessClass_; }
    int RouteCode() const { return routeCode_; }
    int Rpt2Mode() const { return rpt2Mode_; }
    bool TookOverStoredRoute() const { return tookOver_; }
    const datCh& Work() const { return work_; }

private:
    void Evaluate();
    void Recompute();
    void RebuildRpt2Choices();
    void FollowChoice();
    void TakePick(int searchModeBefore, int routeCodeBefore, bool called);
    void SetCalled(const DvName16& text, int entry = kRptNotFound, int yourCall = kUrNotFound);
    void KeepStoredYourCall(const datCh& channel);
    DvName16 MatchTyped(const DvName16& typed) const;
    bool NamesAnEntry(const DvName16& text) const;
    bool Linkable(int a, int b) const;
    int FindAccessRepeater() const;

    std::uint8_t* image_;
    bool check_;
    datCh work_;
    datCh reader_;  // the channel as it came: frequency, duplex, offset, mode, in use
    DvName16 access_{};
    DvName16 called_{};
    std::string rpt2Text_;
    stDvRouteEntries entries_;  // of the access name, the called text and the RPT2 text; the your-call entry
    int rpt2Mode_ = kRpt2None;
    int searchMode_ = kDvSearchNone;
    int accessClass_ = 0;
    int routeCode_ = 0;
    bool applied_ = false;
    bool tookOver_ = false;
    std::vector<std::string> choices_;
    std::vector<int> choiceEntries_;  // the linked repeater of each choice, else kRptNotFound
    int chosen_ = -1;
    int sameEntry_ = -1;
    int gatewayEntry_ = -1;
    bool rpt2Enabled_ = false;
};
