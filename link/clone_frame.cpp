/*
 * Builds and decodes the byte frames of the radio's clone protocol. Requests and end frames go out
 * as plain bytes. BuildDataFrame passes every field of a data frame through EscapeCloneByte and
 * adds it to the checksum, and UnescapeCloneBytes undoes the escape on received payloads.
 * FrameCountDigits gives the count text that BuildEndFrame sends and that a reader compares
 * against.
 */
#include "link/clone_frame.h"

#include <cstdio>

namespace cloneproto {

void EscapeCloneByte(cmcBuff& out, std::uint8_t b)
{
    // Keeping FA..FF out of the fields means a payload byte can never be taken for FE or FD by the
    // frame reader. Example: FD goes out as FF 0D, and FF itself as FF 0F.
    if (b >= 0xFA) {
        out.AddByte(0xFF);
        out.AddByte(static_cast<std::uint8_t>(b & 0x0F));
    } else {
        out.AddByte(b);
    }
}

void UnescapeCloneBytes(const std::uint8_t* in, int n, cmcBuff& out)
{
    for (int i = 0; i < n; ++i) {
        if (in[i] == 0xFF) {
            if (++i >= n)
                break;
            // Example: FF 0D becomes 0D | F0 = FD.
            out.AddByte(static_cast<std::uint8_t>(in[i] | 0xF0));
        } else {
            out.AddByte(in[i]);
        }
    }
}

void BuildRequest(cmcBuff& out, std::uint8_t command, int word1, int word2)
{
    const std::uint8_t frame[] = {kPreamble,
                                  kPreamble,
                                  kProgramAddr,
                                  kRadioAddr,
                                  command,
                                  static_cast<std::uint8_t>(word1 >> 8),
                                  static_cast<std::uint8_t>(word1),
                                  static_cast<std::uint8_t>(word2 >> 8),
                                  static_cast<std::uint8_t>(word2),
                                  kEnd};
    out.Append(frame, sizeof frame);
}

void BuildDataFrame(cmcBuff& out, std::uint32_t address, const std::uint8_t* image, int n, int wakeUp)
{
    out.AppendFill(kPreamble, wakeUp);
    const std::uint8_t head[] = {kPreamble, kPreamble, kProgramAddr, kRadioAddr, kCmdData};
    out.Append(head, sizeof head);
    // The checksum covers the four address bytes, the count and each wire data byte, all before
    // escaping. The checksum byte is their two's complement, so the fields plus the checksum sum
    // to 0 mod 256. Example: a sum of 0x237 gives 0x100 - 0x37 = 0xC9.
    unsigned sum = 0;
    auto field = [&](std::uint8_t b) {
        sum += b;
        EscapeCloneByte(out, b);
    };
    field(static_cast<std::uint8_t>(address >> 24));
    field(static_cast<std::uint8_t>(address >> 16));
    field(static_cast<std::uint8_t>(address >> 8));
    field(static_cast<std::uint8_t>(address));
    field(static_cast<std::uint8_t>(n));
    for (int i = 0; i < n; ++i)
        field(ToWire(image[i]));
    EscapeCloneByte(out, static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF));
    out.AddByte(kEnd);
}

void FrameCountDigits(int frameCount, std::uint8_t digits[2])
{
    char text[3];
    // Example: 300 frames give 300 & 0xFF = 0x2C, the digits '2' and 'C'.
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(frameCount) & 0xFFu);
    digits[0] = static_cast<std::uint8_t>(text[0]);
    digits[1] = static_cast<std::uint8_t>(text[1]);
}

void BuildEndFrame(cmcBuff& out, int frameCount)
{
    const std::uint8_t head[] = {kPreamble, kPreamble, kProgramAddr, kRadioAddr, kCmdEnd};
    out.Append(head, sizeof head);
    out.Append(reinterpret_cast<const std::uint8_t*>(kMakerText.data()), static_cast<int>(kMakerText.size()));
    std::uint8_t digits[2];
    FrameCountDigits(frameCount, digits);
    out.Append(digits, 2);
    out.AddByte(kEnd);
}

}  // namespace cloneproto
