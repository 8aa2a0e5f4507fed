// The files open in LibreOffice Calc and come back: each list kind is
// exported, read and written again by headless Calc as a Shift-JIS CSV file
// (under both separator pairs), and imported; nothing is lost and nothing
// corrected. The histories cannot be imported: their files must come back
// with the same fields (numbers may change their form, not their value).
// The repeater list is a full one of 2,500 entries.
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/numutil.h"
#include "csv/csv_codecs.h"
#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "csv/csv_gps_codecs.h"
#include "csv/csv_text.h"
#include "image/steps.h"
#include "model/list_records.h"
#include "csv/repeater_csv_fixture.h"
#include "image/gps.h"

namespace {

// Given as the character-set token of Calc's CSV filter options in StartCalc, so Calc reads the
// exported files and writes its own copies in the same encoding.
constexpr int kShiftJis = 64;  // Calc's number of the Shift-JIS character set

// Calc runs in a locale of the pair, as a user of that locale has it: the
// numbers it writes follow it.
struct stSeparators {
    // The field separator: UseLocale makes the export write it, StartCalc passes it to Calc as its
    // character code (44 for ',', 59 for ';'), and ExpectSameFields splits lines on it.
    char list;
    // Decimal mark of the pair, given to UseLocale for the export and to TextToDoubleDef when
    // fields that came back are compared as numbers.
    char decimal;
    int language;  // Calc's language of the numbers it reads: en-US, de-DE
    // Set as both LC_ALL and LANG in the environment of the Calc process.
    const char* locale;
    // Prefix of the work folders "<folder>_in", "<folder>_out" and "<folder>_profile", and the
    // trace label of the pair's checks.
    const char* folder;
};
// Each pair gets its own export, Calc run and import. In both pairs the decimal mark differs from
// the list separator.
constexpr stSeparators kPairs[] = {{',', '.', 1033, "en_US.UTF-8", "comma"}, {';', ',', 1031, "de_DE.UTF-8", "semicolon"}};

// One list that is exported, sent through Calc and checked; `node` is the tree node SelectNode
// opens for it, and the key that List and Empty switch on.
struct stListFile {
    int node;
    const char* name;
    // False for the five histories: their files are only compared field by field with
    // ExpectSameFields, never imported.
    bool importable;
    bool all = false;  // exported and imported with the "All" commands
    // Catalog key of the only box the import must show; the default is the one-sheet confirmation.
    const char* question = "GI_Mess_Confirm_ImportFile";
};
// Named because List and Empty use these nodes as switch cases.
constexpr int kRepeaterNode = 147;
constexpr int kGpsNode = 250;
// Calc gets these files on its command line in this order, and export and checks run in the same
// order.
constexpr stListFile kFiles[] = {
    {105, "scan_edges", true},
    {146, "your_call", true},
    {216, "rx_history", false},
    {210, "tx_from_dv", false},
    {211, "tx_from_fm", false},
    {213, "tx_to", false},
    {215, "tx_reflector", false},
    {2, "memory_channels", true, true, "GI_Mess_Confirm_ImportFile_All_Mch"},
    {103, "skip_channels", true},
    {104, "call_channels", true},
    {117, "radio_memories", true, true, "GI_Mess_Confirm_ImportFile_All_Radio"},
    {kRepeaterNode, "repeaters", true, true},
    {kGpsNode, "gps", true, true, "GI_Mess_Confirm_ImportFile_All_Gps"},
};

// Returns an empty string when soffice is found neither on PATH nor in the Debian program folder;
// the test asserts against that.
std::string FindCalc()
{
    // PATH is searched first, so an installed soffice there wins over the fixed folder.
    const QString found = QStandardPaths::findExecutable("soffice");
    if (!found.isEmpty())
        return found.toStdString();
    return QStandardPaths::findExecutable("soffice", {"/usr/lib/libreoffice/program"}).toStdString();
}

// Calc reads every file of `in` and writes it again into `out`, with a
// profile folder of its own so that runs side by side do not meet.
QProcess* StartCalc(const std::string& calc, const std::string& profile, const std::string& in, const std::string& out,
                    const stSeparators& s)
{
    // Filter options: separator code, 34 for the '"' text delimiter, the character set, and 1 as
    // the first line to read; the comma pair gives "44,34,64,1".
    const QString options = QString("%1,34,%2,1").arg(int(s.list)).arg(kShiftJis);
    // --infilter sets how every input is read, and --convert-to writes each one back as CSV into
    // `out` under the same base name, with the same options plus the pair's language, so numbers
    // are read and written as that locale has them.
    QStringList args{"-env:UserInstallation=file://" + QString::fromStdString(profile), "--headless", "--norestore",
                     "--infilter=Text - txt - csv (StarCalc):" + options + ",," + QString::number(s.language) +
                         ",false,false",
                     "--convert-to",
                     "csv:Text - txt - csv (StarCalc):" + options + ",," + QString::number(s.language) +
                         ",false,true,true,false",
                     "--outdir", QString::fromStdString(out)};
    // Every file of kFiles goes to one Calc call, including the histories that are never imported.
    for (const stListFile& f : kFiles)
        args << QString::fromStdString(in + "/" + f.name + ".csv");
    // The process is started, not waited on, so both pairs convert side by side; the caller owns
    // it and deletes it after waitForFinished.
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Calc takes its number formats from the locale of its process, so both variables are set to
    // the pair's locale.
    environment.insert("LC_ALL", s.locale);
    environment.insert("LANG", s.locale);
    process->setProcessEnvironment(environment);
    // Output and errors go to one channel, so readAll after the run gives the whole log for a
    // failure message.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QString::fromStdString(calc), args);
    return process;
}

// Fills every list of kFiles with data chosen to hit edge cases, and turns each list into a string
// of all its fields, so an import can be compared with the image as it was exported.
class CalcRoundTrip : public CsvTest {
public:
    // A full repeater list of every type, with Japanese names, positions on
    // both sides of the globe and UTC offsets; Japanese group names.
    void FillRepeaters()
    {
        // Each group is emptied before entries go in, so InsertRepeaterEntry starts from empty
        // groups. Odd groups get Shift-JIS names and even ones ASCII names.
        for (int g = 0; g < layout::kRptGroupCount; ++g) {
            SetRptGroupCount(img(), g, 0);
            const std::string name = g % 2 ? "\x8A\xD6\x93\x8C " + std::to_string(g) : "Area " + std::to_string(g);
            TextToFixedField(img() + layout::kRptGroupNames + 16 * g, 16, name, ' ');
        }
        datCh r(img());
        // Entries go 50 to a group: entry 120 lands in group 2. All kRptCount slots are filled,
        // which the test asserts after the export.
        for (int i = 0; i < layout::kRptCount; ++i) {
            ASSERT_TRUE(InsertRepeaterEntry(img(), i / 50, i));
            r.Read(kChRepeater, i);
            char call[9], gateway[9];
            std::snprintf(call, sizeof call, "JP%04d%c", i, 'A' + i % 4);
            std::snprintf(gateway, sizeof gateway, "JP%04d G", i);
            // Types 0 and 1 get rptMode 2, types 2 and 3 get 0, types 4 and 5 get 1; even types
            // are repeaters. For i = 9, type 3 is a simplex with rptMode 0.
            const int type = i % 6;  // DV repeater and simplex, FM and FM-N repeater and simplex
            r.rptMode = type < 2 ? 2 : type < 4 ? 0 : 1;
            const bool repeater = type % 2 == 0;
            // Repeaters start at 439 MHz, simplexes at 145 MHz, 200 steps of 10 kHz; i = 9 gives
            // 145000000 + 90000 = 145090000.
            r.freq = (repeater ? 439000000u : 145000000u) + 10000u * static_cast<std::uint32_t>(i % 200);
            // Repeaters get duplex 1, or 2 on every fourth entry; simplexes get 0.
            r.duplex = repeater ? (i % 4 ? 1 : 2) : 0;
            // Type 0 always has a 5 MHz offset; type 2 and 4 repeaters have 600 kHz plus 5 kHz
            // times i % 8; simplexes have none.
            r.offset = repeater ? (type == 0 ? 5000000 : 600000 + 5000 * static_cast<std::uint32_t>(i % 8)) : 0;
            // Blanks first, so entries without a call come back as eight blanks.
            std::memset(r.rptCall, ' ', 8);
            // Only types 0 and 4, and type 2 on every fourth entry, get a repeater call, so blank
            // calls go through the round trip too.
            if (type == 0 || (type == 2 && i % 4 == 0) || type == 4)
                TextToFixedField(reinterpret_cast<std::uint8_t*>(r.rptCall), 8, call, ' ');
            // Two type 0 entries out of three get a gateway call; the others keep whatever gwCall
            // held.
            if (type == 0 && i % 3)
                TextToFixedField(reinterpret_cast<std::uint8_t*>(r.gwCall), 8, gateway, ' ');
            // Every fifth entry gets a Shift-JIS name, so multibyte text must survive Calc's
            // encoding both ways.
            const std::string name =
                i % 5 == 0 ? "\x83\x5C\x93\x8C\x8B\x9E" + std::to_string(i) : "Repeater #" + std::to_string(i);
            TextToFixedField(reinterpret_cast<std::uint8_t*>(r.name), 16, name, ' ');
            // Every seventh entry gets an empty sub name, stored as eight blanks.
            TextToFixedField(reinterpret_cast<std::uint8_t*>(r.rptSubName), 8, i % 7 ? "Sub" : "", ' ');
            r.rptTone = i % 3;
            r.rptToneFreqIdx = i % 50;
            r.useFrom = i % 3 == 0;
            r.position = i % 3;
            // Position 0 leaves latitude and longitude as they were read.
            if (r.position != 0) {
                // For i = 5: position 2, latitude "-5.123456" (odd i) and longitude "-5.5" (i % 4
                // is 1).
                ParseCsvLatitude((i % 2 ? "-" : "") + std::to_string(i % 90) + ".123456", r.latitude);
                ParseCsvLongitude((i % 4 < 2 ? "-" : "") + std::to_string(i % 180) + ".5", r.longitude);
            }
            // Every fourth entry, i = 0 among them, gets 32767; the rest run from -840 (i % 337 ==
            // 0) to 840 (i % 337 == 336) in steps of 5, so i = 1 gives -835.
            r.utcOffset = i % 4 == 0 ? 32767 : 5 * (i % 337) - 840;
            r.Write(kChRepeater, i);
        }
    }

