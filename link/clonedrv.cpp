/*
 * Runs one clone operation at a time (identify, read or write) over a serial port, as a state
 * machine driven by a 10 ms timer. Start and its three wrappers store the ranges, a fresh result
 * and the completion, then arm the timer; on each tick OnTimer calls Step, which runs the current
 * state's action and picks the next state. Sent bytes are kept in echo_ so an echoing line can be
 * checked, and received bytes pass through receive_ into frame_. Every operation ends in kDrain,
 * then kDone, where OnTimer closes the port and hands the result to the completion.
 */
#include "link/clonedrv.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/numutil.h"
#include "link/clone_frame.h"

using namespace cloneproto;

namespace {

constexpr int kTimerMs = 10;
constexpr int kOpenWaitMs = 100;
constexpr int kDrainLimit = 65535;
constexpr int kPassesPerStep = 16;
// In echo mode a write may run this many bytes ahead of its echo.
constexpr int kEchoLead = 128;
// The non-blocking port accepts output at once, so the write keeps at most
// this much unsent output queued (a few dozen frames) instead of the whole
// image; the progress then follows the line.
constexpr int kWriteAhead = 4096;
constexpr int kCompactAbove = 4096;

// Step's default next state is state_ + 1, so the numbering fixes the usual sequence: kStart
// through kOpen, each send state into the state that waits for its answer, and kSendWrite,
// kSendData, kSendEnd, kWaitAck. Every other move sets next itself.
enum State {
    kIdle = 0,
    kStart = 2,
    kWaitOutput = 3,
    kSettle = 4,
    kOpen = 5,
    kSendIdentify = 6,
    kWaitIdentify = 7,
    kSendRead = 8,
    kReceiveData = 9,
    kSendWrite = 10,
    kSendData = 11,
    kSendEnd = 12,
    kWaitAck = 13,
    kDrain = 14,
    kDone = 15,
};

}  // namespace

cmcCloneDrv::cmcCloneDrv() : timer_(new cmcTask)
{
    timer_->SetCallback([this](cmcTask*) { OnTimer(); });
}

// Resetting alive_ first expires the weak pointer that OnTimer holds across a completion call;
// that is how OnTimer learns that a completion deleted the driver.
cmcCloneDrv::~cmcCloneDrv()
{
    alive_.reset();
    cmcTask::Dispose(timer_);
    delete result_;
}

void cmcCloneDrv::SetPort(int port, const std::string& settings)
{
    portNumber_ = port;
    settings_ = settings;
}

void cmcCloneDrv::SetModelWords(int word1, int word2)
{
    word1_ = word1;
    word2_ = word2;
}

void cmcCloneDrv::SetImageSize(int size) { imageSize_ = size; }
void cmcCloneDrv::SetDataWakeUpCount(int n) { wakeUp_ = std::max(n, 0); }
// 0 ignores echoes, 1 expects every sent byte to come back before the answer, and 2 lets
// StateWaitIdentify find out which of the two the line does.
void cmcCloneDrv::SetEchoMode(int mode) { echoMode_ = std::clamp(mode, 0, 2); }

void cmcCloneDrv::SetBlockSize(int n)
{
    if (n > 0)
        blockSize_ = std::min(n, 255);  // the count field of a data frame is one byte
}

void cmcCloneDrv::SetReadTimeout(int ms)
{
    if (ms > 0)
        readTimeout_ = ms;
}

void cmcCloneDrv::SetAckTimeout(int ms)
{
    if (ms > 0)
        ackTimeout_ = ms;
}

void cmcCloneDrv::SetSettleDelay(int ms) { settleDelay_ = std::max(ms, 0); }
void cmcCloneDrv::SetRangePause(int ms) { rangePause_ = std::max(ms, 0); }
void cmcCloneDrv::SetWaitFunction(WaitFunction wait) { wait_ = std::move(wait); }

