// The files open in LibreOffice Calc and come back: each list kind is
// exported, read and written again by headless Calc as a Shift-JIS CSV file
// (under both separator pairs), and imported; nothing is lost and nothing
// corrected. The histories cannot be imported: their files must come back
// with the same fields (numbers may change their form, not their value).
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

#include "base/numutil.h"
#include "csv/csv_commands.h"
#include "csv/csv_fixture.h"
#include "csv/csv_text.h"

namespace {

constexpr int kShiftJis = 64;  // Calc's number of the Shift-JIS character set

// Calc runs in a locale of the pair, as a user of that locale has it: the
// numbers it writes follow it.
struct stSeparators {
    char list;
    char decimal;
    int language;  // Calc's language of the numbers it reads: en-US, de-DE
    const char* locale;
    const char* folder;
};
constexpr stSeparators kPairs[] = {{',', '.', 1033, "en_US.UTF-8", "comma"}, {';', ',', 1031, "de_DE.UTF-8", "semicolon"}};

struct stListFile {
    int node;
    const char* name;
    bool importable;
};
constexpr stListFile kFiles[] = {
    {105, "scan_edges", true}, {146, "your_call", true}, {216, "rx_history", false}, {210, "tx_from_dv", false},
    {211, "tx_from_fm", false}, {213, "tx_to", false},    {215, "tx_reflector", false},
};

std::string FindCalc()
{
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
    const QString options = QString("%1,34,%2,1").arg(int(s.list)).arg(kShiftJis);
    QStringList args{"-env:UserInstallation=file://" + QString::fromStdString(profile), "--headless", "--norestore",
                     "--infilter=Text - txt - csv (StarCalc):" + options + ",," + QString::number(s.language) +
                         ",false,false",
                     "--convert-to",
                     "csv:Text - txt - csv (StarCalc):" + options + ",," + QString::number(s.language) +
                         ",false,true,true,false",
                     "--outdir", QString::fromStdString(out)};
    for (const stListFile& f : kFiles)
        args << QString::fromStdString(in + "/" + f.name + ".csv");
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", s.locale);
    environment.insert("LANG", s.locale);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QString::fromStdString(calc), args);
    return process;
}

class CalcRoundTrip : public CsvTest {
public:
    void FillLists()
    {
        SetEdge(0, "AIR BAND", 118000000, 136991666, 31, 8);
        SetEdge(3, "\x82\x51\x82\x8D\x83\x6F\x83\x93\x83\x68", 144000000, 146000000, 9, 13);  // Japanese
        SetEdge(10, "UHF \"HAM\"", 430000000, 440000000, 14, 13);
        SetEdge(24, "\x83\x5C\x95\x5C EDGE", 145000000, 145500000, 28, 16);  // second bytes 0x5C

        SetYourCalls({{"Friend", "JA1ABC"}, {"\x93\xFA\x96\x7B\x82\xCC\x97\x46", "JA1XYZ"}, {"Club \"West\"", "JR1ZZZ/P"},
                      {"", "7K1XYZ"}, {"Long name here!", "JH1AAA"}});

        PutBe16(img() + 248500, 540);
        img()[layout::kRxHistOrder] = 0;
        img()[layout::kRxHistStatus] = 0x68;
        TextToFixedField(img() + layout::kRxHistCall, 36, "JA1ABC  ID51JP1YIU AJP1YIU GCQCQCQ  ", ' ');
        PutBe32(img() + layout::kRxHistCall + 36, 439010000);
        const std::uint8_t date[6] = {0x10, 0x10, 0x10, 0x12, 0x00, 0x00};
        std::memcpy(img() + layout::kRxHistCall + 40, date, 6);
        TextToFixedField(img() + layout::kRxHistMsg, 20, "Hi there", ' ');
        std::uint8_t* pos = img() + layout::kRxHistPos;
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

        img()[layout::kTxHistFromDvOrder] = 0;
        TextToFixedField(img() + layout::kTxHistFromDv, 8, "JP1YIU A", ' ');
        img()[layout::kTxHistToOrder] = 0;
        TextToFixedField(img() + layout::kTxHistTo, 8, "JA1ABC", ' ');
        img()[layout::kTxHistReflOrder] = 0;
        TextToFixedField(img() + layout::kTxHistRefl, 8, "REF001 C", ' ');
    }

