#pragma once
// The USB search tests' fake /dev and /sys, and a search over a fixed device
// list in place of the sysfs scan.
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "link/usbsearch.h"
#include "platform/comports.h"
#include "support/fake_port.h"

namespace usbtest {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

inline void WriteFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A fake /dev and /sys: serial devices with COM numbers in a private
// settings file, USB ones under a USB device folder with its product string.
class FakeSysfs {
public:
    FakeSysfs()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        root_ = fs::path(dir_.path().toStdString());
        platform::SetComPortScanRoot(root_.string());
        SetUsbSysfsRoot((root_ / "sys").string());
        fs::create_directories(root_ / "sys" / "class" / "tty");
        cmcGTex::Instance().Reset();
        cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
    }
    ~FakeSysfs()
    {
        platform::SetComPortScanRoot("/");
        SetUsbSysfsRoot("");
    }

    // A USB serial device: tty (e.g. "ttyUSB0") on COM com, USB product text.
    void AddUsb(const std::string& tty, int com, const std::string& product)
    {
        const fs::path usb = root_ / "sys/devices/pci0000:00/usb1" / ("1-" + std::to_string(++usbCount_));
        WriteFile(usb / "idVendor", "0403\n");
        WriteFile(usb / "product", product + "\n");
        AddTty(tty, com, usb / (usb.filename().string() + ":1.0") / tty);
    }
    // A serial port on the main board.
    void AddUart(const std::string& tty, int com)
    {
        WriteFile(root_ / "sys/class/tty" / tty / "type", "4\n");
        AddTty(tty, com, root_ / "sys/devices/platform/serial8250" / tty);
    }

private:
    void AddTty(const std::string& tty, int com, const fs::path& deviceDir)
    {
        fs::create_directories(deviceDir);
        fs::create_directories(root_ / "sys/class/tty" / tty);
        fs::create_symlink(deviceDir, root_ / "sys/class/tty" / tty / "device");
        WriteFile(root_ / "dev" / tty, "");
        testsupport::MapComPort(com, (root_ / "dev" / tty).string());
    }

    QTemporaryDir dir_, settings_;
    fs::path root_;
    int usbCount_ = 0;
};

// A search with a fixed device list in place of the sysfs scan.
inline std::vector<stUsbDevRecord> gDevices;
inline const UsbSearchEntries kFixedDevices{
    [] { return static_cast<void*>(&gDevices); },
    [](void* h) { return static_cast<int>(static_cast<std::vector<stUsbDevRecord>*>(h)->size()); },
    [](void* h, int i, stUsbDevRecord* r) { *r = (*static_cast<std::vector<stUsbDevRecord>*>(h))[static_cast<size_t>(i)]; },
    [](void*) {},
};

}  // namespace usbtest
