#pragma once
// What the Call Sign Setting dialog lists, apart from its widgets: the
// sources (fixed choices, the your-call list, the whole repeater list and
// its 50 groups), the names of the chosen source and the call signs of the
// chosen name, the preselection of the current value and the value that OK
// gives. One mode per use:
//   0 UR, 1 RPT1, 2 RPT2 of a DV channel (8 characters)
//   3 the called station, 4 the access repeater of the DR Repeater Setting
//     dialog (16 characters: a name)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/dstar_route.h"
#include "model_ui/dstar/dv_route.h"

// Source codes.
constexpr int kDvSourceCq = 0;
constexpr int kDvSourceYourCall = 1;
constexpr int kDvSourceNotUsed = 2;
constexpr int kDvSourceAllRepeaters = 3;
constexpr int kDvSourceFirstGroup = 4;  // 4..53: repeater group 0..49
constexpr int kDvSourceInternet = 54;

constexpr int kDvModeUr = 0;
constexpr int kDvModeRpt1 = 1;
constexpr int kDvModeRpt2 = 2;
constexpr int kDvModeCalled = 3;
constexpr int kDvModeAccess = 4;

class indDvCallLists {
public:
    // channelMode: the channel's mode value (modes 0..2); accessName: the
    // access repeater chosen so far (mode 3), accessEntry the repeater it
    // stands for (kRptNotFound: the name alone); searchMode: the repeater
    // search mode, which OK may change in mode 4.
    indDvCallLists(std::uint8_t* image, int mode, int channelMode, int searchMode, const DvName16& accessName,
                   bool check, int accessEntry = kRptNotFound);

    int Mode() const { return mode_; }
    int Width() const { return mode_ == kDvModeCalled || mode_ == kDvModeAccess ? 16 : 8; }
    const std::vector<std::string>& Sources() const { return sourceTexts_; }
    const std::vector<int>& SourceCodes() const { return sourceCodes_; }

    // A source row chosen: the name and call-sign lists follow. Nothing
    // happens when its code is the current source.
    void SelectSource(int row);
    // A name row chosen: its call signs follow.
    void SelectName(int row);
    // The current value located: its source, name and call-sign rows chosen;
    // the first source when it is blank or not found. In modes 3 and 4
    // `entry` is the repeater the value stands for, taken before the first
    // repeater of its name; in mode 3 `yourCall` likewise the your-call entry.
    void Preselect(const DvName16& value, const DvCall8* rpt1, int entry = kRptNotFound, int yourCall = kUrNotFound);

    int SourceRow() const { return sourceRow_; }
    int CurrentSource() const { return source_; }
    int NameRow() const { return nameRow_; }
    int CallRow() const { return callRow_; }
    void SetCallRow(int row) { callRow_ = row; }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<std::string>& Calls() const { return calls_; }
    // A list that shows only "---": grey and disabled.
    bool NamesPlaceholder() const { return namesPlaceholder_; }
    bool NamesEnabled() const { return !namesPlaceholder_; }
    // In modes 3 and 4 the call signs only inform.
    bool CallsEnabled() const { return !callsPlaceholder_ && Width() == 8; }
    bool OkEnabled() const { return okEnabled_; }

    // OK: the chosen value in a field of the mode's width (the rest blank).
    DvName16 Result() const;
    // The search mode after OK: in mode 4 that of the chosen repeater.
    int ResultSearchMode() const;
    // The repeater-list index of the chosen repeater row; kRptNotFound for
    // another source.
    int ResultEntry() const;
    // The your-call entry of the chosen row; kUrNotFound for another source.
    int ResultYourCall() const;

private:
    void FillYourCallRows();
    void FillRepeaterRows(int first, int last);
    bool Accepts(const datCh& repeater, const std::string& shown) const;
    void FillCalls();
    void Placeholders();
    int SourceRowOf(int code) const;
    bool SelectRepeater(int index);

    std::uint8_t* image_;
    int mode_;
    int channelMode_;
    int searchMode_;
    DvName16 access_;
    int accessEntry_;
    bool check_;
    // Mode 3: the routes from the access repeater, made at the first repeater rows.
    std::unique_ptr<indDvRouteCodes> routes_;
    std::vector<std::string> sourceTexts_;
    std::vector<int> sourceCodes_;
    int sourceRow_ = -1;
    int source_ = -1;
    std::vector<std::string> names_;
    std::vector<int> rowIndex_;  // repeater-list index or your-call entry of each name row
    std::vector<std::string> calls_;
    int nameRow_ = -1;
    int callRow_ = -1;
    bool namesPlaceholder_ = true;
    bool callsPlaceholder_ = true;
    bool okEnabled_ = true;
};
