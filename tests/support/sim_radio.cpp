/*
 * Simulates a radio's serial clone protocol for tests. SimRadio holds a memory image filled with a
 * seeded pattern, assembles FE…FD frames and answers identify, read, write and end frames,
 * injecting at most one chosen fault. SimLine sits between the program and the radio: it paces
 * both directions to a byte rate and can echo what the program sends. PtySimServer puts a SimLine
 * behind a pseudo-terminal and pumps it from a background thread, with one mutex shared by the
 * thread and the accessors.
 */
#include "support/sim_radio.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace {

// Frames start with kFe and end with kFd. Data bytes from 0xFA up are escaped by PutEscaped, so
// neither value appears inside a frame.
constexpr std::uint8_t kFe = 0xFE, kFd = 0xFD;
// Nine characters that follow the E5 tag in both read-end and write-end frames, followed by a
// two-digit hex frame count.
constexpr const char* kMaker = "VEXA-HT77";
// Counted from 0 over all read ranges, including blocks that are skipped.
constexpr int kFaultFrame = 3;  // the read frame a data fault hits

// RadioFaultName, RadioFaultFromName and AllRadioFaults all walk this table, so a fault left out
// of it has no name and is missing from the all-faults list.
const struct {
    RadioFault fault;
    const char* name;
} kFaultNames[] = {
    {RadioFault::None, "none"},
    {RadioFault::NoReply, "no-reply"},
    {RadioFault::WrongModelWords, "wrong-model-words"},
    {RadioFault::ShortInfo, "short-info"},
    {RadioFault::BadChecksum, "bad-checksum"},
    {RadioFault::MissingAddress, "missing-address"},
    {RadioFault::ExtraAddress, "extra-address"},
    {RadioFault::WrongEndCount, "wrong-end-count"},
    {RadioFault::WrongTag, "wrong-tag"},
    {RadioFault::BadAck, "bad-ack"},
    {RadioFault::NoAck, "no-ack"},
    {RadioFault::CorruptEcho, "corrupt-echo"},
};

// For example, 0xFD goes out as FF 0D; StoreWriteFrame restores it by OR-ing 0xF0 (0x0D | 0xF0 =
// 0xFD).
void PutEscaped(std::vector<std::uint8_t>& out, std::uint8_t b)
{
    if (b >= 0xFA) {
        out.push_back(0xFF);
        out.push_back(b & 0x0F);
    } else {
        out.push_back(b);
    }
}

// Truncated to 32 bits; SimLine::Advance subtracts these values unsigned, so the difference stays
// correct across a wrap.
std::uint32_t NowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

const char* RadioFaultName(RadioFault fault)
{
    for (const auto& e : kFaultNames)
        if (e.fault == fault)
            return e.name;
    return "?";
}

std::optional<RadioFault> RadioFaultFromName(std::string_view name)
{
    for (const auto& e : kFaultNames)
        if (name == e.name)
            return e.fault;
    return std::nullopt;
}

std::vector<RadioFault> AllRadioFaults()
{
    std::vector<RadioFault> all;
    for (const auto& e : kFaultNames)
        all.push_back(e.fault);
    return all;
}

// Each byte mixes its address, the seed and its 512-byte block number. For example, i = 600 with
// seed 1 gives 600*131 + 17 + 1 = 78618, low byte 0x1A, so different seeds and offsets give
// distinguishable contents.
std::vector<std::uint8_t> SimRadio::Pattern(std::uint32_t size, std::uint32_t seed, int mapRevision)
{
    std::vector<std::uint8_t> m(size);
    for (std::uint32_t i = 0; i < size; ++i)
        m[i] = static_cast<std::uint8_t>(i * 131u + seed * 17u + (i >> 9));
    // The map-revision mark and the tag are written only when the image reaches past the tag's 16
    // bytes.
    if (size >= kSimTagAddress + 16) {
        m[kSimMapRevMark] = static_cast<std::uint8_t>(mapRevision);
        std::memcpy(m.data() + kSimTagAddress, kSimTagText, 16);
    }
    return m;
}

