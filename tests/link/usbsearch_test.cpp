#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/usbsearch.h"
#include "usbsearch_fixture.h"

using namespace usbtest;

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

