/*
 * Maintains the GPS tables inside the program image. An order list of big-endian 16-bit record
 * numbers is counted up to its first invalid entry. Per-group first positions cut that list into
 * consecutive groups, and a group's count is derived from the next used group's first position.
 * Insert and remove must therefore shift the order list and every later group's first position
 * together, and they also keep the GPS alarm index on the same memory. The file also builds a lazy
 * table of NMEA sentence combinations, checks them against the output mode, and maps position
 * symbol codes to catalog names. It converts packed-BCD UTC date-times to and from chrono values,
 * using a local clock that callers can replace.
 */
#include "image/gps.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/layout.h"

namespace {

// Marks an order slot or a group first position that holds no entry.
constexpr int kNone16 = 0xFFFF;
constexpr int kAlarmOnMemory = 3;  // alarm type: one GPS memory

int GroupFirstRaw(const std::uint8_t* image, int g)
{
    return GetBe16(image + layout::kGpsGroupFirst + 2 * g);
}

void SetGroupFirstRaw(std::uint8_t* image, int g, int pos)
{
    PutBe16(image + layout::kGpsGroupFirst + 2 * g, static_cast<std::uint32_t>(pos));
}

int OrderAt(const std::uint8_t* image, int pos) { return GetBe16(image + layout::kGpsOrder + 2 * pos); }

void SetOrderAt(std::uint8_t* image, int pos, int rec)
{
    PutBe16(image + layout::kGpsOrder + 2 * pos, static_cast<std::uint32_t>(rec));
}

bool IsValidGroup(int g) { return g >= 0 && g < layout::kGpsGroupCount; }

// First position of group g when it holds entries, else -1. A first position
// beyond the used positions counts as empty.
int UsedGroupFirst(const std::uint8_t* image, int g, int count)
{
    const int first = GroupFirstRaw(image, g);
    return first < count ? first : -1;
}

}  // namespace

// ---- order and groups --------------------------------------------------------------

int GetGpsMemCount(const std::uint8_t* image)
{
    // Counting stops at the first position whose record number is not below kGpsCount, so the used
    // positions always form a prefix of the order list.
    int n = 0;
    while (n < layout::kGpsCount && OrderAt(image, n) < layout::kGpsCount)
        ++n;
    return n;
}

int GetGpsMemFree(const std::uint8_t* image) { return layout::kGpsCount - GetGpsMemCount(image); }

int GpsRecordAt(const std::uint8_t* image, int pos)
{
    if (pos < 0 || pos >= layout::kGpsCount)
        return layout::kGpsCount;
    return std::min(OrderAt(image, pos), layout::kGpsCount);
}

void MarkUsedGpsRecords(const std::uint8_t* image, std::uint8_t used[300])
{
    std::memset(used, 0, layout::kGpsCount);
    const int count = GetGpsMemCount(image);
    // Only the counted prefix is walked, so every index here is below kGpsCount.
    for (int pos = 0; pos < count; ++pos)
        used[OrderAt(image, pos)] = 1;
}

int FindFreeGpsRecord(const std::uint8_t* image)
{
    std::uint8_t used[layout::kGpsCount];
    MarkUsedGpsRecords(image, used);
    for (int r = 0; r < layout::kGpsCount; ++r)
        if (!used[r])
            return r;
    return layout::kGpsCount;
}

int GetGpsGroupCount(const std::uint8_t* image, int g)
{
    if (!IsValidGroup(g))
        return 0;
    const int count = GetGpsMemCount(image);
    const int first = UsedGroupFirst(image, g, count);
    if (first < 0)
        return 0;
    // Empty groups are skipped, so the end of group g is the first position of the next group that
    // holds entries. For example, with count 10, group 1 first at 0 and group 3 first at 4, group
    // 1 holds 4 entries and group 3 holds 6.
    for (int next = g + 1; next < layout::kGpsGroupCount; ++next) {
        const int nextFirst = UsedGroupFirst(image, next, count);
        if (nextFirst >= 0)
            return std::max(nextFirst - first, 0);  // an unsorted table yields no entries
    }
    return count - first;
}

int GetGpsGroupFirst(const std::uint8_t* image, int g)
{
    const int count = GetGpsMemCount(image);
    // An empty group reports the first position of the next used group, or count when none
    // follows. That is where an entry for the group would be inserted, and InsertGpsOrderEntry
    // relies on it.
    for (int k = std::max(g, 0); k < layout::kGpsGroupCount; ++k) {
        const int first = UsedGroupFirst(image, k, count);
        if (first >= 0)
            return first;
    }
    return count;
}