    // GPS memories in no group and in lettered groups, with local dates and
    // times, altitudes above and below the sea and the alarm on one.
    void FillGps()
    {
        // Index 0 is removed until the count is zero, asking each time which group holds it.
        while (GetGpsMemCount(img()) > 0)
            RemoveGpsMemory(img(), GetGpsGroupOfIndex(img(), 0), 0);
        TextToFixedField(img() + layout::kGpsGroupNames, 16, "Summits", ' ');
        // The name is written at slot 25, which GpsMemories prints as group 26.
        TextToFixedField(img() + layout::kGpsGroupNames + 16 * 25, 16, "\x8E\x52 (Japan)", ' ');
        datCh r(img());
        for (int i = 0; i < 40; ++i) {
            // One memory in three goes to each of group 0, group 1 and group 26.
            const int g = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 26;
            // Each memory is appended at the end of its group, so memories keep their order of i
            // within a group.
            const int at = GetGpsGroupFirst(img(), g) + GetGpsGroupCount(img(), g);
            ASSERT_TRUE(InsertGpsMemory(img(), g, at));
            r.Read(kChGps, at);
            r.SetInUse(true);
            TextToFixedField(reinterpret_cast<std::uint8_t*>(r.gpsName), 16,
                             i % 4 ? "Point " + std::to_string(i) : "\x95\x78\x8E\x6D\x8E\x52 " + std::to_string(i), ' ');
            ParseCsvLatitude((i % 2 ? "-" : "") + std::to_string(10 + i) + ".654321", r.latitude);
            ParseCsvLongitude((i % 3 ? "-" : "") + std::to_string(100 + i) + ".25", r.longitude);
            // All six bytes are BCD; the third byte, 0x10 + i % 9, needs no ByteToBcd because i %
            // 9 is below 10.
            const std::uint8_t dateTime[6] = {static_cast<std::uint8_t>(ByteToBcd(1 + i % 28)),
                                              static_cast<std::uint8_t>(ByteToBcd(1 + i % 12)), static_cast<std::uint8_t>(0x10 + i % 9),
                                              static_cast<std::uint8_t>(ByteToBcd(i % 24)), 0x30, 0x15};
            std::memcpy(r.gpsDateTime, dateTime, 6);
            // Every fifth memory (i = 0, 5, ...) has all six bytes set to 0x99 instead.
            if (i % 5 == 0)
                std::memset(r.gpsDateTime, 0x99, 6);
            // i = 1 gives "-263.5" and i = 9 gives "33.5", so both signs occur; every fourth
            // memory has kCsvNoAltitude.
            r.gpsAltitude = i % 4 ? ParseCsvAltitude(std::to_string(i * 37 - 300) + ".5") : kCsvNoAltitude;
            r.Write(kChGps, at);
        }
        // Alarm settings are not per memory; GpsMemories appends them so the import must bring
        // them back too.
        img()[layout::kGpsAlarmType] = 3;
        img()[layout::kGpsAlarmGroup] = 26;
        SetGpsAlarmMemory(img(), 4);
    }

