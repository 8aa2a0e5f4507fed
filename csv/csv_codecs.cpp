/*
 * Turns the text of each CSV column into the code or value stored in a record, and back again.
 * Keyword columns go through tables of text-code pairs that CsvTextToCode and CsvCodeToText search
 * front to back. Some columns add rules of their own: they accept either decimal point, snap a
 * near tone frequency to a table entry, or pad a DTCS code. Number columns are read with
 * from_chars and the base helpers, and text columns are trimmed and cut to a byte width. Parsers
 * that repair an input report it through the caller's `corrections` or `cuts` counter or through a
 * boolean result.
 */
#include "csv/csv_codecs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/numutil.h"
#include "base/textutil.h"
#include "csv/csv_text.h"

// CsvCodeToText returns this for a code that no pair carries, so a formatter writes this word
// instead of failing.
const char* const kCsvNoText = "NOT_FOUND";

namespace {

// In every table the first matching text wins when reading, and the first pair with the code wins
// when writing. Where two texts share a code, the earlier text is the one written back.
constexpr stCsvKeyword kDup[] = {{"OFF", 0}, {"DUP-", 1}, {"DUP+", 2}};
constexpr stCsvKeyword kRptDup[] = {{"OFF", 0}, {"DUP-", 1}, {"DUP+", 2}, {"RPS", 3}};
// These texts always use '.', which ParseCsvTs and FormatCsvTs swap with the CSV separator. For
// example, "3,125kHz" reads as "3.125kHz", code 8.
constexpr stCsvKeyword kTs[] = {
    {"10Hz", 1},     {"100Hz", 4},   {"1kHz", 6},    {"3.125kHz", 8}, {"5kHz", 9},    {"6.25kHz", 10},
    {"8.33kHz", 12}, {"9kHz", 13},   {"10kHz", 14},  {"12.5kHz", 15}, {"15kHz", 16},  {"20kHz", 17},
    {"25kHz", 18},   {"30kHz", 19},  {"50kHz", 20},  {"100kHz", 21},  {"125kHz", 22}, {"200kHz", 24},
    {"Auto", 28},    {"-", 31},
};
// "DV" and "D-STAR" both read as 16, and code 16 is written back as "DV" because it comes first.
constexpr stCsvKeyword kMode[] = {{"AM", 8},  {"AM-N", 9},  {"FM", 13},     {"FM-N", 14},
                                  {"DV", 16}, {"Auto", 24}, {"D-STAR", 16}, {"-", 25}};
// ParseCsvMode consults this table only after kMode has failed; every text here stands for code 8
// and is never written.
constexpr stCsvKeyword kModeAlt[] = {{"S-AM (D)", 8}, {"S-AM (U)", 8}, {"S-AM (L)", 8},
                                     {"S-AM(D)", 8},  {"S-AM(U)", 8},  {"S-AM(L)", 8}};
// As in kMode, "D-STAR" reads like "DV", and code 2 is written as "DV".
constexpr stCsvKeyword kRptMode[] = {{"DV", 2}, {"FM", 0}, {"FM-N", 1}, {"D-STAR", 2}};
constexpr stCsvKeyword kSkip[] = {{"OFF", 0}, {"SKIP", 1}, {"PSKIP", 3}};
// Spelling variants share a code: "TSQL R" reads as 3 like "TSQL-R", and "TRAIN" reads as 10 like
// "TRAIN1". Formatting gives the first spelling of each, and ParseCsvToneMode treats the codes
// from 10 up as TRAIN modes.
constexpr stCsvKeyword kToneMode[] = {
    {"OFF", 0},     {"TONE", 1},    {"TSQL", 2},    {"TSQL-R", 3},          {"TSQL R", 3},
    {"DTCS", 4},    {"DTCS-R", 5},  {"DTCS R", 5},  {"DTCS(T)", 6},         {"TONE(T)/DTCS(R)", 7},
    {"DTCS(T)/TSQL(R)", 8},         {"TONE(T)/TSQL(R)", 9},  {"TRAIN1", 10}, {"TRAIN", 10},
    {"TRAIN2", 11},
};
constexpr stCsvKeyword kRptToneMode[] = {{"OFF", 0}, {"TONE", 1}, {"TSQL", 2}};
// The tones are in ascending order with codes 0 to 49. ToneTenths relies on every text ending in
// the two bytes "Hz".
constexpr stCsvKeyword kCtcss[] = {
    {"67.0Hz", 0}, {"69.3Hz", 1}, {"71.9Hz", 2}, {"74.4Hz", 3}, {"77.0Hz", 4},
    {"79.7Hz", 5}, {"82.5Hz", 6}, {"85.4Hz", 7}, {"88.5Hz", 8}, {"91.5Hz", 9},
    {"94.8Hz", 10}, {"97.4Hz", 11}, {"100.0Hz", 12}, {"103.5Hz", 13}, {"107.2Hz", 14},
    {"110.9Hz", 15}, {"114.8Hz", 16}, {"118.8Hz", 17}, {"123.0Hz", 18}, {"127.3Hz", 19},
    {"131.8Hz", 20}, {"136.5Hz", 21}, {"141.3Hz", 22}, {"146.2Hz", 23}, {"151.4Hz", 24},
    {"156.7Hz", 25}, {"159.8Hz", 26}, {"162.2Hz", 27}, {"165.5Hz", 28}, {"167.9Hz", 29},
    {"171.3Hz", 30}, {"173.8Hz", 31}, {"177.3Hz", 32}, {"179.9Hz", 33}, {"183.5Hz", 34},
    {"186.2Hz", 35}, {"189.9Hz", 36}, {"192.8Hz", 37}, {"196.6Hz", 38}, {"199.5Hz", 39},
    {"203.5Hz", 40}, {"206.5Hz", 41}, {"210.7Hz", 42}, {"218.1Hz", 43}, {"225.7Hz", 44},
    {"229.1Hz", 45}, {"233.6Hz", 46}, {"241.8Hz", 47}, {"250.3Hz", 48}, {"254.1Hz", 49},
};
// Every text has three digits, so ParseCsvDtcs pads shorter input before the look-up.
constexpr stCsvKeyword kDtcs[] = {
    {"023", 0}, {"025", 1}, {"026", 2}, {"031", 3}, {"032", 4}, {"036", 5}, {"043", 6}, {"047", 7},
    {"051", 8}, {"053", 9}, {"054", 10}, {"065", 11}, {"071", 12}, {"072", 13}, {"073", 14}, {"074", 15},
    {"114", 16}, {"115", 17}, {"116", 18}, {"122", 19}, {"125", 20}, {"131", 21}, {"132", 22}, {"134", 23},
    {"143", 24}, {"145", 25}, {"152", 26}, {"155", 27}, {"156", 28}, {"162", 29}, {"165", 30}, {"172", 31},
    {"174", 32}, {"205", 33}, {"212", 34}, {"223", 35}, {"225", 36}, {"226", 37}, {"243", 38}, {"244", 39},
    {"245", 40}, {"246", 41}, {"251", 42}, {"252", 43}, {"255", 44}, {"261", 45}, {"263", 46}, {"265", 47},
    {"266", 48}, {"271", 49}, {"274", 50}, {"306", 51}, {"311", 52}, {"315", 53}, {"325", 54}, {"331", 55},
    {"332", 56}, {"343", 57}, {"346", 58}, {"351", 59}, {"356", 60}, {"364", 61}, {"365", 62}, {"371", 63},
    {"411", 64}, {"412", 65}, {"413", 66}, {"423", 67}, {"431", 68}, {"432", 69}, {"445", 70}, {"446", 71},
    {"452", 72}, {"454", 73}, {"455", 74}, {"462", 75}, {"464", 76}, {"465", 77}, {"466", 78}, {"503", 79},
    {"506", 80}, {"516", 81}, {"523", 82}, {"526", 83}, {"532", 84}, {"546", 85}, {"565", 86}, {"606", 87},
    {"612", 88}, {"624", 89}, {"627", 90}, {"631", 91}, {"632", 92}, {"654", 93}, {"662", 94}, {"664", 95},
    {"703", 96}, {"712", 97}, {"723", 98}, {"731", 99}, {"732", 100}, {"734", 101}, {"743", 102}, {"754", 103},
};
constexpr stCsvKeyword kPolarity[] = {{"BOTH N", 2}, {"TN-RR", 3}, {"TR-RN", 4}, {"BOTH R", 5}};
constexpr stCsvKeyword kDvSql[] = {{"OFF", 0}, {"DSQL", 2}, {"CSQL", 4}};
constexpr stCsvKeyword kLetter[] = {
    {"A", 0},  {"B", 1},  {"C", 2},  {"D", 3},  {"E", 4},  {"F", 5},  {"G", 6},  {"H", 7},  {"I", 8},
    {"J", 9},  {"K", 10}, {"L", 11}, {"M", 12}, {"N", 13}, {"O", 14}, {"P", 15}, {"Q", 16}, {"R", 17},
    {"S", 18}, {"T", 19}, {"U", 20}, {"V", 21}, {"W", 22}, {"X", 23}, {"Y", 24}, {"Z", 25},
};
constexpr stCsvKeyword kRadioMode[] = {{"FM", 0}, {"AM", 1}};
constexpr stCsvKeyword kRadioSkip[] = {{"OFF", 0}, {"SKIP", 1}};
// Unlike kLetter, the letters start at 1 here because code 0 is OFF.
constexpr stCsvKeyword kGpsGroup[] = {
    {"OFF", 0}, {"A", 1},  {"B", 2},  {"C", 3},  {"D", 4},  {"E", 5},  {"F", 6},  {"G", 7},  {"H", 8},
    {"I", 9},   {"J", 10}, {"K", 11}, {"L", 12}, {"M", 13}, {"N", 14}, {"O", 15}, {"P", 16}, {"Q", 17},
    {"R", 18},  {"S", 19}, {"T", 20}, {"U", 21}, {"V", 22}, {"W", 23}, {"X", 24}, {"Y", 25}, {"Z", 26},
};
constexpr stCsvKeyword kOnOff[] = {{"OFF", 0}, {"ON", 1}};
constexpr stCsvKeyword kYesNo[] = {{"NO", 0}, {"YES", 1}};
constexpr stCsvKeyword kAccuracy[] = {{"None", 0}, {"Approximate", 1}, {"Exact", 2}};

// A well-formed "9999Hz" gives the same value, so the caller cannot tell it apart from a bad text.
constexpr std::uint32_t kCancellerError = 9999;

// Used to accept both ',' and '.' as the decimal point against table texts that always use '.'.
std::string Replace(std::string_view text, char from, char to)
{
    std::string s(text);
    for (char& c : s)
        if (c == from)
            c = to;
    return s;
}

// A lower-cased text ending in "hz" and longer than the suffix: the part
// before it; false otherwise.
bool StripHz(const std::string& lower, std::string& number)
{
    // A text of just "hz" fails the size test, so `number` is never empty when this returns true.
    if (lower.size() <= 2 || lower.compare(lower.size() - 2, 2, "hz") != 0)
        return false;
    number = lower.substr(0, lower.size() - 2);
    return true;
}

// Tone value of a table text, in tenths of a hertz ("88.5Hz" -> 885).
int ToneTenths(const char* text)
{
    // The last two bytes, the "Hz" of the table text, are dropped, and the number is read with '.'
    // whatever the CSV separator is.
    const double hz = TextToDoubleDef(std::string_view(text, std::strlen(text) - 2), '.', 0);
    std::int32_t tenths = 0;
    // The product is rounded rather than truncated, since a product such as 88.5 * 10 need not be
    // exact in binary.
    RoundToInt32(hz * 10, tenths);
    return tenths;
}

// MHz text to hertz, or `error` for an empty or invalid text. The value is
// range-checked before it is made an integer.
std::uint32_t ParseMegahertz(std::string_view text, std::uint32_t error)
{
    const std::string s = CsvTrim(text);
    if (s.empty())
        return error;
    // The largest 32-bit value doubles as the parse default, so a text that fails to parse, or
    // that reads as exactly 4294967295, returns `error`.
    constexpr double kInvalid = 4294967295.0;
    const double mhz = TextToDoubleDef(s, CsvDecimalSeparator(), kInvalid);
    if (mhz == kInvalid)
        return error;
    // To the nearest hertz; a value below 0 or beyond 32 bits gives 0.
    const double hz = std::floor(mhz * 1000000.0 + 0.5);
    // For example, "145.5" gives 145500000.5, which is floored to 145500000. "-1" gives -1000000
    // and returns 0, and so does a NaN, which fails both comparisons.
    if (!(hz >= 0.0 && hz <= 4294967295.0))
        return 0;
    return static_cast<std::uint32_t>(hz);
}

}  // namespace

