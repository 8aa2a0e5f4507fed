// Field codecs: keyword tables both ways, numbers and frequencies under both
// decimal separators, names and call signs, positions, altitudes, UTC
// offsets and GPS dates.
#include <cstring>

#include "csv/csv_codecs.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_text.h"
#include "csv/csv_fixture.h"

namespace {

using CsvCodecs = CsvTest;

// Copies exactly n bytes, so fixed-width fields that have no terminator and are padded with blanks
// can be compared whole, trailing blanks included.
std::string Field(const char* bytes, int n) { return std::string(bytes, static_cast<std::size_t>(n)); }

TEST_F(CsvCodecs, KeywordsMatchWithoutCaseOrBlanksAndAreWrittenAsTheFirstTextOfTheirCode)
{
    struct Case {
        CsvKeywordTable table;
        const char* text;
        std::uint32_t code;
    };
    // Texts that differ only by case, outer blanks, or blank versus hyphen ("TSQL R", "tsql-r")
    // give the same code. Each table is searched on its own: "RPS" is found in CsvRptDupTb but not
    // in CsvDupTb.
    const Case cases[] = {
        {CsvModeTb, "d-star", 16},     {CsvModeTb, " DV ", 16},         {CsvModeTb, "Dv", 16},
        {CsvModeTb, "not_found", kCsvNoCode}, {CsvModeTb, "SAM", kCsvNoCode},
        {CsvToneModeTb, "TSQL R", 3},  {CsvToneModeTb, "tsql-r", 3},    {CsvToneModeTb, "TRAIN", 10},
        {CsvRptDupTb, "rps", 3},       {CsvDupTb, "RPS", kCsvNoCode},   {CsvGpsGroupTb, "z", 26},
        {CsvAccuracyTb, "EXACT", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvTextToCode(c.text, c.table), c.code) << c.text;
    // Code 16 is read from "d-star", "DV" and "Dv" alike, but it is written only as "DV".
    EXPECT_EQ(FormatCsvMode(16), "DV");
    EXPECT_EQ(FormatCsvToneMode(3), "TSQL-R");
    EXPECT_EQ(FormatCsvToneMode(10), "TRAIN1");
    EXPECT_EQ(FormatCsvDup(3), "NOT_FOUND");
    // With the second argument true, "TRAIN2" gives no code, although "TRAIN" reads as 10 in the
    // table.
    EXPECT_EQ(ParseCsvToneMode("TRAIN2", true), kCsvNoCode);
    EXPECT_EQ(ParseCsvToneMode("DTCS R", true), 5u);
}

TEST_F(CsvCodecs, ModesAndTonesWithTextsOfTheirOwnCountACorrection)
{
    struct Case {
        const char* text;
        std::uint32_t code;
        int corrections;
    };
    // "S-AM(L)" and "s-am (u)" read as AM's code 8 at the cost of one correction each. A plain
    // "AM" costs none, and "SAM" is not read at all.
    const Case modes[] = {{"S-AM(L)", 8, 1}, {"s-am (u)", 8, 1}, {"AM", 8, 0}, {"SAM", kCsvNoCode, 0}};
    for (const Case& c : modes) {
        int corrections = 0;
        EXPECT_EQ(ParseCsvMode(c.text, corrections), c.code) << c.text;
        EXPECT_EQ(corrections, c.corrections) << c.text;
    }
    // Under the default '.' decimal, "88,5Hz" still reads as 8 with no correction. "88.4hz" is
    // moved to the nearest tone and counts one correction. Values outside the tone range, a number
    // without "Hz", and "Hz" alone all give no code.
    const Case tones[] = {{"88,5Hz", 8, 0},    {"88.4hz", 8, 1},           {"254.1Hz", 49, 0},
                          {"67.0HZ", 0, 0},    {"59.0Hz", kCsvNoCode, 0},  {"300.0Hz", kCsvNoCode, 0},
                          {"88.5", kCsvNoCode, 0}, {"Hz", kCsvNoCode, 0}, {"70.6Hz", 1, 1}};  // 70.6: between two, the first
    for (const Case& c : tones) {
        int corrections = 0;
        EXPECT_EQ(ParseCsvCtcss(c.text, corrections), c.code) << c.text;
        EXPECT_EQ(corrections, c.corrections) << c.text;
    }
}

TEST_F(CsvCodecs, DtcsCodesOfOneOrTwoDigitsGetOneLeadingZero)
{
    // A two-digit code is padded to three digits ("23" becomes "023" and reads as 0). Four digits
    // ("0023") are refused, and blanks around the text are dropped.
    EXPECT_EQ(ParseCsvDtcs("23"), 0u);
    EXPECT_EQ(ParseCsvDtcs(" 754 "), 103u);
    EXPECT_EQ(ParseCsvDtcs("0023"), kCsvNoCode);
    EXPECT_EQ(ParseCsvDtcs("7"), kCsvNoCode);  // "07" is no code
    // Code 0 is written back with its leading zero.
    EXPECT_EQ(FormatCsvDtcs(0), "023");
}

TEST_F(CsvCodecs, DecimalTextsFollowTheLocalesSeparators)
{
    // The step parser takes either separator whatever the locale. The frequency parser takes only
    // the locale's decimal, so "145,5" gives 0 while '.' is the decimal.
    EXPECT_EQ(ParseCsvTs("6,25kHz"), 10u);
    EXPECT_EQ(ParseCsvTs("6.25kHz"), 10u);
    // Frequencies are held in Hz and written in MHz with six decimals: 145500000 / 1000000 =
    // 145.500000.
    EXPECT_EQ(FormatCsvFrequency(145500000), "145.500000");
    EXPECT_EQ(ParseCsvFrequency("145,5"), 0u);

    // Switching the locale changes both what is written and what is read, in the same test.
    UseLocale(';', ',', "dd.MM.yyyy");
    EXPECT_EQ(CsvListSeparator(), ';');
    EXPECT_EQ(FormatCsvFrequency(145500000), "145,500000");
    EXPECT_EQ(FormatCsvTs(10), "6,25kHz");
    EXPECT_EQ(FormatCsvCtcss(8), "88,5Hz");
    EXPECT_EQ(ParseCsvFrequency("145,5"), 145500000u);
    EXPECT_EQ(ParseCsvFrequency("145.5"), 0u);  // '.' is no decimal point here
    int corrections = 0;
    EXPECT_EQ(ParseCsvCtcss("88,5Hz", corrections), 8u);
}

TEST_F(CsvCodecs, NumbersAndFrequenciesGiveTheirErrorValuesForBadTexts)
{
    struct Number {
        const char* text;
        int maximum;
        int value;
    };
    // A maximum of 10 refuses 12, while a maximum of 0 lets 12 through. A sign, trailing junk,
    // empty text and overflow all give 65535.
    const Number numbers[] = {{"12", 10, 65535}, {"12", 0, 12},   {"-1", 0, 65535}, {" 7 ", 0, 7},
                              {"1x", 0, 65535},  {"", 0, 65535},  {"99999999999", 0, 65535}};
    for (const Number& n : numbers)
        EXPECT_EQ(ParseCsvNumber(n.text, n.maximum), n.value) << n.text;
    std::int32_t value = 0;
    // Unlike ParseCsvNumber, this reports overflow apart from other failures and accepts negative
    // values.
    EXPECT_EQ(ReadCsvInteger("99999999999", value), CsvNumber::OutOfRange);
    EXPECT_EQ(ReadCsvInteger("-12", value), CsvNumber::Ok);
    EXPECT_EQ(value, -12);
    // The width pads with zeros but never cuts a longer number, and a width of 0 adds no padding.
    EXPECT_EQ(FormatCsvNumber(3, 2), "03");
    EXPECT_EQ(FormatCsvNumber(300, 2), "300");
    EXPECT_EQ(FormatCsvNumber(3, 0), "3");

    struct Frequency {
        const char* text;
        std::uint32_t frequency;
        std::uint32_t offset;
    };
    // The two parsers differ only in their error value for unreadable text: 0 for a frequency,
    // 0xFFFFFFFF for an offset. A negative value or overflow gives 0 from both. Half a hertz
    // (0.0000005 MHz) rounds up to 1. 4294.967295 MHz is the largest value that fits in 32 bits of
    // Hz, and exponents are not read.
    const Frequency frequencies[] = {
        {"", 0, 0xFFFFFFFF},           {"abc", 0, 0xFFFFFFFF},          {"1.2.3", 0, 0xFFFFFFFF},
        {" 145.5 ", 145500000, 145500000}, {"-1", 0, 0},                {"0.0000005", 1, 1},
        {"4294.967295", 4294967295u, 4294967295u}, {"4294.967296", 0, 0}, {"1e3", 0, 0xFFFFFFFF},
    };
    for (const Frequency& f : frequencies) {
        EXPECT_EQ(ParseCsvFrequency(f.text), f.frequency) << f.text;
        EXPECT_EQ(ParseCsvOffset(f.text), f.offset) << f.text;
    }
    EXPECT_EQ(FormatCsvFrequencyOrEmpty(0), "");
    EXPECT_EQ(FormatCsvOffset(600000), "0.600000");

    // The "Hz" suffix is matched without case. A missing number or an inner blank gives 9999,
    // while overflow gives 65535.
    EXPECT_EQ(ParseCsvCanceller("2284hz"), 2284u);
    EXPECT_EQ(ParseCsvCanceller("Hz"), 9999u);
    EXPECT_EQ(ParseCsvCanceller("22 80Hz"), 9999u);
    EXPECT_EQ(ParseCsvCanceller("99999999999Hz"), 65535u);
    EXPECT_EQ(FormatCsvCanceller(2280), "2280Hz");
}

TEST_F(CsvCodecs, NamesAreCutWithoutSplittingACharacterAndWrittenWithoutSeparatorsOrControlBytes)
{
    int cuts = 0;
    // The cut counter is never reset here: each call that cuts or trims adds one, hence 1, 2, 3.
    EXPECT_EQ(FitCsvText("ABCDEFGHIJKLMNOPQ", 16, cuts), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(cuts, 1);
    // A double-byte character at bytes 15 and 16 does not fit: 15 bytes stay.
    EXPECT_EQ(FitCsvText("ABCDEFGHIJKLMNO\x83\x41", 16, cuts), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(cuts, 2);
    EXPECT_EQ(FitCsvText("SHORT  ", 16, cuts), "SHORT");  // trailing blanks count as a cut
    EXPECT_EQ(cuts, 3);

    char name[16];
    // Returns false when the text fits unchanged. The field is padded to 16 bytes with blanks.
    EXPECT_FALSE(ParseCsvName("LOCAL", name, 16));
    EXPECT_EQ(Field(name, 16), "LOCAL           ");
    // The comma, semicolon, tab, CR and LF each become one blank, so CR LF leaves two blanks.
    // Trailing blanks are dropped.
    EXPECT_EQ(FormatCsvName("A,B;C\tD\r\nE       ", 16), "A B C D  E");

    char call[8];
    EXPECT_FALSE(ParseCsvCallSign("ja1abc", call));  // case is the caller's matter
    EXPECT_EQ(Field(call, 8), "ja1abc  ");
    // Returns true when the text had to be converted or cut to fit the 8 bytes.
    EXPECT_TRUE(ParseCsvCallSign("\x82\x69\x82\x60\x82\x50", call));  // full-width JA1
    EXPECT_EQ(Field(call, 8), "JA1     ");
    EXPECT_TRUE(ParseCsvCallSign("JA1ABCDEF", call));
    EXPECT_EQ(Field(call, 8), "JA1ABCDE");
    EXPECT_EQ(FormatCsvCallSign("JA1ABC  "), "JA1ABC");
    // Control bytes of a damaged image are blanks, as in names; separators
    // stay (the writer quotes them).
    EXPECT_EQ(FormatCsvCallSign("JA1\r\nA,C"), "JA1  A,C");
    // The tab becomes a blank, and nothing of the trailing 0x1F is left in the result.
    EXPECT_EQ(FormatCsvShortField("/\tP\x1F"), "/ P");
}

TEST_F(CsvCodecs, UtcOffsetsReadAndWriteHoursAndMinutes)
{
    // Minutes are hours × 60 plus minutes: -5:30 gives -330. "--:--" gives 32767. A missing ":mm",
    // a missing hour or a stray character gives 65535. A blank after the sign is allowed.
    const std::pair<const char*, int> cases[] = {{"+9:00", 540}, {"-5:30", -330}, {"--:--", 32767}, {"9", 65535},
                                                 {"0:00", 0},    {"x9:00", 65535}, {"+ 14:00", 840}, {"+9", 65535}};
    for (const auto& [text, minutes] : cases)
        EXPECT_EQ(ParseCsvUtcOffset(text), minutes) << text;
    EXPECT_EQ(FormatCsvUtcOffset(540), "+9:00");
    EXPECT_EQ(FormatCsvUtcOffset(-330), "-5:30");
    // Zero is written without a sign.
    EXPECT_EQ(FormatCsvUtcOffset(0), "0:00");
    EXPECT_EQ(FormatCsvUtcOffset(32767), "--:--");
}

TEST_F(CsvCodecs, PositionsAndAltitudesRoundTripAndRefuseWhatIsOutOfRange)
{
    std::uint8_t p[4];
    // The four bytes are degrees, a big-endian count of thousandths of a minute, and the
    // hemisphere letter. 'S' survives a negative zero, so "-0.000000" round-trips.
    ParseCsvLatitude("-0.000000", p);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), (std::vector<std::uint8_t>{0, 0, 0, 'S'}));
    EXPECT_EQ(FormatCsvLatitude(p), "-0.000000");
    // 90.5 is out of range: the first byte becomes 0xFF and the position is written as empty.
    ParseCsvLatitude("90.5", p);
    EXPECT_EQ(p[0], 0xFF);
    EXPECT_EQ(FormatCsvLatitude(p), "");
    ParseCsvLongitude("-180", p);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), (std::vector<std::uint8_t>{180, 0, 0, 'W'}));
    ParseCsvLatitude("35.681236", p);
    EXPECT_EQ(p[0], 35);
    // 0.681236° × 60 = 40.87416 minutes, which truncates to 40874 thousandths.
    EXPECT_EQ(GetBe16(p + 1), 40874);  // thousandths of a minute, truncated
    const std::string text = FormatCsvLatitude(p);
    // 40874 / 1000 / 60 = 0.6812333°. Reading "35.681233" gives 40.87398 minutes, which is 40874
    // again, so the bytes are stable.
    EXPECT_EQ(text, "35.681233");
    std::uint8_t again[4];
    ParseCsvLatitude(text, again);
    EXPECT_EQ(0, std::memcmp(p, again, 4));

