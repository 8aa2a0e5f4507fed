/*
 * Describes the three image layout versions in kVersions and converts images between them. Each
 * row holds a model, a map revision and a save-dialog filter index. It also holds the converters
 * to its neighbouring rows and function pointers for ranges, size and block access. Most look-ups
 * fall back to row 2, the current version, when nothing matches. ConvertMapVersion walks row by
 * row toward the target, using forward converters to go up and backward converters to go down.
 * Revision converters copy the whole image and patch a few bytes, while model converters keep only
 * the radio's memory and move shifted stretches and flag bits.
 */
#include "image/versions.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "catalog/gtex.h"
#include "image/layout.h"

namespace {

constexpr std::array<AddressRange, 1> kRadioRanges = {{{0x00000, 0x3EA3F}}};
constexpr std::array<int, 3> kBlockBases = {0x00000, layout::kMapRevMark, layout::kCloneFormatTag};
// The image is as large as the larger of 0x40000 and layout::kImageSize.
constexpr int kImageSizeAll = std::max(0x40000, layout::kImageSize);

// ---- converter helpers: d and s are the byte buffers of dst and src --------

// d[dFrom..dTo] = s[sFrom..]
void Move(std::uint8_t* d, int dFrom, int dTo, const std::uint8_t* s, int sFrom)
{
    // Both bounds are inclusive. Example: the first stretch moved forward is Move(d, 248466,
    // 249075, s, 248465), which copies 610 bytes.
    std::memmove(d + dFrom, s + sFrom, std::size_t(dTo - dFrom + 1));
}

void Zero(std::uint8_t* d, int from, int to)
{
    std::memset(d + from, 0, std::size_t(to - from + 1));
}

// Stretches of the older model's set-mode and group data that sit one byte
// later in the HT-7700AX layout (it has one more byte at 248465; the bytes
// between the two stretches stay where they are).
struct Stretch {
    int first;
    int last;
};
constexpr Stretch kShiftedStretches[] = {{248465, 249074}, {249648, 255154}};

// Copies the radio's memory at the same offsets into a freshly filled image.
void StartFromRadioMemory(cmcEeprom& dst, const cmcEeprom& src)
{
    // The 0xFF fill comes first, so bytes past the copied region stay 0xFF. n is clamped to the
    // source size, so a short source leaves the tail 0xFF.
    InitMapImage(dst, kModelCurrent, 1);
    const int n = std::min(layout::kRadioMemorySize, src.GetSize());
    dst.SetBytes(0, src.Bytes(), n);
}

// Runs a converter on a private copy when dst and src are the same object.
template <class F>
void WithDistinct(cmcEeprom& dst, const cmcEeprom& src, F convert)
{
    // Converters write dst while reading src, so an in-place call reads from a copy taken before
    // any write.
    if (&dst == &src) {
        const cmcEeprom copy(src);
        convert(dst, copy);
    } else {
        convert(dst, src);
    }
}

// A converter between the two map revisions: dst is a copy of the whole src
// object, then patched by patch(d).
template <class Patch>
void ConvertRevision(cmcEeprom& dst, const cmcEeprom& src, Patch patch)
{
    WithDistinct(dst, src, [&patch](cmcEeprom& out, const cmcEeprom& in) {
        InitMapImage(out, kModelCurrent, 1);
        out.Assign(in);
        // A source shorter than the radio's memory is replaced by a full 0xFF image, so that patch
        // writes within the image.
        if (out.GetSize() < layout::kRadioMemorySize)
            InitMapImage(out, kModelCurrent, 1);
        patch(out.Bytes());
    });
}

// A converter between the older model and revision 1: only the radio's memory
// is carried (the working tables stay 0xFF), then rearrange(d, s) moves it.
template <class Rearrange>
void ConvertModel(cmcEeprom& dst, const cmcEeprom& src, Rearrange rearrange)
{
    WithDistinct(dst, src, [&rearrange](cmcEeprom& out, const cmcEeprom& in) {
        StartFromRadioMemory(out, in);
        // A source shorter than the radio's memory leaves only the 0xFF image, without the two
        // preset bytes and without rearranging.
        if (in.GetSize() < layout::kRadioMemorySize)
            return;
        std::uint8_t* d = out.Bytes();
        d[248430] = 0;
        d[248421] = 2;
        rearrange(d, in.Bytes());
    });
}

// The row order is the conversion chain: old model revision 3, then revision 1, then revision 2.
// Row 0 has no backward converter and row 2 no forward one, which ends the walk at both ends. The
// filter indices run 3, 2, 1.
const MapVersionInfo kVersions[kMapVersionCount] = {
    {1, 3, 3, nullptr, ConvertOldModelToRev1, GetReadRangesOldModel, GetWriteRangesOldModel,
     GetFileRangesOldModel, GetImageSizeOldModel, CopyImageBlockOldModel, GetImageBlockAddressOldModel},
    {2, 1, 2, ConvertRev1ToOldModel, ConvertMapRev1To2, GetReadRangesRev1, GetWriteRangesRev1,
     GetFileRangesRev1, GetImageSizeRev1, CopyImageBlockRev1, GetImageBlockAddressRev1},
    {2, 2, 1, ConvertMapRev2To1, nullptr, GetReadRangesRev2, GetWriteRangesRev2, GetFileRangesRev2,
     GetImageSizeRev2, CopyImageBlockRev2, GetImageBlockAddressRev2},
};

}  // namespace

