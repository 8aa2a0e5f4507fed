#pragma once
// A simulated radio for the clone tests: the radio's side of every exchange
// (identify reply, read data, write data and acknowledgement), with switches
// for each fault the program must detect. SimLine adds the cable: an
// optional echo of everything the program sends and paced delivery.
// PtySimServer serves a radio on a pseudo-terminal from its own thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "image/address_range.h"

namespace testsupport {

enum class RadioFault {
    None,
    NoReply,          // ignores every request
    WrongModelWords,  // identify reply with another model word
    ShortInfo,        // identify reply with 44 information bytes
    BadChecksum,      // one read data frame with a wrong checksum
    MissingAddress,   // one read data frame left out
    ExtraAddress,     // one read data frame past the memory
    WrongEndCount,    // read end frame with another frame count
    WrongTag,         // memory without the clone-format tag
    BadAck,           // write acknowledged with E6 01
    NoAck,            // write not acknowledged
    CorruptEcho,      // the line returns one byte changed
};

const char* RadioFaultName(RadioFault fault);
std::optional<RadioFault> RadioFaultFromName(std::string_view name);
std::vector<RadioFault> AllRadioFaults();

constexpr int kSimModelCode = 0x3867;
constexpr int kSimModelNumber = 2;
constexpr std::uint32_t kSimMemorySize = 0x3EA40;
constexpr std::uint32_t kSimMapRevMark = 0x3EA00;
constexpr std::uint32_t kSimTagAddress = 0x3EA30;
constexpr const char* kSimTagText = "VexaCloneFormat3";
// The byte the line corrupts with RadioFault::CorruptEcho (counted from the
// line's first returned byte): inside the second request of a session.
constexpr int kCorruptEchoIndex = 15;

struct SimRadioOptions {
    int word1 = kSimModelCode;
    int word2 = kSimModelNumber;
    int mapRevision = 2;
    int destination = 0;
    std::uint32_t memorySize = kSimMemorySize;
    std::vector<AddressRange> readRanges = {{0, kSimMemorySize - 1}};
    int readBlock = 32;        // data bytes per frame of a read
    int infoLength = 45;       // information bytes in the identify reply (at most 45)
    std::vector<std::uint8_t> readExtra;  // raw bytes sent after a read's data frames
    std::uint32_t seed = 1;    // memory pattern
    RadioFault fault = RadioFault::None;
};

class SimRadio {
public:
    explicit SimRadio(SimRadioOptions options = {});

    // Bytes from the program; the radio's answers are appended to out.
    void Receive(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& out);

    std::vector<std::uint8_t>& Memory() { return memory_; }
    const SimRadioOptions& Options() const { return options_; }
    // The 45-byte information block of the identify reply.
    std::vector<std::uint8_t> InfoBlock() const;

    int identifies = 0, reads = 0, writes = 0;
    int writeFrames = 0;      // data frames of the last write
    bool writeOk = false;     // the last write's frames and end frame were all good

    // A deterministic memory image: a pattern that covers every byte value
    // (so escapes occur), with the map revision mark and format tag.
    static std::vector<std::uint8_t> Pattern(std::uint32_t size, std::uint32_t seed, int mapRevision);

private:
    void OnFrame(const std::vector<std::uint8_t>& f, std::vector<std::uint8_t>& out);
    void SendRead(std::vector<std::uint8_t>& out);
    void StoreWriteFrame(const std::vector<std::uint8_t>& f);

    SimRadioOptions options_;
    std::vector<std::uint8_t> memory_;
    std::vector<std::uint8_t> frame_;
    bool inWrite_ = false;
};

// The cable between program and radio.
class SimLine {
public:
    // bytesPerSecond 0: no pacing.
    SimLine(SimRadio& radio, bool echo, unsigned bytesPerSecond);

    // Program side.
    void FromProgram(const std::uint8_t* bytes, std::size_t n);
    std::size_t ToProgram(std::uint8_t* buffer, std::size_t n);
    std::size_t WaitingForProgram() const { return toProgram_.size(); }
    std::size_t QueuedFromProgram() const { return fromProgram_.size(); }
    // Moves bytes along the line up to the time nowMs.
    void Advance(std::uint32_t nowMs);
    // Bytes the program may still hand over now (0 when the line's budget is used).
    std::size_t InputRoom(std::uint32_t nowMs);

    std::size_t wireBytes = 0;  // bytes carried in both directions

private:
    SimRadio& radio_;
    bool echo_;
    unsigned rate_;
    bool started_ = false;
    std::uint32_t last_ = 0;
    double budgetIn_ = 0, budgetOut_ = 0;
    std::deque<std::uint8_t> fromProgram_, fromRadio_, toProgram_;
    long echoed_ = 0;
};

// Serves a simulated radio on a pseudo-terminal from a thread of its own.
class PtySimServer {
public:
    PtySimServer(SimRadioOptions options, bool echo, unsigned bytesPerSecond);
    ~PtySimServer();
    // Path of the terminal the program opens; empty when none could be made.
    const std::string& Path() const { return path_; }
    // The radio's memory (copied under the server's lock).
    std::vector<std::uint8_t> Memory();
    // Replaces the radio's memory (its size stays; a shorter image fills the start).
    void LoadMemory(const std::vector<std::uint8_t>& bytes);
    int Writes();
    std::size_t WireBytes();

private:
    void Run();

    SimRadio radio_;
    SimLine line_;
    int master_ = -1;
    std::string path_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
