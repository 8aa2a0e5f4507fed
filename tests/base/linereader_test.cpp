/*
 * Tests ReadFileLine over both of its inputs, a stdio FILE and a QIODevice, and expects the same
 * lines from each. ReadAll calls it repeatedly, recording each text with the count it sets, and
 * stops after the call that reports 0. The last entry therefore marks end of file. The cases cover
 * LF, CR LF and lone CR line ends, a missing final line end, raw bytes and the length cap.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/linereader.h"

namespace {

struct Line {
    std::string text;
    int bytesRead;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << '{' << l.text << ", " << l.bytesRead << '}';
}

// Reads until bytesRead is 0, through a stdio stream and through a QIODevice.
std::vector<Line> ReadAll(const std::string& content, bool qt, std::size_t max = kMaxFileLineLength)
{
    std::vector<Line> lines;
    // Starting at 1 makes the loop run at least once, so an empty file still yields one {"", 0}
    // entry.
    int n = 1;
    if (qt) {
        QByteArray data(content.data(), static_cast<qsizetype>(content.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        while (n != 0) {
            std::string text = ReadFileLine(buffer, n, max);
            lines.push_back({text, n});
        }
    } else {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), std::fclose);
        std::fwrite(content.data(), 1, content.size(), f.get());
        // Rewinding moves the read position back to the start after the write.
        std::rewind(f.get());
        while (n != 0) {
            std::string text = ReadFileLine(f.get(), n, max);
            lines.push_back({text, n});
        }
    }
    return lines;
}

}  // namespace

TEST(LineReader, LineEndsAndEndOfFile)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<Line> lines;
    };
    // A count of 1 means a line end was consumed; a last line without one comes back with 0, as in
    // "no final line end".
    const Case cases[] = {
        {"empty file", "", {{"", 0}}},
        {"LF", "1.10\n2026\n", {{"1.10", 1}, {"2026", 1}, {"", 0}}},
        {"CR LF", "1.10\r\n2026\r\n", {{"1.10", 1}, {"2026", 1}, {"", 0}}},
        {"lone CR", "1.10\r2026\r", {{"1.10", 1}, {"2026", 1}, {"", 0}}},
        {"no final line end", "a\nb", {{"a", 1}, {"b", 0}}},
        {"empty lines stay", "\n\r\n\rx", {{"", 1}, {"", 1}, {"", 1}, {"x", 0}}},
        {"CR CR LF is two line ends", "a\r\r\nb", {{"a", 1}, {"", 1}, {"b", 0}}},
        {"bytes kept as they are", std::string("\x83\x41\0z\n", 5), {{std::string("\x83\x41\0z", 4), 1}, {"", 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.content, false), c.lines) << c.name << " (stdio)";
        EXPECT_EQ(ReadAll(c.content, true), c.lines) << c.name << " (QIODevice)";
    }
}

TEST(LineReader, LongLineIsCutAndTheRestDropped)
{
    const std::string content = std::string(100, 'x') + "\nnext";
    for (bool qt : {false, true}) {
        // With a cap of 10 the first line keeps 10 of its 100 bytes, the other 90 are skipped up
        // to the line end, and "next" follows.
        const auto lines = ReadAll(content, qt, 10);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], (Line{std::string(10, 'x'), 1}));
        EXPECT_EQ(lines[1], (Line{"next", 0}));
    }
    // A file without line ends keeps at most the cap in memory.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), std::fclose);
    const std::string block(4096, 'y');
    for (int i = 0; i < 64; ++i)
        std::fwrite(block.data(), 1, block.size(), f.get());
    std::rewind(f.get());
    // Starting at -1 shows that the call sets the count; 64 blocks of 4096 bytes make 262144 bytes
    // with no line end.
    int n = -1;
    bool cut = false;
    const std::string line = ReadFileLine(f.get(), n, kMaxFileLineLength, &cut);
    EXPECT_EQ(line.size(), kMaxFileLineLength);
    EXPECT_TRUE(cut);
    EXPECT_EQ(n, 0);
}
