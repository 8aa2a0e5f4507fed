#include "link/vqdfile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/linereader.h"
#include "base/md5.h"
#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/gtex.h"
#include "image/eeprom.h"
#include "settings/msgbox.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, std::uint32_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kHexDigits[(value >> shift) & 0x0F]);
}

// The comment stays on its line: control bytes become blanks. (No byte of a
// double-byte character is below 0x40, so none is touched.)
std::string CommentForLine(std::string_view comment)
{
    std::string text(comment);
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = ' ';
    }
    return text;
}

// Hex digit pairs to bytes; false at the first character that is not a hex
// digit. (An odd last digit fills only the high nibble.)
bool HexToBytes(std::uint8_t* out, std::string_view text)
{
    constexpr std::size_t kChunk = 254;  // an even number of digits per call
    for (std::size_t at = 0; at < text.size(); at += kChunk) {
        const std::string_view part = text.substr(at, kChunk);
        if (HexTextToBytes(out + at / 2, part, static_cast<int>(part.size())) != 0)
            return false;
    }
    return true;
}

std::uint64_t ImageSize(const cmcEeprom* image)
{
    return image ? static_cast<std::uint64_t>(std::max(image->GetSize(), 0)) : 0;
}

// Sets bits low..high of an address map (bit a is bit a % 8 of byte a / 8).
void SetBitRange(std::vector<std::uint8_t>& map, std::uint64_t low, std::uint64_t high)
{
    auto setBit = [&map](std::uint64_t a) { map[a / 8] |= static_cast<std::uint8_t>(1u << (a & 7)); };
    std::uint64_t a = low;
    for (; a <= high && (a & 7) != 0; ++a)
        setBit(a);
    if (a + 7 <= high) {
        const std::uint64_t whole = (high - a + 1) / 8;
        std::memset(map.data() + a / 8, 0xFF, whole);
        a += whole * 8;
    }
    for (; a <= high; ++a)
        setBit(a);
}

// Calls fn(low, high) for each pair of the list up to the end of the list, a
// pair whose low is above its high, or a pair that leaves an image of `size`
// bytes.
template <typename Fn>
void ForEachRange(AddressRangeList ranges, std::uint64_t size, Fn fn)
{
    for (const AddressRange& r : ranges) {
        if (r.low > r.high || r.low >= size || r.high >= size)
            break;
        fn(std::uint64_t{r.low}, std::uint64_t{r.high});
    }
}

}  // namespace

cmcVqdFile::cmcVqdFile() = default;
cmcVqdFile::~cmcVqdFile() = default;

void cmcVqdFile::SetImage(cmcEeprom* image)
{
    image_ = image;
    SizeMaps();
}

void cmcVqdFile::SizeMaps()
{
    const std::uint64_t size = ImageSize(image_);
    expectedMap_.assign((size + 7) / 8, 0);
    readMap_.assign((size + 7) / 8, 0);
    if (size > 0)
        SetBitRange(expectedMap_, 0, size - 1);
}

void cmcVqdFile::SetBytesPerLine(int n)
{
    bytesPerLine_ = std::clamp(n, 1, 255);
}

void cmcVqdFile::SetDigest(bool flag, const std::string& keyText)
{
    digestFlag_ = flag;
    digestKey_ = keyText;
}

