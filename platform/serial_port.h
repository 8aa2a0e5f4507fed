#pragma once
// A serial line as the program needs it: opened by device path, raw bytes,
// reads and writes that never block. The system implementation sits on
// POSIX termios; tests install a factory that hands out in-process ports.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct SerialLine {
    int baud = 9600;
    char parity = 'N';  // 'N', 'E', 'O' or 'M'
    int dataBits = 8;   // 5..8
    int stopBits = 0;   // 0 one, 1 one and a half, 2 two
};

enum class SerialOpenError {
    None,
    NotFound,     // no such device
    Busy,         // another program holds it
    Denied,       // no permission (not in the dialout group)
    BadSettings,  // the device refused the line settings
    Other,
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens the device exclusively and configures the line; on failure
    // nothing stays open and LastOpenError() tells why.
    virtual bool Open(const std::string& path, const SerialLine& line) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Bytes read (0 when nothing waits or on an error); never waits.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t n) = 0;
    // Bytes the driver accepted (0 when it is full); -1 on a hard error.
    virtual long Write(const std::uint8_t* bytes, std::size_t n) = 0;
    // Bytes received and not yet read.
    virtual unsigned InQueue() = 0;
    // Bytes accepted by the driver and not yet on the line.
    virtual unsigned OutQueue() = 0;
    virtual SerialOpenError LastOpenError() const = 0;
};

// The POSIX termios port.
class TermiosPort : public SerialPort {
public:
    TermiosPort() = default;
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    bool Open(const std::string& path, const SerialLine& line) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    std::size_t Read(std::uint8_t* buffer, std::size_t n) override;
    long Write(const std::uint8_t* bytes, std::size_t n) override;
    unsigned InQueue() override;
    unsigned OutQueue() override;
    SerialOpenError LastOpenError() const override { return error_; }

private:
    bool Configure(const SerialLine& line);

    int fd_ = -1;
    SerialOpenError error_ = SerialOpenError::None;
};

using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;

// A new port from the installed factory, or a TermiosPort.
std::unique_ptr<SerialPort> CreateSerialPort();
// Installs a factory (an empty one restores the system ports); returns the old one.
SerialPortFactory SetSerialPortFactory(SerialPortFactory factory);

}  // namespace platform