SimRadio::SimRadio(SimRadioOptions options)
    : options_(std::move(options)), memory_(Pattern(options_.memorySize, options_.seed, options_.mapRevision))
{
    // The WrongTag fault overwrites the tag that Pattern stamped with a different 16 bytes.
    if (options_.fault == RadioFault::WrongTag && memory_.size() >= kSimTagAddress + 16)
        std::memcpy(memory_.data() + kSimTagAddress, "VexaCloneFormat2", 16);
}

// Byte 0 holds the payload's own length (45), byte 1 the map revision and byte 18 the destination;
// the other fields are fixed text, and untouched bytes stay 0.
std::vector<std::uint8_t> SimRadio::InfoBlock() const
{
    std::vector<std::uint8_t> b(45, 0);
    b[0] = 45;
    b[1] = static_cast<std::uint8_t>(options_.mapRevision);
    std::memcpy(b.data() + 2, "HT-7700AX", 9);
    b[18] = static_cast<std::uint8_t>(options_.destination);
    std::memcpy(b.data() + 23, "1A2B", 4);
    std::memcpy(b.data() + 27, "0C", 2);
    std::memcpy(b.data() + 29, "00012345", 8);
    return b;
}

// Frame state lives in frame_, so a frame split across calls is still assembled. Any FE restarts
// the frame, so the doubled FE FE prefix leaves one FE at f[0]. Bytes before a first FE are
// dropped, and the FD is not stored.
void SimRadio::Receive(const std::uint8_t* bytes, std::size_t n, std::vector<std::uint8_t>& out)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes[i];
        if (b == kFe) {
            frame_.assign(1, kFe);
        } else if (frame_.empty()) {
            continue;
        } else if (b == kFd) {
            OnFrame(frame_, out);
            frame_.clear();
        } else if (frame_.size() > 600) {
            frame_.clear();
        } else {
            frame_.push_back(b);
        }
    }
}

void SimRadio::OnFrame(const std::vector<std::uint8_t>& f, std::vector<std::uint8_t>& out)
{
    // After the start byte a frame must carry EE then EF, with the tag at f[3]; replies swap these
    // to EF EE.
    if (options_.fault == RadioFault::NoReply || f.size() < 4 || f[1] != 0xEE || f[2] != 0xEF)
        return;
    switch (f[3]) {
    case 0xE0: {
        ++identifies;
        const int w1 = options_.fault == RadioFault::WrongModelWords ? options_.word1 + 1 : options_.word1;
        const std::uint8_t head[] = {kFe,
                                     kFe,
                                     0xEF,
                                     0xEE,
                                     0xE1,
                                     static_cast<std::uint8_t>(w1 >> 8),
                                     static_cast<std::uint8_t>(w1),
                                     static_cast<std::uint8_t>(options_.word2 >> 8),
                                     static_cast<std::uint8_t>(options_.word2)};
        out.insert(out.end(), head, head + sizeof head);
        std::vector<std::uint8_t> info = InfoBlock();
        // infoLength is clamped to 0..45, so the payload can be shortened or emptied; ShortInfo
        // then drops one byte more.
        info.resize(static_cast<std::size_t>(std::clamp(options_.infoLength, 0, 45)));
        if (options_.fault == RadioFault::ShortInfo && !info.empty())
            info.pop_back();
        out.insert(out.end(), info.begin(), info.end());
        out.push_back(kFd);
        break;
    }
    case 0xE2:
        ++reads;
        // A read request also ends any write in progress, so later E4 frames are ignored.
        inWrite_ = false;
        SendRead(out);
        break;
    // A write starts from a zero frame count and a good status; each E4 frame that fails a check
    // clears writeOk.
    case 0xE3:
        ++writes;
        inWrite_ = true;
        writeFrames = 0;
        writeOk = true;
        break;
    case 0xE4:
        if (inWrite_)
            StoreWriteFrame(f);
        break;
    case 0xE5: {
        if (!inWrite_)
            break;
        inWrite_ = false;
        // Expects the maker text followed by the stored frame count as two hex digits; for
        // example, 300 frames gives "2C", since only the low 8 bits are used.
        char count[3];
        std::snprintf(count, sizeof count, "%02X", writeFrames & 0xFF);
        const std::string want = std::string(kMaker) + count;
        // The frame must be exactly FE, two address bytes, the tag and the expected text; anything
        // longer or shorter fails.
        if (f.size() != 4 + want.size() || std::memcmp(f.data() + 4, want.data(), want.size()) != 0)
            writeOk = false;
        // With NoAck the write is still checked, but no reply is sent.
        if (options_.fault == RadioFault::NoAck)
            break;
        const bool good = writeOk && options_.fault != RadioFault::BadAck;
        // The status byte is 0 for success and 1 for failure.
        const std::uint8_t ack[] = {kFe, kFe, 0xEF, 0xEE, 0xE6, static_cast<std::uint8_t>(good ? 0 : 1), kFd};
        out.insert(out.end(), ack, ack + sizeof ack);
        break;
    }
    default:
        break;
    }
}

