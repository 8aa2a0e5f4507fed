#pragma once
// Numbers and packed bytes: range tests, packed BCD and nibbles, bit sets of
// the memory image and their block moves, unit conversions, texts to and from
// times, dates and decimal numbers, and the display forms of a stored position.
// No state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---- Ranges ---------------------------------------------------------------

// low <= v <= high compared as unsigned 32-bit numbers, so a negative value
// lies outside any range with non-negative bounds.
bool IsInRange(std::uint32_t v, std::uint32_t low, std::uint32_t high);

// Sets v to low when below, to high when above; true when v changed.
bool ClampToRange(int low, int high, int& v);

// Floating-point to integer conversions that check the range before the cast
// (a cast of an out-of-range value is undefined). False for NaN and values
// whose result does not fit; out is then left unchanged.
bool TruncToInt32(double value, std::int32_t& out);
bool RoundToInt32(double value, std::int32_t& out);  // half away from zero

// ---- Packed BCD and nibbles -------------------------------------------------
// A packed BCD byte holds the tens digit in its high nibble. Nibble i of an
// array is the high nibble of byte i/2 when i is even, the low one when odd.

bool IsBcdByte(std::uint8_t b);
bool IsPackedBcd(const std::uint8_t* bytes, int n);  // true for n < 1
int BcdToByte(std::uint8_t b);                        // no check
std::uint8_t ByteToBcd(int v);                        // v in 0..99
void WordToBcd2(std::uint8_t* out, int v);            // v in 0..9999, two bytes
std::uint32_t BcdBytesToInt(const std::uint8_t* bytes, int n);  // most significant first
void IntToBcdBytes(std::uint8_t* dst, int n, std::uint32_t value);
int GetNibble(const std::uint8_t* bytes, int i);
void SetNibble(std::uint8_t* bytes, int i, int v);

// ---- Bit sets ---------------------------------------------------------------
// Bit i is bit i%8 of byte i/8, bit 0 the least significant.

bool TestBit(const std::uint8_t* bytes, int i);
void SetBit(std::uint8_t* bytes, int i, int on);

// value becomes its low n bits in reverse order (bit 0 -> bit n-1); higher
// bits become 0; n < 1 gives 0.
void ReverseBits(std::uint32_t& value, int n);

// Block moves on bits low..high; nothing happens unless first <= last and
// both lie within low..high.
// Carry: the block first..last moves one place down (dir < 0) or up (dir > 0);
// the neighbouring bit takes the place the block left. Nothing happens when
// that neighbour lies outside low..high.
void CarryBitBlock(std::uint8_t* bits, int low, int high, int first, int last, int dir);
// Insert: last-first+1 bits of value at first; bits pushed beyond high are lost.
void InsertBitBlock(std::uint8_t* bits, int low, int high, int first, int last, int value);
// Delete: removes first..last; the bits above move down, the freed top bits take value.
void DeleteBitBlock(std::uint8_t* bits, int low, int high, int first, int last, int value);

// ---- Units (integer arithmetic, divisions truncate) --------------------------

enum DistanceUnit { kUnitKm = 0, kUnitNauticalMile = 1, kUnitStatuteMile = 2 };

// value unchanged when 0, equal to invalid, or from == to; invalid for an
// unknown unit code; else value in metres divided by the metres of `to`.
std::uint32_t ConvertDistanceUnit(std::uint32_t value, std::uint32_t invalid, int from, int to);
std::uint32_t KnotsToKmh(std::uint32_t v);  // 65535 passes through unchanged
std::uint32_t KnotsToMph(std::uint32_t v);
std::uint32_t KmhToKnots(std::uint32_t v);
std::uint32_t MphToKnots(std::uint32_t v);

std::uint32_t FeetToMetres(std::uint32_t v);  // rounded to nearest
std::uint32_t MetresToFeet(std::uint32_t v);  // rounded to nearest
std::int32_t FeetToMetresSigned(std::int32_t v);
std::int32_t MetresToFeetSigned(std::int32_t v);

int FahrenheitToTenthsCelsius(std::int16_t f);
std::uint32_t HundredthsInchToTenthsMm(std::uint16_t v);
std::uint32_t MphToTenthsMps(std::uint16_t v);
std::uint32_t MphToTenthsKmh(std::uint16_t v);
std::uint32_t MphToTenthsKnots(std::uint16_t v);
std::uint32_t TenthsMbarToTenthsInHg(std::uint32_t v);
std::uint32_t TenthsMbarToMmHg(std::uint32_t v);