int GetGpsGroupLast(const std::uint8_t* image, int g)
{
    // For an empty group this gives first - 1, so a loop from first to last runs zero times.
    return GetGpsGroupFirst(image, g) + GetGpsGroupCount(image, g) - 1;
}

int GetGpsGroupOfIndex(const std::uint8_t* image, int pos)
{
    int running = 0;
    // Running totals assume the groups lie in group order along the list. Position 5 with group
    // counts 3, 0 and 4 falls in group 2.
    for (int g = 0; g < layout::kGpsGroupCount; ++g) {
        running += GetGpsGroupCount(image, g);
        if (running > pos)
            return g;
    }
    return layout::kGpsGroupCount;
}

int GetFirstUsedGpsGroup(const std::uint8_t* image)
{
    for (int g = 0; g < layout::kGpsGroupCount; ++g)
        if (GetGpsGroupCount(image, g) > 0)
            return g;
    return kNone16;
}

bool InsertGpsOrderEntry(std::uint8_t* image, int g, int pos)
{
    if (!IsValidGroup(g))
        return false;
    const int count = GetGpsMemCount(image);
    if (count >= layout::kGpsCount)
        return false;
    const int n = GetGpsGroupCount(image, g);
    const int groupFirst = GetGpsGroupFirst(image, g);
    // pos may equal groupFirst + n, which appends after the group's last entry.
    if (pos < groupFirst || pos > groupFirst + n)
        return false;

    const int rec = FindFreeGpsRecord(image);
    // Entries from pos onward move one slot up. The slot dropped at the end lies beyond the used
    // prefix, because count < kGpsCount.
    for (int p = layout::kGpsCount - 1; p > pos; --p)
        SetOrderAt(image, p, OrderAt(image, p - 1));
    SetOrderAt(image, pos, rec);
    // A group that was empty gets its first position here. Otherwise its first position already
    // equals groupFirst and stays.
    if (n == 0)
        SetGroupFirstRaw(image, g, pos);
    // Every later group with a first position set moves down by one, keeping the group cuts
    // aligned with the shifted list.
    for (int k = g + 1; k < layout::kGpsGroupCount; ++k) {
        const int first = GroupFirstRaw(image, k);
        if (first != kNone16)
            SetGroupFirstRaw(image, k, first + 1);
    }
    // The alarm holds an index within its group, so an insert at or before it raises the index by
    // one. For example, alarm 2 with an insert at group index 1 becomes 3.
    if (image[layout::kGpsAlarmType] == kAlarmOnMemory && image[layout::kGpsAlarmGroup] == g) {
        const int k = pos - GetGpsGroupFirst(image, g);
        const int alarm = GetGpsAlarmMemory(image);
        if (alarm >= k)
            SetGpsAlarmMemory(image, alarm + 1);
    }
    return true;
}

bool RemoveGpsOrderEntry(std::uint8_t* image, int g, int pos)
{
    if (!IsValidGroup(g))
        return false;
    const int n = GetGpsGroupCount(image, g);
    const int groupFirst = GetGpsGroupFirst(image, g);
    if (n == 0 || pos < groupFirst || pos >= groupFirst + n)
        return false;

    // This is the group-relative index of the removed entry, needed for the alarm update after the
    // shift.
    const int k = pos - groupFirst;
    for (int p = pos; p < layout::kGpsCount - 1; ++p)
        SetOrderAt(image, p, OrderAt(image, p + 1));
    // The freed last slot becomes the none marker, so the count drops by one.
    SetOrderAt(image, layout::kGpsCount - 1, kNone16);
    if (n == 1)
        SetGroupFirstRaw(image, g, kNone16);
    for (int later = g + 1; later < layout::kGpsGroupCount; ++later) {
        const int first = GroupFirstRaw(image, later);
        if (first != kNone16)
            SetGroupFirstRaw(image, later, first - 1);
    }
    if (image[layout::kGpsAlarmType] == kAlarmOnMemory && image[layout::kGpsAlarmGroup] == g) {
        const int alarm = GetGpsAlarmMemory(image);
        // An alarm on the removed memory is reset to type 0, group 0 and index 0. An alarm after
        // it moves down one index so it stays on the same memory.
        if (alarm == k) {
            image[layout::kGpsAlarmType] = 0;
            image[layout::kGpsAlarmGroup] = 0;
            SetGpsAlarmMemory(image, 0);
        } else if (alarm > k) {
            SetGpsAlarmMemory(image, alarm - 1);
        }
    }
    return true;
}

