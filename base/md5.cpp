/*
 * Computes MD5 digests incrementally. Md5Init sets the chaining state, Md5Update buffers input and
 * compresses each full 64-byte block, and Md5Final pads, adds the bit length and writes digest.
 * The bit counter decides both how many bytes wait in buffer and the final length, so calls must
 * run as Init, any number of Updates, then Final.
 */
#include "base/md5.h"

#include <algorithm>
#include <cstring>

#include "base/numutil.h"

namespace {

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void TransformBytes(std::uint32_t state[4], const std::uint8_t* bytes)
{
    std::uint32_t words[16];
    // Input bytes form little-endian words: bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i)
        words[i] = std::uint32_t{bytes[4 * i]} | (std::uint32_t{bytes[4 * i + 1]} << 8)
                   | (std::uint32_t{bytes[4 * i + 2]} << 16) | (std::uint32_t{bytes[4 * i + 3]} << 24);
    Md5Transform(state, words);
}

}  // namespace

void Md5Transform(std::uint32_t state[4], const std::uint32_t block[16])
{
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        // Each group of 16 steps uses its own mixing function f, message word order g and row of
        // shifts.
        const int round = i / 16;
        std::uint32_t f;
        int g;
        switch (round) {
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        // After the new b is computed, old b moves to c, old c to d and old d to a.
        const std::uint32_t t = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + block[g], kShift[round][i % 4]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5Init(Md5Context& context)
{
    context.count[0] = context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

void Md5Update(Md5Context& context, const void* bytes, std::size_t n)
{
    if (n == 0)
        return;  // also when bytes is null: nothing to copy
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // Bytes already waiting in buffer: the bit count divided by 8, modulo 64.
    std::size_t used = (context.count[0] >> 3) & 63;
    // The length is added in 64 bits so a carry out of the low word reaches count[1].
    const std::uint64_t bits = (std::uint64_t{context.count[1]} << 32 | context.count[0]) + std::uint64_t{n} * 8;
    context.count[0] = static_cast<std::uint32_t>(bits);
    context.count[1] = static_cast<std::uint32_t>(bits >> 32);

    if (used > 0) {
        // A partial block is topped up first: with 60 bytes waiting and n = 10, 4 bytes complete
        // it and the other 6 are buffered at the end.
        const std::size_t take = std::min<std::size_t>(64 - used, n);
        std::memcpy(context.buffer + used, in, take);
        used += take;
        in += take;
        n -= take;
        if (used < 64)
            return;
        TransformBytes(context.state, context.buffer);
    }
    for (; n >= 64; n -= 64, in += 64)
        TransformBytes(context.state, in);
    if (n > 0)
        std::memcpy(context.buffer, in, n);
}

void Md5Final(Md5Context& context)
{
    // The length is captured before padding, because the padding updates also advance count.
    std::uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<std::uint8_t>(context.count[0] >> (8 * i));
        length[4 + i] = static_cast<std::uint8_t>(context.count[1] >> (8 * i));
    }
    const std::size_t used = (context.count[0] >> 3) & 63;
    static const std::uint8_t kPadding[64] = {0x80};
    // Padding (0x80 then zeros) fills to 56 bytes modulo 64: 10 waiting bytes take 46, while 56
    // take 64, a whole extra block; the 8 length bytes then complete the last block.
    Md5Update(context, kPadding, used < 56 ? 56 - used : 120 - used);
    Md5Update(context, length, 8);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            context.digest[4 * i + k] = static_cast<std::uint8_t>(context.state[i] >> (8 * k));
}

std::string Md5DigestHex(const Md5Context& context)
{
    std::string hex;
    AppendHexBytes(hex, context.digest, sizeof context.digest);
    return hex;
}