    // Degrees, thousandths of a minute and the hemisphere letter. Calc writes
    // a negative zero as 0: a position of zero degrees keeps its value, not
    // its letter.
    static std::string Position(const std::uint8_t* p)
    {
        // Bytes 1 and 2 are a big-endian count: {35, 0x27, 0x10, 'N'} gives "35.10000N".
        const int thousandths = p[1] << 8 | p[2];
        std::string s = std::to_string(p[0]) + "." + std::to_string(thousandths);
        return p[0] == 0 && thousandths == 0 ? s : s + static_cast<char>(p[3]);
    }

    // Every field of every entry.
    std::string Repeaters()
    {
        std::string s;
        // Group names are kept raw, with their 16 bytes of padding, so lost or added blanks show.
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            s += std::string(reinterpret_cast<char*>(img() + layout::kRptGroupNames + 16 * g), 16) + "\n";
        datCh r(img());
        // Only entries up to the list count, so an import that leaves entries out shows as missing
        // lines.
        for (int i = 0; i < GetRptListCount(img()); ++i) {
            r.Read(kChRepeater, i);
            // One line an entry with every stored field, separated by '|'.
            s += std::to_string(r.rptGroup) + "|" + std::string(r.name, 16) + "|" + std::string(r.rptSubName, 8) + "|" +
                 std::string(r.rptCall, 8) + "|" + std::string(r.gwCall, 8) + "|" + std::to_string(r.freq) + "|" +
                 std::to_string(r.duplex) + "|" + std::to_string(r.offset) + "|" + std::to_string(r.rptMode) + "|" +
                 std::to_string(r.rptTone) + "|" + std::to_string(r.rptToneFreqIdx) + "|" +
                 std::to_string(r.useFrom) + "|" + std::to_string(r.position) + "|" +
                 Position(r.latitude) + "|" + Position(r.longitude) + "|" +
                 std::to_string(r.utcOffset) + "\n";
        }
        return s;
    }