int GetGpsAlarmMemory(const std::uint8_t* image) { return GetBe16(image + layout::kGpsAlarmPos); }

void SetGpsAlarmMemory(std::uint8_t* image, int n)
{
    PutBe16(image + layout::kGpsAlarmPos, static_cast<std::uint32_t>(n));
}

int GpsAlarmToSelIndex(int type, int group)
{
    // Choice positions 0 to 4 map to fixed type and group pairs, and type 2 groups 2 to 27 map to
    // 5 to 30. For example, type 2 group 5 gives 8, which SelIndexToGpsAlarm turns back into type
    // 2 group 5. Any other pair gives 0.
    switch (type) {
    case 0:
        return 0;
    case 3:
        return 1;
    case 1:
        return 2;
    case 2:
        if (group == 0)
            return 3;
        if (group == 1)
            return 4;
        return group >= 2 && group <= 27 ? group + 3 : 0;
    default:
        return 0;
    }
}

void SelIndexToGpsAlarm(int index, int* type, int* group)
{
    int t = 0;
    int g = 0;
    switch (index) {
    case 0:
        break;
    case 1:
        t = 3;
        break;
    case 2:
        t = 1;
        break;
    case 3:
        t = 2;
        break;
    case 4:
        t = 2;
        g = 1;
        break;
    // Negative indexes reach this branch and leave type 0 and group 0.
    default:
        if (index >= 5) {
            t = 2;
            g = index - 3;
        }
        break;
    }
    if (type)
        *type = t;
    if (group)
        *group = g;
}

std::string FormatGpsGroupLabel(const std::uint8_t* image, int n, int leadingBlank)
{
    // The letter is always written, but the name only when n indexes the group name table. For
    // example, n 2 gives "C: " followed by name 2.
    std::string out = leadingBlank == 1 ? " " : "";
    out += static_cast<char>('A' + n);
    out += ": ";
    if (n >= 0 && n < layout::kGpsGroupNameCount) {
        out += FixedFieldToText(image + layout::kGpsGroupNames + layout::kNameLen * n, layout::kNameLen, ' ');
    }
    return out;
}

// ---- NMEA sentences -----------------------------------------------------------------

namespace {

constexpr std::uint8_t kSentenceCodes[64] = {
    0,  5,  4,  19, 3,  17, 16, 38, 2,  14, 13, 35, 12, 33, 32, 52,
    1,  10, 9,  29, 8,  27, 26, 48, 7,  24, 23, 45, 22, 43, 42, 255,
    6,  21, 20, 41, 18, 40, 39, 56, 15, 37, 36, 55, 34, 54, 53, 255,
    11, 31, 30, 51, 28, 50, 49, 255, 25, 47, 46, 255, 44, 255, 255, 255,
};

constexpr int kSentenceTextWidth = 18;
// Display order of the sentences and their mask bits.
constexpr const char* kSentenceNames[6] = {"RMC", "GGA", "GLL", "GSA", "VTG", "GSV"};
constexpr int kSentenceBits[6] = {4, 3, 2, 1, 0, 5};

// Holds one text and one entry per mask. The texts live in the same object, so the entries' text
// pointers stay valid for as long as the static table exists.
struct SentenceTable {
    char texts[64][kSentenceTextWidth + 1];
    stSelSentence entries[64];

    SentenceTable()
    {
        for (int mask = 0; mask < 64; ++mask) {
            std::string text;
            int sentences = 0;
            // Names are appended in display order, not in bit order. For example, mask 24 sets
            // bits 4 and 3 and gives "RMC, GGA".
            for (int i = 0; i < 6; ++i) {
                if (!(mask & (1 << kSentenceBits[i])))
                    continue;
                if (sentences++)
                    text += ", ";
                text += kSentenceNames[i];
            }
            if (mask == 0)
                text = "OFF";
            else if (sentences >= 5)
                text = "Dummy";
            // Four names fill exactly 18 characters, and shorter texts are padded with blanks.
            // resize also truncates any longer text.
            text.resize(kSentenceTextWidth, ' ');
            // After resize, c_str gives 18 characters plus the terminator, which is 19 bytes.
            std::memcpy(texts[mask], text.c_str(), kSentenceTextWidth + 1);
            entries[mask] = {kSentenceCodes[mask], texts[mask]};
        }
    }
};

const SentenceTable& Sentences()
{
    // The table is built once, on the first call, as a function-local static.
    static const SentenceTable table;
    return table;
}

}  // namespace