// ---- per-version facts -----------------------------------------------------------

AddressRangeList GetRadioMemoryRanges()
{
    return kRadioRanges;
}

int GetLayoutImageSize()
{
    return kImageSizeAll;
}

int CopyImageBlock(std::uint8_t* dst, const std::uint8_t* image, int block, int offset, int n)
{
    // Offset and n are not checked against the image; ReadImageMapRev and GetImageFormatTag check
    // the image size before calling.
    if (block < 0 || block >= 3)
        return 1;
    std::memcpy(dst, image + kBlockBases[std::size_t(block)] + offset, std::size_t(n));
    return 0;
}

int GetImageBlockAddress(const std::uint8_t** out, const std::uint8_t* image, int block)
{
    if (block < 0 || block >= 3)
        return 1;
    *out = image + kBlockBases[std::size_t(block)];
    return 0;
}

const MapVersionInfo& GetMapVersionInfo(int row)
{
    return kVersions[row >= 0 && row < kMapVersionCount ? row : 2];
}

// ---- look-ups ---------------------------------------------------------------------

void NormalizeModel(int& model)
{
    if (model == 0 || model >= 3)
        model = 2;
}

void NormalizeMapRev(int& mapRev)
{
    for (const auto& v : kVersions)
        if (v.mapRev == mapRev)
            return;
    mapRev = 2;
}

int FindMapVersion(int model, int mapRev)
{
    for (int r = 0; r < kMapVersionCount; ++r)
        if (kVersions[r].model == model && kVersions[r].mapRev == mapRev)
            return r;
    // An unmatched pair such as (1, 1) is treated as the current version (2, 2).
    return 2;
}

// Row of a map revision alone (the read and write ranges are asked by revision).
static int FindMapRevRow(int mapRev)
{
    // Revision 3 finds row 0, and an unknown revision is normalised to 2 and finds row 2.
    NormalizeMapRev(mapRev);
    for (int r = 0; r < kMapVersionCount; ++r)
        if (kVersions[r].mapRev == mapRev)
            return r;
    return 2;
}

AddressRangeList GetMapReadRanges(int mapRev)
{
    return kVersions[FindMapRevRow(mapRev)].readRanges();
}

AddressRangeList GetMapWriteRanges(int mapRev)
{
    return kVersions[FindMapRevRow(mapRev)].writeRanges();
}

AddressRangeList GetMapFileRanges(int model, int mapRev)
{
    return kVersions[FindMapVersion(model, mapRev)].fileRanges();
}

int GetMapImageSize(int model, int mapRev)
{
    return kVersions[FindMapVersion(model, mapRev)].imageSize();
}

int GetMaxMapImageSize()
{
    int size = 0;
    for (const auto& v : kVersions)
        size = std::max(size, v.imageSize());
    return size;
}