// These spans view the static arrays above, which outlive every use, so the spans stay valid.
const CsvKeywordTable CsvDupTb{kDup};
const CsvKeywordTable CsvRptDupTb{kRptDup};
const CsvKeywordTable CsvTsTb{kTs};
const CsvKeywordTable CsvModeTb{kMode};
const CsvKeywordTable CsvModeAltTb{kModeAlt};
const CsvKeywordTable CsvRptModeTb{kRptMode};
const CsvKeywordTable CsvSkipTb{kSkip};
const CsvKeywordTable CsvToneModeTb{kToneMode};
const CsvKeywordTable CsvRptToneModeTb{kRptToneMode};
const CsvKeywordTable CsvCtcssTb{kCtcss};
const CsvKeywordTable CsvDtcsTb{kDtcs};
const CsvKeywordTable CsvPolarityTb{kPolarity};
const CsvKeywordTable CsvDvSqlTb{kDvSql};
const CsvKeywordTable CsvLetterTb{kLetter};
const CsvKeywordTable CsvRadioModeTb{kRadioMode};
const CsvKeywordTable CsvRadioSkipTb{kRadioSkip};
const CsvKeywordTable CsvGpsGroupTb{kGpsGroup};
const CsvKeywordTable CsvOnOffTb{kOnOff};
const CsvKeywordTable CsvYesNoTb{kYesNo};
const CsvKeywordTable CsvAccuracyTb{kAccuracy};

