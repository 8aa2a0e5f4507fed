#pragma once
// Field codecs of the CSV files: each column holds one field of a record as
// text. Parsers take the raw field text (they trim it and ignore letter case
// where keywords are compared) and return the error value of their type
// instead of failing; formatters never fail (a code without a text gives
// "NOT_FOUND"). Numbers are read and written without the C library's locale;
// the decimal separator is the CSV one (csv_text.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ---- keyword tables -----------------------------------------------------------------

struct stCsvKeyword {
    const char* text;
    std::uint32_t code;
};
using CsvKeywordTable = std::span<const stCsvKeyword>;

constexpr std::uint32_t kCsvNoCode = 65535;  // a text without a code
extern const char* const kCsvNoText;         // "NOT_FOUND": a code without a text

// Text to code: the first pair whose text equals the trimmed text, letter
// case aside; kCsvNoCode when none does. Code to text: the first pair's text.
std::uint32_t CsvTextToCode(std::string_view text, CsvKeywordTable table);
std::string CsvCodeToText(std::uint32_t code, CsvKeywordTable table);

extern const CsvKeywordTable CsvDupTb;         // duplex of channels
extern const CsvKeywordTable CsvRptDupTb;      // duplex of the repeater list
extern const CsvKeywordTable CsvTsTb;          // tuning step
extern const CsvKeywordTable CsvModeTb;        // operating mode
extern const CsvKeywordTable CsvModeAltTb;     // other texts of AM
extern const CsvKeywordTable CsvRptModeTb;     // repeater-list mode
extern const CsvKeywordTable CsvSkipTb;        // channel skip
extern const CsvKeywordTable CsvToneModeTb;    // channel tone mode
extern const CsvKeywordTable CsvRptToneModeTb; // repeater-list tone mode
extern const CsvKeywordTable CsvCtcssTb;       // tone frequency, 50 tones
extern const CsvKeywordTable CsvDtcsTb;        // DTCS code, 104 codes
extern const CsvKeywordTable CsvPolarityTb;    // DTCS polarity
extern const CsvKeywordTable CsvDvSqlTb;       // digital squelch
extern const CsvKeywordTable CsvLetterTb;      // radio-memory group A..Z
extern const CsvKeywordTable CsvRadioModeTb;   // radio-memory mode
extern const CsvKeywordTable CsvRadioSkipTb;   // radio-memory skip
extern const CsvKeywordTable CsvGpsGroupTb;    // GPS group OFF, A..Z
extern const CsvKeywordTable CsvOnOffTb;
extern const CsvKeywordTable CsvYesNoTb;
extern const CsvKeywordTable CsvAccuracyTb;    // position accuracy of the repeater list

// The plain keyword codecs.
inline std::uint32_t ParseCsvDup(std::string_view text) { return CsvTextToCode(text, CsvDupTb); }
inline std::string FormatCsvDup(std::uint32_t code) { return CsvCodeToText(code, CsvDupTb); }
inline std::uint32_t ParseCsvRptDup(std::string_view text) { return CsvTextToCode(text, CsvRptDupTb); }
inline std::string FormatCsvRptDup(std::uint32_t code) { return CsvCodeToText(code, CsvRptDupTb); }
inline std::uint32_t ParseCsvRptMode(std::string_view text) { return CsvTextToCode(text, CsvRptModeTb); }
inline std::string FormatCsvRptMode(std::uint32_t code) { return CsvCodeToText(code, CsvRptModeTb); }
inline std::uint32_t ParseCsvSkip(std::string_view text) { return CsvTextToCode(text, CsvSkipTb); }
inline std::string FormatCsvSkip(std::uint32_t code) { return CsvCodeToText(code, CsvSkipTb); }
inline std::uint32_t ParseCsvRptToneMode(std::string_view text) { return CsvTextToCode(text, CsvRptToneModeTb); }
inline std::string FormatCsvRptToneMode(std::uint32_t code) { return CsvCodeToText(code, CsvRptToneModeTb); }
inline std::uint32_t ParseCsvPolarity(std::string_view text) { return CsvTextToCode(text, CsvPolarityTb); }
inline std::string FormatCsvPolarity(std::uint32_t code) { return CsvCodeToText(code, CsvPolarityTb); }
inline std::uint32_t ParseCsvDvSql(std::string_view text) { return CsvTextToCode(text, CsvDvSqlTb); }
inline std::string FormatCsvDvSql(std::uint32_t code) { return CsvCodeToText(code, CsvDvSqlTb); }
inline std::uint32_t ParseCsvLetter(std::string_view text) { return CsvTextToCode(text, CsvLetterTb); }
inline std::string FormatCsvLetter(std::uint32_t code) { return CsvCodeToText(code, CsvLetterTb); }
inline std::uint32_t ParseCsvRadioMode(std::string_view text) { return CsvTextToCode(text, CsvRadioModeTb); }
inline std::string FormatCsvRadioMode(std::uint32_t code) { return CsvCodeToText(code, CsvRadioModeTb); }
inline std::uint32_t ParseCsvRadioSkip(std::string_view text) { return CsvTextToCode(text, CsvRadioSkipTb); }
inline std::string FormatCsvRadioSkip(std::uint32_t code) { return CsvCodeToText(code, CsvRadioSkipTb); }
inline std::uint32_t ParseCsvGpsGroup(std::string_view text) { return CsvTextToCode(text, CsvGpsGroupTb); }
inline std::string FormatCsvGpsGroup(std::uint32_t code) { return CsvCodeToText(code, CsvGpsGroupTb); }
inline std::uint32_t ParseCsvOnOff(std::string_view text) { return CsvTextToCode(text, CsvOnOffTb); }
inline std::string FormatCsvOnOff(std::uint32_t code) { return CsvCodeToText(code, CsvOnOffTb); }
inline std::uint32_t ParseCsvYesNo(std::string_view text) { return CsvTextToCode(text, CsvYesNoTb); }
inline std::string FormatCsvYesNo(std::uint32_t code) { return CsvCodeToText(code, CsvYesNoTb); }
inline std::uint32_t ParseCsvAccuracy(std::string_view text) { return CsvTextToCode(text, CsvAccuracyTb); }
inline std::string FormatCsvAccuracy(std::uint32_t code) { return CsvCodeToText(code, CsvAccuracyTb); }

