// The call histories: exported files byte for byte.
#include <cstring>

#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"

namespace {

// Fills the RX and TX history areas of the image byte by byte and compares each exported file with
// its exact text, header included.
class HistoryCsv : public CsvTest {
public:
    // Writes the text blank-padded to width bytes at an absolute image offset.
    void Text(int at, const char* text, int width) { TextToFixedField(img() + at, width, text, ' '); }

    // Entry k of the RX history shown at `position`, every field filled.
    std::uint8_t* RxEntry(int k, int position, std::uint8_t status, const char* call36, std::uint32_t freq,
                          const char* message)
    {
        // The order byte of slot k holds the position the entry is shown at. The export goes
        // through positions 0, 1, 2 and so on, and stops at the first position no slot claims.
        img()[layout::kRxHistOrder + k] = static_cast<std::uint8_t>(position);
        img()[layout::kRxHistStatus + k] = status;
        // Each 46-byte record holds 36 bytes of calls, a 4-byte frequency and 6 date bytes. The
        // first expected row shows the calls split as caller 8, suffix 4, RPT1 8, RPT2 8 and
        // called 8.
        const int call = layout::kRxHistCall + 46 * k;
        Text(call, call36, 36);
        PutBe32(img() + call + 36, freq);
        // 0xFF date bytes give an empty Received date column, as in the second expected row.
        std::memset(img() + call + 40, 0xFF, 6);
        Text(layout::kRxHistMsg + 20 * k, message, 20);
        std::uint8_t* pos = img() + layout::kRxHistPos + 92 * k;
        // Every position field starts at 0xFF, the four bytes at +8 start at 0x7FFFFFFF and the
        // 43-byte text starts as blanks; the object row shows all of these as empty columns.
        std::memset(pos, 0xFF, 92);
        PutBe32(pos + 8, 0x7FFFFFFF);
        std::memset(pos + 49, ' ', 43);
        return pos;
    }

