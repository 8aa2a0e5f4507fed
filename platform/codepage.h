#pragma once
// Code-page conversion at the boundary between the program's byte texts and
// Qt. Texts inside the program are CP932 bytes; they are shown as CP932 on a
// Japanese system and as CP1252 otherwise (so a degree byte 0xB0 shows as a
// degree sign on an English system), and typed text is encoded back the same
// way.
//
// CP932 goes through iconv "CP932" (not "SHIFT_JIS", which maps 0x5C and 0x7E
// to the yen sign and overline): 0x5C stays a backslash, 0x7E a tilde.
// Bytes that do not decode become U+FFFD; characters that cannot be encoded
// become '?'.
#include <QString>

#include <string>
#include <string_view>

namespace platform {

std::string Cp932ToUtf8(std::string_view bytes);
std::string Utf8ToCp932(std::string_view utf8);
std::u16string Cp932ToUtf16(std::string_view bytes);
std::string Utf16ToCp932(std::u16string_view utf16);
QString Cp932ToQString(std::string_view bytes);
std::string QStringToCp932(const QString& text);

// CP1252 as the Western code page of the original platform: the five bytes
// it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls
// of the same value, so every byte decodes and encodes back unchanged.
QString Cp1252ToQString(std::string_view bytes);
std::string QStringToCp1252(const QString& text);

// Display text: CP932 when `japanese`, else CP1252.
QString DecodeDisplayText(std::string_view bytes, bool japanese);
std::string EncodeDisplayText(const QString& text, bool japanese);
// The same, with the system locale's Japanese flag.
QString DecodeDisplayText(std::string_view bytes);
std::string EncodeDisplayText(const QString& text);

}  // namespace platform
