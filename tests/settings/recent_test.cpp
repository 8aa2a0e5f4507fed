/*
 * Tests two helpers. The first is cmcRecent, a bounded recent-file list with front and back
 * insertion in which a re-added entry moves instead of repeating, and which can show an entry
 * shortened relative to a folder. The second is cmcLoadFile, which splits a file into lines on CR,
 * LF or CRLF and walks them while skipping empty lines. It keeps a current index and a mark, and
 * both reset when a new file loads. A failed load leaves it with no lines and no file name.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "settings/recent.h"

namespace {

// Copies the entries in list order, front first.
std::vector<std::string> Entries(cmcRecent& r)
{
    std::vector<std::string> v;
    for (int i = 0; i < r.GetCount(); ++i)
        v.push_back(r.GetEntry(i));
    return v;
}

TEST(Recent, OrderDuplicatesCapacityAndCaseSensitivePaths)
{
    cmcRecent r(10);
    r.AddFront("/d/A");
    r.AddFront("/d/B");
    r.AddFront("/d/C");
    // Adding "/d/A" again moves it to the front rather than adding a second copy.
    r.AddFront("/d/A");
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/d/A", "/d/C", "/d/B"}));

    // AddLast moves the existing "/d/C" to the end: A, C, B becomes A, B, C.
    r.AddLast("/d/C");
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/d/A", "/d/B", "/d/C"}));

    // Paths are case-sensitive: these are two files.
    r.AddFront("/d/a");
    EXPECT_EQ(r.GetCount(), 4);

    // After "/d/a" went to the front the list was a, A, B, C; removing B leaves a, A, C.
    r.RemoveAll("/d/B");
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/d/a", "/d/A", "/d/C"}));

    r.Clear();
    // Eleven additions into room for ten: "/f0", the oldest, falls off the end.
    for (int i = 0; i < 11; ++i)
        r.AddFront("/f" + std::to_string(i));
    ASSERT_EQ(r.GetCount(), 10);
    EXPECT_EQ(r.GetEntry(0), "/f10");
    EXPECT_EQ(r.GetEntry(9), "/f1");
    for (int i = 11; i < 13; ++i)
        r.AddLast("/f" + std::to_string(i));  // dropped again at once from the end
    EXPECT_EQ(r.GetEntry(9), "/f1");
}

TEST(Recent, EntryTextShortensEntriesOfTheGivenFolderComparedCaseSensitively)
{
    cmcRecent r(10);
    r.AddLast("/home/u/radio/a.vqd");
    r.AddLast("/b.vqd");
    struct Case {
        int i;
        const char* folder;
        const char* text;
    };
    // Matching the folder is case-sensitive and ignores a trailing slash. A file in a subfolder of
    // the given folder keeps its full path, and any index outside the list gives an empty text.
    const Case cases[] = {
        {0, "/home/u/radio", "a.vqd"},
        {0, "/home/u/radio/", "a.vqd"},
        {0, "/home/u/Radio", "/home/u/radio/a.vqd"},
        {0, "/home/u", "/home/u/radio/a.vqd"},
        {0, "", "/home/u/radio/a.vqd"},
        {1, "/", "b.vqd"},
        {1, "", "/b.vqd"},  // the settings store full paths so, also of the root folder
        {2, "/home/u/radio", ""},
        {10, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + " " + c.folder);
        EXPECT_EQ(r.GetEntryText(c.i, c.folder), c.text);
    }
}

class LoadFileTest : public ::testing::Test {
protected:
    std::string Write(const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QStringLiteral("f.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QFile::encodeName(path).toStdString();
    }
    QTemporaryDir dir_;
};

TEST_F(LoadFileTest, LinesAndNextLineSkippingEmptyOnes)
{
    cmcLoadFile f;
    // CRLF, a lone CR and LF all end lines, so the file has five lines: "title", "a", "", "b" and
    // "c".
    ASSERT_EQ(f.Load(Write("title\r\na\r\n\r\nb\rc\n")), 1);
    EXPECT_EQ(f.GetLineCount(), 5);
    EXPECT_EQ(f.GetLine(), "title");
    ASSERT_EQ(f.NextLine(), 1);
    EXPECT_EQ(f.GetLine(), "a");
    f.Mark();
    // NextLine skips the empty line at index 2 and lands on "b" at index 3.
    ASSERT_EQ(f.NextLine(), 1);
    EXPECT_EQ(f.GetIndex(), 3);
    EXPECT_EQ(f.GetLine(), "b");
    f.ReturnToMark();
    EXPECT_EQ(f.GetLine(), "a");
    EXPECT_EQ(f.NextLine(), 1);
    EXPECT_EQ(f.NextLine(), 1);
    EXPECT_EQ(f.GetLine(), "c");
    // Past the last line, NextLine returns 0 and the index goes back to 0.
    EXPECT_EQ(f.NextLine(), 0);
    EXPECT_EQ(f.GetIndex(), 0);
    // Index 5 is past the last line, so GetLineAt gives an empty string.
    EXPECT_EQ(f.GetLineAt(5), "");

    f.NextLine();
    f.Mark();
    ASSERT_EQ(f.Load(Write("x\ny\n")), 1);  // a new file starts at its first line
    EXPECT_EQ(f.GetLine(), "x");
    f.ReturnToMark();
    EXPECT_EQ(f.GetLine(), "x");
}

TEST_F(LoadFileTest, ThreeLinesWithAnEmptyMiddle)
{
    cmcLoadFile f;
    // Three lines, the last one without a newline; NextLine skips the empty middle line to reach
    // index 2.
    ASSERT_EQ(f.Load(Write("a\n\nb")), 1);
    EXPECT_EQ(f.NextLine(), 1);
    EXPECT_EQ(f.GetIndex(), 2);
    EXPECT_EQ(f.NextLine(), 0);
    EXPECT_EQ(f.GetIndex(), 0);
}

TEST_F(LoadFileTest, UnreadableFileGivesNoLines)
{
    cmcLoadFile f;
    f.Load(Write("x\ny\n"));
    // A failed load drops the lines and file name from the earlier load.
    EXPECT_EQ(f.Load(QFile::encodeName(dir_.filePath(QStringLiteral("missing"))).toStdString()), 0);
    EXPECT_EQ(f.GetLineCount(), 0);
    EXPECT_EQ(f.GetLine(), "");
    EXPECT_EQ(f.GetFileName(), "");
    // A folder cannot be read as a file, so the load fails as well.
    EXPECT_EQ(f.Load(QFile::encodeName(dir_.path()).toStdString()), 0);  // a folder
}

}  // namespace
