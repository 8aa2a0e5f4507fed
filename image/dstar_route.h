#pragma once
// D-STAR lists beyond the look-ups: the order tables of the repeater and
// your-call lists (counted on load, applied, rebuilt for saving, with the
// gateway call signs shared between entries), the DR selections of both bands,
// call-sign routing (fill, classify, evaluate, apply) and the repeater types.
//
// Image = the program image's bytes. Order and first-position tables come from
// files and radios: a number out of range gives the default entry, a first
// position that does not rise ends its group, and counts never exceed the lists.
#include <cstdint>
#include <memory>
#include <string>

#include "image/dstar.h"

struct datCh;
class indDstarIndex;

// " 01: name": a blank when leadingBlank is 1, g + 1 in two digits, ": " and
// the group's 16-character name.
void FormatRptGroupLabel(std::string& out, const std::uint8_t* image, int g, int leadingBlank);

// ---- order tables ----------------------------------------------------------------------
void InitUrListCount(std::uint8_t* image);
// Position p gets the entry order[p] of src (a copy of the image taken before).
void ApplyUrListOrder(std::uint8_t* image, const std::uint8_t* src);
void ApplyUrListOrder(std::uint8_t* image);
void BuildUrListOrder(std::uint8_t* image);

void InitRptGroupCounts(std::uint8_t* image);
void ApplyRptListOrder(std::uint8_t* image, const std::uint8_t* src);
void ApplyRptListOrder(std::uint8_t* image);
void BuildRptListOrder(std::uint8_t* image);

// ---- DR selections (band 0 or 1; -1 for another band) ---------------------------------------
int GetDrFromRpt(const std::uint8_t* image, int band);
int GetDrToRpt(const std::uint8_t* image, int band, int k);  // k must be 0
int GetDrToUr(const std::uint8_t* image, int band);
bool IsDrFromRpt(const std::uint8_t* image, int index, int band);
bool IsDrToRpt(const std::uint8_t* image, int index, int band);
// Resets copy the field from the default image (GetDefaultChannelImage).
void ResetDrFromRpt(std::uint8_t* image, int band);
void ResetDrToRpt(std::uint8_t* image, int band);
void ResetDrToUr(std::uint8_t* image, int band);
void ResetAllDrRpt(std::uint8_t* image);
void ResetAllDrToUr(std::uint8_t* image);
void ResetDrFromRptInRange(std::uint8_t* image, int lo, int hi);
void ResetDrToRptInRange(std::uint8_t* image, int lo, int hi);
void ResetDrToUrInRange(std::uint8_t* image, int lo, int hi);

// ---- call-sign routing ---------------------------------------------------------------------
// Route classes and route codes.
constexpr int kRouteUnknown = 0;
constexpr int kRouteDirect = 1;
constexpr int kRouteSingle = 2;
constexpr int kRouteAssistLink = 3;
constexpr int kRouteGateway = 4;
// Destination codes of a DR selection beside repeater indexes.
constexpr int kDestBlank = 2500;
constexpr int kDestCq = 2501;
constexpr int kDestText = 2502;
constexpr int kDestOwnGateway = 2503;

// The called text that routes through the access repeater's own gateway (the
// internet): line 0 of "GI_AppInd_YourCallSign_List_Input" in a 16-character
// field, blank-padded, a double-byte character that does not fit whole left out.
std::string InternetRouteText();

// Record = a DV channel record bound to its image.
// A blank UR becomes "CQCQCQ  ", a blank RPT1 or RPT2 takes the other, and
// then a 'G' in position 8 of RPT1 becomes a blank.
void NormalizeDvCalls(datCh& record);
void FillUrCallName(datCh& record);
void FillRptCallNames(datCh& record);
// Sets the route fields (class, text, names, indexes, hops) from UR, RPT1, RPT2.
void ClassifyDvRoute(datCh& record);
// 4 none, 1 unusable (also with a mode or duplex that a channel record cannot
// hold), 3 with a gateway, 2 without.
int ClassifyAccessRpt(const std::uint8_t* image, int index, bool check);
int RouteBetween(const std::uint8_t* image, int toIndex, int fromIndex, int searchMode);
// The repeaters that a DR selection's texts name, where the user chose them
// from the list (kRptNotFound: the text alone decides). The modules of one
// site often share a name; a text that is the chosen repeater's name (of the
// search mode's kind) then means that repeater, not the first of the name.
// Your-call entries may share a name too: `yourCall` is the entry a called
// text that names one stands for (kUrNotFound: the first of the name), and
// `yourCallSign` its call sign as a channel holds it where the entry's own
// lacks the channel's module letter (empty: the entry's own call sign).
struct stDvRouteEntries {
    int access = kRptNotFound;
    int called = kRptNotFound;
    int rpt2 = kRptNotFound;
    int yourCall = kUrNotFound;
    std::string yourCallSign{};
};
// toText16 is in and out: a routing form may come back in repeater form or cleared.
void EvaluateDvRoute(const std::uint8_t* image, const char* fromName16, char* toText16, int& accessClass,
                     int& routeCode, bool check, int searchMode, const stDvRouteEntries& entries = {});