// ---- keyword look-up ------------------------------------------------------------------

std::uint32_t CsvTextToCode(std::string_view text, CsvKeywordTable table)
{
    // Both sides are lower-cased on every call during a linear scan. An empty or blank text
    // matches no pair and gives kCsvNoCode.
    const std::string key = CsvLowerCase(CsvTrim(text));
    for (const stCsvKeyword& pair : table)
        if (CsvLowerCase(pair.text) == key)
            return pair.code;
    return kCsvNoCode;
}

std::string CsvCodeToText(std::uint32_t code, CsvKeywordTable table)
{
    for (const stCsvKeyword& pair : table)
        if (pair.code == code)
            return pair.text;
    return kCsvNoText;
}

std::uint32_t ParseCsvTs(std::string_view text) { return CsvTextToCode(Replace(text, ',', '.'), CsvTsTb); }

// With ',' as the separator, code 8 writes "3,125kHz". kCsvNoText has no '.', so it passes through
// unchanged.
std::string FormatCsvTs(std::uint32_t code) { return Replace(CsvCodeToText(code, CsvTsTb), '.', CsvDecimalSeparator()); }

std::uint32_t ParseCsvMode(std::string_view text, int& corrections)
{
    const std::uint32_t code = CsvTextToCode(text, CsvModeTb);
    if (code != kCsvNoCode)
        return code;
    // An alternative AM text counts one correction and becomes code 8, so the file is rewritten
    // later with the main text of that code.
    if (CsvTextToCode(text, CsvModeAltTb) == kCsvNoCode)
        return kCsvNoCode;
    ++corrections;
    return 8;
}

