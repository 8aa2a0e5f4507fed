/*
 * Checks the MD5 routines against known digests, around the padding boundaries, and with input fed
 * in pieces of several sizes. Every digest goes through Md5Init, one or more Md5Update calls and
 * Md5Final, in that order, before Md5DigestHex gives the uppercase hex text. A last test checks
 * the carry in the two-word bit count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/md5.h"

namespace {

std::string Digest(const std::string& input)
{
    Md5Context ctx;
    Md5Init(ctx);
    Md5Update(ctx, input.data(), input.size());
    Md5Final(ctx);
    return Md5DigestHex(ctx);
}

// Bytes (i * 7 + 3) mod 256: not a repeated byte, so a misplaced block shows.
std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

}  // namespace

TEST(Md5, Rfc1321TestSuite)
{
    const std::pair<const char*, const char*> suite[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& [input, digest] : suite)
        EXPECT_EQ(Digest(input), digest) << '"' << input << '"';
}

TEST(Md5, PaddingBoundariesAndChunkedFeeding)
{
    // The padding crosses into a second block from 56 bytes on.
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "52C0E574E1198DE5FE3F8F11440DCB1B"},  {56, "46C9907FC908EE68B1E7B8E71286A518"},
        {63, "A62F6D59E837867693F042F5B8F5A236"},  {64, "7160B8FB5E9E4023D549C3971FBAEEAD"},
        {65, "70BD662E7AEFBDA85A0F7244167B7897"},  {119, "E84905D4214F4D1CA56C2CDCC152B143"},
        {120, "E3EB5A6C8669EA01A8C185B8ABC8A5DC"}, {128, "10B2DA1A82F16D99A81A7203FE9F02CB"},
    };
    for (const auto& [n, digest] : cases) {
        const std::string input = Pattern(n);
        EXPECT_EQ(Digest(input), digest) << n;
        for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u}) {
            Md5Context ctx;
            Md5Init(ctx);
            for (std::size_t at = 0; at < n; at += piece)
                Md5Update(ctx, input.data() + at, std::min(piece, n - at));
            // An empty update with a null pointer must leave the state unchanged.
            Md5Update(ctx, nullptr, 0);
            Md5Final(ctx);
            EXPECT_EQ(Md5DigestHex(ctx), digest) << n << " in pieces of " << piece;
        }
    }
}

TEST(Md5, BitCountCarriesIntoTheHighWord)
{
    Md5Context ctx;
    Md5Init(ctx);
    ctx.count[0] = 0xFFFFFFF8u;  // as if 2^29 - 1 bytes had been fed
    Md5Update(ctx, "x", 1);
    // count holds the bit count in two 32-bit words: the 8 new bits wrap the low word to 0 and
    // carry 1 into count[1].
    EXPECT_EQ(ctx.count[0], 0u);
    EXPECT_EQ(ctx.count[1], 1u);
}
