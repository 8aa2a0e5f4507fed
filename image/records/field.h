#pragma once
// Named fields of the radio's records. A codec reads and writes a value by
// the name of its field, and the field says where the value sits: its byte
// offset in the record, its bit position and width, its byte order.
//
// A Field is an unsigned value of `bits` bits lying `shift` bits up from the
// least significant bit of a big-endian integer of `bytes` bytes at `offset`
// (the radio stores every multi-byte value most significant byte first; no
// record of the radio holds a little-endian value). A Text is a run of bytes
// taken as they are: names, call signs, positions, packed call signs.
#include <cstdint>
#include <cstring>

namespace rec {

struct Field {
    int offset;
    int bytes;  // 1..4
    int shift;  // bit position of the value's least significant bit
    int bits;   // width

    constexpr std::uint32_t Mask() const { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }
};

struct Text {
    int offset;
    int length;
};

// A whole big-endian integer of n bytes.
constexpr Field Int(int offset, int bytes) { return {offset, bytes, 0, 8 * bytes}; }
// Bits shift .. shift + bits - 1 of one byte (bit 0 the least significant).
constexpr Field Bits(int offset, int shift, int bits) { return {offset, 1, shift, bits}; }
// Bits shift .. shift + bits - 1 of a big-endian integer of n bytes, for a
// value that runs over a byte boundary.
constexpr Field WideBits(int offset, int bytes, int shift, int bits) { return {offset, bytes, shift, bits}; }

// The field lies inside a record of `size` bytes.
constexpr bool Fits(const Field& f, int size)
{
    return f.offset >= 0 && f.bytes >= 1 && f.bytes <= 4 && f.shift >= 0 && f.bits >= 1 &&
           f.shift + f.bits <= 8 * f.bytes && f.offset + f.bytes <= size;
}
constexpr bool Fits(const Text& t, int size) { return t.offset >= 0 && t.length >= 1 && t.offset + t.length <= size; }

// Every field of a record's table lies inside the record.
template <class... F>
constexpr bool AllFit(int size, const F&... fields)
{
    return (Fits(fields, size) && ...);
}

constexpr std::uint32_t Get(const std::uint8_t* record, Field f)
{
    std::uint32_t word = 0;
    for (int i = 0; i < f.bytes; ++i)
        word = (word << 8) | record[f.offset + i];
    return (word >> f.shift) & f.Mask();
}

// Stores the low bits of value; the other bits of the field's bytes stay.
constexpr void Set(std::uint8_t* record, Field f, std::uint32_t value)
{
    const std::uint32_t mask = f.Mask() << f.shift;
    std::uint32_t word = 0;
    if (mask != (f.bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * f.bytes)) - 1u)) {
        for (int i = 0; i < f.bytes; ++i)
            word = (word << 8) | record[f.offset + i];
    }
    word = (word & ~mask) | ((value << f.shift) & mask);
    for (int i = f.bytes - 1; i >= 0; --i) {
        record[f.offset + i] = static_cast<std::uint8_t>(word);
        word >>= 8;
    }
}

// The bytes of a text field.
inline const std::uint8_t* At(const std::uint8_t* record, Text t) { return record + t.offset; }
inline std::uint8_t* At(std::uint8_t* record, Text t) { return record + t.offset; }

// Copies a text field out of the record into dst (t.length bytes), and back.
template <class T>
void GetText(const std::uint8_t* record, Text t, T* dst)
{
    static_assert(sizeof(T) == 1);
    std::memcpy(dst, record + t.offset, t.length);
}
template <class T>
void SetText(std::uint8_t* record, Text t, const T* src)
{
    static_assert(sizeof(T) == 1);
    std::memcpy(record + t.offset, src, t.length);
}

}  // namespace rec