    // Names of groups 1 to 26 (stored from slot 0), each memory's fields with its raw date bytes,
    // and a last line with the alarm type, alarm group and alarm memory.
    std::string GpsMemories()
    {
        std::string s;
        for (int g = 1; g <= 26; ++g)
            s += std::string(reinterpret_cast<char*>(img() + layout::kGpsGroupNames + 16 * (g - 1)), 16) + "\n";
        datCh r(img());
        for (int i = 0; i < GetGpsMemCount(img()); ++i) {
            r.Read(kChGps, i);
            s += std::to_string(r.gpsGroup) + "|" + std::string(r.gpsName, 16) + "|" +
                 std::string(reinterpret_cast<char*>(r.gpsDateTime), 6) + "|" + Position(r.latitude) + "|" +
                 Position(r.longitude) + "|" + std::to_string(r.gpsAltitude) + "\n";
        }
        return s + std::to_string(img()[layout::kGpsAlarmType]) + " " + std::to_string(img()[layout::kGpsAlarmGroup]) +
               " " + std::to_string(GetGpsAlarmMemory(img()));
    }

    // Fills every list of kFiles; the history fields are written straight into the image bytes.
    void FillLists()
    {
        FillRepeaters();
        FillGps();
        // Edges are set only at indexes 0, 3, 10 and 24, so ScanEdges and the import must skip the
        // empty ones between.
        SetEdge(0, "AIR BAND", 118000000, 136991666, 31, 8);
        SetEdge(3, "\x82\x51\x82\x8D\x83\x6F\x83\x93\x83\x68", 144000000, 146000000, 9, 13);  // Japanese
        // Quotes in a name must be quoted in the file and survive Calc unchanged.
        SetEdge(10, "UHF \"HAM\"", 430000000, 440000000, 14, 13);
        SetEdge(24, "\x83\x5C\x95\x5C EDGE", 145000000, 145500000, 28, 16);  // second bytes 0x5C

        // Cases for the CSV: quotes in a name, an empty name, a '/' in a call and a Shift-JIS
        // name.
        SetYourCalls({{"Friend", "JA1ABC"}, {"\x93\xFA\x96\x7B\x82\xCC\x97\x46", "JA1XYZ"}, {"Club \"West\"", "JR1ZZZ/P"},
                      {"", "7K1XYZ"}, {"Long name here!", "JH1AAA"}});

        PutBe16(img() + 248500, 540);
        img()[layout::kRxHistOrder] = 0;
        img()[layout::kRxHistStatus] = 0x68;
        TextToFixedField(img() + layout::kRxHistCall, 36, "JA1ABC  ID51JP1YIU AJP1YIU GCQCQCQ  ", ' ');
        // The frequency is stored big-endian in the 4 bytes after the 36 bytes of calls.
        PutBe32(img() + layout::kRxHistCall + 36, 439010000);
        const std::uint8_t date[6] = {0x10, 0x10, 0x10, 0x12, 0x00, 0x00};
        std::memcpy(img() + layout::kRxHistCall + 40, date, 6);
        TextToFixedField(img() + layout::kRxHistMsg, 20, "Hi there", ' ');
        std::uint8_t* pos = img() + layout::kRxHistPos;
        // The position block is set to 0xFF first, then its first 8 bytes take the latitude and
        // longitude in the form Position reads, and its last 43 bytes are blanks.
        std::memset(pos, 0xFF, 92);
        const std::uint8_t position[8] = {35, 0x27, 0x10, 'N', 139, 0x0B, 0xB8, 'W'};
        std::memcpy(pos, position, 8);
        PutBe32(pos + 8, 1234);
        pos[29] = 5;
        PutBe16(pos + 30, 270);
        PutBe16(pos + 32, 10);
        PutBe16(pos + 36, 20);
        PutBe32(pos + 45, 10132);
        std::memset(pos + 49, ' ', 43);

        FillChannels();
        FillRadioMemories();

        // Each TX history gets one call.
        img()[layout::kTxHistFromDvOrder] = 0;
        TextToFixedField(img() + layout::kTxHistFromDv, 8, "JP1YIU A", ' ');
        img()[layout::kTxHistToOrder] = 0;
        TextToFixedField(img() + layout::kTxHistTo, 8, "JA1ABC", ' ');
        img()[layout::kTxHistReflOrder] = 0;
        TextToFixedField(img() + layout::kTxHistRefl, 8, "REF001 C", ' ');
    }

