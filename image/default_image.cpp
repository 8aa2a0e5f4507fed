/*
 * Rebuilds the built-in default images from generated tables on first use and serves them by
 * destination code. The base image comes from runs that must cover it in order, each either a
 * repeated byte or a slice of the literal pool. Each destination's image is a copy of that base
 * with its single-byte differences applied. A gap, an overlap or an out-of-range offset ends the
 * program through platform::Fatal instead of leaving a partial image.
 */
#include "image/default_image.h"

#include <array>
#include <cstring>
#include <vector>

#include "image/eeprom.h"
#include "image/layout.h"
#include "platform/fatal.h"

namespace {

using Image = std::vector<std::uint8_t>;

// Expands the generated tables once, on first use.
const std::array<Image, kBuiltInImageCount>& ExpandedImages()
{
    // A function-local static: the expansion runs once, on the first call, and the spans handed
    // out point into these vectors for the rest of the program.
    static const std::array<Image, kBuiltInImageCount> images = [] {
        using namespace default_image_detail;
        Image base(kBuiltInImageSize, 0);
        std::uint32_t next = 0;
        for (std::size_t i = 0; i < kBaseRunCount; ++i) {
            const ImageRun& r = kBaseRuns[i];
            // Each run must start where the previous one ended and fit in the image. The length is
            // compared against size minus offset, so offset + length cannot wrap.
            if (r.offset != next || r.length > static_cast<std::uint32_t>(kBuiltInImageSize) - r.offset)
                platform::Fatal("Built-in default image table is damaged.");
            // A fill of -1 marks literal bytes; any value from 0 to 255 is the byte to repeat.
            if (r.fill >= 0)
                std::memset(base.data() + r.offset, r.fill, r.length);
            else
                std::memcpy(base.data() + r.offset, kLiteralPool + r.pool, r.length);
            next = r.offset + r.length;
        }
        // The runs must end exactly at the image size, so every byte of the base is set by the
        // table.
        if (next != static_cast<std::uint32_t>(kBuiltInImageSize))
            platform::Fatal("Built-in default image table is damaged.");
        std::array<Image, kBuiltInImageCount> out;
        for (int n = 0; n < kBuiltInImageCount; ++n) {
            out[n] = base;
            const ImageDiffTable& t = kImageDiffs[n];
            for (std::size_t i = 0; i < t.count; ++i) {
                if (t.diffs[i].offset >= static_cast<std::uint32_t>(kBuiltInImageSize))
                    platform::Fatal("Built-in default image table is damaged.");
                out[n][t.diffs[i].offset] = t.diffs[i].value;
            }
        }
        return out;
    }();
    return images;
}

}  // namespace

std::span<const std::uint8_t> GetBuiltInDefaultImage(int destCode)
{
    // Codes outside 0..8 give an empty span, which the two callers below treat as failure.
    if (destCode < 0 || destCode >= kBuiltInImageCount)
        return {};
    const Image& img = ExpandedImages()[static_cast<std::size_t>(destCode)];
    return {img.data(), img.size()};
}

bool CopyBuiltInDefaultImage(int destCode, std::uint8_t* dst)
{
    const auto img = GetBuiltInDefaultImage(destCode);
    if (img.empty() || dst == nullptr)
        return false;
    std::memcpy(dst, img.data(), img.size());
    return true;
}

bool LoadBuiltInDefaultImage(cmcEeprom& image, int destCode)
{
    const auto img = GetBuiltInDefaultImage(destCode);
    if (img.empty())
        return false;
    // The template and default broadcast areas start at 0x40000 and 0x40099, beyond the built-in
    // image's 0x3EA40 bytes. The object must therefore have the program's size before those
    // writes.
    if (image.GetSize() != layout::kImageSize)
        image.SetSize(layout::kImageSize);
    image.SetBytes(0, img.data(), static_cast<int>(img.size()));
    // Both derived copies take their source from the built-in bytes at kVfo and kBcFreq, not from
    // the object.
    image.SetBytes(layout::kTemplateCh, img.data() + layout::kVfo, layout::kTemplateChCount * layout::kVfoSize);
    image.SetBytes(layout::kDefaultBcFreq, img.data() + layout::kBcFreq, layout::kBcFreqCount * layout::kBcFreqSize);
    return true;
}