    // Empty or non-numeric text means "no altitude", while overflow has a separate marker.
    EXPECT_EQ(ParseCsvAltitude(""), kCsvNoAltitude);
    EXPECT_EQ(ParseCsvAltitude("abc"), kCsvNoAltitude);
    EXPECT_EQ(ParseCsvAltitude("99999999999"), kCsvAltitudeOutOfRange);
    // A negative altitude is rounded like a positive one: truncating
    // -1234 + 0.5 toward zero would read -123.4 m as -123.3 m, and each
    // export and import would move it further.
    const std::int32_t feet = ParseCsvAltitude("-123.4");
    EXPECT_EQ(feet, MetresToFeetSigned(-1234));
    EXPECT_EQ(FormatCsvAltitude(feet), "-123.4");
    // Metres are kept in tenths, rounded half up: 123.45 becomes 1235.
    EXPECT_EQ(ParseCsvAltitude("123.45"), MetresToFeetSigned(1235));
    EXPECT_EQ(FormatCsvAltitude(kCsvNoAltitude), "");
}

TEST_F(CsvCodecs, GpsDatesFollowTheDateOrderAndADateWithoutATimeIsWrittenUnmoved)
{
    std::uint8_t block[6];
    ParseCsvGpsDate("2010/10/09", block);
    ParseCsvGpsTime("", block);
    // The date bytes are day, month and the year's last two digits, each as two decimal digits in
    // one byte (09 → 0x09). An empty time sets all three time bytes to 0x99.
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 6), (std::vector<std::uint8_t>{0x09, 0x10, 0x10, 0x99, 0x99, 0x99}));
    // Without a time the date is not moved by the offset: -5 hours would
    // make it the day before, and the import would keep that day.
    EXPECT_EQ(FormatCsvGpsDate(block, -300), "2010/10/09");
    EXPECT_EQ(FormatCsvGpsTime(block, -300), "");

    ParseCsvGpsTime("1:30", block);
    EXPECT_EQ(block[3], 0x01);
    EXPECT_EQ(block[4], 0x30);
    // 01:30 minus 300 minutes is 20:30 on the day before, so the date moves back to the 8th.
    EXPECT_EQ(FormatCsvGpsDate(block, -300), "2010/10/08");  // with a time it moves
    EXPECT_EQ(FormatCsvGpsTime(block, -300), "20:30:00");

    // A year before 2000 and hour 25 are refused: the first byte of the date or the time becomes
    // 0xFF.
    ParseCsvGpsDate("1999/12/31", block);
    EXPECT_EQ(block[0], 0xFF);
    ParseCsvGpsTime("25:00", block);
    EXPECT_EQ(block[3], 0xFF);

    UseLocale(',', '.', "dd.MM.yyyy");
    // The date is read in the order of the locale's short date format.
    ParseCsvGpsDate("09.10.2010", block);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 3), (std::vector<std::uint8_t>{0x09, 0x10, 0x10}));
    // Marks the time as unset again, so the date is written unmoved.
    block[3] = block[4] = block[5] = 0x99;
    EXPECT_EQ(FormatCsvGpsDate(block, 0), "09.10.2010");
    UseLocale(',', '.', "M/d/yyyy");
    // "M/d/yyyy" still writes the month and day with two digits.
    EXPECT_EQ(FormatCsvGpsDate(block, 0), "10/09/2010");
}

}  // namespace