    // All 1,000 memory channels in 10 groups, of every mode and with the
    // fields of each; a few skip and call channels.
    void FillChannels()
    {
        // Tone mode names turned into codes through CsvToneModeTb, so the stored codes are
        // whatever that table gives; k % 10 cycles through all ten.
        static const char* const kTones[] = {"OFF",
                                             "TONE",
                                             "TSQL",
                                             "TSQL-R",
                                             "DTCS",
                                             "DTCS-R",
                                             "DTCS(T)",
                                             "TONE(T)/DTCS(R)",
                                             "DTCS(T)/TSQL(R)",
                                             "TONE(T)/TSQL(R)"};
        const std::uint8_t modes[] = {kModeFm, kModeFmN, kModeDv, kModeAm};
        const std::uint8_t steps[] = {9, 10, 14, 15, 18};
        // The 10 groups must exist before AddMemoryChannel places channels in them.
        InsertMemGroups(img(), 0, 10);
        for (int k = 0; k < 1000; ++k) {
            // k = 257 is group 2, slot 57, mode modes[1].
            const int g = k / 100, slot = k % 100;
            const std::uint8_t mode = modes[k % 4];
            // The frequency range depends on the mode; k = 257, not AM or DV, gives 144000000 +
            // 5000 * 257 = 145285000.
            const std::uint32_t freq = mode == kModeAm   ? 118000000 + 25000 * std::uint32_t(k % 300)
                                       : mode == kModeDv ? 430000000 + 6250 * std::uint32_t(k % 800)
                                                         : 144000000 + 5000 * std::uint32_t(k % 600);
            datCh c = t.AddMemoryChannel(g, slot, freq);
            c.mode = mode;
            char name[17];
            // Every seventh name has quotes: k = 7 gives CH007 "0"; 17 bytes leave room for a
            // 16-byte name and the NUL.
            std::snprintf(name, sizeof name, k % 7 == 0 ? "CH%03d \"%d\"" : "CH%03d", k, g);
            // Two channels in every 50 (k % 50 == 1) get a Shift-JIS name.
            TextToFixedField(reinterpret_cast<std::uint8_t*>(c.name), 16,
                             k % 50 == 1 ? "\x83\x5C\x95\x5C\x82\xA0" : name, ' ');
            c.duplex = std::uint8_t(k % 3);
            c.offset = 5000 * std::uint32_t(k % 200);
            c.step = mode == kModeAm ? 18 : steps[k % 5];  // the air band has 25 kHz steps
            // Skip values 0, 1 and 3: k % 4 == 2 gives 3, the other k give k % 2.
            c.skip = std::uint8_t(k % 4 == 2 ? 3 : k % 2);
            c.toneMode = std::uint8_t(CsvTextToCode(kTones[k % 10], CsvToneModeTb));
            c.toneFreqIdx = std::uint8_t(k % 50);
            c.tsqlFreqIdx = (k + 7) % 50;
            c.dtcsCode = std::uint8_t(k % 104);
            // Polarity runs 2 to 5; dvSql below takes 0, 2 and 4.
            c.dtcsPolarity = std::uint8_t(2 + k % 4);
            c.dvSql = std::uint8_t(2 * (k % 3));
            c.dvCsqlCode = std::uint8_t(k % 100);
            std::snprintf(name, sizeof name, "JA%dX%03d", k % 10, k);
            // Every third channel has CQCQCQ and the others a call such as JA7X257; every fifth
            // has blank repeater calls.
            TextToFixedField(reinterpret_cast<std::uint8_t*>(c.urCall), 8, k % 3 ? name : "CQCQCQ", ' ');
            TextToFixedField(reinterpret_cast<std::uint8_t*>(c.rpt1Call), 8, k % 5 ? "JP1YIU B" : "", ' ');
            TextToFixedField(reinterpret_cast<std::uint8_t*>(c.rpt2Call), 8, k % 5 ? "JP1YIU G" : "", ' ');
            c.Write(kChMemory, g * 100 + slot);
            // Each group name is set once, at its first slot: odd groups ASCII, even groups
            // Shift-JIS.
            if (slot == 0)
                SetMemGroupName(img(), g, g % 2 ? "GROUP " + std::to_string(g) : "\x83\x4F\x83\x8B\x81\x5B\x83\x76");
        }
        // All entries of the list (100 skip, 4 call) are marked unused first, then 0, 2 and 3 are
        // filled, so the gap at 1 must stay empty after the round trip.
        for (int kind : {kChSkip, kChCall}) {
            datCh c(img());
            for (int i = 0; i < (kind == kChSkip ? 100 : 4); ++i) {
                c.Read(kind, i);
                c.SetInUse(false);
                c.WriteBack();
            }
            for (int i : {0, 2, 3}) {
                c.Read(kind, i);
                c.Clear();
                // Cleared and loaded from the 145 MHz template before frequency and mode are set.
                c.LoadDefault(kChTemplate, GetBandIndex(145000000));
                c.freq = 145000000 + 20000 * std::uint32_t(i);
                c.mode = i == 2 ? kModeDv : kModeFm;
                // Only entry 3 gets a name, with quotes; the others are blank.
                TextToFixedField(reinterpret_cast<std::uint8_t*>(c.name), 16, i == 3 ? "CALL \"3\"" : "", ' ');
                c.SetInUse(true);
                c.Write(kind, i);
            }
        }
    }

