/*
 * Converts CP932 to and from UTF-16 through per-thread iconv descriptors, and CP1252 to and from
 * QString through a local table for bytes 0x80..0x9F. The CP932 path runs through UTF-16LE byte
 * strings: Decoder or Encoder converts, and FromLittleEndian and ToLittleEndian pack and unpack
 * the code units. The Qt, UTF-8 and display-text functions are built on these, and the display
 * functions pick CP932 or CP1252 by a flag or by the system locale.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/fatal.h"
#include "platform/locale.h"

namespace platform {
namespace {

// One iconv descriptor per direction and thread, opened on first use.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            Fatal(std::string("Code page conversion is not available: ") + from + " -> " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts all of `in`. On a sequence that cannot be converted, `onError`
    // appends its replacement to the output and returns how many input bytes
    // to skip.
    template <typename OnError>
    std::string Convert(std::string_view in, OnError onError)
    {
        // The descriptor is reused across calls on a thread, so it is reset first; otherwise a
        // shift state left over from an earlier text would carry into this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        // Each CP932 byte decodes to at most two UTF-16LE bytes, and encoding never grows the
        // text, so one chunk usually suffices; E2BIG is still handled by looping.
        std::vector<char> chunk(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = chunk.data();
            std::size_t dstLeft = chunk.size();
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            // errno is saved before append, because the allocation inside append may change it.
            const int err = errno;
            out.append(chunk.data(), chunk.size() - dstLeft);
            // iconv returns something other than -1 only after all input is consumed, so this ends
            // the loop.
            if (r != static_cast<std::size_t>(-1))
                break;
            // The chunk filled up. What was converted is already appended, so the loop simply
            // continues with an empty chunk.
            if (err == E2BIG)
                continue;
            // EILSEQ (invalid or unmappable) or EINVAL (incomplete at the end).
            const std::size_t skip = std::min(onError(out, std::string_view(src, srcLeft)), srcLeft);
            src += skip;
            srcLeft -= skip;
            // The state is reset again so that the sequence after the skipped bytes starts clean.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

Iconv& Decoder()
{
    // thread_local gives each thread its own descriptor and conversion state. It is opened on the
    // first call from that thread, and Fatal is called if the conversion is unavailable.
    thread_local Iconv cd("UTF-16LE", "CP932");
    return cd;
}

Iconv& Encoder()
{
    thread_local Iconv cd("CP932", "UTF-16LE");
    return cd;
}

std::u16string FromLittleEndian(const std::string& bytes)
{
    // Each pair of bytes, low byte first, forms one unit: 0x41 0x00 gives u'A'.
    std::u16string s(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                     | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return s;
}

std::string ToLittleEndian(std::u16string_view s)
{
    std::string bytes(s.size() * 2, '\0');
    for (std::size_t i = 0; i < s.size(); ++i) {
        bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    return bytes;
}

// Bytes 0x80..0x9F of CP1252; the five undefined ones keep their C1 value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::u16string Cp932ToUtf16(std::string_view bytes)
{
    // Each failure skips only one byte, so a lone lead byte at the end of the text becomes one
    // U+FFFD.
    const std::string le = Decoder().Convert(bytes, [](std::string& out, std::string_view) {
        out += "\xFD\xFF";  // U+FFFD, little-endian
        return std::size_t{1};
    });
    return FromLittleEndian(le);
}

std::string Utf16ToCp932(std::u16string_view utf16)
{
    return Encoder().Convert(ToLittleEndian(utf16), [](std::string& out, std::string_view rest) {
        out += '?';
        // A surrogate pair is one character.
        const bool pair = rest.size() >= 4 && (static_cast<unsigned char>(rest[1]) & 0xFC) == 0xD8
                          && (static_cast<unsigned char>(rest[3]) & 0xFC) == 0xDC;
        return std::size_t{pair ? 4u : 2u};
    });
}

QString Cp932ToQString(std::string_view bytes)
{
    const std::u16string s = Cp932ToUtf16(bytes);
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::string QStringToCp932(const QString& text)
{
    // utf16() gives 16-bit units read here as char16_t, and size() counts those units, not
    // characters.
    return Utf16ToCp932(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<std::size_t>(text.size())));
}

std::string Cp932ToUtf8(std::string_view bytes)
{
    return Cp932ToQString(bytes).toStdString();
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return QStringToCp932(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QString Cp1252ToQString(std::string_view bytes)
{
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only 0x80..0x9F go through the table; every other byte becomes the code point of the
        // same value. So 0x80 gives U+20AC, and 0xB0 gives U+00B0.
        s.append(QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t{b}));
    }
    return s;
}

std::string QStringToCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        char b = '?';
        // Code points below 0x80 and from 0xA0 to 0xFF map to the same byte. All others are looked
        // up in the table: U+2122 is found at k = 25 and gives 0x99, while U+0080 finds nothing,
        // because that slot holds U+20AC, and becomes '?'.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b = static_cast<char>(u);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == u)
                    b = static_cast<char>(0x80 + k);
        }
        // A surrogate pair is never in the table, so b is already '?'; the low half is skipped so
        // that the pair yields a single byte.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one '?' for the pair
        out += b;
    }
    return out;
}

QString DecodeDisplayText(std::string_view bytes, bool japanese)
{
    return japanese ? Cp932ToQString(bytes) : Cp1252ToQString(bytes);
}

std::string EncodeDisplayText(const QString& text, bool japanese)
{
    return japanese ? QStringToCp932(text) : QStringToCp1252(text);
}

QString DecodeDisplayText(std::string_view bytes)
{
    // The locale is read on every call, not cached here.
    return DecodeDisplayText(bytes, GetSystemLocale().japanese);
}

std::string EncodeDisplayText(const QString& text)
{
    return EncodeDisplayText(text, GetSystemLocale().japanese);
}

}  // namespace platform