// Sends one E4 frame per readBlock bytes of each range, then an E5 end frame that gives the number
// of frames sent.
void SimRadio::SendRead(std::vector<std::uint8_t>& out)
{
    int sent = 0, index = 0;
    auto frame = [&](std::uint32_t addr, int n, bool badSum) {
        const std::uint8_t head[] = {kFe, kFe, 0xEF, 0xEE, 0xE4};
        out.insert(out.end(), head, head + sizeof head);
        // sum adds the unescaped address, length and data bytes; the trailing byte brings the
        // total to 0 mod 256, which StoreWriteFrame checks the same way.
        unsigned sum = 0;
        auto field = [&](std::uint8_t b) {
            sum += b;
            PutEscaped(out, b);
        };
        field(static_cast<std::uint8_t>(addr >> 24));
        field(static_cast<std::uint8_t>(addr >> 16));
        field(static_cast<std::uint8_t>(addr >> 8));
        field(static_cast<std::uint8_t>(addr));
        field(static_cast<std::uint8_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = addr + i;
            // Data goes out offset by 0x80; adding 0x80 again on a write undoes it mod 256.
            // Addresses past the memory read as 0.
            field(static_cast<std::uint8_t>((a < memory_.size() ? memory_[a] : 0) + 0x80));
        }
        PutEscaped(out, static_cast<std::uint8_t>(0x100 - (sum & 0xFF) + (badSum ? 1 : 0)));
        out.push_back(kFd);
        ++sent;
    };
    std::uint32_t last = 0;
    for (const AddressRange& r : options_.readRanges) {
        // The last block of a range is shortened; for example, range 0..0x2F with readBlock 32
        // gives frames of 32 and 16 bytes. A 64-bit counter keeps a range that ends near the top
        // of the 32-bit space from wrapping.
        for (std::uint64_t a = r.low; a <= r.high; a += options_.readBlock, ++index) {
            const int n = static_cast<int>(std::min<std::uint64_t>(options_.readBlock, r.high - a + 1));
            // MissingAddress drops block 3 entirely, while index still advances; BadChecksum sends
            // that block with its checksum one too high.
            if (index == kFaultFrame && options_.fault == RadioFault::MissingAddress)
                continue;
            frame(static_cast<std::uint32_t>(a), n, index == kFaultFrame && options_.fault == RadioFault::BadChecksum);
        }
        // last ends as the high address of the final range; ExtraAddress then sends one full block
        // just past it.
        last = r.high;
    }
    if (options_.fault == RadioFault::ExtraAddress)
        frame(last + 1, options_.readBlock, false);
    // readExtra goes out raw, before the end frame.
    out.insert(out.end(), options_.readExtra.begin(), options_.readExtra.end());
    char count[3];
    // WrongEndCount reports one frame more than were sent.
    std::snprintf(count, sizeof count, "%02X", (sent + (options_.fault == RadioFault::WrongEndCount ? 1 : 0)) & 0xFF);
    const std::uint8_t head[] = {kFe, kFe, 0xEF, 0xEE, 0xE5};
    out.insert(out.end(), head, head + sizeof head);
    out.insert(out.end(), kMaker, kMaker + 9);
    out.insert(out.end(), count, count + 2);
    out.push_back(kFd);
}

