/*
 * Checks the bytes that cloneproto puts on the wire for a data frame, a read request and an end
 * frame, and that unescaping a data frame gives back bytes whose sum, checksum included, is 0
 * modulo 256.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/clone_frame.h"

namespace {
std::vector<std::uint8_t> Bytes(const cmcBuff& b) { return {b.GetData(), b.GetData() + b.GetCount()}; }
}  // namespace

TEST(CloneFrame, DataFrameEncodingEscapesAndChecksum)
{
    cmcBuff f;
    const std::uint8_t image[] = {0x7A, 0x00, 0x7F};
    cloneproto::BuildDataFrame(f, 0x00012345, image, 3, 2);
    // wire bytes FA 80 FF; sum 01+23+45+03+FA+80+FF = 0x2E5 -> checksum 0x1B
    const std::vector<std::uint8_t> want = {0xFE, 0xFE, 0xFE, 0xFE, 0xEE, 0xEF, 0xE4, 0x00, 0x01, 0x23, 0x45,
                                            0x03, 0xFF, 0x0A, 0x80, 0xFF, 0x0F, 0x1B, 0xFD};
    EXPECT_EQ(Bytes(f), want);

    cmcBuff back;
    // Skips the seven header bytes and the final FD. That leaves 00 01 23 45 03 FA 80 FF 1B once
    // unescaped, and these sum to 0x300, so their low byte is 0.
    cloneproto::UnescapeCloneBytes(f.GetData() + 7, f.GetCount() - 8, back);
    unsigned sum = 0;
    for (int i = 0; i < back.GetCount(); ++i)
        sum += *back.At(i);
    EXPECT_EQ(sum & 0xFF, 0u);
    // Index 5 is the first data byte after four address bytes and the count. It comes back as the
    // single byte FA, not the FF 0A pair sent on the wire.
    EXPECT_EQ(*back.At(5), 0xFA);

    const std::uint8_t escaped[] = {0xFF, 0x0D, 0x12, 0xFF};  // FF 0D stands for FD; a lone FF is dropped
    cmcBuff u;
    cloneproto::UnescapeCloneBytes(escaped, 4, u);
    EXPECT_EQ(Bytes(u), (std::vector<std::uint8_t>{0xFD, 0x12}));
}

TEST(CloneFrame, RequestsAndEndFrame)
{
    cmcBuff f;
    cloneproto::BuildRequest(f, cloneproto::kCmdRead, 0x3867, 0);
    EXPECT_EQ(Bytes(f), (std::vector<std::uint8_t>{0xFE, 0xFE, 0xEE, 0xEF, 0xE2, 0x38, 0x67, 0x00, 0x00, 0xFD}));
    cmcBuff e;
    cloneproto::BuildEndFrame(e, 4009);
    const std::vector<std::uint8_t> want = {0xFE, 0xFE, 0xEE, 0xEF, 0xE5, 'V', 'E', 'X', 'A', '-',
                                            'H',  'T',  '7',  '7',  'A',  '9', 0xFD};
    EXPECT_EQ(Bytes(e), want);
}