    // Radio memories in 26 groups, named and not.
    void FillRadioMemories()
    {
        // Group g holds g % 5 + 1 memories at indexes g * 100 onward; every third group (g % 3 ==
        // 0) keeps a blank name.
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
            ClearRadioGroup(img(), g);
            TextToFixedField(img() + layout::kRadioMemGroupNames + 16 * g, 16, g % 3 ? "BAND " + std::to_string(g) : "",
                             ' ');
            for (int p = 0; p < g % 5 + 1; ++p) {
                const int index = g * 100 + p;
                ASSERT_TRUE(InsertRadioMemory(img(), index));
                datCh m(img());
                m.Read(kChRadio, index);
                // The second memory of each group has a Shift-JIS name.
                TextToFixedField(reinterpret_cast<std::uint8_t*>(m.name), 16,
                                 p == 1 ? "\x83\x89\x83\x57\x83\x49" : "FM " + std::to_string(g * 10 + p), ' ');
                // Group 3, memory 2 gives 88000000 + 100000 * 23 = 90300000.
                m.freq = 88000000 + 100000 * std::uint32_t(g * 7 + p);
                m.skip = std::uint8_t(p % 2);
                m.WriteBack();
            }
        }
    }

    // Every field of every channel in use of a list, with the group names.
    std::string Channels(int kind)
    {
        std::string s;
        // The skip and call lists count as one group of up to 100 entries.
        const int groups = kind == kChMemory ? GetMemGroupCount(img()) : 1;
        datCh c(img());
        for (int g = 0; g < groups; ++g) {
            if (kind == kChMemory)
                s += GetMemGroupNameText(img(), g) + "\n";
            for (int slot = 0; slot < 100; ++slot) {
                // Memory channels are read at g * 100 + slot, the other lists at the slot itself;
                // unused slots give no line.
                if (!c.Read(kind, kind == kChMemory ? g * 100 + slot : slot).IsInUse())
                    continue;
                s += std::to_string(slot) + ":" + std::string(c.name, 16) + "|" + std::to_string(c.freq) + "|" +
                     std::to_string(c.mode) + "|" + std::to_string(c.duplex) + "," + std::to_string(c.offset) + "," +
                     std::to_string(c.step) + "," + std::to_string(c.skip);
                // FM fields only for FM and FM-N channels, DV fields only for DV channels, so
                // fields the mode does not use are not compared.
                if (c.mode == kModeFm || c.mode == kModeFmN)
                    s += "|" + std::to_string(c.toneMode) + "," + std::to_string(c.toneFreqIdx) + "," +
                         std::to_string(c.tsqlFreqIdx) + "," + std::to_string(c.dtcsCode) + "," +
                         std::to_string(c.dtcsPolarity);
                if (c.mode == kModeDv)
                    s += "|" + std::to_string(c.dvSql) + "," + std::to_string(c.dvCsqlCode) + "," +
                         std::string(c.urCall, 8) + std::string(c.rpt1Call, 8) + std::string(c.rpt2Call, 8);
                s += "\n";
            }
        }
        return s;
    }