const stSelSentence& GetSentenceEntry(int mask)
{
    return Sentences().entries[mask >= 0 && mask < 64 ? mask : 63];
}

// This reads the code table directly, so asking for a code never builds the text table.
int GetSentenceCode(int mask) { return mask >= 0 && mask < 64 ? kSentenceCodes[mask] : 255; }

std::string GetSentenceText(int mask) { return mask >= 0 && mask < 64 ? Sentences().entries[mask].text : ""; }

int PackSentenceFlags(const std::uint8_t* flags)
{
    // Only bit 0 of each flag byte counts. For example, RMC and GLL set gives 16 + 4 = 20.
    int mask = 0;
    for (int i = 0; i < 6; ++i)
        if (flags[i] & 1)
            mask |= 1 << kSentenceBits[i];
    return mask;
}

void UnpackSentenceFlags(int mask, std::uint8_t* flags)
{
    for (int i = 0; i < 6; ++i)
        flags[i] = (mask >> kSentenceBits[i]) & 1;
}

// Mode byte 2 rejects every combination whose code is 42 or more, which includes the 255 entries.
bool IsSentenceAllowed(int modeByte, int mask) { return !(modeByte == 2 && GetSentenceCode(mask) >= 42); }

bool IsSentenceFlagsAllowed(int modeByte, const std::uint8_t* flags)
{
    return IsSentenceAllowed(modeByte, PackSentenceFlags(flags));
}

bool FixGpsSentenceState(std::uint8_t* image)
{
    // The state changes only when it is 1 and the current flags are not allowed. It is then set to
    // 2 and true is returned.
    if (IsSentenceFlagsAllowed(image[layout::kGpsOutMode], image + layout::kGpsSentenceFlags) ||
        image[layout::kGpsOutState] != 1)
        return false;
    image[layout::kGpsOutState] = 2;
    return true;
}

bool CanSelectGpsState(int value, const std::uint8_t* image)
{
    // Only value 1 depends on the flags; every other value can always be chosen.
    return value != 1 || IsSentenceFlagsAllowed(image[layout::kGpsOutMode], image + layout::kGpsSentenceFlags);
}

namespace {

int CountBits26(std::uint32_t mask, int lo, int hi)
{
    int n = 0;
    // A k above 26 or below -5 maps outside bits 0 to 31 and is skipped. For example, lo 1 and hi
    // 3 count bits 25, 24 and 23.
    for (int k = lo; k <= hi; ++k) {
        const int bit = 26 - k;
        if (bit >= 0 && bit < 32 && ((mask >> bit) & 1))
            ++n;
    }
    return n;
}

}  // namespace

bool IsBitCountOutsideOneToFour(std::uint32_t mask, int lo, int hi)
{
    const int n = CountBits26(mask, lo, hi);
    return n == 0 || n >= 5;
}

bool IsBitCountZero(std::uint32_t mask, int lo, int hi) { return CountBits26(mask, lo, hi) == 0; }

// ---- the clock of new GPS memories -------------------------------------------------