VqdResult cmcVqdFile::Write(const std::string& fileName, AddressRangeList ranges)
{
    // The key's 12 hex digits as 6 bytes, high nibble first; a key that is
    // not 12 hex digits counts as far as it goes, the rest 0. (The setting
    // that supplies it is checked when it is read.)
    std::uint8_t key[6] = {};
    HexTextToBytes(key, digestKey_, std::min<int>(static_cast<int>(digestKey_.size()), 12));
    Md5Context md5;
    Md5Init(md5);
    Md5Update(md5, key, sizeof key);

    // Written under a temporary name in the same folder and renamed over the
    // target only when complete.
    QSaveFile file(QFile::decodeName(fileName.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return VqdResult::FileOpen;

    constexpr std::size_t kFlushAt = 60000;
    std::string out;
    out.reserve(kFlushAt + 1024);
    bool ok = true;
    auto flush = [&] {
        if (ok && !out.empty())
            ok = file.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size());
        out.clear();
    };

    AppendHex(out, static_cast<std::uint32_t>(modelWord_), 4);
    AppendHex(out, static_cast<std::uint32_t>(versionWord_), 4);
    out += "\r\n";
    out += kCommentKey;
    out += CommentForLine(LeadingBytes(comment_, kMaxCommentLength));
    out += "\r\n#MapRev=" + std::to_string(mapRev_);
    out += "\r\n#EtcData=";
    char etc[16];
    std::snprintf(etc, sizeof etc, "%06X", static_cast<unsigned>(etcData_));
    out += etc;
    out += "\r\n";

    const std::uint64_t perLine = static_cast<std::uint64_t>(bytesPerLine_);
    std::uint8_t bytes[5 + 255];  // address, count, data: what the line's digits stand for
    ForEachRange(ranges, ImageSize(image_), [&](std::uint64_t low, std::uint64_t high) {
        for (std::uint64_t a = low; a <= high && ok;) {
            const std::uint64_t n = std::min(perLine - a % perLine, high - a + 1);
            PutBe32(bytes, static_cast<std::uint32_t>(a));
            bytes[4] = static_cast<std::uint8_t>(n);
            std::memcpy(bytes + 5, image_->Bytes() + a, n);
            AppendHexBytes(out, bytes, static_cast<std::size_t>(5 + n));
            out += "\r\n";
            Md5Update(md5, bytes, static_cast<unsigned>(5 + n));
            if (out.size() >= kFlushAt)
                flush();
            a += n;
        }
    });

    if (digestFlag_) {
        Md5Final(md5);
        out += "#CD=" + Md5DigestHex(md5) + "\r\n";
    }
    flush();

    // Without a commit the temporary file is removed and the target is untouched.
    return ok && file.commit() ? VqdResult::Ok : VqdResult::FileAccess;
}

VqdResult cmcVqdFile::Read(const std::string& fileName, std::optional<AddressRangeList> ranges)
{
    cmcEeprom saved;
    if (image_)
        saved.Assign(*image_);
    if (readMap_.size() != (ImageSize(image_) + 7) / 8)
        SizeMaps();
    std::fill(readMap_.begin(), readMap_.end(), 0);
    mapRev_ = -1;
    etcData_ = 0;

    VqdResult result;
    if (std::FILE* file = std::fopen(fileName.c_str(), "rb")) {
        result = ReadLines(file);
        std::fclose(file);
    } else {
        result = VqdResult::FileOpen;
    }
    if (result == VqdResult::Ok && ranges)
        result = CheckCoverage(*ranges);

    if (result != VqdResult::Ok && image_)
        image_->Assign(saved);
    return result;
}

VqdResult cmcVqdFile::ReadLines(std::FILE* file)
{
    int bytesRead = 0;
    bool cut = false;
    // The next line into `line`; false at the end of the file.
    std::string line;
    auto next = [&] {
        line = ReadFileLine(file, bytesRead, kMaxLineLength, &cut);
        return bytesRead != 0 || !line.empty() || cut;
    };

    // Line 1: the two header words as 8 decimal digits, each read as a nibble.
    if (!next() || cut || line.size() != 8 ||
        !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return VqdResult::Format;
    auto word = [&line](int from) {
        int w = 0;
        for (int i = from; i < from + 4; ++i)
            w = (w << 4) | (line[i] - '0');
        return w;
    };
    versionWord_ = word(4);
    if (word(0) != modelWord_)
        return VqdResult::Model;
    if (!versionCheck_ || !versionCheck_(versionWord_))
        return VqdResult::Extra;

    bool seenData = false;
    // A header value whose digits stand for more than 32 bits fails its check.
    bool mapRevFits = true;
    bool etcDataFits = true;
    while (next()) {
        if (!line.empty() && line[0] == '#') {
            // Header values count only before the data: once the checks have
            // judged them, later lines cannot change them.
            const std::string_view rest = std::string_view(line).substr(1);
            if (seenData)
                continue;
            // A value line takes the decimal (map revision) or hex (extra
            // data) number after its key word, 0 when there is none; the
            // checks judge it. Only a line too long to hold whole is malformed.
            if (rest.starts_with("MapRev=")) {
                if (cut)
                    return VqdResult::Format;
                const std::optional<std::int64_t> v = LeadingCNumber(rest.substr(7), 10);
                mapRevFits = v && *v >= INT32_MIN && *v <= INT32_MAX;
                mapRev_ = mapRevFits ? static_cast<int>(*v) : -1;
            } else if (rest.starts_with("EtcData=")) {
                if (cut)
                    return VqdResult::Format;
                const std::optional<std::int64_t> v = LeadingCNumber(rest.substr(8), 16);
                etcDataFits = v.has_value();
                etcData_ = static_cast<int>(static_cast<std::uint32_t>(v.value_or(0)));  // "-1" is 0xFFFFFFFF
            }
            continue;  // any other "#" line, however long, is not read
        }
        if (!seenData) {
            seenData = true;
            if (!mapRevFits || !mapRevCheck_ || !mapRevCheck_(versionWord_, mapRev_))
                return VqdResult::MapRev;
            if (!etcDataFits || !etcDataCheck_ || !etcDataCheck_(etcData_, destInfo_))
                return VqdResult::EtcData;
        }
        if (cut)
            return VqdResult::Format;  // longer than any data line
        const VqdResult r = ParseDataLine(line);
        if (r != VqdResult::Ok)
            return r;
    }
    return VqdResult::Ok;
}

VqdResult cmcVqdFile::ParseDataLine(const std::string& line)
{
    if (line.size() < 12 || line.size() > kMaxLineLength)
        return VqdResult::Format;
    std::uint8_t bytes[(kMaxLineLength + 1) / 2];  // address, count, data
    if (!HexToBytes(bytes, line))
        return VqdResult::Format;
    const std::uint64_t address = GetBe32(bytes);
    const std::size_t n = bytes[4];
    if (line.size() != 10 + 2 * n)
        return VqdResult::Format;
    if (address + n > ImageSize(image_))
        return VqdResult::Data;
    std::memcpy(image_->Bytes() + address, bytes + 5, n);
    SetBitRange(readMap_, address, address + n - 1);
    return VqdResult::Ok;
}

VqdResult cmcVqdFile::CheckCoverage(AddressRangeList ranges)
{
    if (ranges.empty() || readMap_.empty())
        return VqdResult::Coverage;
    std::fill(expectedMap_.begin(), expectedMap_.end(), 0);
    ForEachRange(ranges, ImageSize(image_),
                 [this](std::uint64_t low, std::uint64_t high) { SetBitRange(expectedMap_, low, high); });
    if (expectedMap_ == readMap_)
        return VqdResult::Ok;
    for (std::size_t i = 0; i < readMap_.size(); ++i)
        if (readMap_[i] & ~expectedMap_[i])
            return VqdResult::Data;
    return VqdResult::Coverage;
}

void ShowVqdFileError(VqdResult result)
{
    const int code = static_cast<int>(result);
    static const char* const kKeys[] = {
        nullptr,
        "GI_Mess_FileErr_FileOpen",
        "GI_Mess_FileErr_FileAccess",
        "GI_Mess_FileErr_Model",
        "GI_Mess_FileErr_Extra",
        "GI_Mess_FileErr_MapRev",
        "GI_Mess_FileErr_Format",
        "GI_Mess_FileErr_Coverage",
        "GI_Mess_FileErr_Data",
        "GI_Mess_FileErr_Newer",
        "GI_Mess_FileErr_EtcData",
    };
    if (code < 1 || code > 10)
        return;
    cmcGTex& gtex = cmcGTex::Instance();
    ShowAppMessageBox(nullptr, gtex.GetText("GI_Mess_FileErr_Headline") + "\n\n" + gtex.GetText(kKeys[code]),
                      platform::kMbIconExclamation);
}
