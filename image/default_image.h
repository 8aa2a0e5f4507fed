#pragma once
// The nine built-in default memory images of the radio, one per destination
// code 0..8. They are generated at build time from data/images; a new data set,
// cleared rows and the correction passes start from them.
#include <cstddef>
#include <cstdint>
#include <span>

class cmcEeprom;

// Number of built-in images (destination codes 0..8).
inline constexpr int kBuiltInImageCount = 9;
// Size of each built-in image: the radio's whole memory, 0x00000..0x3EA3F.
inline constexpr int kBuiltInImageSize = 0x3EA40;

// The bytes of the built-in default image of a destination code 0..8; an empty
// span for any other code. The bytes live as long as the program.
std::span<const std::uint8_t> GetBuiltInDefaultImage(int destCode);

// Copies the built-in image of a destination code 0..8 into dst, which must hold
// kBuiltInImageSize bytes. Returns false (and copies nothing) for any other code.
bool CopyBuiltInDefaultImage(int destCode, std::uint8_t* dst);

// Fills a program image object as the default-image load does: sizes it to
// the program's image size when it has another size, copies the built-in image
// of the destination code 0..8 from address 0 and adds what the load derives
// from it: band A's nine VFO records as the template channels (0x40000) and the
// two broadcast-receiver records (0x40099). Other working tables keep their
// bytes (the caller rebuilds them). False, and nothing changed, for any other code.
bool LoadBuiltInDefaultImage(cmcEeprom& image, int destCode);

namespace default_image_detail {
// The generated tables: the image of destination 0 as runs covering it in
// order (one repeated byte, or bytes from the literal pool), and for each
// destination the bytes in which its image differs from that one.
struct ImageRun {
    std::uint32_t offset;
    std::uint32_t length;
    int fill;           // the repeated byte, or -1 for literal bytes
    std::uint32_t pool; // start of the literal bytes in kLiteralPool
};
struct ImageDiff {
    std::uint32_t offset;
    std::uint8_t value;
};
struct ImageDiffTable {
    const ImageDiff* diffs;
    std::size_t count;
};
extern const std::uint8_t kLiteralPool[];
extern const ImageRun kBaseRuns[];
extern const std::size_t kBaseRunCount;
extern const ImageDiffTable kImageDiffs[kBuiltInImageCount];
}  // namespace default_image_detail