std::string FormatCsvMode(std::uint32_t code) { return CsvCodeToText(code, CsvModeTb); }

std::uint32_t ParseCsvToneMode(std::string_view text, bool rejectTrain)
{
    constexpr std::uint32_t kFirstTrainMode = 10;
    const std::uint32_t code = CsvTextToCode(text, CsvToneModeTb);
    // With rejectTrain, a valid code of 10 or more becomes kCsvNoCode; otherwise the table result
    // passes through unchanged.
    return rejectTrain && code != kCsvNoCode && code >= kFirstTrainMode ? kCsvNoCode : code;
}

std::string FormatCsvToneMode(std::uint32_t code) { return CsvCodeToText(code, CsvToneModeTb); }

std::uint32_t ParseCsvCtcss(std::string_view text, int& corrections)
{
    // An exact table hit, with ',' taken as '.', counts no correction.
    const std::uint32_t code = CsvTextToCode(Replace(text, ',', '.'), CsvCtcssTb);
    if (code != kCsvNoCode)
        return code;
    std::string number;
    // The fallback needs the trimmed, lower-cased text to end in "hz", and it reads the number
    // before that suffix with '.' only.
    if (!StripHz(CsvLowerCase(CsvTrim(text)), number))
        return kCsvNoCode;
    const double hz = TextToDoubleDef(number, '.', 0);
    // Both bounds are exclusive, and a failed parse yields 0, which is rejected here.
    if (!(hz > 60.0 && hz < 300.0))
        return kCsvNoCode;
    // The nearest tone, the first of two equally near ones; distances in
    // thousandths of a hertz, so that ties are exact.
    std::int32_t wanted = 0;
    RoundToInt32(hz * 1000, wanted);
    std::uint32_t best = 0;
    std::int32_t bestDistance = INT32_MAX;
    for (const stCsvKeyword& pair : CsvCtcssTb) {
        // For example, "70Hz" wants 70000. 69.3Hz is 700 away and 71.9Hz is 1900 away, so code 1
        // is chosen. The strict < keeps the earlier of two tones at equal distance.
        const std::int32_t distance = std::abs(ToneTenths(pair.text) * 100 - wanted);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pair.code;
        }
    }
    // Even a fallback that lands exactly on a tone, such as "100Hz" against "100.0Hz", counts as a
    // correction.
    ++corrections;
    return best;
}