int ReadImageMapRev(const cmcEeprom& image, int model, int mapRev)
{
    // The image must extend past layout::kMapRevMark, the base of block 1.
    if (image.GetSize() <= kBlockBases[1])
        return 0;
    std::uint8_t rev = 0;
    kVersions[FindMapVersion(model, mapRev)].copyBlock(&rev, image.Bytes(), 1, 0, 1);
    return rev;
}

const std::uint8_t* GetImageFormatTag(const cmcEeprom& image, int model, int mapRev)
{
    if (image.GetSize() < kBlockBases[2] + layout::kCloneFormatTagLen)
        return nullptr;
    const std::uint8_t* tag = nullptr;
    kVersions[FindMapVersion(model, mapRev)].blockAddress(&tag, image.Bytes(), 2);
    return tag;
}

int GetMapFilterIndex(int model, int mapRev)
{
    NormalizeModel(model);
    NormalizeMapRev(mapRev);
    // A normalised pair with no row, such as (1, 2), gets filter index 1, the current version's.
    for (const auto& v : kVersions)
        if (v.model == model && v.mapRev == mapRev)
            return v.filterIndex;
    return 1;
}

void GetMapVersionOfFilterIndex(int& model, int& mapRev, int filterIndex)
{
    // A filter index outside 1..3 selects row 2, which is (2, 2).
    if (filterIndex < 1 || filterIndex > 3)
        filterIndex = 1;
    const MapVersionInfo* row = &kVersions[0];
    for (const auto& v : kVersions)
        if (v.filterIndex == filterIndex) {
            row = &v;
            break;
        }
    model = row->model;
    mapRev = row->mapRev;
}

void InitMapImage(cmcEeprom& image, int model, int mapRev)
{
    image.SetSize(GetMapImageSize(model, mapRev));
    image.Fill(0xFF);
}

std::vector<AddressRange> ToTerminatedRangeList(AddressRangeList ranges)
{
    std::vector<AddressRange> list(ranges.begin(), ranges.end());
    list.push_back({1, 0});
    return list;
}

// ---- conversion ---------------------------------------------------------------------

void ConvertMapVersion(cmcEeprom& out, const cmcEeprom& in, int toModel, int toMapRev, int fromModel,
                       int fromMapRev, const cmcEeprom& defaultImage)
{
    // Example: from (1, 3) to (2, 2) gives s = 0 and t = 2. ConvertOldModelToRev1 writes b, b is
    // copied to a, and then ConvertMapRev1To2 writes b before s reaches t. An unknown from-version
    // counts as (2, 2), so converting it to (2, 2) copies it unchanged.
    const int t = FindMapVersion(toModel, toMapRev);
    int s = FindMapVersion(fromModel, fromMapRev);
    if (s == t) {
        out.Assign(in);
        return;
    }
    const bool forward = s < t;
    cmcEeprom a(in), b;
    for (;;) {
        const MapConverter convert = forward ? kVersions[s].forward : kVersions[s].backward;
        if (!convert) {
            b.Assign(a);
            break;
        }
        convert(b, a, defaultImage);
        s += forward ? 1 : -1;
        if (s == t)
            break;
        a.Assign(b);
    }
    out.Assign(b);
}

void ConvertMapRev1To2(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& /*defaultImage*/)
{
    ConvertRevision(dst, src, [](std::uint8_t* d) {
        Zero(d, 249598, 249600);
        d[248450] = 0;
        d[layout::kMapRevMark] = 2;
    });
}

void ConvertMapRev2To1(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& /*defaultImage*/)
{
    ConvertRevision(dst, src, [](std::uint8_t* d) {
        // A value of 2 or more at layout::kSetModeRev2Only becomes 1 before the mark is set to 1.
        if (d[layout::kSetModeRev2Only] >= 2)
            d[layout::kSetModeRev2Only] = 1;
        Zero(d, 249598, 249600);
        d[248450] = 255;
        d[layout::kMapRevMark] = 1;
    });
}