    std::string ScanEdges()
    {
        std::string s;
        datCh e(img());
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
        for (int i = 0; i < GetUrListCount(img()); ++i)
            s += std::string(reinterpret_cast<char*>(img() + layout::kUrName + 16 * i), 16) + "|" +
                 std::string(reinterpret_cast<char*>(img() + layout::kUrCall + 8 * i), 8) + "\n";
        return s;
    }

    // The same fields, where a number may come back in another form.
    static void ExpectSameFields(const std::string& sent, const std::string& back, const stSeparators& s)
    {
        const auto lines = [](const std::string& text) {
            std::vector<std::string> out;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find_first_of("\r\n", at);
                out.push_back(text.substr(at, end - at));
                at = text.find_first_not_of("\r\n", end);
            }
            return out;
        };
        const std::vector<std::string> sentLines = lines(sent), backLines = lines(back);
        ASSERT_EQ(sentLines.size(), backLines.size()) << back;
        for (std::size_t i = 0; i < sentLines.size(); ++i) {
            std::vector<std::string> a, b;
            ASSERT_TRUE(SplitCsvLine(sentLines[i], s.list, a));
            ASSERT_TRUE(SplitCsvLine(backLines[i], s.list, b)) << backLines[i];
            ASSERT_EQ(a.size(), b.size()) << backLines[i];
            for (std::size_t k = 0; k < a.size(); ++k) {
                if (a[k] == b[k])
                    continue;
                const double x = TextToDoubleDef(CsvTrim(a[k]), s.decimal, NAN);
                const double y = TextToDoubleDef(CsvTrim(b[k]), s.decimal, NAN);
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
    FillLists();

    QTemporaryDir work;
    std::vector<QProcess*> runs;
    std::string edges, calls;
    for (const stSeparators& s : kPairs) {
        UseLocale(s.list, s.decimal, "yyyy/MM/dd");
        const std::string in = work.filePath(QString(s.folder) + "_in").toStdString();
        QDir().mkpath(QString::fromStdString(in));
        for (const stListFile& f : kFiles) {
            SelectNode(f.node);
            ASSERT_FALSE(ExportCsvToFile(in + "/" + f.name + ".csv", false)) << f.name;
        }
        // As exported: the export runs the correction pass first.
        edges = ScanEdges();
        calls = YourCalls();
        runs.push_back(StartCalc(calc, work.filePath(QString(s.folder) + "_profile").toStdString(), in,
                                 work.filePath(QString(s.folder) + "_out").toStdString(), s));
    }
    for (QProcess* run : runs) {
        const bool finished = run->waitForFinished(20 * 60 * 1000);
        EXPECT_TRUE(finished && run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0)
            << run->readAll().toStdString();
        delete run;
    }
    EXPECT_TRUE(Boxes({}).empty());

    for (const stSeparators& s : kPairs) {
        SCOPED_TRACE(s.folder);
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
                ExpectSameFields(ReadFile(in + "/" + f.name + ".csv"), ReadFile(back), s);
                continue;
            }
            // Emptied first, so that what is there afterwards came from the file.
            ClearEdges();
            SetUrListCount(img(), 0);
            SelectNode(f.node);
            EXPECT_FALSE(ImportCsvFromFile(back, false));
            EXPECT_EQ(Boxes({"GI_Mess_Confirm_ImportFile"}), std::vector<std::string>{"GI_Mess_Confirm_ImportFile"});
            if (f.node == 105)
                EXPECT_EQ(ScanEdges(), edges);
            else
                EXPECT_EQ(YourCalls(), calls);
        }
    }
}

}  // namespace
