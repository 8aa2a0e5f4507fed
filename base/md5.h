#pragma once
// MD5 message digest (RFC 1321), used for the digest line of clone data files.
#include <cstddef>
#include <cstdint>
#include <string>

struct Md5Context {
    std::uint32_t count[2];    // bits fed so far modulo 2^64, low word first
    std::uint32_t state[4];    // A, B, C, D
    std::uint8_t buffer[64];   // input of the block not yet complete
    std::uint8_t digest[16];   // the result, filled by Md5Final
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const void* bytes, std::size_t n);
// Pads, appends the bit count and writes the digest. The context is not cleared.
void Md5Final(Md5Context& context);
// The compression function: one 64-byte block as 16 little-endian words.
void Md5Transform(std::uint32_t state[4], const std::uint32_t block[16]);

// The 16 digest bytes as 32 upper-case hex digits.
std::string Md5DigestHex(const Md5Context& context);