namespace {

LocalTimeSource& TimeSource()
{
    // An empty function object here means the system clock is used.
    static LocalTimeSource source;
    return source;
}

LocalDateTime SystemLocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, which the return line corrects.
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

void SetLocalTimeSource(LocalTimeSource source) { TimeSource() = std::move(source); }

LocalDateTime GetLocalNow() { return TimeSource() ? TimeSource()() : SystemLocalNow(); }

void SetDateTimeToUtcNow(std::uint8_t* field6, std::int16_t utcOffsetMinutes)
{
    using namespace std::chrono;
    const LocalDateTime local = GetLocalNow();
    const sys_days day = year_month_day{year{local.year}, month{unsigned(local.month)}, std::chrono::day{unsigned(local.day)}};
    // The local civil time is handled as if it were UTC, so subtracting the shift gives UTC. For
    // example, 00:30 local with offset 540 gives 15:30 of the previous day.
    const sys_seconds utc = day + hours{local.hour} + minutes{local.minute} + seconds{local.second} -
                            minutes{UtcShiftMinutes(utcOffsetMinutes)};
    // floor keeps the time part non-negative even when the subtraction crosses back into an
    // earlier day.
    const sys_days utcDay = floor<days>(utc);
    DateToBcdDate(field6, utcDay);
    TimeToBcdTime(field6, utc - utcDay);
}

// ---- GPS dates and times ------------------------------------------------------------

namespace {

// The three bytes as numbers; false when one is not packed BCD.
bool ReadBcdTriple(const std::uint8_t* bytes, int (&out)[3])
{
    for (int i = 0; i < 3; ++i) {
        if (!IsBcdByte(bytes[i]))
            return false;
        out[i] = BcdToByte(bytes[i]);
    }
    return true;
}

}  // namespace

std::int16_t GetUtcOffsetSetting(const std::uint8_t* image)
{
    // The big-endian value is reinterpreted as signed, so negative offsets survive the read.
    return static_cast<std::int16_t>(GetBe16(image + layout::kUtcOffset));
}

// The unset value 32767 falls outside the limit and gives 0.
int UtcShiftMinutes(int offset) { return offset >= -kUtcOffsetLimit && offset <= kUtcOffsetLimit ? offset : 0; }

bool BcdDateToDateTime(const std::uint8_t* field6, std::chrono::sys_days& date)
{
    using namespace std::chrono;
    int n[3];
    if (!ReadBcdTriple(field6, n))
        return false;
    const year_month_day ymd{year{2000 + n[2]}, month{unsigned(n[1])}, day{unsigned(n[0])}};
    // ok() rejects month 0, day 0, and days past the end of their month, such as day 31 of month
    // 4.
    if (!ymd.ok())
        return false;
    date = ymd;
    return true;
}

bool BcdTimeToDateTime(const std::uint8_t* field6, std::chrono::seconds& time)
{
    int n[3];
    if (!ReadBcdTriple(field6 + 3, n) || n[0] > 23 || n[1] > 59 || n[2] > 59)
        return false;
    time = std::chrono::seconds{n[0] * 3600 + n[1] * 60 + n[2]};
    return true;
}

void DateToBcdDate(std::uint8_t* field6, std::chrono::sys_days date)
{
    using namespace std::chrono;
    const year_month_day ymd{date};
    field6[0] = ByteToBcd(static_cast<int>(unsigned(ymd.day())));
    field6[1] = ByteToBcd(static_cast<int>(unsigned(ymd.month())));
    // The double modulo keeps the two year digits in 0 to 99 even for years before year 0.
    field6[2] = ByteToBcd(((int(ymd.year()) % 100) + 100) % 100);
}

void TimeToBcdTime(std::uint8_t* field6, std::chrono::seconds time)
{
    // This wraps any duration into 0 to 86399. For example, -60 seconds becomes 86340, which is
    // 23:59:00.
    const long long s = ((time.count() % 86400) + 86400) % 86400;  // the time of day
    field6[3] = ByteToBcd(static_cast<int>(s / 3600));
    field6[4] = ByteToBcd(static_cast<int>(s / 60 % 60));
    field6[5] = ByteToBcd(static_cast<int>(s % 60));
}

bool IsDateTimeInRange(std::chrono::sys_seconds t)
{
    using namespace std::chrono;
    constexpr sys_days kFirst = 2000y / January / 2;
    // The upper bound is midnight at the start of the last day, so any later time that day is out
    // of range.
    constexpr sys_days kLast = 2099y / December / 30;
    return t >= kFirst && t <= kLast;
}

// ---- position symbols -----------------------------------------------------------------

namespace {

// 46 primary codes, 12 alternate codes, "VY", 15 more alternate codes.
constexpr const char* kSymbolCodes[kSymbolCodeCount] = {
    "/!", "/#", "/&", "/'", "/+", "/-", "/.", "//", "/:", "/;", "/<", "/=", "/>",
    "/C", "/E", "/K", "/L", "/O", "/P", "/R", "/S", "/T", "/U", "/V", "/W", "/X", "/Y",
    "/[", "/\\", "/^", "/_", "/`",
    "/a", "/b", "/f", "/g", "/h", "/j", "/k", "/n", "/p", "/r", "/s", "/u", "/v", "/y",
    "\\#", "\\&", "\\-", "\\.", "\\0", "\\;", "\\>", "\\L", "\\S", "\\U", "\\W", "\\Y",
    "VY",
    "\\^", "\\_", "\\a", "\\c", "\\g", "\\h", "\\j", "\\m", "\\n", "\\o", "\\s", "\\t", "\\u", "\\v", "\\x",
};

}  // namespace

// The index into this table is the symbol number used by FindSymbolCode.
const char* GetSymbolCodeAt(int n) { return n >= 0 && n < kSymbolCodeCount ? kSymbolCodes[n] : nullptr; }

int FindSymbolCode(const char* code2, bool overlayAsAlternate)
{
    char code[2] = {code2[0], code2[1]};
    const bool isVy = code[0] == 'V' && code[1] == 'Y';
    // "VY" is left as it is, because 'V' would otherwise count as an overlay character. For
    // example, "3#" is searched as "\#".
    if (overlayAsAlternate && !isVy && IsOverlayChar(static_cast<unsigned char>(code[0])))
        code[0] = '\\';
    // The search is linear and returns the first match, or 255 when none matches.
    for (int i = 0; i < kSymbolCodeCount; ++i)
        if (kSymbolCodes[i][0] == code[0] && kSymbolCodes[i][1] == code[1])
            return i;
    return 255;
}

bool IsOverlayChar(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }
bool IsPrimaryTableChar(int c) { return c == '/'; }
bool IsAlternateTableChar(int c) { return c == '\\' || IsOverlayChar(c); }
bool IsSymbolTableChar(int c) { return IsPrimaryTableChar(c) || IsAlternateTableChar(c); }
bool IsPermittedSymbolChar(int c) { return c >= '!' && c <= '~'; }

int ToSymbolOverlayChar(int c)
{
    if (IsOverlayChar(c) || c == '/' || c == '\\')
        return c;
    // For example, 'k' becomes 'K'; anything other than an overlay character, a lowercase letter,
    // '/' or '\' gives 255.
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    return 255;
}

// ---- symbol names ------------------------------------------------------------------------

namespace {

// The names live in the English and the Japanese catalog, whichever of the
// two the program shows: each language has a catalog reader of its own.
cmcGTex& SymbolNameCatalog(int language)
{
    static cmcGTex english;
    static cmcGTex japanese;
    // Every language value other than 1 uses the English reader. The source is set again on each
    // call.
    cmcGTex& catalog = language == 1 ? japanese : english;
    catalog.SetSource(BuiltinCatalog(language == 1 ? CatalogTableId::Japanese : CatalogTableId::English));
    return catalog;
}

std::string SymbolNameOf(const char* code2, int language)
{
    const unsigned char table = static_cast<unsigned char>(code2[0]);
    const unsigned char symbol = static_cast<unsigned char>(code2[1]);
    if (symbol < '!' || symbol > 0x80)
        return {};
    cmcGTex& catalog = SymbolNameCatalog(language);
    if (table == 'V' && symbol == 'Y')
        return catalog.GetText("GI_GpsSymbol_Name_VY");
    const int line = symbol - '!';
    if (IsPrimaryTableChar(table))
        return catalog.GetLine("GI_GpsSymbol_Name_Primary", line);
    if (!IsAlternateTableChar(table))
        return {};
    std::string name = catalog.GetLine("GI_GpsSymbol_Name_Alternate", line);
    if (!name.empty() && table != '\\')
        name += std::string(" (") + static_cast<char>(table) + ")";
    return name;
}

}  // namespace

bool GetSymbolName(const char* code2, std::string& out, int language, int width)
{
    // A negative width gives an empty out.
    const int w = std::max(width, 0);
    out.assign(w, ' ');
    const std::string name = SymbolNameOf(code2, language);
    if (!name.empty()) {
        TextToFixedField(reinterpret_cast<std::uint8_t*>(out.data()), w, name, ' ');
        return true;
    }
    // Without a name, at most the two code characters are copied into the blank field, and only
    // the printable ones.
    for (int i = 0; i < 2 && i < w; ++i)
        if (IsPrintableAscii(static_cast<unsigned char>(code2[i])))
            out[i] = code2[i];
    return false;
}