std::string FormatCsvCtcss(std::uint32_t code) { return Replace(CsvCodeToText(code, CsvCtcssTb), '.', CsvDecimalSeparator()); }

std::uint32_t ParseCsvDtcs(std::string_view text)
{
    std::string s = CsvTrim(text);
    // "23" becomes "023", which is code 0. A single digit gets only one '0': "5" becomes "05",
    // which no entry matches.
    if (s.size() < 3)
        s.insert(0, 1, '0');
    return CsvTextToCode(s, CsvDtcsTb);
}

std::string FormatCsvDtcs(std::uint32_t code) { return CsvCodeToText(code, CsvDtcsTb); }

// ---- numbers --------------------------------------------------------------------------

CsvNumber ReadCsvInteger(std::string_view text, std::int32_t& value)
{
    const std::string s = CsvTrim(text);
    std::string_view digits = s;
    // Only one '+' is dropped, so "++5" is NotNumber.
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits[0] == '+')
        return CsvNumber::NotNumber;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing bytes, as in "12a", make the text NotNumber; an overflow is handled below.
    if (end != digits.data() + digits.size() || (error != std::errc() && error != std::errc::result_out_of_range))
        return CsvNumber::NotNumber;
    if (error == std::errc::result_out_of_range) {
        // On overflow, from_chars leaves `value` unchanged, so it is set here to the limit for the
        // sign. For example, "99999999999" gives INT32_MAX and OutOfRange.
        value = digits[0] == '-' ? INT32_MIN : INT32_MAX;
        return CsvNumber::OutOfRange;
    }
    return CsvNumber::Ok;
}

int ParseCsvNumber(std::string_view text, int maximum)
{
    std::int32_t value = 0;
    // Only Ok passes, so an overflow also fails here. The error value 65535 cannot be told apart
    // from a real 65535 when the maximum allows it.
    if (ReadCsvInteger(text, value) != CsvNumber::Ok || value < 0 || (maximum != 0 && value > maximum))
        return static_cast<int>(kCsvNoCode);
    return value;
}

