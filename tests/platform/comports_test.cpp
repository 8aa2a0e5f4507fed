/*
 * Tests the serial-port numbering over a fake device tree in a temporary directory.
 * SetComPortScanRoot points the scan there, and QSettings is redirected so the COM numbers, stored
 * under Ports/COMn, live in a private INI file. ListComPorts skips tty entries whose sysfs type is
 * 0 and lists a by-id link in place of its target. Each new path gets the lowest free number, and
 * a number stays with its path even when the device is gone. TearDown resets the root to "/" so
 * that later tests scan the real system.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "platform/comports.h"

namespace fs = std::filesystem;

namespace {

// A fake device tree and a private settings file for one test.
class ComPortsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString() + "/root";
        // setPath affects only QSettings objects made after it, so it runs before any scan or
        // Settings() call.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + "/settings");
        platform::SetComPortScanRoot(root_);
        fs::create_directories(root_ + "/dev/serial/by-id");
        fs::create_directories(root_ + "/sys/class/tty");
    }
    void TearDown() override { platform::SetComPortScanRoot("/"); }

    std::string Dev(const std::string& name)
    {
        const std::string p = root_ + "/dev/" + name;
        // Writing one zero byte is enough to make a plain file exist at the device path.
        std::ofstream(p).put('\0');
        return p;
    }
    void Uart(const std::string& name, int type)
    {
        Dev(name);
        fs::create_directories(root_ + "/sys/class/tty/" + name);
        // The scan reads this type file for a ttyS entry; the test uses 4 for a real port and 0
        // for none.
        std::ofstream(root_ + "/sys/class/tty/" + name + "/type") << type << "\n";
    }
    std::string ById(const std::string& id, const std::string& target)
    {
        const std::string p = root_ + "/dev/serial/by-id/" + id;
        // The link target is relative to dev/serial/by-id, so "../../ttyUSB0" resolves to
        // dev/ttyUSB0 inside the fake root.
        fs::create_symlink("../../" + target, p);
        return p;
    }
    // These organization and application names must match the ones the port code uses, or the test
    // would read a different file.
    QSettings Settings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "Vexa", "PG-7700AX"); }

    QTemporaryDir dir_;
    std::string root_;
};

}  // namespace

TEST_F(ComPortsTest, NumbersNewDevicesLowestFirstAndKeepsNumbersWithTheirDevices)
{
    Uart("ttyS0", 4);
    Uart("ttyS1", 0);  // no UART behind it: not a port
    Dev("ttyUSB0");
    const std::string radio = ById("usb-Vexa_Cable_1234-if00-port0", "ttyUSB0");
    const std::string acm = Dev("ttyACM10");
    const std::string acm2 = Dev("ttyACM2");
    {
        QSettings s = Settings();
        s.setValue("Ports/COM2", QString::fromStdString(root_ + "/dev/ttyGone"));  // reserved, absent
    }

    const auto list = platform::ListComPorts();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].number, 1);
    EXPECT_EQ(list[0].path, root_ + "/dev/ttyS0");
    EXPECT_EQ(list[1].number, 3);  // COM2 stays with its absent device
    EXPECT_EQ(list[1].path, radio);  // the stable name, not ttyUSB0 as well
    EXPECT_EQ(list[2].number, 4);
    EXPECT_EQ(list[2].path, acm2);  // natural order: ttyACM2 before ttyACM10
    EXPECT_EQ(list[3].number, 5);
    EXPECT_EQ(list[3].path, acm);
    // The display text is the number, two blanks, then the path.
    EXPECT_EQ(platform::ComPortDisplayText(list[1]), "COM3  " + radio);

    // The radio moves to another tty name and a new device appears: numbers stay.
    fs::remove(root_ + "/dev/serial/by-id/usb-Vexa_Cable_1234-if00-port0");
    fs::remove(root_ + "/dev/ttyUSB0");
    Dev("ttyUSB1");
    ById("usb-Vexa_Cable_1234-if00-port0", "ttyUSB1");
    Dev("ttyUSB0");
    // The by-id path keeps number 3 after its target moves, and the new ttyUSB0 takes 6, the
    // lowest number never used. Numbers 7 and 0 have no entry, so they give "".
    EXPECT_EQ(platform::ComPortPath(3), radio);
    EXPECT_EQ(platform::ComPortPath(6), root_ + "/dev/ttyUSB0");
    EXPECT_EQ(platform::ComPortPath(2), root_ + "/dev/ttyGone");
    EXPECT_EQ(platform::ComPortPath(7), "");
    EXPECT_EQ(platform::ComPortPath(0), "");
    EXPECT_EQ(Settings().value("Ports/COM6").toString().toStdString(), root_ + "/dev/ttyUSB0");
}

TEST_F(ComPortsTest, HandMadeEntriesAreUsedAsTheyStand)
{
    {
        QSettings s = Settings();
        s.setValue("Ports/COM12", "/dev/pts/77");
        s.setValue("Ports/COM300", "/dev/ttyX");  // out of range: ignored
    }
    // ComPortPath returns a stored entry as it stands, without checking the device, while
    // ListComPorts lists only paths that exist.
    EXPECT_EQ(platform::ComPortPath(12), "/dev/pts/77");
    EXPECT_EQ(platform::ComPortPath(300), "");
    EXPECT_TRUE(platform::ListComPorts().empty());  // the device does not exist
}
