/*
 * Checks the cmcHash bucket function against hand-worked sums, then checks Add, Find and duplicate
 * rejection with few buckets so that keys share chains. Each expected bucket is the traced sum
 * reduced modulo the bucket count.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/hashtab.h"
#include "platform/fatal.h"

TEST(Hash, BucketFunction)
{
    struct Case {
        std::uint32_t buckets;
        std::string key;
        std::uint32_t bucket;
    };
    const Case cases[] = {
        {101, "ab", 38},   // 2 * (50 + 97) + 50 + 98 = 442
        {101, "", 0},
        {101, "a", 46},    // 50 + 97 = 147
        // "c" (bit 0 set) halves s before "c": 2 * (50 + 97) + 25 + 99 = 418
        {101, "ac", 14},
        // signed bytes: 0x82 counts as -126; 3 - 126 wraps to 2^32 - 123
        {7, "\x82", static_cast<std::uint32_t>((0x100000000ull - 123) % 7)},
        {0, "a", (515 + 97) % 1031},  // 0 gives 1031 buckets
    };
    for (const Case& c : cases) {
        cmcHash h(c.buckets);
        // Worked cases: 442 mod 101 = 38 for "ab", and 418 mod 101 = 14 for "ac".
        EXPECT_EQ(h.HashKey(c.key), c.bucket) << c.key;
    }
}

TEST(Hash, FindAddsAndRejectsDuplicates)
{
    cmcHash h(3);  // few buckets: chains
    for (int i = 0; i < 20; ++i)
        h.Add("k" + std::to_string(i), i * 10);
    for (int i = 0; i < 20; ++i) {
        const cmcHash::Entry* e = h.Find("k" + std::to_string(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value, i * 10);
    }
    // Find matches exactly: a case change or a trailing space misses.
    EXPECT_EQ(h.Find("K1"), nullptr);
    EXPECT_EQ(h.Find("k1 "), nullptr);
    EXPECT_THROW(
        {
            try {
                h.Add("k7", 1);
            } catch (const platform::FatalError& e) {
                EXPECT_STREQ(e.what(), "Overlapped Hash table.");
                // Rethrowing lets EXPECT_THROW see the error after its message has been checked.
                throw;
            }
        },
        platform::FatalError);
    cmcHash2 h2;
    h2.Add("x", 1);
    try {
        h2.Add("x", 2);
        FAIL();
    } catch (const platform::FatalError& e) {
        EXPECT_STREQ(e.what(), "Overlapped Hash2 table.");
    }
}
