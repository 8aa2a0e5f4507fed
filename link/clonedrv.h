#pragma once
// The clone protocol engine: one operation at a time (identify the radio,
// read address ranges of its memory, write address ranges into it), run as a
// state machine on its own 10 ms timer. It never blocks for long and hands
// its result to a completion when the operation ends.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/buff.h"
#include "bus/task.h"
#include "image/address_range.h"
#include "image/eeprom.h"
#include "link/comm.h"

// Result codes of a clone operation. The numbers are fixed: each is the line
// of its message in "GI_Mess_CloneErr_Head" (lines 1, 3, 12 and 16 exist too,
// but nothing sets them).
enum class CloneResult : int {
    Ok = 0,
    PortError = 2,     // the port could not be opened or configured
    EchoError = 4,     // the line did not return what was sent
    NoAnswer = 5,      // a state time-out ran out without progress
    BadFrame = 6,      // wrong start, addresses, length, command or checksum
    BadEndCount = 7,   // the read's end frame counts other data frames
    MissingData = 8,   // requested addresses were not received
    AddressError = 9,  // an address outside the image or the requested ranges
    BadAck = 10,       // the write's acknowledgement is wrong
    BadInfo = 11,      // the identify reply's information block (the clone commands' check)
    OtherRadio = 13,   // another radio answered (the clone commands' check)
    WrongModel = 14,   // the radio's model or version does not fit (the clone commands' check)
    BadTag = 15,       // the read image's clone-format tag does not fit (the clone commands' check)
    WriteError = 17,   // the port reported a failed write
};

struct dst_CDrv_Result {
    int mode = 0;   // 1 identify, 2 read, 3 write
    CloneResult code = CloneResult::PortError;
    int word1 = 0;  // the radio's words after a good identify reply
    int word2 = 0;
    cmcBuff info;        // identify reply bytes after the two words
    cmcEeprom image;     // read: the received image; write: the image written
    cmcBuff receivedMap; // read: bit (a % 8) of byte a / 8 set for each received address
};

class cmcCloneDrv {
public:
    // Called once when an operation ends; the result is valid only during
    // the call. The completion may start the next operation.
    using Completion = std::function<void(dst_CDrv_Result& result)>;
    // Blocks for about ms milliseconds (the short waits around opening).
    using WaitFunction = std::function<void(unsigned ms)>;

    enum { kModeIdentify = 1, kModeRead = 2, kModeWrite = 3 };

    cmcCloneDrv();
    ~cmcCloneDrv();  // a running operation ends without its completion
    cmcCloneDrv(const cmcCloneDrv&) = delete;
    cmcCloneDrv& operator=(const cmcCloneDrv&) = delete;

    // Configuration; each takes effect at the next start.
    void SetPort(int port, const std::string& settings);
    void SetModelWords(int word1, int word2);
    void SetImageSize(int size);
    void SetDataWakeUpCount(int n);
    void SetEchoMode(int mode);  // 0 no echo, 1 echo, 2 find out (above 2 -> 2)
    void SetBlockSize(int n);    // ignored unless n > 0
    void SetReadTimeout(int ms); // ignored unless ms > 0
    void SetAckTimeout(int ms);  // ignored unless ms > 0
    void SetSettleDelay(int ms);
    void SetRangePause(int ms);
    // Replaces the short blocking waits (tests on a hand-driven clock).
    void SetWaitFunction(WaitFunction wait);

    // False when busy, else true. The range list must live until the
    // completion; a list that does not fit the image ends the operation with
    // AddressError before the port is touched.
    bool StartInfo(Completion completion);
    bool StartRead(AddressRangeList ranges, Completion completion);
    bool StartWrite(const cmcEeprom& image, AddressRangeList ranges, Completion completion);
    bool IsBusy() const { return state_ != 0; }

    int GetEchoMode() const { return echoMode_; }
    int GetDataBytes() const { return dataBytes_; }  // progress of a read or write
    int GetFrameCount() const { return frameCount_; }
    int GetState() const { return state_; }
    cmcComm& Comm() { return comm_; }

    // One 10 ms tick (the timer's callback).
    void OnTimer();

private:
    bool Start(int mode, AddressRangeList ranges, Completion completion);
    void NewResult(int mode);
    void Step();
    void Wait(unsigned ms);
    void DrainInput();
    void ReadPort();
    enum class FrameByte { More, Complete, TooLong };
    // Feeds one received byte to the frame buffer: FE starts a frame and
    // bytes before the first FE are dropped; FD completes it.
    FrameByte TakeFrameByte(int b);
    bool ReadFrame(cmcBuff& answer);
    void SendRequest(std::uint8_t command);
    void StateWaitIdentify(int& next, bool& progress);
    void StateReceiveData(int& next, bool& progress);
    void StateSendData(int& next, bool& progress);
    void StateWaitAck(int& next, bool& progress);
    // Nothing when a data frame was stored; else the read ends with the
    // result (Ok: a correct end frame).
    std::optional<CloneResult> ParseReadFrame(const cmcBuff& frame);
    std::optional<CloneResult> StoreDataFrame(const std::uint8_t* payload, int n);
    CloneResult CheckReadCoverage();
    bool RangesFit(AddressRangeList ranges, std::uint64_t size) const;
    bool AtListEnd() const;
    void NextPair();

    int word1_ = 0, word2_ = 0;
    int imageSize_ = 1;
    int portNumber_ = 1;
    std::string settings_ = "9600,n,8,1";
    int wakeUp_ = 0;
    int mode_ = 0;
    int echoMode_ = 0;
    cmcComm comm_;
    cmcBuff receive_, frame_, echo_;
    std::uint8_t scratch_[8192];
    int frameCount_ = 0;
    int dataBytes_ = 0;
    int blockSize_ = 16;
    AddressRangeList ranges_;
    size_t pair_ = 0;           // index of the current pair
    std::uint64_t address_ = 0; // next address of a write frame
    dst_CDrv_Result* result_ = nullptr;
    Completion completion_;
    int state_ = 0;
    cmcTick stateCounter_, settleCounter_, pauseCounter_;
    int stateTimeout_ = 1000;
    int readTimeout_ = 1000;
    int ackTimeout_ = 2000;
    int settleDelay_ = 0;
    bool rangePausePending_ = false;
    int rangePause_ = 0;
    int lastPending_ = 0;       // pending output at the previous step
    WaitFunction wait_;
    cmcTask* timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
