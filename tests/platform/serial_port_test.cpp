#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/serial_port.h"

namespace {

// The master side of a pseudo-terminal; the test opens the slave as a port.
struct Pty {
    Pty()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = ::ptsname(master);
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
    int master = -1;
    std::string slave;
};

}  // namespace

TEST(TermiosPort, OpensRawExclusiveAndMovesBytesBothWays)
{
    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    platform::TermiosPort port;
    ASSERT_TRUE(port.Open(pty.slave, platform::SerialLine{}));  // modem-line calls fail on a pty: tolerated

    // A second open of the same device is refused as busy at once.
    platform::TermiosPort other;
    EXPECT_FALSE(other.Open(pty.slave, platform::SerialLine{}));
    EXPECT_EQ(other.LastOpenError(), platform::SerialOpenError::Busy);
    EXPECT_FALSE(other.IsOpen());

    termios t{};
    const int fd = ::open(pty.slave.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {  // privileged users may look at the settings
        ASSERT_EQ(::tcgetattr(fd, &t), 0);
        ::close(fd);
        EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    }

    std::uint8_t buf[16];
    EXPECT_EQ(port.Read(buf, sizeof buf), 0u);  // nothing waits: no block
    const std::uint8_t out[] = {0xFE, 0xFE, 0x0D, 0x0A, 0xFD};
    EXPECT_EQ(port.Write(out, 5), 5);
    usleep(20000);
    EXPECT_EQ(::read(pty.master, buf, sizeof buf), 5);  // raw: no CR/LF mapping
    EXPECT_EQ(0, std::memcmp(buf, out, 5));
    ASSERT_EQ(::write(pty.master, out, 5), 5);
    usleep(20000);
    EXPECT_EQ(port.InQueue(), 5u);
    EXPECT_EQ(port.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(0, std::memcmp(buf, out, 5));

    port.Close();
    EXPECT_TRUE(other.Open(pty.slave, platform::SerialLine{}));
}

TEST(TermiosPort, FailedOpensSayWhyAndLeaveNothingOpen)
{
    platform::TermiosPort port;
    EXPECT_FALSE(port.Open("/dev/does-not-exist-ttyUSB99", platform::SerialLine{}));
    EXPECT_EQ(port.LastOpenError(), platform::SerialOpenError::NotFound);

    Pty pty;
    ASSERT_FALSE(pty.slave.empty());
    platform::SerialLine oddBaud, fourBits;
    oddBaud.baud = 12345;
    fourBits.dataBits = 4;
    for (const auto& line : {oddBaud, fourBits}) {
        EXPECT_FALSE(port.Open(pty.slave, line));
        EXPECT_EQ(port.LastOpenError(), platform::SerialOpenError::BadSettings);
        EXPECT_FALSE(port.IsOpen());
    }
    EXPECT_TRUE(port.Open(pty.slave, platform::SerialLine{}));  // the failed open released the device
}