    std::string RadioMemories()
    {
        std::string s;
        datCh m(img());
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
            s += std::string(reinterpret_cast<char*>(img() + layout::kRadioMemGroupNames + 16 * g), 16) + ":";
            // Only as many memories as the group counts; the line of an empty group holds only its
            // name.
            for (int p = 0; p < CountRadioGroupMemories(img(), g); ++p) {
                m.Read(kChRadio, g * 100 + p);
                s += " " + std::string(m.name, 16) + "|" + std::to_string(m.freq) + "|" + std::to_string(m.skip);
            }
            s += "\n";
        }
        return s;
    }

    // What a list holds, by its file.
    std::string List(const stListFile& f)
    {
        // Histories never reach here, as only importable files are listed; the default case serves
        // node 117.
        switch (f.node) {
        case 105: return ScanEdges();
        case 146: return YourCalls();
        case 2: return Channels(kChMemory);
        case 103: return Channels(kChSkip);
        case 104: return Channels(kChCall);
        case kRepeaterNode: return Repeaters();
        case kGpsNode: return GpsMemories();
        default: return RadioMemories();
        }
    }

    // Empties a list, so that what it holds after an import came from the file.
    void Empty(const stListFile& f)
    {
        // Each case empties its list in the way the import must then refill it.
        switch (f.node) {
        case 105: ClearEdges(); break;
        case 146: SetUrListCount(img(), 0); break;
        case kRepeaterNode:
            for (int g = 0; g < layout::kRptGroupCount; ++g)
                SetRptGroupCount(img(), g, 0);
            break;
        case kGpsNode:
            while (GetGpsMemCount(img()) > 0)
                RemoveGpsMemory(img(), GetGpsGroupOfIndex(img(), 0), 0);
            break;
        // All memory groups are deleted, so the import has to create them again.
        case 2: DeleteMemGroups(img(), 0, GetMemGroupCount(img())); break;
        case 103:
        case 104: {
            datCh c(img());
            // Node 103 marks all 100 skip entries unused, node 104 the 4 call entries.
            for (int i = 0; i < (f.node == 103 ? 100 : 4); ++i) {
                c.Read(f.node == 103 ? kChSkip : kChCall, i);
                c.SetInUse(false);
                c.WriteBack();
            }
            break;
        }
        default:
            for (int g = 0; g < layout::kRadioMemGroupCount; ++g)
                ClearRadioGroup(img(), g);
        }
    }

    std::string ScanEdges()
    {
        std::string s;
        datCh e(img());
        // Only edges in use give a line, prefixed with their index so a moved edge shows.
        for (int i = 0; i < layout::kScanEdgeCount; ++i) {
            e.Read(kChScanEdge, i);
            if (e.IsInUse())
                s += std::to_string(i) + ":" + std::string(e.name, 16) + "|" + std::to_string(e.freqLow) + "-" +
                     std::to_string(e.freq) + "|" + std::to_string(e.step) + "|" + std::to_string(e.mode) + "\n";
        }
        return s;
    }

    std::string YourCalls()
    {
        std::string s;
        // Names are 16 bytes and calls 8 bytes at index i, both raw with padding.
        for (int i = 0; i < GetUrListCount(img()); ++i)
            s += std::string(reinterpret_cast<char*>(img() + layout::kUrName + 16 * i), 16) + "|" +
                 std::string(reinterpret_cast<char*>(img() + layout::kUrCall + 8 * i), 8) + "\n";
        return s;
    }

    // The same fields, where a number may come back in another form.
    static void ExpectSameFields(const std::string& sent, const std::string& back, const stSeparators& s)
    {
        // Splits on CR or LF and skips whole runs of them, so CRLF and LF files give the same
        // lines and blank lines drop out.
        const auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find_first_of("\r\n", at);
                out.push_back(text.substr(at, end - at));
                // When no line end is left, `end` is npos and so is `at`, which ends the loop.
                at = text.find_first_not_of("\r\n", end);
            }
            return out;
        };
        const std::vector<std::string> sentLines = lines(sent), backLines = lines(back);
        // On a count mismatch the whole file that came back is printed.
        ASSERT_EQ(sentLines.size(), backLines.size()) << back;
        for (std::size_t i = 0; i < sentLines.size(); ++i) {
            std::vector<std::string> a, b;
            SplitCsvLine(sentLines[i], s.list, a);
            SplitCsvLine(backLines[i], s.list, b);
            ASSERT_EQ(a.size(), b.size()) << backLines[i];
            for (std::size_t k = 0; k < a.size(); ++k) {
                // Fields that came back as the same text pass; the others must read as the same
                // number with the pair's decimal mark.
                if (a[k] == b[k])
                    continue;
                const double x = TextToDoubleDef(CsvTrim(a[k]), s.decimal, NAN);
                const double y = TextToDoubleDef(CsvTrim(b[k]), s.decimal, NAN);
                // A field that is not a number reads as NAN, which equals nothing, so changed text
                // fails; "0.600000" and "0.6" pass as 0.6.
                EXPECT_TRUE(x == y) << "line " << i + 1 << " field " << k + 1 << ": " << a[k] << " came back as " << b[k];
            }
        }
    }
};