// ---- Texts and numbers ------------------------------------------------------
// Date-time values count days from 30 December 1899, the time of day as the
// fraction.

// A time of day "h:mm" or "h:mm:ss", optionally followed by AM or PM. On
// success out is the fraction of a day; else out is 0 and the result false.
bool TryTextToTime(double& out, std::string_view text);
// A date in the order of the locale's short date format, with its separator
// (or '/', '-', '.'); a missing year is the current one, a two-digit year is
// taken in 2000..2099. out is the date value (0 when it does not parse); true
// when that value rounded to a whole number is not 0.
bool TryTextToDate(double& out, std::string_view text);
// Civil date <-> date value. DecodeDate fails (false, outputs unchanged)
// outside the years 1..9999 and for NaN.
double EncodeDate(int year, int month, int day);
bool DecodeDate(double value, int& year, int& month, int& day);

// Digits, a leading '-' and `sep` as the decimal separator; anything else,
// an empty text, a lone '-' or two separators give def.
double TextToDoubleDef(std::string_view text, char sep, double def);
// Every reader below works without the C library's locale, so a locale that
// writes a decimal comma never changes a typed, stored or received value.

// The decimal number at the start of a text after white space: an optional
// sign, digits and at most one '.' with more digits; what follows is not part
// of it (so "1e9" is 1 and "0x64" is 0, and there is no "inf" or "nan"). 0 when
// there are no digits.
double LeadingDecimal(std::string_view text);
// The number at the start of a text as the C library's integer readers take
// it in base 10 or 16: white space, an optional sign, in base 16 an optional
// "0x" or "0X", then digits; what follows is not part of it; 0 when there are
// no digits. A '-' negates the value. nullopt when the digits stand for more
// than 32 bits.
std::optional<std::int64_t> LeadingCNumber(std::string_view text, int base);
// Fixed-point text: rounded to `precision` significant digits, `digits`
// decimals, `sep` as the decimal separator (scientific form when the integer
// part has more digits than `precision`).
std::string DoubleToTextFixed(double value, char sep, int precision, int digits);

// Value of a hex digit 0-9, A-F, a-f; -1 for any other character.
int HexDigitValue(char c);

// The first n characters (0..255) of text as hex digit pairs, high nibble
// first (an odd last digit fills only the high nibble). 0, or -1 at the first
// character that is not a hex digit (the bytes written before it stay).
int HexTextToBytes(std::uint8_t* out, std::string_view text, int n);
// Appends the bytes as upper-case hex digit pairs, high nibble first.
void AppendHexBytes(std::string& out, const std::uint8_t* bytes, std::size_t n);

// Multi-byte values in byte arrays: big-endian (the radio's memory, frames and
// clone-file addresses) and little-endian (the program's working tables).
inline std::uint16_t GetBe16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t GetBe32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline void PutBe16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void PutBe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}
inline std::uint32_t GetLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline void PutLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Copies src without its terminator; returns the position after the last byte.
char* CopyCharsReturnEnd(char* dst, const char* src);

// One character: 0xDF (the degree sign used in Japanese) when flag is set,
// else 0xB0.
std::string GetDegreeSign(bool flag);

// ---- Positions ----------------------------------------------------------------
// A stored position is 4 bytes: whole degrees, minutes x 1000 (big-endian
// 16 bits), hemisphere byte. Results are 4 bytes: degrees, two numbers,
// hemisphere byte copied unchanged.

void PositionToDegMinSec(std::uint8_t* out, const std::uint8_t* pos);
void PositionToDegMinHundredths(std::uint8_t* out, const std::uint8_t* pos);
void PositionToDecimalDegrees(std::uint8_t* out, const std::uint8_t* pos);

// Two digit characters of seconds -> three digits of thousandths of a minute
// ("000" for an empty text).
std::string SecondsToMinuteFractionText(std::string_view in);
// Four digits of ten-thousandths of a minute -> two digits of seconds rounded
// to nearest; returns 1 (and "00") when that reaches 60, else 0.
int MinuteFractionToSecondsText(std::string& out, std::string_view in);