    std::string Export(int node)
    {
        SelectNode(node);
        EXPECT_FALSE(ExportCsvToFile(Path("his.csv"), false));
        return ReadFile(Path("his.csv"));
    }
};

TEST_F(HistoryCsv, RxHistoryWritesEveryFieldInCsvFormUpToTheFirstEmptyPosition)
{
    EXPECT_EQ(Export(216),
              "Frequency,Mode,Caller,/,Called,Rx RPT1,Rx RPT2,Message,Status,Received date,BK,EMR,Latitude,"
              "Longitude,Altitude,SSID,D-PRS Symbol,Course,Speed,Power,Height,Gain,Directivity,Object/Item Name,"
              "Data Type,Temperature,Rainfall,Rainfall (24 Hours),Rainfall (Midnight),Wind Direction,Wind Speed,"
              "Gust Speed,Barometric,Humidity,GPS Time Stamp,GPS Message\r\n");

    // 12:00 on the received date is written as 21:00, and the 23:30 stamp as 08:30.
    PutBe16(img() + 248500, 540);  // the radio's UTC offset: +9:00
    // Position 0: weather data, a date and a position.
    std::uint8_t* pos = RxEntry(7, 0, 0x68, "JA1ABC  ID51JP1YIU AJP1YIU GCQCQCQ  ", 439010000, "Hi, there;");
    const std::uint8_t date[6] = {0x10, 0x10, 0x10, 0x12, 0x00, 0x00};
    std::memcpy(img() + layout::kRxHistCall + 46 * 7 + 40, date, 6);
    // Degrees, then minutes in thousandths as a big-endian 16-bit value, then the hemisphere. For
    // example 35 + 10000/60000 gives 35.166667, and 139 + 3000/60000 gives 139.050000.
    const std::uint8_t position[8] = {35, 0x27, 0x10, 'N', 139, 0x0B, 0xB8, 'E'};
    std::memcpy(pos, position, 8);
    // 1234 here is written as the altitude 37.6.
    PutBe32(pos + 8, 1234);
    std::memcpy(pos + 12, "/>", 2);
    pos[14] = '9';
    const std::uint8_t stamp[3] = {0x23, 0x30, 0x00};
    std::memcpy(pos + 25, stamp, 3);
    pos[29] = 5;
    PutBe16(pos + 30, 270);  // wind direction, speed, gust
    PutBe16(pos + 32, 10);
    PutBe16(pos + 34, 0xFFFF);
    // 68 is written as " 20.0", with a leading blank.
    PutBe16(pos + 36, 68);   // degrees Fahrenheit
    PutBe16(pos + 38, 123);  // rainfall, last 24 hours, since midnight
    PutBe16(pos + 40, 0xFFFF);
    PutBe16(pos + 42, 0);
    pos[44] = 80;
    // 10132 is written as 1013.2. 0xFFFF in a two-byte weather field leaves its column empty,
    // while the 0 at +42 is written as 0.0.
    PutBe32(pos + 45, 10132);
    Text(layout::kRxHistPos + 92 * 7 + 49, "ON THE AIR", 43);
    // Position 1: an object with station data.
    const std::string call = "JR1XYZ" + std::string(22, ' ') + "CQCQCQ  ";
    pos = RxEntry(2, 1, 0x00, call.c_str(), 145000000, "");
    pos[29] = 3;
    std::memcpy(pos + 30, "OBJ,1    ", 9);
    pos[39] = 2;  // killed object
    pos[40] = 2;  // power, height, gain, directivity
    // These codes are written as 9, 12, 4 and Omni.
    const std::uint8_t phg[4] = {3, 2, 4, 0};
    std::memcpy(pos + 41, phg, 4);
    // Position 3 in use after the empty position 2: not written.
    RxEntry(9, 3, 0x00, "JA9LATE", 430000000, "");

    const std::string text = Export(216);
    // The header line checked above is skipped. The comma in the message is written as a blank
    // ("Hi  there").
    EXPECT_EQ(text.substr(text.find("\r\n") + 2),
              "439.010000,DV,JA1ABC,ID51,CQCQCQ,JP1YIU A,JP1YIU G,Hi  there,RPT UP,2010/10/10 21:00:00,*,*,"
              "35.166667,139.050000,37.6,9,Car,,,,,,,,, 20.0,31.2,,0.0,270,4.5,,1013.2,80,08:30:00,ON THE AIR\r\n"
              "145.000000,DV,JR1XYZ,,CQCQCQ,,,,,,,,,,,,,,,9,12,4,Omni,OBJ 1,Killed Object,,,,,,,,,,,\r\n");
}

TEST_F(HistoryCsv, AnOffsetThatIsNotSetMovesNoTime)
{
    // 32767 means no offset is set, so the stored 12:00 and 23:30 are written as they are.
    PutBe16(img() + 248500, 32767);
    std::uint8_t* pos = RxEntry(7, 0, 0x00, "JA1ABC                      CQCQCQ  ", 439010000, "");
    const std::uint8_t date[6] = {0x10, 0x10, 0x10, 0x12, 0x00, 0x00};
    std::memcpy(img() + layout::kRxHistCall + 46 * 7 + 40, date, 6);
    const std::uint8_t stamp[3] = {0x23, 0x30, 0x00};
    std::memcpy(pos + 25, stamp, 3);
    const std::string text = Export(216);
    EXPECT_NE(text.find(",2010/10/10 12:00:00,"), std::string::npos) << text;
    EXPECT_NE(text.find(",23:30:00,"), std::string::npos) << text;
}

TEST_F(HistoryCsv, TxHistoriesWriteTheFoundEntrysFields)
{
    t.AddRepeater(0, "JP1YIU A", 2, 439010000);
    t.AddRepeater(0, "JR1VF   ", 0, 439500000);
    datCh rpt(img());
    const std::pair<int, const char*> names[] = {{0, "DV repeater"}, {1, "FM repeater"}};
    for (const auto& [i, name] : names) {
        rpt.Read(kChRepeater, i);
        TextToFixedField(reinterpret_cast<std::uint8_t*>(rpt.name), 16, name, ' ');
        if (i == 1)
            rpt.duplex = 3;  // RPS: no channel duplex text
        rpt.Write(kChRepeater, i);
    }
    // One your-call entry lets the To history find a name for JA1ABC; its comma is written as a
    // blank.
    SetUrListCount(img(), 1);
    Text(layout::kUrCall, "JA1ABC", 8);
    Text(layout::kUrName, "Friend, old", 16);

    // 0xFF in every order byte of the four TX lists marks them all empty before some are filled.
    std::memset(img() + layout::kTxHistFromDvOrder, 0xFF, layout::kTxHistReflOrder + 5 - layout::kTxHistFromDvOrder);
    // Unlike the RX order bytes, these hold slot indexes in display order, and 0xFF ends the list,
    // so slot 6 (JA9LATE) is never written.
    const std::uint8_t fromDv[] = {4, 5, 0xFF, 6};
    std::memcpy(img() + layout::kTxHistFromDvOrder, fromDv, sizeof fromDv);
    Text(layout::kTxHistFromDv + 8 * 4, "JP1YIU A", 8);
    Text(layout::kTxHistFromDv + 8 * 5, "JA9NONE", 8);
    Text(layout::kTxHistFromDv + 8 * 6, "JA9LATE", 8);
    img()[layout::kTxHistFromFmOrder] = 0;
    Text(layout::kTxHistFromFm, "JR1VF", 8);
    PutBe32(img() + layout::kTxHistFromFm + 8, 439500000);
    img()[layout::kTxHistToOrder] = 1;
    img()[layout::kTxHistToOrder + 1] = 2;
    Text(layout::kTxHistTo + 8, "JA1ABC", 8);
    Text(layout::kTxHistTo + 16, "NOBODY", 8);
    img()[layout::kTxHistReflOrder] = 0;
    Text(layout::kTxHistRefl, "REF001 C", 8);

    // A call found in the repeater list brings its name, frequency, duplex and offset; JA9NONE is
    // not found, so those columns stay empty.
    EXPECT_EQ(Export(210),
              "Call Sign,Name,Frequency,Dup,Offset\r\n"
              "JP1YIU A,DV repeater,439.010000,OFF,0.000000\r\n"
              "JA9NONE,,,,\r\n");
    // The repeater with duplex 3 gives NOT_FOUND in the Dup column.
    EXPECT_EQ(Export(211),
              "Call Sign,Name,Frequency,Dup,Offset\r\n"
              "JR1VF,FM repeater,439.500000,NOT_FOUND,0.600000\r\n");
    // NOBODY has no your-call entry, so its name column is empty.
    EXPECT_EQ(Export(213), "Call Sign,Name\r\nJA1ABC,Friend  old\r\nNOBODY,\r\n");
    EXPECT_EQ(Export(215), "Call Sign\r\nREF001 C\r\n");
}

}  // namespace