// The code starts as PortError and is overwritten only by a later step, so an operation that never
// reaches one reports a port failure. The model words start as the configured ones and are
// replaced only by an identify reply.
void cmcCloneDrv::NewResult(int mode)
{
    delete result_;
    result_ = new dst_CDrv_Result;
    result_->mode = mode;
    result_->code = CloneResult::PortError;
    result_->word1 = word1_;
    result_->word2 = word2_;
    result_->image.SetSize(imageSize_);
    frameCount_ = 0;
    dataBytes_ = 0;
}

// Example with size 0x8000: {0, 0x7FFF}, {1, 0} fits with one pair; {0, 0x8000} does not. An empty
// list, or one that starts with a terminator pair, has no pairs and does not fit.
bool cmcCloneDrv::RangesFit(AddressRangeList ranges, std::uint64_t size) const
{
    int pairs = 0;
    for (const AddressRange& r : ranges) {
        if (r.high < r.low)
            break;  // a pair whose high is below its low ends a list
        if (r.high >= size)
            return false;
        ++pairs;
    }
    return pairs > 0;
}

// A pair whose high is below its low marks the end, as in RangesFit, so pairs after it are never
// sent or checked.
bool cmcCloneDrv::AtListEnd() const { return pair_ >= ranges_.size() || ranges_[pair_].high < ranges_[pair_].low; }

void cmcCloneDrv::NextPair()
{
    ++pair_;
    if (!AtListEnd())
        address_ = ranges_[pair_].low;
}

bool cmcCloneDrv::Start(int mode, AddressRangeList ranges, Completion completion)
{
    if (IsBusy())
        return false;
    completion_ = std::move(completion);
    mode_ = mode;
    ranges_ = ranges;
    pair_ = 0;
    // An empty list starts at address 0, which an identify never uses. Setting the timer interval
    // is what starts the ticks; OnTimer sets it to -1 once the driver is idle.
    address_ = ranges.empty() ? 0 : ranges[0].low;
    NewResult(mode);
    state_ = kStart;
    stateCounter_ = cmcTick();
    lastPending_ = 0;
    timer_->SetInterval(kTimerMs);
    return true;
}

bool cmcCloneDrv::StartInfo(Completion completion)
{
    return Start(kModeIdentify, {}, std::move(completion));
}

bool cmcCloneDrv::StartRead(AddressRangeList ranges, Completion completion)
{
    if (!Start(kModeRead, ranges, std::move(completion)))
        return false;
    // A negative image size counts as 0, so no range fits. The operation has already started, so
    // this failure reaches the caller through the completion, not through the return value.
    if (!RangesFit(ranges, static_cast<std::uint64_t>(std::max(imageSize_, 0)))) {
        result_->code = CloneResult::AddressError;
        state_ = kDrain;  // ends at the next tick; the port is not touched
    }
    return true;
}

bool cmcCloneDrv::StartWrite(const cmcEeprom& image, AddressRangeList ranges, Completion completion)
{
    if (!Start(kModeWrite, ranges, std::move(completion)))
        return false;
    // StateSendData builds data frames from result_->image, so the image is placed there before
    // the range check.
    result_->image.Assign(image);
    if (!RangesFit(ranges, static_cast<std::uint64_t>(image.GetSize()))) {
        result_->code = CloneResult::AddressError;
        state_ = kDrain;
    }
    return true;
}

void cmcCloneDrv::OnTimer()
{
    if (state_ != kIdle)
        Step();
    // A failed write ends any operation with WriteError, also one that is
    // already draining after another result.
    if (state_ != kIdle && comm_.HasWriteError()) {
        result_->code = CloneResult::WriteError;
        state_ = kDone;
    }
    // The result and the completion are taken out of the driver before the call, so the completion
    // may start a new operation. If it does, state_ is no longer kIdle, the buffers are left alone
    // and the timer keeps running.
    if (state_ == kDone) {
        comm_.Close();
        state_ = kIdle;
        dst_CDrv_Result* result = result_;
        result_ = nullptr;
        Completion completion = std::move(completion_);
        completion_ = nullptr;
        if (completion) {
            const std::weak_ptr<bool> alive = alive_;
            completion(*result);
            if (alive.expired()) {  // the completion deleted this driver
                delete result;
                return;
            }
        }
        delete result;
        if (state_ == kIdle) {
            receive_.Clear();
            frame_.Clear();
            echo_.Clear();
        }
    }
    if (state_ == kIdle)
        timer_->SetInterval(-1);
}