// The codecs with rules of their own.
// Tuning step: ',' and '.' both read as the decimal point; written with the
// CSV decimal separator.
std::uint32_t ParseCsvTs(std::string_view text);
std::string FormatCsvTs(std::uint32_t code);
// Mode: an AM text of CsvModeAltTb gives 8 (AM) and one correction.
std::uint32_t ParseCsvMode(std::string_view text, int& corrections);
std::string FormatCsvMode(std::uint32_t code);
// Tone mode: with `rejectTrain` the TRAIN modes (10 and up) give kCsvNoCode.
std::uint32_t ParseCsvToneMode(std::string_view text, bool rejectTrain);
std::string FormatCsvToneMode(std::uint32_t code);
// Tone frequency: a table text (either decimal point), else a number with
// "Hz" strictly between 60 and 300 Hz gives the nearest tone and one
// correction.
std::uint32_t ParseCsvCtcss(std::string_view text, int& corrections);
std::string FormatCsvCtcss(std::uint32_t code);
// DTCS code: a text of one or two characters gets one leading '0'.
std::uint32_t ParseCsvDtcs(std::string_view text);
std::string FormatCsvDtcs(std::uint32_t code);

// ---- numbers --------------------------------------------------------------------------

// How a decimal integer text (optional sign, digits) reads.
enum class CsvNumber { Ok, NotNumber, OutOfRange };
// The trimmed text as a 32-bit integer: OutOfRange for a well-formed
// integer beyond the 32-bit range, NotNumber for anything else.
CsvNumber ReadCsvInteger(std::string_view text, std::int32_t& value);

// Decimal integer of the trimmed text; 65535 when it is not one, negative,
// or above `maximum` (0: no upper bound).
int ParseCsvNumber(std::string_view text, int maximum);
// "%d", or zero-padded to `digits` when not 0.
std::string FormatCsvNumber(int value, int digits);
std::string FormatCsvInteger(long long value);

// Frequencies in MHz with the CSV decimal separator, rounded to the nearest
// hertz. Empty or invalid: 0 (frequency) or 0xFFFFFFFF (offset); a value
// below 0 or beyond 32 bits of hertz gives 0.
std::uint32_t ParseCsvFrequency(std::string_view text);
std::uint32_t ParseCsvOffset(std::string_view text);
// Six decimals ("145.500000"); the empty form writes nothing for 0.
std::string FormatCsvFrequency(std::uint32_t hz);
std::string FormatCsvOffset(std::uint32_t hz);
std::string FormatCsvFrequencyOrEmpty(std::uint32_t hz);

// Canceller frequency: "<digits>Hz"; 9999 when the text is not of that
// form; at most 65535.
std::uint32_t ParseCsvCanceller(std::string_view text);
std::string FormatCsvCanceller(std::uint32_t value);

// ---- texts ----------------------------------------------------------------------------

// Trailing blanks (also full-width ones) removed, then cut to `width` bytes
// without splitting a double-byte character; `cuts` grows by one when the
// result differs from the text.
std::string FitCsvText(std::string_view text, int width, int& cuts);
// The fitted text into a blank-padded field of `width` bytes; true when the
// fitting changed the text.
bool ParseCsvName(std::string_view text, char* field, int width);
// The fitted text without trailing blanks.
bool ParseCsvNameText(std::string_view text, std::string& out, int width);
std::string FormatCsvName(const char* field, int width);
// Call sign: full-width characters to half-width and cut to 8 bytes (true
// when either changed it) into the blank-padded 8-byte field.
bool ParseCsvCallSign(std::string_view text, char* field8);
// Without trailing blanks; a control byte (a damaged image) as a blank.
std::string FormatCsvCallSign(const char* field8);
// A 4-byte field (a call sign's suffix) likewise.
std::string FormatCsvShortField(const char* field4);