std::string FormatCsvNumber(int value, int digits)
{
    char text[32];
    // A width below 1 prints the plain number. For example, value 7 with digits 3 gives "007".
    std::snprintf(text, sizeof text, "%0*d", digits > 0 ? digits : 1, value);
    return text;
}

std::string FormatCsvInteger(long long value) { return std::to_string(value); }

std::uint32_t ParseCsvFrequency(std::string_view text) { return ParseMegahertz(text, 0); }

// An empty offset gives 0xFFFFFFFF rather than 0, which keeps a missing offset apart from an
// offset of 0.
std::uint32_t ParseCsvOffset(std::string_view text) { return ParseMegahertz(text, 0xFFFFFFFFu); }

std::string FormatCsvFrequency(std::uint32_t hz)
{
    char text[32];
    // The whole megahertz are written first, then the remainder padded to six digits. With '.',
    // 145500000 gives "145.500000" and 500 gives "0.000500".
    std::snprintf(text, sizeof text, "%u%c%06u", hz / 1000000u, CsvDecimalSeparator(), hz % 1000000u);
    return text;
}

std::string FormatCsvOffset(std::uint32_t hz) { return FormatCsvFrequency(hz); }

std::string FormatCsvFrequencyOrEmpty(std::uint32_t hz) { return hz == 0 ? std::string() : FormatCsvFrequency(hz); }

std::uint32_t ParseCsvCanceller(std::string_view text)
{
    std::string number;
    // The suffix is matched in any letter case; for example, "88hz" gives 88.
    if (!StripHz(CsvLowerCase(CsvTrim(text)), number))
        return kCancellerError;
    std::int32_t value = 0;
    // OutOfRange still passes with INT32_MAX, which the clamp turns into 65535. Negative values
    // and fractions such as "88.5Hz" give kCancellerError.
    if (ReadCsvInteger(number, value) == CsvNumber::NotNumber || value < 0)
        return kCancellerError;
    return std::min<std::uint32_t>(static_cast<std::uint32_t>(value), 65535);
}

std::string FormatCsvCanceller(std::uint32_t value) { return FormatCsvInteger(value) + "Hz"; }

// ---- texts ----------------------------------------------------------------------------

std::string FitCsvText(std::string_view text, int width, int& cuts)
{
    // A negative width skips the cut. Trimming alone already counts as a change: "ABC " becomes
    // "ABC" and increments `cuts`.
    std::string s = TrimRightBlanks(text);
    if (width >= 0 && s.size() > static_cast<std::size_t>(width))
        s = std::string(LeadingBytes(s, static_cast<std::size_t>(width)));
    if (s != text)
        ++cuts;
    return s;
}

bool ParseCsvName(std::string_view text, char* field, int width)
{
    int cuts = 0;
    const std::string fitted = FitCsvText(text, width, cuts);
    // The field always receives `width` bytes, padded with blanks after the fitted text.
    TextToFixedField(reinterpret_cast<std::uint8_t*>(field), width, fitted, ' ');
    return cuts != 0;
}

bool ParseCsvNameText(std::string_view text, std::string& out, int width)
{
    int cuts = 0;
    // The text is trimmed again because the cut can end on a blank: "AB CD" at width 3 fits to "AB
    // ", which is stored as "AB".
    out = TrimRightBlanks(FitCsvText(text, width, cuts));
    return cuts != 0;
}

std::string FormatCsvName(const char* field, int width) { return MakeCsvName(field, width); }

bool ParseCsvCallSign(std::string_view text, char* field8)
{
    std::string s = ToHalfWidthText(text);
    const bool changed = s != text || s.size() > 8;
    // The cut is by bytes and comes after the half-width conversion.
    if (s.size() > 8)
        s.resize(8);
    TextToFixedField(reinterpret_cast<std::uint8_t*>(field8), 8, s, ' ');
    return changed;
}

std::string FormatCsvCallSign(const char* field8) { return MakeCsvCallText(field8, 8); }

std::string FormatCsvShortField(const char* field4) { return MakeCsvCallText(field4, 4); }
