/*
 * Shares one line-reading loop between the stdio and QIODevice readers, passing each source in as
 * get and push-back callbacks.
 */
#include "base/linereader.h"

#include <QIODevice>

namespace {

// getByte() returns a byte 0..255 or -1 at the end; ungetByte(c) pushes one back.
template <typename Get, typename Unget>
std::string ReadLine(Get getByte, Unget ungetByte, int& bytesRead, std::size_t maxLength, bool* cut)
{
    std::string line;
    bool tooLong = false;
    bytesRead = 0;
    while (true) {
        const int c = getByte();
        if (c < 0) {
            // Reaching the end resets bytesRead to 0 even after characters were read, which is how
            // callers spot a last line without a line end.
            bytesRead = 0;
            break;
        }
        bytesRead = 1;
        if (c == '\n')
            break;
        if (c == '\r') {
            const int next = getByte();
            // A CR followed by another byte pushes that byte back, so a lone CR ends the line
            // without losing the next one.
            if (next >= 0 && next != '\n')
                ungetByte(next);
            break;
        }
        if (line.size() < maxLength)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (cut)
        *cut = tooLong;
    return line;
}

}  // namespace

std::string ReadFileLine(std::FILE* file, int& bytesRead, std::size_t maxLength, bool* cut)
{
    return ReadLine([file] { return std::getc(file); }, [file](int c) { std::ungetc(c, file); }, bytesRead,
                    maxLength, cut);
}

std::string ReadFileLine(QIODevice& device, int& bytesRead, std::size_t maxLength, bool* cut)
{
    return ReadLine(
        [&device] {
            char c;
            // The cast through unsigned char keeps byte 0xFF from reading as -1, the end marker.
            return device.getChar(&c) ? static_cast<int>(static_cast<unsigned char>(c)) : -1;
        },
        [&device](int c) { device.ungetChar(static_cast<char>(c)); }, bytesRead, maxLength, cut);
}
