#include "platform/halfwidth.h"

#include <array>
#include <memory>

#include "platform/codepage.h"

namespace platform {
namespace {

// Half-width bytes of the katakana U+30A1..U+30F6 ("" where there is none).
constexpr const char* kKatakana[] = {
    "\xA7", "\xB1", "\xA8", "\xB2", "\xA9", "\xB3", "\xAA", "\xB4", "\xAB", "\xB5",  // ァ..オ
    "\xB6", "\xB6\xDE", "\xB7", "\xB7\xDE", "\xB8", "\xB8\xDE", "\xB9", "\xB9\xDE", "\xBA", "\xBA\xDE",  // カ..ゴ
    "\xBB", "\xBB\xDE", "\xBC", "\xBC\xDE", "\xBD", "\xBD\xDE", "\xBE", "\xBE\xDE", "\xBF", "\xBF\xDE",  // サ..ゾ
    "\xC0", "\xC0\xDE", "\xC1", "\xC1\xDE", "\xAF", "\xC2", "\xC2\xDE", "\xC3", "\xC3\xDE", "\xC4", "\xC4\xDE",  // タ..ド
    "\xC5", "\xC6", "\xC7", "\xC8", "\xC9",  // ナ..ノ
    "\xCA", "\xCA\xDE", "\xCA\xDF", "\xCB", "\xCB\xDE", "\xCB\xDF", "\xCC", "\xCC\xDE", "\xCC\xDF",  // ハ..プ
    "\xCD", "\xCD\xDE", "\xCD\xDF", "\xCE", "\xCE\xDE", "\xCE\xDF",  // ヘ..ポ
    "\xCF", "\xD0", "\xD1", "\xD2", "\xD3",  // マ..モ
    "\xAC", "\xD4", "\xAD", "\xD5", "\xAE", "\xD6",  // ャ..ヨ
    "\xD7", "\xD8", "\xD9", "\xDA", "\xDB",  // ラ..ロ
    "", "\xDC", "", "", "\xA6", "\xDD", "\xB3\xDE", "", "",  // ヮ ワ ヰ ヱ ヲ ン ヴ ヵ ヶ
};
static_assert(std::size(kKatakana) == 0x30F6 - 0x30A1 + 1);

// Half-width CP932 bytes of one character, "" when it has no such form.
std::string HalfWidthOfUnicode(char32_t u)
{
    if (u >= 0xFF01 && u <= 0xFF5E)  // full-width ASCII
        return std::string(1, static_cast<char>(u - 0xFEE0));
    if (u >= 0x3041 && u <= 0x3096)  // hiragana as katakana
        u += 0x60;
    if (u >= 0x30A1 && u <= 0x30F6)
        return kKatakana[u - 0x30A1];
    switch (u) {
    case 0x3000: return " ";
    case 0x3001: return "\xA4";  // 、
    case 0x3002: return "\xA1";  // 。
    case 0x300C: return "\xA2";  // 「
    case 0x300D: return "\xA3";  // 」
    case 0x309B: return "\xDE";  // ゛
    case 0x309C: return "\xDF";  // ゜
    case 0x30FB: return "\xA5";  // ・
    case 0x30FC: return "\xB0";  // ー
    case 0x2018: return "`";
    case 0x2019: return "'";
    case 0x201C:
    case 0x201D: return "\"";
    case 0xFFE3: return "~";     // full-width macron: the overline of the single-byte set
    case 0xFFE5: return "\\";    // full-width yen: the yen of the single-byte set
    default: return {};
    }
}

// Table over all double-byte codes, built once from the code page itself so
// that duplicate codes of one character map alike.
class HalfWidthTable {
public:
    HalfWidthTable()
    {
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const std::u16string u = Cp932ToUtf16(std::string_view(pair, 2));
                if (u.size() != 1)
                    continue;
                const std::string half = HalfWidthOfUnicode(u[0]);
                Entry& e = entries_[Index(lead, trail)];
                e.length = static_cast<char>(half.size());
                half.copy(e.bytes, sizeof e.bytes);
            }
        }
    }

    std::string_view Get(unsigned char lead, unsigned char trail) const
    {
        const Entry& e = entries_[Index(lead, trail)];
        return std::string_view(e.bytes, static_cast<std::size_t>(e.length));
    }

private:
    static std::size_t Index(unsigned lead, unsigned trail) { return (lead << 8) | trail; }

    struct Entry {
        char length = 0;
        char bytes[2] = {};
    };
    std::array<Entry, 0x10000> entries_;
};

const HalfWidthTable& Table()
{
    static const auto table = std::make_unique<HalfWidthTable>();
    return *table;
}

bool IsLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

std::string_view HalfWidthOf(unsigned char lead, unsigned char trail)
{
    return Table().Get(lead, trail);
}

std::string ToHalfWidthCp932(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (IsLead(c) && i + 1 < bytes.size()) {
            const std::string_view half = HalfWidthOf(c, static_cast<unsigned char>(bytes[i + 1]));
            if (half.empty())
                out.append(bytes.substr(i, 2));
            else
                out.append(half);
            ++i;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

}  // namespace platform
