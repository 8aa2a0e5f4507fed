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

// The big-endian integer of n (1..4) bytes at p, written out per width so
// that a field known at compile time becomes a plain load.
constexpr std::uint32_t LoadBe(const std::uint8_t* p, int n)
{
    switch (n) {
    case 1:
        return p[0];
    case 2:
        return std::uint32_t{p[0]} << 8 | p[1];
    case 3:
        return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    default:
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    }
}

constexpr void StoreBe(std::uint8_t* p, int n, std::uint32_t v)
{
    switch (n) {
    case 1:
        p[0] = static_cast<std::uint8_t>(v);
        return;
    case 2:
        p[0] = static_cast<std::uint8_t>(v >> 8);
        p[1] = static_cast<std::uint8_t>(v);
        return;
    case 3:
        p[0] = static_cast<std::uint8_t>(v >> 16);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v);
        return;
    default:
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
        return;
    }
}

constexpr std::uint32_t Get(const std::uint8_t* record, Field f)
{
    return (LoadBe(record + f.offset, f.bytes) >> f.shift) & f.Mask();
}

// Stores the low bits of value; the other bits of the field's bytes stay.
constexpr void Set(std::uint8_t* record, Field f, std::uint32_t value)
{
    const std::uint32_t mask = f.Mask() << f.shift;
    const bool whole = f.shift == 0 && f.bits == 8 * f.bytes;
    const std::uint32_t kept = whole ? 0 : LoadBe(record + f.offset, f.bytes) & ~mask;
    StoreBe(record + f.offset, f.bytes, kept | ((value << f.shift) & mask));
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