TEST_F(CalcRoundTrip, EveryListKindComesBackWithNothingLostOrCorrected)
{
    const std::string calc = FindCalc();
    ASSERT_FALSE(calc.empty()) << "This test needs LibreOffice Calc (soffice): install the Debian package "
                                  "libreoffice-calc-nogui (the README's test command does).";
    // One fill serves both pairs; each pair exports the same image.
    FillLists();

    QTemporaryDir work;
    std::vector<QProcess*> runs;
    std::map<std::string, std::string> lists;  // by file name
    ScriptedRptImportMode rewriteAll;
    for (const stSeparators& s : kPairs) {
        // The pair's separator and decimal mark are set before the export, so the files use them.
        UseLocale(s.list, s.decimal, "yyyy/MM/dd");
        const std::string in = work.filePath(QString(s.folder) + "_in").toStdString();
        QDir().mkpath(QString::fromStdString(in));
        for (const stListFile& f : kFiles) {
            SelectNode(f.node);
            // A false result means the export went through.
            ASSERT_FALSE(ExportCsvToFile(in + "/" + f.name + ".csv", f.all)) << f.name;
        }
        // As exported: the export runs the correction pass first.
        for (const stListFile& f : kFiles)
            if (f.importable)
                lists[f.name] = List(f);
        // The export must have left every repeater slot in use.
        ASSERT_EQ(GetRptListCount(img()), layout::kRptCount);
        // Each pair gets its own profile folder; both Calc runs go on while the next pair exports.
        runs.push_back(StartCalc(calc, work.filePath(QString(s.folder) + "_profile").toStdString(), in,
                                 work.filePath(QString(s.folder) + "_out").toStdString(), s));
    }
    for (QProcess* run : runs) {
        // Up to 20 minutes a run; a timeout, crash or nonzero exit fails with Calc's log.
        const bool finished = run->waitForFinished(20 * 60 * 1000);
        EXPECT_TRUE(finished && run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0)
            << run->readAll().toStdString();
        delete run;
    }
    // Neither export showed any box.
    EXPECT_TRUE(Boxes({}).empty());

    for (const stSeparators& s : kPairs) {
        SCOPED_TRACE(s.folder);
        // The pair's locale is set again, as the other pair changed it.
        UseLocale(s.list, s.decimal, "yyyy/MM/dd");
        const std::string in = work.filePath(QString(s.folder) + "_in").toStdString();
        const std::string out = work.filePath(QString(s.folder) + "_out").toStdString();
        for (const stListFile& f : kFiles) {
            SCOPED_TRACE(f.name);
            const std::string back = out + "/" + f.name + ".csv";
            ASSERT_TRUE(QFile::exists(QString::fromStdString(back)));
            // Calc wrote the file itself (its own line ends and numbers).
            EXPECT_NE(ReadFile(back), ReadFile(in + "/" + f.name + ".csv"));
            if (!f.importable) {
                // Histories are only compared field by field with the pair's separator.
                ExpectSameFields(ReadFile(in + "/" + f.name + ".csv"), ReadFile(back), s);
                continue;
            }
            // The list is emptied so that what it holds after the import came from Calc's file.
            Empty(f);
            SelectNode(f.node);
            EXPECT_FALSE(ImportCsvFromFile(back, f.all));
            // Exactly the list's confirmation, so nothing was discarded or corrected.
            EXPECT_EQ(Boxes({f.question}), std::vector<std::string>{f.question});
            // What came back must equal the list as exported, field for field.
            EXPECT_EQ(List(f), lists[f.name]);
        }
    }
}

}  // namespace