void cmcCloneDrv::Wait(unsigned ms)
{
    if (wait_) {
        wait_(ms);
        return;
    }
    // Bounded by the steady clock as well, so a clock that stands still
    // (a hand-driven one in tests) cannot hang the loop.
    cmcTick tick;
    tick.Start(ms);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (tick.GetRemaining() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// After a 100 ms wait, reads and discards up to 65535 bytes that the port already holds, so bytes
// from before the request do not reach the answer parsing.
void cmcCloneDrv::DrainInput()
{
    if (!comm_.IsOpen())
        return;
    Wait(kOpenWaitMs);
    int left = kDrainLimit;
    while (left > 0) {
        const int n = comm_.Read(scratch_, static_cast<unsigned>(std::min<int>(left, sizeof scratch_)));
        if (n <= 0)
            break;
        left -= n;
    }
}

void cmcCloneDrv::ReadPort()
{
    const int n = comm_.Read(scratch_, sizeof scratch_);
    if (n > 0)
        receive_.Append(scratch_, n);
}

// The request goes into echo_ so the echo check can match it, and frame_ is emptied so that a
// partial frame from earlier does not prefix the answer.
void cmcCloneDrv::SendRequest(std::uint8_t command)
{
    cmcBuff request;
    BuildRequest(request, command, word1_, word2_);
    comm_.Send(request.GetData(), request.GetCount());
    echo_.AppendBuff(request);
    frame_.SetCount(0);
}

// Each tick moves to state_ + 1 unless the action picks another state. progress, true by default,
// restarts the state timer with the next state's timeout; states that wait clear it, and a tick
// without progress after expiry ends the operation. expired is read before any action, so a timer
// restarted during this tick does not count.
void cmcCloneDrv::Step()
{
    int next = state_ + 1;
    const bool expired = stateCounter_.GetRemaining() == 0;
    bool progress = true;
    bool act = true;

    if (echoMode_ == 0) {
        echo_.SetCount(0);
    } else if (echoMode_ == 1 && state_ != kDrain && !echo_.IsEmpty()) {
        ReadPort();
        progress = false;
        int matched = 0;
        const int both = std::min(echo_.GetCount(), receive_.GetCount());
        while (matched < both && echo_.GetData()[matched] == receive_.GetData()[matched])
            ++matched;
        if (matched > 0)
            progress = true;
        echo_.DropFront(matched);
        receive_.DropFront(matched);
        if (matched < both) {
            result_->code = CloneResult::EchoError;  // the line returned something else
            next = kDrain;
            act = false;
        } else if (echo_.GetCount() > (state_ == kSendData ? kEchoLead : 0)) {
            next = state_;  // wait for the echo
            act = false;
        }
    }

    if (act) {
        switch (state_) {
        case kStart:
            break;
        // Settling waits until earlier output has left. settleDelay_ is cleared once used, so only
        // the next operation after SetSettleDelay settles.
        case kWaitOutput:
            if (comm_.GetPendingOutput() > 0) {
                next = state_;
            } else {
                settleCounter_.Start(static_cast<std::uint32_t>(settleDelay_));
                settleDelay_ = 0;
            }
            break;
        case kSettle:
            if (settleCounter_.GetRemaining() > 0) {
                next = state_;
            } else {
                // Whatever arrived during the settle time is discarded before the port is
                // reopened.
                echo_.SetCount(0);
                receive_.SetCount(0);
            }
            break;
        case kOpen:
            comm_.Close();
            Wait(kOpenWaitMs);
            if (!comm_.Open(portNumber_, settings_.c_str())) {
                result_->code = CloneResult::PortError;
                next = kDrain;
            } else {
                DrainInput();
                next = mode_ == kModeIdentify ? kSendIdentify : mode_ == kModeRead ? kSendRead : kSendWrite;
            }
            break;
        case kSendIdentify:
            SendRequest(kCmdIdentify);
            break;
        case kWaitIdentify:
            StateWaitIdentify(next, progress);
            break;
        case kSendRead:
            SendRequest(kCmdRead);
            break;
        case kReceiveData:
            StateReceiveData(next, progress);
            break;
        case kSendWrite:
            SendRequest(kCmdWrite);
            rangePausePending_ = false;
            pauseCounter_.Start(0);
            break;
        case kSendData:
            StateSendData(next, progress);
            break;
        case kSendEnd: {
            cmcBuff end;
            BuildEndFrame(end, frameCount_);
            comm_.Send(end.GetData(), end.GetCount());
            echo_.AppendBuff(end);
            break;
        }
        case kWaitAck:
            StateWaitAck(next, progress);
            break;
        case kDrain:
            progress = false;
            // In this state only output that is still leaving, checked below, restarts the state
            // timer.
            next = (comm_.GetPendingOutput() == 0 || comm_.HasWriteError()) ? kDone : kDrain;
            break;
        default:
            next = kDrain;
            break;
        }
    }

    // The port accepts a write's output at once and the line carries it
    // later. While output waits in the port's own buffer, the port limits
    // how long it may stand still (a write error), so the data state does
    // not time out; output that already sits with the driver counts only
    // while it leaves, as in a drain.
    const int pending = comm_.GetPendingOutput();
    // portWatches is true when the pending count is larger than the driver's out queue, which the
    // block above takes as output sitting in the port's own buffer.
    const bool portWatches = pending > static_cast<int>(comm_.GetOutQueue());
    if (state_ == kSendData && !comm_.HasWriteError() && (portWatches || pending < lastPending_))
        progress = true;
    if (state_ == kDrain && pending < lastPending_)
        progress = true;
    lastPending_ = pending;

    if (next != state_)
        progress = true;
    if (progress) {
        // Timeouts follow the next state: readTimeout_ while data is received, ackTimeout_ while
        // the ack is awaited, stateTimeout_ otherwise. Example: the move from kSendRead to
        // kReceiveData is progress and starts readTimeout_.
        const int timeout = next == kReceiveData ? readTimeout_ : next == kWaitAck ? ackTimeout_ : stateTimeout_;
        stateCounter_.Start(static_cast<std::uint32_t>(timeout));
    } else if (expired) {
        if (state_ == kDrain) {
            next = kDone;  // output that will not leave: give up, keep the result
        } else {
            next = kDrain;
            // After a wait without progress, an echo that is still unmatched in mode 1 is reported
            // as EchoError, and anything else as NoAnswer.
            result_->code = (echoMode_ == 1 && !echo_.IsEmpty()) ? CloneResult::EchoError : CloneResult::NoAnswer;
        }
    }
    if (receive_.GetCount() > kCompactAbove)
        receive_.Compact();
    if (echo_.GetCount() > kCompactAbove)
        echo_.Compact();
    state_ = next;
}

// Every FE restarts the frame, so the two-byte preamble leaves a single FE at index 0, with the
// address bytes at 1 and 2. Bytes before any FE are dropped, FD ends the frame without being
// stored, and a frame that reaches kMaxFrameLength is TooLong. Data fields cannot hold FE or FD
// because of the escape rule.
cmcCloneDrv::FrameByte cmcCloneDrv::TakeFrameByte(int b)
{
    if (b == kPreamble) {
        frame_.SetCount(0);
        frame_.AddByte(kPreamble);
    } else if (frame_.IsEmpty()) {
        // noise before a frame
    } else if (b == kEnd) {
        return FrameByte::Complete;
    } else {
        frame_.AddByte(static_cast<std::uint8_t>(b));
        if (frame_.GetCount() >= kMaxFrameLength)
            return FrameByte::TooLong;
    }
    return FrameByte::More;
}

// Consumes every buffered byte; a frame cut off at the end of the batch stays in frame_ for the
// next call. Returns true when a complete or too-long frame was seen.
bool cmcCloneDrv::ReadFrame(cmcBuff& answer)
{
    ReadPort();
    answer.SetCount(0);
    int b;
    while ((b = receive_.PopFront()) >= 0) {
        const FrameByte r = TakeFrameByte(b);
        if (r == FrameByte::Complete) {
            answer.AssignBuff(frame_);  // the last complete frame of the batch counts
            frame_.SetCount(0);
        } else if (r == FrameByte::TooLong) {
            frame_.SetCount(0);
            answer.SetCount(0);
            answer.AddByte(0);  // fails every check
            break;
        }
    }
    return !answer.IsEmpty();
}

// In echo mode 2 the first bytes received decide the mode. If they match the request just sent,
// the line echoes: mode 1 is set and the echo is dropped. Otherwise mode 0 is set and the bytes
// stay for the frame parser. A valid reply carries four model bytes as BCD digits; for example, 12
// 34 56 78 gives word1 0x1234 and word2 0x5678.
void cmcCloneDrv::StateWaitIdentify(int& next, bool& progress)
{
    next = state_;
    progress = false;
    if (echoMode_ == 2) {
        const int n = echo_.GetCount();
        ReadPort();
        if (receive_.GetCount() < n)
            return;  // the echo (if any) is not complete yet
        if (std::memcmp(receive_.GetData(), echo_.GetData(), n) == 0) {
            echoMode_ = 1;
            receive_.DropFront(n);
        } else {
            echoMode_ = 0;
        }
        echo_.SetCount(0);
    }
    cmcBuff f;
    if (!ReadFrame(f))
        return;
    const std::uint8_t* p = f.GetData();
    const int len = f.GetCount();
    CloneResult code = CloneResult::Ok;
    if (p[0] != kPreamble || len < 8) {
        code = CloneResult::BadFrame;
    } else if (echoMode_ == 0 && p[1] == kProgramAddr && p[2] == kRadioAddr && p[3] == kCmdIdentify) {
        code = CloneResult::NoAnswer;  // our own request came back
    } else if (p[1] != kRadioAddr || p[2] != kProgramAddr || p[3] != kCmdIdentifyReply) {
        code = CloneResult::BadFrame;
    } else {
        for (int i = 4; i < 8; ++i)
            if ((p[i] >> 4) > 9 || (p[i] & 0x0F) > 9)
                code = CloneResult::BadFrame;
    }
    if (code == CloneResult::Ok) {
        result_->word1 = p[4] * 256 + p[5];
        result_->word2 = p[6] * 256 + p[7];
        result_->info.Assign(p + 8, len - 8);
    }
    result_->code = code;
    next = kDrain;
}

// Each good data frame counts toward frameCount_ and is progress. The end frame or the first error
// ends the read. A frame cut off at the end of the input waits in frame_ for the next tick.
void cmcCloneDrv::StateReceiveData(int& next, bool& progress)
{
    next = state_;
    progress = false;
    ReadPort();
    // Bytes may already wait here: in echo mode the echo check reads the
    // radio's first data together with the end of the echo.
    int b;
    while ((b = receive_.PopFront()) >= 0) {
        const FrameByte fb = TakeFrameByte(b);
        if (fb == FrameByte::TooLong) {
            result_->code = CloneResult::BadFrame;
            next = kDrain;
            break;
        }
        if (fb != FrameByte::Complete)
            continue;
        const std::optional<CloneResult> r = ParseReadFrame(frame_);
        frame_.SetCount(0);
        if (!r) {
            ++frameCount_;
            progress = true;
            continue;
        }
        result_->code = *r == CloneResult::Ok ? CheckReadCoverage() : *r;
        next = kDrain;
        break;
    }
}

// The end frame's payload must be the 9-byte maker text plus two count digits equal to the data
// frames stored so far. Example: after 300 frames the digits must be '2C', else the result is
// BadEndCount.
std::optional<CloneResult> cmcCloneDrv::ParseReadFrame(const cmcBuff& frame)
{
    const int len = frame.GetCount();
    const std::uint8_t* p = frame.GetData();
    if (len < 12 || len > kMaxFrameLength || p[0] != kPreamble || p[1] != kRadioAddr || p[2] != kProgramAddr)
        return CloneResult::BadFrame;
    if (p[3] == kCmdData)
        return StoreDataFrame(p + 4, len - 4);
    if (p[3] == kCmdEnd) {
        const int n = len - 4;
        if (n != static_cast<int>(kMakerText.size()) + 2 || std::memcmp(p + 4, kMakerText.data(), kMakerText.size()) != 0)
            return CloneResult::BadFrame;
        std::uint8_t digits[2];
        FrameCountDigits(frameCount_, digits);
        return std::memcmp(p + 4 + kMakerText.size(), digits, 2) == 0 ? CloneResult::Ok : CloneResult::BadEndCount;
    }
    return CloneResult::BadFrame;
}

// After unescaping, the payload is 4 address bytes, a count n, n wire bytes and the checksum, so n
// must equal m - 6, and all m bytes must sum to 0 mod 256. Example: 16 bytes at 0x100 set map bits
// 256..271 and grow the map to 34 bytes.
std::optional<CloneResult> cmcCloneDrv::StoreDataFrame(const std::uint8_t* payload, int len)
{
    cmcBuff w;
    UnescapeCloneBytes(payload, len, w);
    const int m = w.GetCount();
    const std::uint8_t* p = w.GetData();
    if (m < 6 || p[4] != m - 6)
        return CloneResult::BadFrame;
    unsigned sum = 0;
    for (int i = 0; i < m; ++i)
        sum += p[i];
    if ((sum & 0xFF) != 0)
        return CloneResult::BadFrame;
    const std::uint64_t address = GetBe32(p);
    const int n = p[4];
    // Also a frame of no bytes must name an address within the image: the
    // map of received addresses grows up to its address.
    const std::uint64_t end = address + static_cast<std::uint64_t>(n);
    if (end > static_cast<std::uint64_t>(std::max(imageSize_, 0)) ||
        end > static_cast<std::uint64_t>(result_->image.GetSize()))
        return CloneResult::AddressError;
    std::uint8_t* image = result_->image.Bytes();
    for (int i = 0; i < n; ++i)
        image[address + i] = FromWire(p[5 + i]);
    cmcBuff& map = result_->receivedMap;
    const int mapBytes = static_cast<int>((end + 7) / 8);
    if (map.GetCount() < mapBytes)
        map.SetCount(mapBytes);
    std::uint8_t* bits = map.GetData();
    for (std::uint64_t a = address; a < end; ++a)
        bits[a / 8] |= static_cast<std::uint8_t>(1u << (a % 8));
    dataBytes_ += n;
    return std::nullopt;
}

// Builds the expected bitmap from the ranges up to the terminator pair, clipped to the image, and
// compares it with the received map padded to the same size. Equal maps give Ok; a received byte
// outside the ranges gives AddressError; otherwise some requested byte never came and the result
// is MissingData.
CloneResult cmcCloneDrv::CheckReadCoverage()
{
    if (ranges_.empty() || !result_)
        return CloneResult::MissingData;
    const int bytes = (result_->image.GetSize() + 7) / 8;
    cmcBuff expected;
    expected.SetCount(bytes);
    std::uint8_t* e = expected.GetData();
    for (const AddressRange& r : ranges_) {
        if (r.high < r.low)
            break;
        for (std::uint64_t a = r.low; a <= r.high && a / 8 < static_cast<std::uint64_t>(bytes); ++a)
            e[a / 8] |= static_cast<std::uint8_t>(1u << (a % 8));
    }
    cmcBuff& got = result_->receivedMap;
    if (got.GetCount() > bytes)
        return CloneResult::AddressError;
    got.SetCount(bytes);
    if (bytes == 0 || std::memcmp(got.GetData(), e, bytes) == 0)
        return CloneResult::Ok;
    const std::uint8_t* g = got.GetData();
    for (int i = 0; i < bytes; ++i)
        if (g[i] & ~e[i])
            return CloneResult::AddressError;
    return CloneResult::MissingData;
}

// Each tick makes up to 16 passes. A pass ends the data, starts a range pause, builds one frame or
// moves to the next pair, then sends what frame_ holds unless a pause is running or the port is
// too far behind. Built frames are appended to frame_, so several may go out in one Send.
void cmcCloneDrv::StateSendData(int& next, bool& progress)
{
    next = state_;
    progress = false;
    for (int pass = 0; pass < kPassesPerStep; ++pass) {
        bool last = false;
        if (AtListEnd()) {
            if (comm_.GetPendingOutput() == 0 && frame_.IsEmpty())
                next = kSendEnd;
            last = true;  // frames still waiting go out below
        } else if (rangePausePending_) {
            if (comm_.GetPendingOutput() == 0 && frame_.IsEmpty()) {
                pauseCounter_.Start(static_cast<std::uint32_t>(rangePause_));
                rangePausePending_ = false;
            }
        } else if (address_ <= ranges_[pair_].high) {
            if (comm_.GetPendingOutput() + frame_.GetCount() < kWriteAhead) {
                const std::uint64_t high = ranges_[pair_].high;
                // Frames end at block boundaries and at the range's high. Example with block size
                // 32: address 0x1010 gives 32 - 16 = 16 bytes, and if high is 0x1015 the frame is
                // cut to 6.
                std::uint64_t n = static_cast<std::uint64_t>(blockSize_) - address_ % static_cast<std::uint64_t>(blockSize_);
                if (address_ + n - 1 > high)
                    n = high - address_ + 1;
                BuildDataFrame(frame_, static_cast<std::uint32_t>(address_), result_->image.Bytes() + address_,
                               static_cast<int>(n), wakeUp_);
                ++frameCount_;
                address_ += n;
                dataBytes_ += static_cast<int>(n);
            }
        } else {
            NextPair();
            if (rangePause_ != 0)
                rangePausePending_ = true;
        }
        if (next != state_ || frame_.IsEmpty())
            break;
        // Frames built during a range pause are held until it ends. Holding them counts as
        // progress, so the state does not time out.
        if (pauseCounter_.GetRemaining() > 0) {
            progress = true;
            break;
        }
        if (comm_.GetPendingOutput() > 4 * frame_.GetCount())
            break;  // the frames wait for the port to catch up
        comm_.Send(frame_.GetData(), frame_.GetCount());
        echo_.AppendBuff(frame_);
        frame_.SetCount(0);
        progress = true;
        if (last)
            break;
    }
}

void cmcCloneDrv::StateWaitAck(int& next, bool& progress)
{
    next = state_;
    progress = false;
    cmcBuff f;
    if (!ReadFrame(f))
        return;
    // The only accepted answer is exactly FE EF EE E6 00, with the single FE that TakeFrameByte
    // keeps; any other complete frame is a BadAck.
    static const std::uint8_t ack[] = {kPreamble, kRadioAddr, kProgramAddr, kCmdAck, 0x00};
    result_->code = (f.GetCount() == 5 && std::memcmp(f.GetData(), ack, 5) == 0) ? CloneResult::Ok : CloneResult::BadAck;
    next = kDrain;
}
