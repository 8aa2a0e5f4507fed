/*
 * Exercises cmcVqdFile, which writes a memory image as a text file of CR LF lines and reads one
 * back, along with ShowVqdFileError. The fixture gives each test a byte-patterned image, a
 * temporary folder and recorded message boxes. SetUpWriter and SetUpReader configure the writer
 * and reader the way a save and an open do, and each test then checks one part of the format
 * against exact file text or result codes. That covers the header and digest lines, line cutting
 * and clamping, comment cleaning, saves that fail without touching the old file, read errors that
 * leave the image unchanged, header parsing, coverage, and the error message.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "image/eeprom.h"
#include "image/layout.h"
#include "image/versions.h"
#include "link/vqdfile.h"
#include "settings/environ.h"
#include "support/file_size_limit.h"
#include "support/scripted_msgbox.h"

namespace {

constexpr int kModel = 0x3867;
// What a file of the program's own version covers: the radio's whole memory.
AddressRangeList RadioRanges() { return GetMapFileRanges(2, 2); }

// Byte for address a, truncated to 8 bits: a = 0x10 gives 16*7+3 = 115 = 0x73, which is the first
// data byte of the range test's golden line.
std::uint8_t Pattern(int a) { return static_cast<std::uint8_t>(a * 7 + 3); }

// Returns an empty string when the file cannot be opened, so a missing file fails the comparison
// instead of throwing.
std::string ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Truncate makes each call replace the whole file; the ASSERT works here only because the function
// returns void.
void WriteAll(const QString& path, const std::string& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data.data(), static_cast<qint64>(data.size()));
}

// Splits only on CR LF, so a bare LF stays inside its line; text ending in CR LF gives no empty
// last element.
std::vector<std::string> SplitCrLf(const std::string& data)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = data.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(data.substr(at, end - at));
    if (at < data.size())
        lines.push_back(data.substr(at));
    return lines;
}

// Valid only for codes 1 to 10: slot 0 is null and there is no slot past 10; the result is the
// headline text, a blank line, then the code's own text.
std::string MessageFor(int code)
{
    static const char* const kKeys[] = {
        nullptr, "GI_Mess_FileErr_FileOpen", "GI_Mess_FileErr_FileAccess", "GI_Mess_FileErr_Model",
        "GI_Mess_FileErr_Extra", "GI_Mess_FileErr_MapRev", "GI_Mess_FileErr_Format", "GI_Mess_FileErr_Coverage",
        "GI_Mess_FileErr_Data", "GI_Mess_FileErr_Newer", "GI_Mess_FileErr_EtcData"};
    // Both texts come from the English catalog that SetUp installs.
    return cmcGTex::Instance().GetText("GI_Mess_FileErr_Headline") + "\n\n" + cmcGTex::Instance().GetText(kKeys[code]);
}

// A program-sized image with a byte pattern, a temporary folder, and the
// message boxes recorded.
class VqdFileTest : public ::testing::Test {
protected:
    // The catalog must be set before any test compares message text, and the image is sized to the
    // full layout before it is patterned.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
        image_.SetSize(layout::kImageSize);
        for (int a = 0; a < layout::kImageSize; ++a)
            image_.Bytes()[a] = Pattern(a);
    }

    // Builds the file name as a std::string inside the temporary folder, the form Write and Read
    // take.
    std::string Path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

    // A writer set up the way a save sets it up.
    void SetUpWriter(cmcVqdFile& vqd, int bytesPerLine, bool digest)
    {
        // The writer reads from this image; the fixture keeps ownership of it.
        vqd.SetImage(&image_);
        vqd.SetModelWord(kModel);
        vqd.SetVersionWord(2);
        vqd.SetComment("MY RADIO");
        vqd.SetMapRev(2);
        // Written as six hex digits after "#EtcData=", so 0x80001 appears as "080001".
        vqd.SetEtcData(0x80001);
        vqd.SetBytesPerLine(bytesPerLine);
        // With digest on, a "#CD=" line follows the data lines; with it off the file ends after
        // the last data line.
        vqd.SetDigest(digest, indEnviron::kDefaultVqdDigestKey);
    }

    // A reader with the checks an open uses: version 1..2, map revision 1..2,
    // Etc Data that decodes.
    void SetUpReader(cmcVqdFile& vqd, cmcEeprom& image)
    {
        vqd.SetImage(&image);
        vqd.SetModelWord(kModel);
        // Accepts versions 1 and 2 only, so a first line ending in 0003 gives VqdResult::Extra.
        vqd.SetVersionCheck([](int v) { return v >= 1 && v <= 2; });
        vqd.SetMapRevCheck([](int, int rev) { return rev == 1 || rev == 2; });
        // The Etc Data word is judged by decoding it into a destination; the reader keeps the
        // result, which GetDestInfo returns.
        vqd.SetEtcDataCheck([](int word, stDestInfo& dest) {
            return indEnviron::DecodeEtcData(static_cast<std::uint32_t>(word), dest);
        });
    }

    // Writes raw text, so tests can build files the writer would never make.
    void WriteText(const char* name, const std::string& text) { WriteAll(dir_.path() + "/" + name, text); }

    QTemporaryDir dir_;
    cmcEeprom image_;
    // Records boxes instead of showing them; tests check the count stays 0 to show that Read and
    // Write leave messages to their caller.
    testsupport::ScriptedMessageBox boxes_;
};

}  // namespace

// Whole radio memory at 64 bytes per line: the exact line count, the address of each line, the
// upper-case hex and the digest line.
TEST_F(VqdFileTest, FullImageAt64BytesPerLineIsTheGoldenLayoutWithItsDigest)
{
    cmcVqdFile vqd;
    SetUpWriter(vqd, 64, true);
    ASSERT_EQ(vqd.Write(Path("full.vqd"), RadioRanges()), VqdResult::Ok);
    EXPECT_EQ(boxes_.Count(), 0u);

    // Reads the file's raw bytes, so line endings are seen exactly as written.
    const std::string data = ReadAll(dir_.path() + "/full.vqd");
    // Every line ends in CR LF: no LF without its CR, no CR without its LF.
    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data.substr(data.size() - 2), "\r\n");
    // Scans every byte so that a lone CR or a lone LF anywhere fails the test.
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n') {
            ASSERT_TRUE(i > 0 && data[i - 1] == '\r') << "bare LF at " << i;
        }
        if (data[i] == '\r') {
            ASSERT_TRUE(i + 1 < data.size() && data[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    const std::vector<std::string> lines = SplitCrLf(data);
    // 4 header lines, then 4009 data lines of 64 bytes (256576 bytes), then the digest line.
    ASSERT_EQ(lines.size(), 4u + 4009u + 1u);
    EXPECT_EQ(lines[0], "38670002");
    EXPECT_EQ(lines[1], "#Comment=MY RADIO");
    EXPECT_EQ(lines[2], "#MapRev=2");
    EXPECT_EQ(lines[3], "#EtcData=080001");
    EXPECT_EQ(lines[4].substr(0, 10), "0000000040");
    // The last data line starts at 4008 * 64 = 256512 = 0x3EA00.
    EXPECT_EQ(lines[4 + 4008].substr(0, 10), "0003EA0040");

    QCryptographicHash md5(QCryptographicHash::Md5);
    // The digest is seeded with these fixed key bytes, then takes each data line in its binary
    // form; the header lines are not part of it.
    md5.addData(QByteArray::fromHex("5A3C96E1B74D"));
    for (std::size_t i = 4; i < 4 + 4009; ++i) {
        const std::string& line = lines[i];
        // Each line has 8 hex digits of address, 2 of count and 64 bytes * 2 = 128 digits of data.
        ASSERT_EQ(line.size(), 10u + 128u) << i;
        const std::uint32_t address = static_cast<std::uint32_t>((i - 4) * 64);
        char head[11];
        std::snprintf(head, sizeof head, "%08X40", address);
        ASSERT_EQ(line.substr(0, 10), head);
        // Decoding the whole line gives 4 address bytes, 1 count byte and then the data, which is
        // why the data starts at index 5.
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(line));
        // Upper-case hex: the line is exactly what its bytes print as.
        ASSERT_EQ(bytes.toHex().toUpper().toStdString(), line);
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(static_cast<std::uint8_t>(bytes[5 + k]), Pattern(static_cast<int>(address) + k));
        md5.addData(bytes);
    }
    EXPECT_EQ(lines.back(), "#CD=" + md5.result().toHex().toUpper().toStdString());
}

TEST_F(VqdFileTest, RangeIsCutAtMultiplesOfTheLineSizeAndAtItsEnd)
{
    // A small image, so one exact file text can show the cutting.
    image_.SetSize(0x100);
    for (int a = 0; a < 0x100; ++a)
        image_.Bytes()[a] = Pattern(a);
    // A range whose start is above its end, here {1, 0}, ends the list; the range 0x10..0x5F is
    // cut at the 0x40 boundary into 0x30 bytes at 0x10 and 0x20 bytes at 0x40.
    const AddressRange range[] = {{0x10, 0x5F}, {1, 0}};

    cmcVqdFile vqd;
    SetUpWriter(vqd, 64, true);
    // An empty comment still writes its "#Comment=" line, so the header keeps four lines.
    vqd.SetComment("");
    ASSERT_EQ(vqd.Write(Path("r64.vqd"), range), VqdResult::Ok);
    // Digest worked out independently for this image and key.
    EXPECT_EQ(ReadAll(dir_.path() + "/r64.vqd"),
              "38670002\r\n#Comment=\r\n#MapRev=2\r\n#EtcData=080001\r\n"
              "0000001030737A81888F969DA4ABB2B9C0C7CED5DCE3EAF1F8FF060D141B222930373E454C535A61686F767D"
              "848B9299A0A7AEB5BC\r\n"
              "0000004020C3CAD1D8DFE6EDF4FB020910171E252C333A41484F565D646B727980878E959C\r\n"
              "#CD=ED7226696899FF1BE0A7C3EC91F891E0\r\n");

    cmcVqdFile v16;
    SetUpWriter(v16, 16, false);
    ASSERT_EQ(v16.Write(Path("r16.vqd"), range), VqdResult::Ok);
    const std::vector<std::string> lines = SplitCrLf(ReadAll(dir_.path() + "/r16.vqd"));
    // The same 80 bytes at 16 per line make 5 lines starting at 0x10, 0x20 and so on, with no
    // digest line.
    ASSERT_EQ(lines.size(), 4u + 5u);  // no digest line
    for (int i = 0; i < 5; ++i) {
        char head[11];
        std::snprintf(head, sizeof head, "%08X10", 0x10 + 16 * i);
        EXPECT_EQ(lines[4 + i].substr(0, 10), head);
    }
}

TEST_F(VqdFileTest, BytesPerLineAreClampedTo1To255)
{
    image_.SetSize(600);
    const AddressRange range[] = {{0, 599}, {1, 0}};
    struct Case {
        int setting;
        std::vector<std::string> heads;  // first 10 characters of each data line
    };
    // 600 bytes at 255 per line: 255 at 0, 255 at 0xFF, and the remaining 90 = 0x5A at 0x1FE; 1000
    // is clamped to 255, while -3 and 0 are clamped to 1.
    const Case cases[] = {
        {1000, {"00000000FF", "000000FFFF", "000001FE5A"}},
        {255, {"00000000FF", "000000FFFF", "000001FE5A"}},
        {-3, {}},  // 1 byte per line: 600 lines
        {0, {}},
    };
    for (const Case& c : cases) {
        cmcVqdFile vqd;
        SetUpWriter(vqd, c.setting, false);
        ASSERT_EQ(vqd.Write(Path("clamp.vqd"), range), VqdResult::Ok) << c.setting;
        const std::vector<std::string> lines = SplitCrLf(ReadAll(dir_.path() + "/clamp.vqd"));
        if (c.heads.empty()) {
            ASSERT_EQ(lines.size(), 4u + 600u) << c.setting;
            // The last of 600 one-byte lines has address 599 = 0x257 and count 01.
            EXPECT_EQ(lines[4 + 599], "0000025701" "00");
        } else {
            ASSERT_EQ(lines.size(), 4u + c.heads.size()) << c.setting;
            for (std::size_t i = 0; i < c.heads.size(); ++i)
                EXPECT_EQ(lines[4 + i].substr(0, 10), c.heads[i]) << c.setting;
        }
        // Whatever the setting, the file reads back.
        cmcEeprom back;
        // The reader's image must already have the size of the range it reads into.
        back.SetSize(600);
        cmcVqdFile reader;
        SetUpReader(reader, back);
        EXPECT_EQ(reader.Read(Path("clamp.vqd"), range), VqdResult::Ok) << c.setting;
        EXPECT_TRUE(back.IsEqual(image_)) << c.setting;
    }
}

TEST_F(VqdFileTest, CommentWithControlCharactersStaysOnItsLine)
{
    image_.SetSize(0x40);
    const AddressRange range[] = {{0, 0x3F}, {1, 0}};
    cmcVqdFile vqd;
    SetUpWriter(vqd, 64, false);
    // Each control character (CR, LF, 0x01, 0x7F) becomes one blank, so the embedded "#MapRev=9"
    // can never begin a line of its own.
    vqd.SetComment("A\r\n#MapRev=9\nB\x01\x7F" "C");
    ASSERT_EQ(vqd.Write(Path("c.vqd"), range), VqdResult::Ok);
    const std::vector<std::string> lines = SplitCrLf(ReadAll(dir_.path() + "/c.vqd"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "#Comment=A  #MapRev=9 B  C");
    EXPECT_EQ(lines[2], "#MapRev=2");

    cmcEeprom back;
    back.SetSize(0x40);
    cmcVqdFile reader;
    SetUpReader(reader, back);
    ASSERT_EQ(reader.Read(Path("c.vqd"), range), VqdResult::Ok);
    // The reader takes the real header line, not the text inside the comment.
    EXPECT_EQ(reader.GetMapRev(), 2);
}

// A comment longer than the format's line holds is cut, never inside a
// double-byte character, so the program reads back every file it writes.
TEST_F(VqdFileTest, LongCommentIsCutToTheLineTheReaderTakes)
{
    image_.SetSize(0x40);
    const AddressRange range[] = {{0, 0x3F}, {1, 0}};
    // Two bytes that must stay together: cutting between them would leave half a character in the
    // file.
    const std::string kanji = "\x8A\xBF";  // one double-byte character
    struct Case {
        std::string comment;
        std::size_t written;  // bytes of the comment on its line
    };
    // The cut is made on the comment's bytes; the whole "#Comment=" line must also stay within
    // kMaxLineLength.
    const std::size_t max = cmcVqdFile::kMaxCommentLength;
    // With max-1 letters the two-byte character would end at max+1, so it is dropped and max-1
    // bytes are written; with max-2 letters it ends exactly at max, and only the trailing "b" is
    // dropped.
    const Case cases[] = {
        {std::string(max, 'a'), max},
        {std::string(max + 1, 'a'), max},
        {std::string(max - 1, 'a') + kanji, max - 1},  // the character would end one byte past the bound
        {std::string(max - 2, 'a') + kanji + "b", max},
        {std::string(5000, 'a'), max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment.size());
        cmcVqdFile vqd;
        SetUpWriter(vqd, 64, false);
        vqd.SetComment(c.comment);
        ASSERT_EQ(vqd.Write(Path("long.vqd"), range), VqdResult::Ok);
        const std::vector<std::string> lines = SplitCrLf(ReadAll(dir_.path() + "/long.vqd"));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_TRUE(lines[1] == "#Comment=" + c.comment.substr(0, c.written)) << lines[1].size() << " bytes";
        EXPECT_LE(lines[1].size(), cmcVqdFile::kMaxLineLength);

        cmcEeprom back;
        back.SetSize(0x40);
        cmcVqdFile reader;
        SetUpReader(reader, back);
        // Each cut file must read back, which shows the writer never exceeds what the reader
        // accepts.
        EXPECT_EQ(reader.Read(Path("long.vqd"), range), VqdResult::Ok);
    }
}

TEST_F(VqdFileTest, WriterStopsAtTheEndMarkOrAtARangeOutsideTheImage)
{
    image_.SetSize(0x40);
    // {0x20, 0x100} runs past the 0x40-byte image, and {5, 4} is an end mark; either one stops the
    // writer after the first range.
    const AddressRange ranges[] = {{0x00, 0x0F}, {0x20, 0x100}, {0x30, 0x3F}};
    const AddressRange marked[] = {{0x00, 0x0F}, {5, 4}, {0x30, 0x3F}};
    for (AddressRangeList list : {AddressRangeList(ranges), AddressRangeList(marked)}) {
        cmcVqdFile vqd;
        SetUpWriter(vqd, 64, false);
        ASSERT_EQ(vqd.Write(Path("stop.vqd"), list), VqdResult::Ok);
        const std::vector<std::string> lines = SplitCrLf(ReadAll(dir_.path() + "/stop.vqd"));
        // Four header lines plus the single line for 0x00..0x0F, with no digest because it is off.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[4].substr(0, 10), "0000000010");
    }
}

TEST_F(VqdFileTest, FailedSaveLeavesThePreviousFileAsItWas)
{
    const QString target = dir_.path() + "/keep.vqd";
    WriteAll(target, "previous\r\n");

    // The file cannot be created: no such folder.
    {
        cmcVqdFile vqd;
        SetUpWriter(vqd, 64, true);
        // A folder that does not exist makes the file impossible to create, which gives FileOpen.
        EXPECT_EQ(vqd.Write(Path("missing/new.vqd"), RadioRanges()), VqdResult::FileOpen);
    }

    // A write fails half-way (the file-size limit stands in for a full disk).
    VqdResult result = VqdResult::Ok;
    {
        // The full file is 4009 lines of 140 characters, over 561000 bytes, so a 100000-byte limit
        // fails it part way.
        testsupport::ScopedFileSizeLimit diskFull(100000);
        cmcVqdFile vqd;
        SetUpWriter(vqd, 64, true);
        result = vqd.Write(target.toStdString(), RadioRanges());
    }

    EXPECT_EQ(result, VqdResult::FileAccess);
    EXPECT_EQ(boxes_.Count(), 0u);  // the writer shows nothing: its caller does
    EXPECT_EQ(ReadAll(target), "previous\r\n");
    // Only the old file remains: neither the failed save nor the missing-folder attempt left
    // anything in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"keep.vqd"});  // no temporary left behind

    // A save that succeeds replaces it.
    cmcVqdFile vqd;
    SetUpWriter(vqd, 64, true);
    // With no limit the same save replaces the old file.
    EXPECT_EQ(vqd.Write(target.toStdString(), RadioRanges()), VqdResult::Ok);
    EXPECT_EQ(ReadAll(target).substr(0, 10), "38670002\r\n");
}

TEST_F(VqdFileTest, ADiskThatFillsDuringTheLastBytesFailsTheSave)
{
    cmcVqdFile measure;
    SetUpWriter(measure, 64, true);
    ASSERT_EQ(measure.Write(Path("size.vqd"), RadioRanges()), VqdResult::Ok);
    // The size of a good save sets the limits below, so each limit fails only near the end of
    // writing.
    const qint64 size = QFileInfo(dir_.path() + "/size.vqd").size();

    const QString target = dir_.path() + "/keep.vqd";
    WriteAll(target, "previous\r\n");
    // Room for all but the last few bytes: the failure comes only when the
    // writer's final bytes reach the disk.
    for (const qint64 shortBy : {1, 10, 1000}) {
        VqdResult result = VqdResult::Ok;
        {
            // A limit 1, 10 or 1000 bytes under the full size; even a final shortfall must give
            // FileAccess and keep the old file.
            testsupport::ScopedFileSizeLimit diskFull(static_cast<rlim_t>(size - shortBy));
            cmcVqdFile vqd;
            SetUpWriter(vqd, 64, true);
            result = vqd.Write(target.toStdString(), RadioRanges());
        }
        EXPECT_EQ(result, VqdResult::FileAccess) << "short by " << shortBy;
        EXPECT_EQ(ReadAll(target), "previous\r\n") << "short by " << shortBy;
    }
}

TEST_F(VqdFileTest, FullFileReadsBackWithItsHeaderValues)
{
    cmcVqdFile writer;
    SetUpWriter(writer, 64, true);
    ASSERT_EQ(writer.Write(Path("full.vqd"), RadioRanges()), VqdResult::Ok);

    cmcEeprom back;
    back.SetSize(layout::kImageSize);
    cmcVqdFile reader;
    SetUpReader(reader, back);
    int seenVersion = -1, seenRev = -1;
    // Replaces the fixture's check in order to record what the reader passes: the version from the
    // first line and the MapRev value.
    reader.SetMapRevCheck([&](int version, int rev) {
        seenVersion = version;
        seenRev = rev;
        return true;
    });
    ASSERT_EQ(reader.Read(Path("full.vqd"), RadioRanges()), VqdResult::Ok);
    EXPECT_EQ(boxes_.Count(), 0u);
    EXPECT_EQ(seenVersion, 2);
    EXPECT_EQ(seenRev, 2);
    EXPECT_EQ(reader.GetVersionWord(), 2);
    EXPECT_EQ(reader.GetMapRev(), 2);
    EXPECT_EQ(reader.GetEtcData(), 0x80001);
    // 0x80001 decodes to destination code 2.
    EXPECT_EQ(reader.GetDestInfo().code, 2);
    for (int a = 0; a < layout::kImageSize; ++a)
        ASSERT_EQ(back.Bytes()[a], a < layout::kRadioMemorySize ? Pattern(a) : 0) << a;
    // Coverage is also a separate step.
    EXPECT_EQ(reader.CheckCoverage(RadioRanges()), VqdResult::Ok);
}

namespace {

// One malformed file: its text, the code Read must return, and whether Read also gets the ranges
// {0, 7}.
struct BadFile {
    const char* what;
    std::string text;
    VqdResult code;
    bool withRanges = false;
};

const std::string kHead = "38670002\r\n#Comment=X\r\n#MapRev=2\r\n#EtcData=080001\r\n";
// Address 0, count 4, four data bytes; kLine4 covers addresses 4 to 7, so the two lines together
// fill the ranges exactly.
const std::string kLine0 = "0000000004DEADBEEF\r\n";
const std::string kLine4 = "0000000404CAFEF00D\r\n";

}  // namespace

TEST_F(VqdFileTest, BadFilesGiveTheirCodeAndLeaveTheImageAsItWas)
{
    // Format errors come from the line shapes: a first line that is not 8 hex digits, a blank
    // line, a half byte, a count that does not match the data, or a line over 520 characters.
    // Model, Extra, MapRev and EtcData come from the header checks.
    const BadFile cases[] = {
        {"wrong model word", "38680002\r\n#MapRev=2\r\n#EtcData=080001\r\n" + kLine0, VqdResult::Model},
        {"version 3", "38670003\r\n#MapRev=2\r\n#EtcData=080001\r\n" + kLine0, VqdResult::Extra},
        {"9-digit first line", "386700020\r\n#MapRev=2\r\n#EtcData=080001\r\n" + kLine0, VqdResult::Format},
        {"letter in first line", "3867000A\r\n#MapRev=2\r\n#EtcData=080001\r\n" + kLine0, VqdResult::Format},
        {"empty file", "", VqdResult::Format},
        {"blank line", kHead + kLine0 + "\r\n" + kLine4, VqdResult::Format},
        {"odd-length data", kHead + kLine0 + "0000000404CAFEF00\r\n", VqdResult::Format},
        {"count mismatch", kHead + kLine0 + "0000000404CAFEF0\r\n", VqdResult::Format},
        {"address and count only", kHead + kLine0 + "0000000400\r\n", VqdResult::Format},
        {"non-hex", kHead + kLine0 + "0000000404CAFEG00D\r\n", VqdResult::Format},
        {"data line over 520 characters", kHead + kLine0 + std::string(522, '0') + "\r\n", VqdResult::Format},
        {"map revision line over 520 characters", "38670002\r\n#MapRev=" + std::string(520, '0') + "2\r\n"
                                                  "#EtcData=080001\r\n" + kLine0, VqdResult::Format},
        {"missing MapRev", "38670002\r\n#EtcData=080001\r\n" + kLine0, VqdResult::MapRev},
        {"bad Etc Data", "38670002\r\n#MapRev=2\r\n#EtcData=080003\r\n" + kLine0, VqdResult::EtcData},
        {"missing addresses", kHead + kLine0, VqdResult::Coverage, true},
        {"no data lines at all", kHead, VqdResult::Coverage, true},
        {"line running past the end of the image", kHead + kLine0 + "00049EDD04CAFEF00D\r\n", VqdResult::Data},
        {"address far outside the image", kHead + kLine0 + "FFFFFFFF04CAFEF00D\r\n", VqdResult::Data},
        {"addresses outside the ranges", kHead + kLine0 + kLine4 + "0000000804CAFEF00D\r\n", VqdResult::Data, true},
    };
    const AddressRange ranges[] = {{0, 7}, {1, 0}};
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText("bad.vqd", c.text);
        // A copy made before the read; every case must leave the image equal to it, so a failing
        // read stores no bytes at all.
        const cmcEeprom before = image_;
        boxes_.Clear();
        cmcVqdFile vqd;
        SetUpReader(vqd, image_);
        // Without ranges there is no coverage or range test, so only the cases marked true can
        // give Coverage, or Data for addresses outside the ranges.
        const VqdResult code = c.withRanges ? vqd.Read(Path("bad.vqd"), ranges) : vqd.Read(Path("bad.vqd"));
        EXPECT_EQ(code, c.code);
        EXPECT_TRUE(image_.IsEqual(before));
        EXPECT_EQ(boxes_.Count(), 0u);  // the reader shows nothing: its caller does
    }
}

TEST_F(VqdFileTest, HeaderValuesAreTheirLeadingNumberAndTheChecksJudgeThem)
{
    // A value is read as the C library reads a number: blanks, a sign, a "0x"
    // before the hex value, the digits; none gives 0. A value beyond 32 bits
    // fails its check. Only the checks refuse (5 or 10), never the format.
    struct Case {
        const char* mapRev;
        const char* etcData;
        VqdResult code;
        int readMapRev;
        int readEtcData;
    };
    // The table shows that MapRev is read as decimal ("0x2" reads 0 and "1e9" reads 1) while Etc
    // Data is read as hex; MapRev values too large for an int read as -1.
    const Case cases[] = {
        {"+2", "0x080001", VqdResult::Ok, 2, 0x80001},
        {"1e9", "+80001", VqdResult::Ok, 1, 0x80001},
        {"2", "", VqdResult::Ok, 2, 0},  // 0 is destination 0 with its count
        {"", "080001", VqdResult::MapRev, 0, 0x80001},
        {" ", "080001", VqdResult::MapRev, 0, 0x80001},
        {"two", "080001", VqdResult::MapRev, 0, 0x80001},
        {"-2", "080001", VqdResult::MapRev, -2, 0x80001},
        {"0x2", "080001", VqdResult::MapRev, 0, 0x80001},
        {"4294967298", "080001", VqdResult::MapRev, -1, 0x80001},
        {"2147483650", "080001", VqdResult::MapRev, -1, 0x80001},
        {"2", "100080001", VqdResult::EtcData, 2, 0},
        {"2", "-1", VqdResult::EtcData, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mapRev) + " / " + c.etcData);
        WriteText("head.vqd", std::string("38670002\r\n#MapRev=") + c.mapRev + "\r\n#EtcData=" + c.etcData + "\r\n" +
                                  kLine0);
        cmcVqdFile vqd;
        SetUpReader(vqd, image_);
        // The format is good in every case, so the only failures come from the two checks.
        EXPECT_EQ(vqd.Read(Path("head.vqd")), c.code);
        // The value that was read is kept even when its check refuses it.
        EXPECT_EQ(vqd.GetMapRev(), c.readMapRev);
        EXPECT_EQ(vqd.GetEtcData(), c.readEtcData);
    }
}

TEST_F(VqdFileTest, GoodSmallFilesRead)
{
    const AddressRange ranges[] = {{0, 7}, {1, 0}};
    struct Good {
        const char* what;
        std::string text;
        bool withRanges;
        int mapRev;
    };
    // Line endings, case, digest content, line order and any "#" lines other than the two value
    // lines do not affect the result.
    const Good cases[] = {
        {"LF-only endings", "38670002\n#Comment=X\n#MapRev=2\n#EtcData=080001\n0000000004DEADBEEF\n"
                            "0000000404CAFEF00D\n", true, 2},
        {"no final line end", kHead + kLine0 + "0000000404CAFEF00D", true, 2},
        {"lower-case hex", kHead + "0000000004deadbeef\r\n" + kLine4, true, 2},
        {"digest line is not checked", kHead + kLine0 + kLine4 + "#CD=00000000000000000000000000000000\r\n", true, 2},
        // Values after the first data line do not change what the checks judged.
        {"late MapRev and EtcData", kHead + kLine0 + "#MapRev=9\r\n#EtcData=FFFFFF\r\n" + kLine4, true, 2},
        {"key words inside the comment", "38670002\r\n#Comment=MapRev=9 EtcData=1\r\n#MapRev=1\r\n"
                                         "#EtcData=080001\r\n" + kLine0 + kLine4, true, 1},
        {"data lines in any order", kHead + kLine4 + kLine0, true, 2},
        // Other "#" lines are not read, however long; a value ends with its number.
        {"over-long comment and other lines", "38670002\r\n#Comment=" + std::string(600, 'x') + "\r\n#" +
                                                  std::string(9000, 'y') + "\r\n#MapRev=2\r\n#EtcData=080001\r\n" +
                                                  kLine0 + kLine4, true, 2},
        {"blanks after the values", "38670002\r\n#MapRev=2 \r\n#EtcData=080001\t\r\n" + kLine0 + kLine4, true, 2},
        {"text after a number", "38670002\r\n#MapRev= 2nd\r\n#EtcData=080001h\r\n" + kLine0 + kLine4, true, 2},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText("good.vqd", c.text);
        // The image is cleared first, so the 8 expected bytes can only come from the file.
        image_.Fill(0);
        cmcVqdFile vqd;
        SetUpReader(vqd, image_);
        ASSERT_EQ(c.withRanges ? vqd.Read(Path("good.vqd"), ranges) : vqd.Read(Path("good.vqd")), VqdResult::Ok);
        EXPECT_EQ(vqd.GetMapRev(), c.mapRev);
        EXPECT_EQ(vqd.GetEtcData(), 0x80001);
        // The ninth byte must stay 0: the reader writes only the addresses the data lines name.
        const std::uint8_t expected[] = {0xDE, 0xAD, 0xBE, 0xEF, 0xCA, 0xFE, 0xF0, 0x0D, 0x00};
        for (int a = 0; a < 9; ++a)
            EXPECT_EQ(image_.Bytes()[a], expected[a]) << a;
    }
    EXPECT_EQ(boxes_.Count(), 0u);

    // Without data lines: fine without ranges; the map-revision check sees -1
    // when the file names none.
    WriteText("empty.vqd", "38670002\r\n#Comment=\r\n");
    cmcVqdFile vqd;
    SetUpReader(vqd, image_);
    // A file without data lines reads as Ok when no ranges are given, and a missing MapRev line
    // reads as -1.
    EXPECT_EQ(vqd.Read(Path("empty.vqd")), VqdResult::Ok);
    EXPECT_EQ(vqd.GetMapRev(), -1);
}

TEST_F(VqdFileTest, ReadWithoutAChecksRefusesAndAMissingFileIsAnOpenError)
{
    const std::string file = kHead + kLine0;
    WriteText("f.vqd", file);
    struct Case {
        const char* what;
        int unset;  // 0 version, 1 map revision, 2 Etc Data
        VqdResult code;
    };
    for (const Case& c : {Case{"no version check", 0, VqdResult::Extra},
                          Case{"no map-revision check", 1, VqdResult::MapRev},
                          Case{"no Etc Data check", 2, VqdResult::EtcData}}) {
        SCOPED_TRACE(c.what);
        cmcVqdFile vqd;
        SetUpReader(vqd, image_);
        // Clears one check at a time; with any check unset, Read refuses with that check's code.
        if (c.unset == 0)
            vqd.SetVersionCheck(nullptr);
        if (c.unset == 1)
            vqd.SetMapRevCheck(nullptr);
        if (c.unset == 2)
            vqd.SetEtcDataCheck(nullptr);
        EXPECT_EQ(vqd.Read(Path("f.vqd")), c.code);
    }
    cmcVqdFile vqd;
    SetUpReader(vqd, image_);
    // A missing file gives FileOpen, not Format.
    EXPECT_EQ(vqd.Read(Path("nothing-here.vqd")), VqdResult::FileOpen);
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(VqdFileTest, CoverageComparesTheReadAddressesWithTheRanges)
{
    // The file holds exactly addresses 0 to 7.
    WriteText("f.vqd", kHead + kLine0 + kLine4);
    cmcVqdFile vqd;
    SetUpReader(vqd, image_);
    ASSERT_EQ(vqd.Read(Path("f.vqd")), VqdResult::Ok);
    const AddressRange exact[] = {{0, 3}, {4, 7}, {1, 0}};
    const AddressRange more[] = {{0, 8}, {1, 0}};
    const AddressRange less[] = {{0, 6}, {1, 0}};
    const AddressRange elsewhere[] = {{0, 7}, {100, 200}, {1, 0}};
    EXPECT_EQ(vqd.CheckCoverage(exact), VqdResult::Ok);
    // A range asking for address 8, which the file lacks, gives Coverage; a file holding address 7
    // outside the range 0..6 gives Data.
    EXPECT_EQ(vqd.CheckCoverage(more), VqdResult::Coverage);
    EXPECT_EQ(vqd.CheckCoverage(less), VqdResult::Data);
    EXPECT_EQ(vqd.CheckCoverage(elsewhere), VqdResult::Coverage);
    // An empty range list, and below a reader that has read nothing, both give Coverage.
    EXPECT_EQ(vqd.CheckCoverage({}), VqdResult::Coverage);

    cmcVqdFile noImage;
    EXPECT_EQ(noImage.CheckCoverage(exact), VqdResult::Coverage);
}

TEST_F(VqdFileTest, ErrorMessageNamesTheHeadlineAndTheCode)
{
    // Codes 0, 11 and -1 have no message, so no box appears.
    for (int code : {0, 11, -1})
        ShowVqdFileError(static_cast<VqdResult>(code));
    EXPECT_EQ(boxes_.Count(), 0u);
    for (int code = 1; code <= 10; ++code) {
        ShowVqdFileError(static_cast<VqdResult>(code));
        ASSERT_EQ(boxes_.Count(), static_cast<std::size_t>(code));
        // Each of codes 1 to 10 shows one box with the headline, a blank line and that code's
        // text, under the application title with the exclamation icon.
        EXPECT_EQ(boxes_.Last().Text(), MessageFor(code));
        EXPECT_EQ(boxes_.Last().Caption(), cmcGTex::Instance().GetText("GI_Sys_AppTitle"));
        EXPECT_EQ(boxes_.Last().flags, platform::kMbIconExclamation);
    }
}
