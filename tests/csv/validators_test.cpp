// The checks of imported values, and the text form of lines: splitting with
// quotes, names without separators or line ends, the byte-order mark.
#include <cstring>

#include "csv/csv_fixture.h"
#include "csv/csv_text.h"
#include "csv/csv_validators.h"

namespace {

using CsvValidators = CsvTest;

using Bytes = std::vector<std::uint8_t>;

// ParseCsvInteger trims blanks and truncates decimals toward zero: 1.9 gives 1 and -3.7 gives -3.
// An empty or non-numeric field gives -1.
TEST_F(CsvValidators, IntegersTruncateAndANumberBeyond32BitsIsNoNumber)
{
    const std::pair<const char*, int> cases[] = {{" 12 ", 12}, {"1.9", 1}, {"-3.7", -3}, {"", -1}, {"A", -1}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseCsvInteger(text), value) << text;
    // Once the low 32 bits of the value: 4294967296 read as 0, 3000000000 as
    // a negative number.
    bool outOfRange = false;
    // With the optional flag, a value beyond 32 bits returns -1 and sets the flag. The negative
    // side behaves the same way.
    EXPECT_EQ(ParseCsvInteger("4294967296", &outOfRange), -1);
    EXPECT_TRUE(outOfRange);
    EXPECT_EQ(ParseCsvInteger("-3000000000", &outOfRange), -1);
    EXPECT_TRUE(outOfRange);
    // The largest signed 32-bit value still parses, and the flag left true by the call before is
    // reset to false. Callers need not clear it themselves.
    EXPECT_EQ(ParseCsvInteger("2147483647", &outOfRange), 2147483647);
    EXPECT_FALSE(outOfRange);
}

// FilterCsvCallSign works in place on 8 bytes. It raises lower case, turns '-' into a blank and
// turns the leading two-byte sequence into two blanks. It returns whether anything changed.
TEST_F(CsvValidators, CallSignsKeepCapitalsDigitsAndSlashes)
{
    struct Case {
        const char* in;
        const char* out;
        bool changed;
    };
    const Case cases[] = {{"ja1abc  ", "JA1ABC  ", true},
                          {"JA1ABC/P", "JA1ABC/P", false},
                          {"JA1-ABC ", "JA1 ABC ", true},
                          {"\x82\x60JA1   ", "  JA1   ", true}};
    for (const Case& c : cases) {
        char call[8];
        // Each input is exactly 8 bytes long, so the copy takes no terminator.
        std::memcpy(call, c.in, 8);
        EXPECT_EQ(FilterCsvCallSign(call), c.changed) << c.in;
        EXPECT_EQ(std::string(call, 8), c.out);
    }
    char name[6] = {'A', '\x81', '\x40', '\x83', ',', '\x01'};  // a pair, a broken pair, a control byte
    // CleanCsvText keeps 'A' and the complete pair. It blanks the lone lead byte, the separator
    // and the control byte, and returns true because something changed.
    EXPECT_TRUE(CleanCsvText(name, 6));
    EXPECT_EQ(std::string(name, 6), "A\x81\x40   ");
}

TEST_F(CsvValidators, OffsetsPositionsAndAltitudes)
{
    // UTC offsets in minutes are cut toward zero to a multiple of 5: -543 gives -540 and -7 gives
    // -5. 841 and 65535 are out of range and return the unset value passed in, 32767.
    EXPECT_EQ(CheckCsvUtcOffset(540, 32767), 540);
    EXPECT_EQ(CheckCsvUtcOffset(-543, 32767), -540);
    EXPECT_EQ(CheckCsvUtcOffset(-7, 32767), -5);
    EXPECT_EQ(CheckCsvUtcOffset(841, 32767), 32767);
    EXPECT_EQ(CheckCsvUtcOffset(65535, 32767), 32767);

    // Each position is a degree byte, a 16-bit big-endian minutes value and a hemisphere letter.
    // In minutes60 that value is 0xEA60, which is 60000.
    const std::uint8_t lat91[4] = {91, 0, 0, 'N'}, latE[4] = {10, 0, 0, 'E'}, lon180[4] = {180, 0, 0, 'W'},
                       minutes60[4] = {10, 0xEA, 0x60, 'N'};
    // A latitude of 91 fails, and so does the letter 'E' for a latitude. A longitude of 180 W
    // passes.
    EXPECT_FALSE(IsValidCsvPosition(lat91, true));
    EXPECT_FALSE(IsValidCsvPosition(latE, true));
    EXPECT_TRUE(IsValidCsvPosition(lon180, false));
    EXPECT_FALSE(IsValidCsvPosition(minutes60, true));

    // 328085 is one past the accepted top. 0x7FFFFFFF passes; it is the altitude a new GPS memory
    // receives.
    EXPECT_TRUE(IsValidCsvAltitude(-328084));
    EXPECT_FALSE(IsValidCsvAltitude(328085));
    EXPECT_TRUE(IsValidCsvAltitude(0x7FFFFFFF));

    std::uint32_t offset = 600001;
    // SnapCsvRptOffset moves 600001 down to 600000 and returns true to report the change.
    EXPECT_TRUE(SnapCsvRptOffset(offset));
    EXPECT_EQ(offset, 600000u);
}

TEST_F(CsvValidators, GpsDateTimesMoveToUtcOrBecomeUnset)
{
    struct Case {
        Bytes in;
        int offset;
        Bytes out;
        int result;
    };
    // Each block holds six BCD bytes: day, month, year, hour, minute, second. The offset in
    // minutes is subtracted: 12:00 at +540 becomes 03:00. 02:00 on 01/01/10 at +540 goes back to
    // 17:00 on 31/12/09. The result is 1 whenever a part had to be marked unset with 0x99.
    const Case cases[] = {
        {{0x10, 0x10, 0x10, 0x12, 0x00, 0x00}, 540, {0x10, 0x10, 0x10, 0x03, 0x00, 0x00}, 0},
        {{0x10, 0x10, 0x10, 0x12, 0x00, 0x00}, -300, {0x10, 0x10, 0x10, 0x17, 0x00, 0x00}, 0},
        {{0x01, 0x01, 0x10, 0x02, 0x00, 0x00}, 540, {0x31, 0x12, 0x09, 0x17, 0x00, 0x00}, 0},  // the day before
        {{0x10, 0x10, 0x10, 0x25, 0x00, 0x00}, 0, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 1},    // 25:00
        {{0x30, 0x02, 0x10, 0x12, 0x00, 0x00}, 0, {0x99, 0x99, 0x99, 0x12, 0x00, 0x00}, 1},    // 30 February
        {{0x01, 0x01, 0x00, 0x12, 0x00, 0x00}, 0, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 1},    // 2000/01/01
        {{0x30, 0x12, 0x99, 0x23, 0x00, 0x00}, 0, {0x30, 0x12, 0x99, 0x23, 0x00, 0x00}, 0},    // 2099/12/30
        {{0x10, 0x10, 0x10, 0x99, 0x99, 0x99}, 540, {0x10, 0x10, 0x10, 0x99, 0x99, 0x99}, 1},  // no time
        {{0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 540, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99}, 0},
        {{0x99, 0x99, 0x99, 0x01, 0x00, 0x00}, 540, {0x99, 0x99, 0x99, 0x16, 0x00, 0x00}, 0},  // time alone
        {{0xFF, 0xFF, 0xFF, 0x12, 0x00, 0x00}, 0, {0x99, 0x99, 0x99, 0x12, 0x00, 0x00}, 1},
    };
    for (const Case& c : cases) {
        // CheckCsvGpsDateTime reads the offset from the image, not from an argument, so the offset
        // is written at byte 248500 before each check.
        PutBe16(img() + 248500, static_cast<std::uint32_t>(c.offset));
        Bytes block = c.in;
        EXPECT_EQ(CheckCsvGpsDateTime(block.data(), img()), c.result);
        EXPECT_EQ(block, c.out);
    }
}

TEST_F(CsvValidators, LinesSplitAtSeparatorsAndQuotedFieldsAsSpreadsheetsWriteThem)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    // A quote opens a quoted field only at the field's start, and only when its closing quote is
    // followed by the separator or the line end. In every other case the bytes are kept as they
    // are, quotes included.
    const Case cases[] = {
        {"a,b,,d", {"a", "b", "", "d"}},
        {"a,", {"a", ""}},
        {"", {""}},
        {"\"x,y\",\"say \"\"hi\"\"\"", {"x,y", "say \"hi\""}},
        {"a\"b,c", {"a\"b", "c"}},  // a quote inside a field is a character
        // A field is quoted only when its closing quote ends it; any other
        // is read as it stands.
        {"\"Q\" 4,b", {"\"Q\" 4", "b"}},
        {"\"open,b", {"\"open", "b"}},
        {"a,\"open \"\"x", {"a", "\"open \"\"x"}},
        {"\"closed\"x,\"\"", {"\"closed\"x", ""}},
        {"\"\"\"\"", {"\""}},
        // A first byte of a double-byte character before the separator does
        // not take it as its second byte: the separator still splits.
        {"AB\x81,C", {"AB\x81", "C"}},
        {"\x83\x5C,\x83\x41", {"\x83\x5C", "\x83\x41"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields;
        SplitCsvLine(c.line, ',', fields);
        EXPECT_EQ(fields, c.fields) << c.line;
    }
    // JoinCsvLine quotes a field that holds a quote or the separator, doubles its quotes, and ends
    // the line with CR LF.
    EXPECT_EQ(JoinCsvLine({"a", "say \"hi\"", "b;c"}, ';'), "a;\"say \"\"hi\"\"\";\"b;c\"\r\n");
    EXPECT_EQ(SkipUtf8Bom("\xEF\xBB\xBFNo,Name"), "No,Name");
    // CsvLowerCase lowers ASCII letters and rewrites the second byte of the two-byte pair as
    // shown, leaving the lead byte alone.
    EXPECT_EQ(CsvLowerCase("Call \x82\x60Sign"), "call \x82\x81sign");
}

}  // namespace