// Unescapes the bytes after the tag, then expects address (4 bytes), length (1), data and checksum
// (1): w[4] must equal size - 6, and all bytes must sum to 0 mod 256. Any failure, or data
// reaching past the memory, clears writeOk without storing anything; writeFrames counts stored
// frames only.
void SimRadio::StoreWriteFrame(const std::vector<std::uint8_t>& f)
{
    std::vector<std::uint8_t> w;
    for (std::size_t i = 4; i < f.size(); ++i) {
        if (f[i] == 0xFF) {
            if (++i < f.size())
                w.push_back(f[i] | 0xF0);
        } else {
            w.push_back(f[i]);
        }
    }
    unsigned sum = 0;
    for (std::uint8_t b : w)
        sum += b;
    if (w.size() < 6 || w[4] != w.size() - 6 || (sum & 0xFF) != 0) {
        writeOk = false;
        return;
    }
    // The address is big-endian.
    const std::uint32_t addr = (std::uint32_t{w[0]} << 24) | (w[1] << 16) | (w[2] << 8) | w[3];
    const int n = w[4];
    // Added in 64 bits so that an address near the top cannot wrap past the check.
    if (static_cast<std::uint64_t>(addr) + n > memory_.size()) {
        writeOk = false;
        return;
    }
    for (int i = 0; i < n; ++i)
        memory_[addr + i] = static_cast<std::uint8_t>(w[5 + i] + 0x80);
    ++writeFrames;
}

// A rate of 0 turns pacing off in both directions.
SimLine::SimLine(SimRadio& radio, bool echo, unsigned bytesPerSecond)
    : radio_(radio), echo_(echo), rate_(bytesPerSecond)
{
}

void SimLine::FromProgram(const std::uint8_t* bytes, std::size_t n) { fromProgram_.insert(fromProgram_.end(), bytes, bytes + n); }

// Hands over up to n bytes that Advance has already released, oldest first.
std::size_t SimLine::ToProgram(std::uint8_t* buffer, std::size_t n)
{
    n = std::min(n, toProgram_.size());
    std::copy_n(toProgram_.begin(), n, buffer);
    toProgram_.erase(toProgram_.begin(), toProgram_.begin() + static_cast<long>(n));
    return n;
}

// Runs the line up to now, then returns how many more bytes the program may queue: 65536 with no
// rate, otherwise enough to fill a 10 ms slice of at least 16 bytes; for example, 9600 B/s gives a
// 96-byte slice.
std::size_t SimLine::InputRoom(std::uint32_t nowMs)
{
    Advance(nowMs);
    if (rate_ == 0)
        return 1 << 16;
    const std::size_t slice = std::max<std::size_t>(16, rate_ / 100);  // 10 ms of line
    return fromProgram_.size() < slice ? slice - fromProgram_.size() : 0;
}

// Moves bytes as the time since the last call allows: first the program's queued bytes to the
// radio, then the radio's replies, including those just made, to the program. The first call only
// sets the clock, since dt is then 0.
void SimLine::Advance(std::uint32_t nowMs)
{
    if (!started_) {
        started_ = true;
        last_ = nowMs;
    }
    const std::uint32_t dt = nowMs - last_;
    last_ = nowMs;
    std::size_t in = fromProgram_.size(), out = fromRadio_.size();
    if (rate_ != 0) {
        // A line cannot save up time: the budget holds at most 20 ms.
        const double cap = std::max(64.0, rate_ / 50.0);
        // For example, at 9600 B/s the cap is max(64, 192) = 192 bytes; 1 ms adds 9.6, so 9 bytes
        // go and 0.6 carries over.
        budgetIn_ = std::min(cap, budgetIn_ + rate_ * dt / 1000.0);
        in = std::min(in, static_cast<std::size_t>(budgetIn_));
        budgetIn_ -= static_cast<double>(in);
    }
    if (in > 0) {
        std::vector<std::uint8_t> bytes(fromProgram_.begin(), fromProgram_.begin() + static_cast<long>(in));
        fromProgram_.erase(fromProgram_.begin(), fromProgram_.begin() + static_cast<long>(in));
        wireBytes += in;
        if (echo_) {
            for (std::uint8_t b : bytes) {
                // b is a copy, so the radio still gets the unchanged byte. Only the echo of byte
                // number kCorruptEchoIndex, counted over the line's life, has bit 0 flipped.
                if (radio_.Options().fault == RadioFault::CorruptEcho && echoed_ == kCorruptEchoIndex)
                    b ^= 0x01;
                ++echoed_;
                toProgram_.push_back(b);
            }
        }
        std::vector<std::uint8_t> reply;
        // The radio's reply queues behind any earlier reply bytes not yet released.
        radio_.Receive(bytes.data(), bytes.size(), reply);
        fromRadio_.insert(fromRadio_.end(), reply.begin(), reply.end());
        // Refreshing out lets a reply made just now go out in this same call, as far as the budget
        // allows.
        out = fromRadio_.size();
    }
    if (rate_ != 0) {
        const double cap = std::max(64.0, rate_ / 50.0);
        budgetOut_ = std::min(cap, budgetOut_ + rate_ * dt / 1000.0);
        out = std::min(out, static_cast<std::size_t>(budgetOut_));
        budgetOut_ -= static_cast<double>(out);
    }
    // wireBytes counts both directions; echoed bytes are not counted.
    wireBytes += out;
    toProgram_.insert(toProgram_.end(), fromRadio_.begin(), fromRadio_.begin() + static_cast<long>(out));
    fromRadio_.erase(fromRadio_.begin(), fromRadio_.begin() + static_cast<long>(out));
}

