/*
 * Keeps the default-image pointer, the 7-bit call-sign packing, and datCh's life cycle. Clear
 * resets every field to its defaults but keeps kind, index and image. Read clears, then hands the
 * record to the codec of its kind. Write hands it to the codec's writer, and only for kinds up to
 * kLastWritableKind. LoadDefault reads from the default image and takes the contents without
 * rebinding the record.
 */
#include "image/channel.h"

#include <cstring>
#include <type_traits>

#include "base/textutil.h"
#include "image/layout.h"
#include "image/records/codec.h"
#include "image/records/repeater_codec.h"
#include "image/records/your_call_codec.h"

namespace {

// Null until SetDefaultChannelImage runs. LoadDefault then reads with no image, so codecs that
// need one mark the record not in use.
std::uint8_t* g_defaultImage = nullptr;

// The kinds a record is written as: kinds above this have no writer.
constexpr int kLastWritableKind = kChBcMemFreq;  // 23
// Kinds above kLastWritableKind up to this one can be read but are never written.
constexpr int kLastKind = kChDefaultUr;          // 31

template <std::size_t N>
void Blank(char (&text)[N])
{
    // Fills with spaces and leaves no terminator, so text fields are fixed-width.
    std::memset(text, ' ', N);
}

}  // namespace

// ---- packing -----------------------------------------------------------------------

// Eight characters of 7 bits as one 56-bit big-endian bit string in 7 bytes.
namespace {
constexpr int kCallChars = 8;
constexpr int kPackedBytes = 7;
constexpr int kCharBits = 7;
// 0x7F: bit 7 of each character is dropped.
constexpr std::uint64_t kCharMask = (1u << kCharBits) - 1;
}  // namespace

void PackCallSign7(std::uint8_t* dst7, const char* src8)
{
    // 8 characters x 7 bits = 56 bits, which fit a 64-bit value without overflow. The first
    // character ends up in the highest 7 bits.
    std::uint64_t bits = 0;
    for (int i = 0; i < kCallChars; ++i)
        bits = (bits << kCharBits) | (static_cast<std::uint8_t>(src8[i]) & kCharMask);
    // Filling from the last byte with the low 8 bits puts the top byte in dst7[0], big-endian.
    for (int i = kPackedBytes - 1; i >= 0; --i) {
        dst7[i] = static_cast<std::uint8_t>(bits);
        bits >>= 8;
    }
}

void UnpackCallSign7(char* dst8, const std::uint8_t* src7)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < kPackedBytes; ++i)
        bits = (bits << 8) | src7[i];
    // Reverse of packing: the last character comes from the lowest 7 bits. Characters that had bit
    // 7 set come back without it.
    for (int i = kCallChars - 1; i >= 0; --i) {
        dst8[i] = static_cast<char>(bits & kCharMask);
        bits >>= kCharBits;
    }
}

// ---- datCh -------------------------------------------------------------------------------

void SetDefaultChannelImage(std::uint8_t* imageBytes) { g_defaultImage = imageBytes; }

std::uint8_t* GetDefaultChannelImage() { return g_defaultImage; }

datCh::datCh() { Clear(); }

datCh::datCh(std::uint8_t* imageBytes)
{
    // Clear runs before image is set, so it preserves the member defaults, and then the binding is
    // set.
    Clear();
    image = imageBytes;
}

// Clear zeroes the record as raw bytes, which only a plain value allows.
static_assert(std::is_trivially_copyable_v<datCh>);

void datCh::Clear()
{
    // memset zeroes the whole struct, these three included, so they are saved and put back.
    const std::int32_t keepKind = kind;
    const std::int32_t keepIndex = index;
    std::uint8_t* const keepImage = image;
    // Every field is a plain value: zero them all, then set the defaults.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    kind = keepKind;
    index = keepIndex;
    image = keepImage;

    // A cleared record counts as in use until a codec or caller clears the bit.
    flags = 1;
    Blank(name);
    Blank(urCall);
    Blank(urName);
    Blank(rpt1Call);
    Blank(rpt1Name);
    Blank(rpt2Call);
    Blank(rpt2Name);
    Blank(gpsName);
    Blank(rptSubName);
    Blank(rptCall);
    Blank(gwCall);
    Blank(histCall);
    step = 9;
    mode = 13;
    toneFreqIdx = 8;
    dtcsPolarity = 2;
    tsqlFreqIdx = 8;
    dtcsCode = 0;
    cancelFreq = 2280;
    // Overrides the blank fill just above.
    std::memcpy(urCall, "CQCQCQ  ", sizeof urCall);
}

void datCh::CopyContents(const datCh& src)
{
    const std::int32_t keepKind = kind;
    const std::int32_t keepIndex = index;
    std::uint8_t* const keepImage = image;
    *this = src;
    kind = keepKind;
    index = keepIndex;
    image = keepImage;
}

bool datCh::IsRpt2CallBlank() const { return IsBlankField(rpt2Call, sizeof rpt2Call); }

void datCh::ReadUrEntry(int i)
{
    // An out-of-range i returns early and leaves the record as it was, not cleared.
    if (!image || i < 0 || i >= layout::kUrCount)
        return;
    DecodeYourCall(*this, image, i);
}

void datCh::ReadRptEntry(int i)
{
    if (!image || i < 0 || i >= layout::kRptCount)
        return;
    DecodeRepeater(*this, image, i);
}

datCh& datCh::Read(int readKind, int readIndex)
{
    // Clearing first means that any field a codec does not set keeps its default.
    Clear();
    kind = readKind;
    index = readIndex;
    if (readKind > kLastKind)
        return *this;
    const RecordCodec& codec = CodecOfKind(readKind);
    // A codec that needs an image gets none here, so the record is left not in use.
    if (codec.needsImage && !image) {
        SetInUse(false);
        return *this;
    }
    if (codec.read)
        codec.read(*this, image);
    return *this;
}

void datCh::Write(int writeKind, int writeIndex)
{
    // kChNone writes under the record's own kind.
    if (writeKind == kChNone)
        writeKind = kind;
    // index changes even when nothing is written, but kind changes only when the write goes ahead.
    index = writeIndex;
    if (writeKind > kLastWritableKind || !image)
        return;
    kind = writeKind;
    const RecordCodec& codec = CodecOfKind(writeKind);
    if (codec.write)
        codec.write(*this, image);
}

void datCh::WriteAndReread()
{
    Write(kind, index);
    // Reading back makes the fields match what the image now holds.
    Read(kind, index);
}

void datCh::LoadDefault(int loadKind, int loadIndex)
{
    datCh def(g_defaultImage);
    def.Read(loadKind, loadIndex);
    // Keeps this record's kind, index and image, so a later write still targets its own image.
    CopyContents(def);
}
