#pragma once
// A program image for the record tests, with helpers that set up the working
// tables the way a loaded image has them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image/channel.h"
#include "image/layout.h"

struct RecordImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(layout::kImageSize, 0);

    RecordImage()
    {
        // An empty data set: every memory slot empty, every channel free, no
        // GPS memory, no history entry.
        for (int i = 0; i < layout::kMemGroupCount * layout::kMemGroupSlotCount; ++i)
            SetSlot(i / 100, i % 100, layout::kEmptySlot);
        std::memset(at(layout::kMemChFreeBits), 0xFF, layout::kMemChBitsLen);
        std::memset(at(layout::kSkipChFreeBits), 0xFF, layout::kSkipChBitsLen);
        at(layout::kCallChFreeBits)[0] = 0x0F;
        std::memset(at(layout::kScanEdgeFreeBits), 0xFF, layout::kScanEdgeFreeBitsLen);
        std::memset(at(layout::kRadioMemOrder), 0xFF, layout::kRadioMemGroupCount * layout::kRadioMemPerGroup * 2);
        std::memset(at(layout::kGpsOrder), 0xFF, layout::kGpsCount * 2);
        std::memset(at(layout::kGpsGroupFirst), 0xFF, layout::kGpsGroupCount * 2);
        std::memset(at(layout::kRxHistOrder), 0xFF, layout::kRxHistCount);
        std::memset(at(layout::kTxHistFromDvOrder), 0xFF, 10 + 10 + 20 + 5);
    }

    std::uint8_t* data() { return bytes.data(); }
    std::uint8_t* at(int addr) { return bytes.data() + addr; }

    // Slot table entry of memory group g (native 32-bit little-endian).
    void SetSlot(int g, int slot, std::uint32_t channel)
    {
        std::uint8_t* p = at(layout::kMemGroupSlots + 4 * (g * 100 + slot));
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<std::uint8_t>(channel >> (8 * i));
    }

    void SetText(int addr, const std::string& text, int width)
    {
        std::memset(at(addr), ' ', width);
        std::memcpy(at(addr), text.data(), text.size() < std::size_t(width) ? text.size() : width);
    }
};

inline std::string Field(const char* text, int n) { return std::string(text, n); }

inline std::string Padded(const std::string& text, std::size_t width)
{
    std::string s = text;
    s.resize(width, ' ');
    return s;
}
