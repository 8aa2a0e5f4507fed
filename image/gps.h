#pragma once
// GPS memories: the order and group tables with the GPS alarm that points into
// them, the NMEA sentence combinations of the GPS output, the D-PRS position
// symbols, and the clock that stamps new GPS memories.
//
// Image = the program image's bytes. Group 0 holds the memories without a
// group, groups 1..26 are the lettered groups A..Z.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// ---- order and groups ----------------------------------------------------------
int GetGpsMemCount(const std::uint8_t* image);
int GetGpsMemFree(const std::uint8_t* image);
// The record number at an order position; 300 when the position is out of
// range or holds none.
int GpsRecordAt(const std::uint8_t* image, int pos);
void MarkUsedGpsRecords(const std::uint8_t* image, std::uint8_t used[300]);
int FindFreeGpsRecord(const std::uint8_t* image);
int GetGpsGroupCount(const std::uint8_t* image, int g);
int GetGpsGroupFirst(const std::uint8_t* image, int g);
int GetGpsGroupLast(const std::uint8_t* image, int g);
// The first group whose running count exceeds pos; 27 when none.
int GetGpsGroupOfIndex(const std::uint8_t* image, int pos);
// The first group that holds a memory; 0xFFFF when all are empty.
int GetFirstUsedGpsGroup(const std::uint8_t* image);
// Opens position pos of group g with the lowest free record; false when the
// list is full or pos lies outside the group's positions 0..count.
bool InsertGpsOrderEntry(std::uint8_t* image, int g, int pos);
// Closes position pos of group g; false when pos is not one of the group's.
bool RemoveGpsOrderEntry(std::uint8_t* image, int g, int pos);

int GetGpsAlarmMemory(const std::uint8_t* image);
void SetGpsAlarmMemory(std::uint8_t* image, int n);
// The alarm choice list: 0 type 0, 1 type 3, 2 type 1, 3 type 2 group 0,
// 4 type 2 group 1, k >= 5 type 2 group k - 3.
int GpsAlarmToSelIndex(int type, int group);
void SelIndexToGpsAlarm(int index, int* type, int* group);

// " " when leadingBlank is 1, then the letter 'A' + n, ": " and the group name.
std::string FormatGpsGroupLabel(const std::uint8_t* image, int n, int leadingBlank);

// ---- NMEA sentences ----------------------------------------------------------------
// Mask bits: RMC 4, GGA 3, GLL 2, GSA 1, VTG 0, GSV 5.
struct stSelSentence {
    std::uint8_t code;   // the radio's code, 255 for a combination it does not take
    const char* text;    // the sentences joined by ", ", blank padded to 18
};

const stSelSentence& GetSentenceEntry(int mask);  // mask outside 0..63: entry 63
int GetSentenceCode(int mask);                    // 255 outside 0..63
std::string GetSentenceText(int mask);            // empty outside 0..63
// flags: six bytes RMC, GGA, GLL, GSA, VTG, GSV (bit 0 used).
int PackSentenceFlags(const std::uint8_t* flags);
void UnpackSentenceFlags(int mask, std::uint8_t* flags);
bool IsSentenceAllowed(int modeByte, int mask);
bool IsSentenceFlagsAllowed(int modeByte, const std::uint8_t* flags);
bool FixGpsSentenceState(std::uint8_t* image);
bool CanSelectGpsState(int value, const std::uint8_t* image);
// Over bits 26 - k of mask for k = lo..hi.
bool IsBitCountOutsideOneToFour(std::uint32_t mask, int lo, int hi);
bool IsBitCountZero(std::uint32_t mask, int lo, int hi);

// ---- position symbols ----------------------------------------------------------------
constexpr int kSymbolCodeCount = 74;
// out becomes the name, blank padded to width; language 0 English, 1 Japanese.
// True when a name was written (else the printable code characters are).
bool GetSymbolName(const char* code2, std::string& out, int language, int width);
const char* GetSymbolCodeAt(int n);  // null above 73
int FindSymbolCode(const char* code2, bool overlayAsAlternate);  // 255 when not found
bool IsSymbolTableChar(int c);
bool IsPrimaryTableChar(int c);
bool IsAlternateTableChar(int c);
bool IsOverlayChar(int c);
bool IsPermittedSymbolChar(int c);
int ToSymbolOverlayChar(int c);

// ---- the clock of new GPS memories ------------------------------------------------
struct LocalDateTime {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};
using LocalTimeSource = std::function<LocalDateTime()>;
// Replaces the source of the current local time (empty restores the system's).
void SetLocalTimeSource(LocalTimeSource source);
LocalDateTime GetLocalNow();

// field6 = BCD day, month, year (2000-based), hour, minute, second of the
// current local time minus the UTC offset in minutes (an offset that is not
// set counts as 0, as in UtcShiftMinutes).
void SetDateTimeToUtcNow(std::uint8_t* field6, std::int16_t utcOffsetMinutes);

// ---- GPS dates and times ------------------------------------------------------------
// A GPS date-time is 6 packed-BCD bytes in UTC: day, month, year - 2000,
// hour, minute, second. Dates and times here are civil ones, without a time
// zone: the local time of a value is the value plus the radio's UTC offset.

// The radio's UTC offset setting: signed minutes, 32767 when not set.
constexpr int kUtcOffsetLimit = 840;
std::int16_t GetUtcOffsetSetting(const std::uint8_t* image);
// The minutes that take a UTC time to local time: the offset when it lies
// within -840..840, else 0 (not set, or a value no radio stores).
int UtcShiftMinutes(int offset);

// Bytes 0..2 as a date, bytes 3..5 as a time of day. False when a byte holds
// a digit above 9 or the numbers form no date (time).
bool BcdDateToDateTime(const std::uint8_t* field6, std::chrono::sys_days& date);
bool BcdTimeToDateTime(const std::uint8_t* field6, std::chrono::seconds& time);
// Writes bytes 0..2 (the year's last two digits) or bytes 3..5.
void DateToBcdDate(std::uint8_t* field6, std::chrono::sys_days date);
void TimeToBcdTime(std::uint8_t* field6, std::chrono::seconds time);

// The dates the radio takes: from 2000/01/02 00:00:00 up to and including
// 2099/12/30 00:00:00.
bool IsDateTimeInRange(std::chrono::sys_seconds t);
