/*
 * Implements SerialPort on a POSIX descriptor and keeps the process-wide factory that
 * CreateSerialPort tries before making a TermiosPort. Open takes the device non-blocking, makes it
 * exclusive with TIOCEXCL and flock, then applies the line through Configure. A failing step
 * records a SerialOpenError and closes the descriptor. The read, write and queue calls never wait.
 */
#include "platform/serial_port.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

SerialPortFactory& Factory()
{
    static SerialPortFactory factory;
    return factory;
}

// Only these rates are accepted; any other, such as 14400, fails Configure, and Open reports
// BadSettings.
bool BaudConstant(int baud, speed_t* out)
{
    static const struct {
        int baud;
        speed_t code;
    } table[] = {
        {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
        {57600, B57600},   {115200, B115200}, {230400, B230400},
    };
    for (const auto& e : table) {
        if (e.baud == baud) {
            *out = e.code;
            return true;
        }
    }
    return false;
}

SerialOpenError FromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return SerialOpenError::NotFound;
    case EBUSY:
        return SerialOpenError::Busy;
    case EACCES:
    case EPERM:
        return SerialOpenError::Denied;
    default:
        return SerialOpenError::Other;
    }
}

}  // namespace

TermiosPort::~TermiosPort() { Close(); }

bool TermiosPort::Open(const std::string& path, const SerialLine& line)
{
    // Opening a port that is already open is refused as Busy and leaves its descriptor as it was.
    if (fd_ >= 0) {
        error_ = SerialOpenError::Busy;
        return false;
    }
    error_ = SerialOpenError::None;
    // O_NONBLOCK keeps open and the later reads and writes from waiting; O_NOCTTY keeps the device
    // from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = FromErrno(errno);
        return false;
    }
    fd_ = fd;
    // Exclusive use: a second open of the device fails with EBUSY. The
    // kernel lets privileged users past that, so an advisory lock makes
    // a port held by another program read as busy for them too.
    if (::ioctl(fd_, TIOCEXCL) != 0) {
        error_ = FromErrno(errno);
        Close();
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another descriptor already holds the flock.
        error_ = (errno == EWOULDBLOCK) ? SerialOpenError::Busy : FromErrno(errno);
        Close();
        return false;
    }
    if (!Configure(line)) {
        error_ = SerialOpenError::BadSettings;
        Close();
        return false;
    }
    return true;
}

bool TermiosPort::Configure(const SerialLine& line)
{
    speed_t speed;
    if (!BaudConstant(line.baud, &speed))
        return false;
    termios t{};
    if (::tcgetattr(fd_, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    // Software flow control, input parity checking and eighth-bit stripping are off; a break is
    // ignored instead of being read as a byte.
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    t.c_iflag |= IGNBRK;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
    t.c_cflag &= ~CMSPAR;
#endif
    t.c_cflag |= CLOCAL | CREAD;
    switch (line.dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: return false;
    }
    // 'N' and any other letter leave parity off; 'M' works only where CMSPAR exists.
    switch (line.parity) {
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
#ifdef CMSPAR
    case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
#endif
    default: break;
    }
    // termios knows one or two stop bits; one and a half maps to two.
    if (line.stopBits != 0)
        t.c_cflag |= CSTOPB;
    // With VMIN and VTIME zero, read returns at once with whatever is waiting, 0 bytes when
    // nothing is.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
        return false;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        return false;
    ::tcflush(fd_, TCIOFLUSH);
    // DTR off, RTS on. Pseudo-terminals have no modem lines and refuse
    // these calls; that is harmless.
    int bit = TIOCM_DTR;
    (void)::ioctl(fd_, TIOCMBIC, &bit);
    bit = TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIS, &bit);
    return true;
}

void TermiosPort::Close()
{
    // TIOCNXCL drops exclusive mode before close, and closing the descriptor also releases its
    // flock.
    if (fd_ >= 0) {
        ::ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

std::size_t TermiosPort::Read(std::uint8_t* buffer, std::size_t n)
{
    if (fd_ < 0 || n == 0)
        return 0;
    const ssize_t r = ::read(fd_, buffer, n);
    // A read error and end of file both come back as 0, the same as an empty queue.
    return r > 0 ? static_cast<std::size_t>(r) : 0;
}

long TermiosPort::Write(const std::uint8_t* bytes, std::size_t n)
{
    if (fd_ < 0)
        return -1;
    if (n == 0)
        return 0;
    const ssize_t r = ::write(fd_, bytes, n);
    if (r >= 0)
        return static_cast<long>(r);
    // A full driver buffer or an interrupted call counts as 0 bytes accepted so the caller can
    // retry; every other error gives -1.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    return -1;
}

unsigned TermiosPort::InQueue()
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return static_cast<unsigned>(n);
}

unsigned TermiosPort::OutQueue()
{
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &n) != 0 || n < 0)
        return 0;
    return static_cast<unsigned>(n);
}

std::unique_ptr<SerialPort> CreateSerialPort()
{
    if (Factory())
        return Factory()();
    return std::make_unique<TermiosPort>();
}

SerialPortFactory SetSerialPortFactory(SerialPortFactory factory)
{
    // The previous factory goes back to the caller so it can be reinstalled; an empty factory
    // makes CreateSerialPort build a TermiosPort again.
    SerialPortFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}

}  // namespace platform
