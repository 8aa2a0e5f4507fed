#pragma once
// D-STAR your-call and repeater lists: entry counts, group positions and the
// look-ups that find entries by name, call sign, gateway or frequency.
//
// Image = the program image's bytes. Counts come from the working tables and
// are clamped to the list capacities, since images come from files and radios.
// Search ranges are positions from .. to - 1 (to is exclusive) and are limited
// to the entries in use.
#include <cstdint>
#include <string>
#include <unordered_map>

constexpr int kRptNotFound = 2500;   // repeater look-ups: not found
constexpr int kUrNotFound = 300;     // your-call look-ups: not found

// ---- counts and positions -------------------------------------------------
int GetUrListCount(const std::uint8_t* image);
void SetUrListCount(std::uint8_t* image, int n);
// The stored call sign (8 characters) and name (16) of your-call entry i.
const char* UrCallField(const std::uint8_t* image, int i);
const char* UrNameField(const std::uint8_t* image, int i);
// g outside 0..49 reads 0 and writes nothing.
int GetRptGroupCount(const std::uint8_t* image, int g);
void SetRptGroupCount(std::uint8_t* image, int g, int n);
int GetRptListCount(const std::uint8_t* image);
int GetRptGroupFirst(const std::uint8_t* image, int g);
int GetRptGroupLast(const std::uint8_t* image, int g);
// The first group whose running count exceeds i; 50 when none.
int GetRptGroupOfIndex(const std::uint8_t* image, int i);
int GetRptSlotInGroup(const std::uint8_t* image, int i);
int GetRptIndex(const std::uint8_t* image, int g, int slot);

// ---- call-sign forms (8 characters, blank padded) ----------------------------
// "/" followed by the first six characters and the module letter.
void ToRoutingForm(char* dst8, const char* call8);
// A call starting with "/" loses the slash and gets a blank before the module.
void FromRoutingForm(char* dst8, const char* call8);

// Frequency of a raw 50-byte repeater record (step count and unit bit).
std::uint32_t GetRptRecordFreq(const std::uint8_t* record50);

// ---- repeater look-ups (kRptNotFound when none) --------------------------------
int FindDvRptByName(const std::uint8_t* image, const char* name16);
int FindMode3RptByName(const std::uint8_t* image, const char* name16);
int FindMode3RptByNameNotRps(const std::uint8_t* image, const char* name16);
// Whether entry i of the list is a repeater of mode value `mode` (2 DV, 3 the
// mode-3 repeaters) named name16. The modules of one site often share a name:
// where the user chose one of them, the look-ups take it rather than the first.
bool IsRptNamed(const std::uint8_t* image, int i, const char* name16, int mode);
// FindDvRptByName with search mode 2, FindMode3RptByName with 3, finding
// `chosen` first when it is such a repeater with that name; kRptNotFound with
// another search mode.
int FindRptByNameChosen(const std::uint8_t* image, const char* name16, int searchMode, int chosen);
// The first repeater of mode value `mode` named name16 when ASCII letters count
// the same in either case (a name typed by hand).
int FindRptByNameIgnoringCase(const std::uint8_t* image, const char* name16, int mode);
// type 0 repeater call, 1 routing form, 2 gateway call; search mode 2 DV, 3 the
// mode-3 repeaters. key (or null): the access repeater of a gateway search.
int FindRptByCall(const std::uint8_t* image, const char* call, const char* key, int length, int type,
                  int searchMode);
int FindDvRptByRoutingCall(const std::uint8_t* image, const char* call8, int from, int to);
int FindDvRptByGateway(const std::uint8_t* image, const char* gw8, const char* key8, int from, int to);
int FindMode3RptByGateway(const std::uint8_t* image, const char* gw8, const char* key8, int from, int to);
int FindRptByCallInRange(const std::uint8_t* image, const char* call8, int from, int to);
int FindRptByCallFreq(const std::uint8_t* image, const char* call8, std::uint32_t freq, int from, int to);
int FindRptByCallFreqInRange(const std::uint8_t* image, const char* call8, std::uint32_t freq, int from, int to);
int FindRptByRpt1(const std::uint8_t* image, const char* call, int length, int searchMode);
int FindRptByRpt2(const std::uint8_t* image, const char* rpt1, const char* rpt2, int length, int useKey,
                  int searchMode);
int FindRptByGatewayRoute(const std::uint8_t* image, const char* call, int length, int searchMode);

// ---- your-call look-ups (kUrNotFound when none) ----------------------------------
int FindUrByName(const std::uint8_t* image, const char* name16);
// FindUrByName, finding `chosen` first when it is an entry with that name
// (entries may share a name and differ in call sign).
int FindUrByNameChosen(const std::uint8_t* image, const char* name16, int chosen);
int FindUrByNameIgnoringCase(const std::uint8_t* image, const char* name16);
int FindUrByCall(const std::uint8_t* image, const char* call, int length);
int FindUrByCallLoose(const std::uint8_t* image, const char* call, int length);
// A text of at most 16 characters as a name, then (at most 8) as a call sign;
// 65535 when not found.
int FindUrForText(const std::uint8_t* image, const char* text, int length);

// 3 for channel mode value 17 (the channel form of repeater mode 3), else 2.
int RouteSearchMode(int mode);

// ---- look-ups from tables ----------------------------------------------------------
// The look-ups by name and by repeater call sign, answered as the functions of
// the same names answer them, from tables read in one pass over the lists:
// for many look-ups on an image that does not change meanwhile (a route to
// every repeater of the list, evaluated for the called-station picker).
class indDstarIndex {
public:
    explicit indDstarIndex(const std::uint8_t* image);

    int FindUrByName(const char* name16) const;
    int FindDvRptByName(const char* name16) const;
    int FindMode3RptByName(const char* name16) const;
    int FindMode3RptByNameNotRps(const char* name16) const;
    // FindRptByCall of a repeater call sign (type 0) over the whole list.
    int FindRptByCall(const char* call, int length, int searchMode) const;

private:
    using Table = std::unordered_map<std::string, int>;
    static int Find(const Table& table, const std::string& key);

    Table urByName_;
    Table dvByName_;
    Table mode3ByName_;
    Table mode3NotRpsByName_;
    Table dvByCall_;  // 7 characters and the module, 'A' for 'A' or blank
};