void ConvertOldModelToRev1(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& defaultImage)
{
    ConvertModel(dst, src, [&defaultImage](std::uint8_t* d, const std::uint8_t* s) {
        d[248450] = 255;
        // The byte comes from the default image when that image has the address, and is 0xFF
        // otherwise.
        d[248456] = defaultImage.IsValidAddress(248456) ? defaultImage.GetByte(248456) : 0xFF;
        // Two new codes are inserted into these value lists. 0xFF (none)
        // stays none, and no code wraps past it.
        for (int a = 248381; a <= 248387; ++a) {
            // last is 22 for bytes 248381..248384 and 21 for 248385..248387. Example: 23 at 248381
            // becomes 25, while 22 stays 22.
            const int last = a <= 248384 ? 22 : 21;
            if (d[a] > last && d[a] < 0xFE)
                d[a] += 2;
        }
        d[248465] = 0;
        // d already holds src at the same offsets. Copying from s shifts each stretch by one
        // without reading bytes this loop has just written, and d[248465] = 0 stays in front of
        // the first stretch.
        for (const Stretch& st : kShiftedStretches)
            Move(d, st.first + 1, st.last + 1, s, st.first);
        // The per-band flag bits move from one byte into the flag byte of the band.
        d[248489] &= 0xFC;
        d[248490] &= 0xFC;
        // Bit 0x40 of byte 248483 picks which band byte takes the two low bits of the old byte
        // 248482. Both band bytes were cleared first, so only one of them carries the bits.
        std::uint8_t& target = (d[248483] & 0x40) ? d[248490] : d[248489];
        target |= s[248482] & 0x03;
        d[248483] |= 0x03;
        Zero(d, 249595, 249597);
        d[layout::kMapRevMark] = 1;
    });
}

void ConvertRev1ToOldModel(cmcEeprom& dst, const cmcEeprom& src, const cmcEeprom& /*defaultImage*/)
{
    ConvertModel(dst, src, [](std::uint8_t* d, const std::uint8_t* s) {
        d[248450] = 0;
        d[248456] = 255;
        // The two codes the older model lacks fall back to the code below
        // them; 0xFF (none) stays none.
        for (int a = 248381; a <= 248387; ++a) {
            const int last = a <= 248384 ? 22 : 21;
            // Codes last + 1 and last + 2 become last, and higher codes move down by 2. Example at
            // 248381: 23 becomes 22, and 25 becomes 23.
            if (d[a] == last + 1 || d[a] == last + 2)
                d[a] = std::uint8_t(last);
            if (d[a] > last && d[a] != 0xFF)
                d[a] -= 2;
        }
        for (const Stretch& st : kShiftedStretches)
            Move(d, st.first, st.last, s, st.first + 1);
        d[248488] |= 0x03;
        d[248489] |= 0x03;
        // The bits come from the band byte that src's bit 0x40 of 248483 selects, and they replace
        // the two low bits of 248482.
        const std::uint8_t bits = ((s[248483] & 0x40) ? s[248490] : s[248489]) & 0x03;
        d[248482] = std::uint8_t((d[248482] & 0xFC) | bits);
        Zero(d, 249594, 249596);
        d[255155] = 255;
        d[layout::kMapRevMark] = 3;
    });
}

// ---- captions -----------------------------------------------------------------------

namespace {

constexpr const char* kCatalogErrorText = "**** ERROR !!! ****";

void GetCaption(std::string& text, int& value, int fallback, const char* key)
{
    cmcGTex& catalog = cmcGTex::Instance();
    text = catalog.GetLine(key, value - 1);
    // When the catalog has no line, the fallback is also written back to value, so the caller's
    // argument names the caption actually returned.
    if (text == kCatalogErrorText) {
        value = fallback;
        text = catalog.GetLine(key, fallback - 1);
    }
}

}  // namespace

void GetModelCaption(std::string& text, int& model)
{
    NormalizeModel(model);
    GetCaption(text, model, kModelCurrent, "GI_Radio_Model_Caption");
}

void GetMapRevCaption(std::string& text, int& mapRev)
{
    NormalizeMapRev(mapRev);
    GetCaption(text, mapRev, kMapRevCurrent, "GI_Radio_Version_Caption");
}
