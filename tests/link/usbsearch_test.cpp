#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/gtex.h"
#include "link/gui/usbsearch_dialog.h"
#include "link/usbsearch.h"
#include "platform/comports.h"
#include "support/fake_port.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

void WriteFile(const fs::path& p, const std::string& text)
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
std::vector<stUsbDevRecord> gDevices;
const UsbSearchEntries kFixedDevices{
    [] { return static_cast<void*>(&gDevices); },
    [](void* h) { return static_cast<int>(static_cast<std::vector<stUsbDevRecord>*>(h)->size()); },
    [](void* h, int i, stUsbDevRecord* r) { *r = (*static_cast<std::vector<stUsbDevRecord>*>(h))[static_cast<size_t>(i)]; },
    [](void*) {},
};

}  // namespace

TEST(UsbSearch, ListsMatchingUsbDevicesAndPreselectsThePreferredPort)
{
    FakeSysfs sys;
    sys.AddUsb("ttyUSB2", 1, "FT232R USB UART");
    sys.AddUart("ttyS0", 2);
    sys.AddUsb("ttyUSB0", 5, "HT-7700AX");
    sys.AddUsb("ttyUSB1", 6, "ht-7700ax");  // the name in lower case: no match
    sys.AddUsb("ttyACM0", 7, "HT-7700AX Serial");

    cuiUsbComSrch search;
    ASSERT_TRUE(search.IsUsable());
    EXPECT_EQ(search.GetResults(), nullptr);
    EXPECT_EQ(search.SearchDevices(7), 1);
    ASSERT_NE(search.GetResults(), nullptr);
    EXPECT_EQ(*search.GetResults(), (Texts{"HT-7700AX  COM=5", "HT-7700AX Serial  COM=7"}));
    EXPECT_EQ(search.GetEntryPort(1), 7);
    EXPECT_EQ(search.GetChosenPort(), 7);
    EXPECT_EQ(search.GetEntryPort(2), -1);
    EXPECT_EQ(search.GetEntryPort(-1), -1);
    EXPECT_EQ(search.SearchDevices(9), 0);
    EXPECT_EQ(search.SearchDevices(-1), 0);
    EXPECT_EQ(search.FindPort(), 5);
}

TEST(UsbSearch, NothingFoundGivesMinusOne)
{
    {
        FakeSysfs sys;
        sys.AddUsb("ttyUSB0", 4, "ht-7700ax");
        sys.AddUsb("ttyUSB1", 5, "HT-770");  // shorter than the model name
        sys.AddUart("ttyS0", 1);
        cuiUsbComSrch search;
        EXPECT_EQ(search.FindPort(), -1);
        ASSERT_NE(search.GetResults(), nullptr);
        EXPECT_TRUE(search.GetResults()->empty());
    }
    {
        // No sysfs at all: the search cannot open.
        FakeSysfs sys;
        SetUsbSysfsRoot("/nonexistent-sysfs");
        cuiUsbComSrch search;
        EXPECT_EQ(search.SearchDevices(3), -1);
        EXPECT_EQ(search.FindPort(), -1);
    }
    // A missing entry point: unusable, no list at all.
    UsbSearchEntries partial = kFixedDevices;
    partial.close = nullptr;
    gDevices = {{5, "HT-7700AX"}};
    cuiUsbComSrch search(partial);
    EXPECT_FALSE(search.IsUsable());
    EXPECT_EQ(search.FindPort(), -1);
    EXPECT_EQ(search.GetResults(), nullptr);
}

TEST(UsbSearch, EntryPortComesFromTheDeviceNotFromItsText)
{
    FakeSysfs sys;  // catalog
    // A product string that itself holds "COM=": the port is still the device's.
    gDevices = {{12, "HT-7700AX COM=9"}, {130, "HT-7700AX"}};
    cuiUsbComSrch search(kFixedDevices);
    EXPECT_EQ(search.SearchDevices(130), 1);
    EXPECT_EQ(*search.GetResults(), (Texts{"HT-7700AX COM=9  COM=12", "HT-7700AX  COM=130"}));
    EXPECT_EQ(search.GetEntryPort(0), 12);
    EXPECT_EQ(search.GetEntryPort(1), 130);
}

namespace {

// A dialog without widgets: what the handlers show and do.
class FakeView : public cmcUsbSearchView {
public:
    void SetEntries(const std::vector<std::string>& texts, int current) override
    {
        entries = texts;
        selected = current;
    }
    int CurrentEntry() const override { return selected; }
    void Close() override { ++closes; }

