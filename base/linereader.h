#pragma once
// Reads a text file one line at a time, one byte per read. CR LF, LF and a
// lone CR each end a line; the line end is not part of the result.
#include <cstddef>
#include <cstdio>
#include <string>

class QIODevice;

// Longest line kept; the rest of a longer line is read and dropped, so that a
// file without line ends cannot exhaust memory.
constexpr std::size_t kMaxFileLineLength = 65536;

// Returns the next line. bytesRead is the count of the last read: 0 when the
// end of the file was reached, and the result then holds what was read
// before it (possibly empty). `cut`, when given, tells whether the line was
// longer than maxLength and lost its end.
std::string ReadFileLine(std::FILE* file, int& bytesRead, std::size_t maxLength = kMaxFileLineLength,
                         bool* cut = nullptr);
std::string ReadFileLine(QIODevice& device, int& bytesRead, std::size_t maxLength = kMaxFileLineLength,
                         bool* cut = nullptr);