// Opens a nonblocking pseudo-terminal master and puts it in raw mode, so bytes pass without line
// processing. If opening fails, the constructor returns before setting the path or starting the
// thread.
PtySimServer::PtySimServer(SimRadioOptions options, bool echo, unsigned bytesPerSecond)
    : radio_(std::move(options)), line_(radio_, echo, bytesPerSecond)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return;
    termios t{};
    if (::tcgetattr(master_, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
    }
    path_ = ::ptsname(master_);
    thread_ = std::thread([this] { Run(); });
}

// The thread is joined before the descriptor is closed, so it never reads a closed descriptor.
PtySimServer::~PtySimServer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (master_ >= 0)
        ::close(master_);
}

// The copy is taken under the mutex, since the pump thread may be writing the memory.
std::vector<std::uint8_t> PtySimServer::Memory()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return radio_.Memory();
}

// Copies at most the memory's size; shorter input leaves the rest of the memory as it was.
void PtySimServer::LoadMemory(const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::uint8_t>& memory = radio_.Memory();
    std::copy_n(bytes.begin(), std::min(bytes.size(), memory.size()), memory.begin());
}

int PtySimServer::Writes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return radio_.writes;
}

std::size_t PtySimServer::WireBytes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return line_.wireBytes;
}

// Each pass reads only as many bytes as the line has room for, advances the line and writes back
// what it releases. The mutex is held for the rest of each pass, so the accessors see radio and
// line only between passes.
void PtySimServer::Run()
{
    std::vector<std::uint8_t> buf(1 << 16);
    std::vector<std::uint8_t> unsent;
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        // With no program attached, poll reports POLLHUP at once; the sleep keeps the loop from
        // spinning.
        if (::poll(&p, 1, 1) > 0 && (p.revents & POLLHUP))
            ::usleep(1000);  // no program has the terminal open
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t room = line_.InputRoom(NowMs());
        if (room == 0)
            ::usleep(500);  // the line is busy: leave the bytes waiting in the terminal
        if (room > 0) {
            // The descriptor is nonblocking, so with no data waiting nothing is queued.
            const ssize_t n = ::read(master_, buf.data(), std::min(room, buf.size()));
            if (n > 0)
                line_.FromProgram(buf.data(), static_cast<std::size_t>(n));
        }
        line_.Advance(NowMs());
        const std::size_t got = line_.ToProgram(buf.data(), buf.size());
        unsent.insert(unsent.end(), buf.begin(), buf.begin() + static_cast<long>(got));
        if (!unsent.empty()) {
            // A partial write removes only the bytes written; the rest are retried on the next
            // pass.
            const ssize_t w = ::write(master_, unsent.data(), unsent.size());
            if (w > 0)
                unsent.erase(unsent.begin(), unsent.begin() + w);
        }
    }
}

}  // namespace testsupport