    Texts entries;
    int selected = -1;
    int closes = 0;
};

// Runs the handlers as a dialog would: show, pick an entry, OK.
class FakeUi : public cmcUsbSearchUi {
public:
    void RunSearchDialog(cuiUsbComSrch& search, QWidget*) override
    {
        search.AttachView(&view);
        search.OnDialogShow();
        shown = view.entries;
        if (pick >= -1)
            view.selected = pick;
        search.OnOkClick();
    }
    FakeView view;
    Texts shown;
    int pick = -2;  // -2 keeps the preselected entry
};

}  // namespace

TEST(UsbSearch, DialogHandlersWorkThroughTheInstalledUi)
{
    FakeSysfs sys;  // catalog
    gDevices = {{5, "HT-7700AX"}, {7, "HT-7700AX"}, {8, "Other"}};
    cuiUsbComSrch search(kFixedDevices);
    // Without an installed dialog nothing is chosen.
    EXPECT_EQ(search.ShowSearchDialog(nullptr, 7), -1);

    FakeUi ui;
    cmcUsbSearchUi* previous = cuiUsbComSrch::SetSearchUi(&ui);
    EXPECT_EQ(search.ShowSearchDialog(nullptr, 7), 7);
    EXPECT_EQ(ui.shown, (Texts{"HT-7700AX  COM=5", "HT-7700AX  COM=7"}));
    EXPECT_EQ(ui.view.closes, 1);
    ui.pick = 0;
    EXPECT_EQ(search.ShowSearchDialog(nullptr, 7), 5);
    ui.pick = -1;  // nothing selected
    EXPECT_EQ(search.ShowSearchDialog(nullptr, 7), -1);
    // After the dialog the handlers reach no view.
    search.OnDialogKeyPress(cuiUsbComSrch::kKeyEscape);
    search.OnSearchClick();
    EXPECT_EQ(ui.view.closes, 3);
    cuiUsbComSrch::SetSearchUi(previous);
}

namespace {

// Runs the dialog and acts on it once it shows.
int RunDialog(cuiUsbComSrch& search, int preferred, const std::function<void(QDialog&)>& act)
{
    testsupport::EnsureQApp();
    cuiUsbSearchUi ui;
    cmcUsbSearchUi* previous = cuiUsbComSrch::SetSearchUi(&ui);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    const int port = search.ShowSearchDialog(nullptr, preferred);
    cuiUsbComSrch::SetSearchUi(previous);
    return port;
}

QPushButton* ButtonNamed(QDialog& d, const QString& text)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

TEST(UsbSearch, DialogListsDevicesAndReturnsTheChosenPort)
{
    FakeSysfs sys;
    gDevices = {{5, "HT-7700AX"}, {7, "HT-7700AX"}, {8, "Other"}};
    cuiUsbComSrch search(kFixedDevices);

    int shownWith = -1;
    EXPECT_EQ(RunDialog(search, 7,
                        [&](QDialog& d) {
                            EXPECT_EQ(d.windowTitle(), QString("USB Port Search"));
                            auto* combo = d.findChild<QComboBox*>();
                            ASSERT_NE(combo, nullptr);
                            ASSERT_EQ(combo->count(), 2);
                            EXPECT_EQ(combo->itemText(0), QString("HT-7700AX  COM=5"));
                            shownWith = combo->currentIndex();
                            combo->setCurrentIndex(0);
                            ASSERT_NE(ButtonNamed(d, "Search"), nullptr);
                            ButtonNamed(d, "Search")->click();  // searches again: back to the preferred
                            EXPECT_EQ(combo->currentIndex(), 1);
                            ButtonNamed(d, "OK")->click();
                        }),
              7);
    EXPECT_EQ(shownWith, 1);

    // Esc, or closing the window, returns -1.
    EXPECT_EQ(RunDialog(search, 7,
                        [](QDialog& d) {
                            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                            QApplication::sendEvent(&d, &esc);
                        }),
              -1);
    EXPECT_EQ(RunDialog(search, 5, [](QDialog& d) { d.close(); }), -1);

    // Nothing found: OK returns -1.
    gDevices.clear();
    EXPECT_EQ(RunDialog(search, 5,
                        [](QDialog& d) {
                            EXPECT_EQ(d.findChild<QComboBox*>()->count(), 0);
                            ButtonNamed(d, "OK")->click();
                        }),
              -1);
}
