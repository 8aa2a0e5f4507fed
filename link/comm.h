#pragma once
// One serial port known by its COM number. Reads never block; writes go
// through an output buffer that a 10 ms timer pumps to the driver in chunks
// of at most 1024 bytes, so the message loop stays responsive.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/buff.h"
#include "bus/task.h"
#include "platform/serial_port.h"

class cmcComm {
public:
    cmcComm();
    ~cmcComm();
    cmcComm(const cmcComm&) = delete;
    cmcComm& operator=(const cmcComm&) = delete;

    // Opens COM<port> with a settings text "baud,parity,data,stop" such as
    // "9600,N,8,1". False when already open or when any step fails; a
    // failed open leaves nothing open.
    bool Open(int port, const char* settings);
    int Close();
    bool IsOpen() const { return port_ && port_->IsOpen(); }

    // Queues bytes for output and starts pumping them. Always 0; a failed
    // write shows only through HasWriteError().
    int Send(const std::uint8_t* bytes, int n);
    // Bytes read now (0 when none wait or the port is closed).
    int Read(std::uint8_t* buffer, unsigned n);
    unsigned GetInQueue();
    unsigned GetOutQueue();
    // Everything sent that has not yet left the driver.
    int GetPendingOutput();
    int HasWriteError() const { return writeError_; }

    int GetPortNumber() const { return portNumber_; }
    int GetBaudRate() const { return baud_; }
    int GetDataBits() const { return dataBits_; }
    int GetStopBits() const { return stopBits_; }
    char GetParity() const { return parity_; }
    // Why the last Open failed at the device.
    platform::SerialOpenError GetOpenError() const { return openError_; }

    // Field number index (from 0) of text split at separator; none when the
    // text has fewer fields.
    static std::optional<std::string> GetField(std::string_view text, char separator, unsigned index);

    // The pump timer's work: hands the next chunk to the driver.
    void PumpOutput();

    static constexpr int kInQueueSize = 32000;
    static constexpr int kOutQueueSize = 1024;

private:
    bool ParseSettings(const char* settings);
    unsigned StallLimitMs(int chunk) const;

    std::unique_ptr<platform::SerialPort> port_;
    int portNumber_ = 0;
    int writeError_ = 0;
    cmcBuff output_;
    int baud_ = 9600;
    int dataBits_ = 8;
    char parity_ = 'N';
    int stopBits_ = 0;  // 0 one, 1 one and a half, 2 two
    platform::SerialOpenError openError_ = platform::SerialOpenError::None;
    cmcTask* pump_;
    cmcTick stall_;  // runs while no output moves
    unsigned lastOutQueue_ = 0;
};
