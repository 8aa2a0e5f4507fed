/*
 * Keeps a byte buffer for a memory image, with its length tracked in size. SetSize zeroes the
 * buffer every time, so callers fill it only after sizing. Single-byte access treats an
 * out-of-range address as fatal, while range copies skip silently when the range does not fit.
 * Assign copies both size and contents, and IsEqual compares the two.
 */
#include "image/eeprom.h"

#include <algorithm>
#include <cstring>

#include "platform/fatal.h"

void cmcEeprom::SetSize(int n)
{
    if (n <= 0) {
        size = 0;
        bytes.clear();
        bytes.shrink_to_fit();
        return;
    }
    // The buffer is reallocated only when the length changes; a same-size call keeps it.
    if (n != size) {
        bytes.clear();
        bytes.shrink_to_fit();
        bytes.resize(static_cast<std::size_t>(n));
        size = n;
    }
    // Zeroing also runs when the size is unchanged, so SetSize always yields an all-zero image.
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
}

void cmcEeprom::Fill(std::uint8_t value)
{
    std::fill(bytes.begin(), bytes.end(), value);
}

void cmcEeprom::SetByte(int addr, std::uint8_t value)
{
    if (!IsValidAddress(addr))
        platform::Fatal("Out of EEPROM image address (SetByte).");
    bytes[static_cast<std::size_t>(addr)] = value;
}

std::uint8_t cmcEeprom::GetByte(int addr) const
{
    if (!IsValidAddress(addr))
        platform::Fatal("Out of EEPROM image address (GetByte).");
    return bytes[static_cast<std::size_t>(addr)];
}

// For example, with size 16, addr 10 and n 6 fit, but n 7 does not, since 17 > 16.
bool cmcEeprom::FitsRange(int addr, int n) const
{
    // Computed in 64 bits so that addr + n cannot overflow.
    return addr >= 0 && addr < size && n >= 1 &&
           static_cast<std::int64_t>(addr) + n <= size;
}

void cmcEeprom::SetBytes(int addr, const std::uint8_t* src, int n)
{
    if (src == nullptr || !FitsRange(addr, n))
        return;
    // memmove is used because src may point into this image's own buffer.
    std::memmove(bytes.data() + addr, src, static_cast<std::size_t>(n));
}

void cmcEeprom::GetBytes(int addr, std::uint8_t* dst, int n) const
{
    if (dst == nullptr || !FitsRange(addr, n))
        return;
    std::memmove(dst, bytes.data() + addr, static_cast<std::size_t>(n));
}

cmcEeprom& cmcEeprom::Assign(const cmcEeprom& src)
{
    // Without this check, SetSize would zero this object's bytes before they were copied from
    // itself.
    if (&src == this)
        return *this;
    SetSize(src.size);
    if (size > 0)
        std::memcpy(bytes.data(), src.bytes.data(), static_cast<std::size_t>(size));
    return *this;
}

bool cmcEeprom::IsEqual(const cmcEeprom& other) const
{
    return size == other.size &&
           (size == 0 || std::memcmp(bytes.data(), other.bytes.data(), static_cast<std::size_t>(size)) == 0);
}