// EvaluateDvRoute from one access repeater to many called texts (the
// called-station picker): the access repeater is found and the lists are read
// once. The image must not change while it is used.
class indDvRouteCodes {
public:
    indDvRouteCodes(const std::uint8_t* image, const char* fromName16, bool check, int searchMode,
                    int accessEntry = kRptNotFound);
    ~indDvRouteCodes();
    indDvRouteCodes(const indDvRouteCodes&) = delete;
    indDvRouteCodes& operator=(const indDvRouteCodes&) = delete;

    int AccessClass() const { return accessClass_; }
    // The route code to toText16, which is left as it is; toEntry as the
    // called entry of stDvRouteEntries.
    int RouteCode(const char* toText16, int toEntry = kRptNotFound) const;

private:
    const std::uint8_t* image_;
    std::unique_ptr<indDstarIndex> index_;
    int searchMode_;
    std::string internet_;
    int access_ = 0;
    int accessClass_ = 0;
};
bool IsAccessRouteAllowed(int accessClass, int routeCode);
int RouteCodeToDisplay(int accessClass, int routeCode);
// Sets frequency, duplex, mode and UR/RPT1/RPT2 of a channel from an access
// repeater (kRptNotFound none), a destination code and an RPT2 index.
void ApplyDvRoute(datCh& record, int access, int dest, int rpt2, const char* toText16, int bandIndex);
// rpt2Mode: 0, 1 none; 3 the access repeater's gateway; other: the repeater
// named (or with the call sign) rpt2Text16. False, with the record unchanged,
// when a named access or RPT2 repeater is not in the list, or the access
// repeater has a mode or duplex that the channel record cannot hold.
bool SetDvRouteFromSelection(datCh& record, const char* fromName16, const char* toText16, const char* rpt2Text16,
                             int rpt2Mode, int searchMode, const stDvRouteEntries& entries = {});
bool IsDvRptLinkable(const std::uint8_t* image, int a, int b);
bool IsMode3RptLinkable(const std::uint8_t* image, int a, int b);

// ---- repeater types ---------------------------------------------------------------------------
// 0 DV repeater, 1 DV simplex, 2 FM repeater, 3 FM simplex, 4 FM-N repeater, 5 FM-N simplex.
int GetRptType(const datCh& record);
void SetRptType(int type, datCh& record);
bool IsRptTypeRepeater(int type);
bool IsFmRptType(int type);
bool IsRptTypeNotImportable(int type);
bool IsRptTypeExcluded(int type);
// The repeater-list check of the model user interface (true = an error);
// installed by it, absent until then.
void SetRepeaterRecordCheck(bool (*check)(const datCh& record));
bool IsRptUsable(const datCh& record);
int CountUsableRptInGroup(const std::uint8_t* image, int g);
bool IsRptUsableInGroup(const std::uint8_t* image, int g, int slot);
bool IsSameRpt(const datCh& a, const datCh& b);
// flag 0 clears USE(FROM) of the entries range.low..range.high, flag 1 sets it where allowed.
// True when any entry changed: the caller then redraws the sheet and the
// USE(FROM) cells (ev::RedrawSheet, ev::RedrawCellId of CL_Repeater_List_Rpt1use).
template <class T>
struct cmcRange;
bool SetRptUseFromInRange(std::uint8_t* image, int flag, const cmcRange<int>& range);

class cmcCellCapsule;
int GreyOutRptCell(cmcCellCapsule& capsule, const datCh& record);
int DisableRptCellByType(cmcCellCapsule& capsule, const datCh& record, int colourFlag);
