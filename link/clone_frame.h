#pragma once
// The radio's clone protocol on the wire. Every frame is FE FE <to> <from>
// <command> <payload> FD; the program sends FE FE EE EF, the radio answers
// FE FE EF EE. Data frames carry image bytes plus 0x80 with a checksum and
// an escape rule that keeps FA..FF out of their fields.
#include <cstdint>
#include <span>
#include <string_view>

#include "base/buff.h"

namespace cloneproto {

constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEnd = 0xFD;
constexpr std::uint8_t kProgramAddr = 0xEE;
constexpr std::uint8_t kRadioAddr = 0xEF;

constexpr std::uint8_t kCmdIdentify = 0xE0;
constexpr std::uint8_t kCmdIdentifyReply = 0xE1;
constexpr std::uint8_t kCmdRead = 0xE2;
constexpr std::uint8_t kCmdWrite = 0xE3;
constexpr std::uint8_t kCmdData = 0xE4;
constexpr std::uint8_t kCmdEnd = 0xE5;
constexpr std::uint8_t kCmdAck = 0xE6;

// The 9 bytes of maker text in every end frame, both directions.
constexpr std::string_view kMakerText = "VEXA-HT77";
static_assert(kMakerText.size() == 9);

// Longest frame the receiver keeps (leading FE to the byte before FD).
constexpr int kMaxFrameLength = 522;

// The identify reply's information block (after the two model words).
namespace info {
constexpr int kSize = 45;
constexpr int kCount = 0;          // number of information bytes (45)
constexpr int kMapRevision = 1;
constexpr int kComment = 2;        // 16 characters, zero-padded
constexpr int kCommentLength = 16;
constexpr int kDestination = 18;
constexpr int kFlags = 22;         // bit 2: extra wake-up bytes before write data frames
constexpr int kSerial1 = 23;       // 4 hex characters
constexpr int kSerial1Length = 4;
constexpr int kSerial2 = 27;       // 2 hex characters
constexpr int kSerial2Length = 2;
constexpr int kSerial3 = 29;       // 8 hex characters
constexpr int kSerial3Length = 8;
}  // namespace info

// A data byte on the wire is the image byte plus 0x80.
inline std::uint8_t ToWire(std::uint8_t b) { return static_cast<std::uint8_t>(b + 0x80); }
inline std::uint8_t FromWire(std::uint8_t b) { return static_cast<std::uint8_t>(b + 0x80); }

// Appends b, escaped: FA..FF go as FF, b & 0x0F.
void EscapeCloneByte(cmcBuff& out, std::uint8_t b);
// Reverses the escape rule: FF x becomes x | F0; a final lone FF is dropped.
void UnescapeCloneBytes(const std::uint8_t* in, int n, cmcBuff& out);

// Appends a request frame FE FE EE EF <command> <word1> <word2> FD.
void BuildRequest(cmcBuff& out, std::uint8_t command, int word1, int word2);
// Appends a data frame of n image bytes at address, after wakeUp extra FE bytes.
void BuildDataFrame(cmcBuff& out, std::uint32_t address, const std::uint8_t* image, int n, int wakeUp);
// Appends the end frame that closes n data frames.
void BuildEndFrame(cmcBuff& out, int frameCount);
// The two ASCII hex digits of an end frame's count (frame count mod 256).
void FrameCountDigits(int frameCount, std::uint8_t digits[2]);

}  // namespace cloneproto
