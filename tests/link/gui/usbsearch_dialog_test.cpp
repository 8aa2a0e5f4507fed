/*
 * Runs the Qt USB port search dialog over a fixed device list and checks what it lists and which
 * port each way of leaving it returns. ShowSearchDialog blocks until the dialog closes, so a
 * zero-delay timer acts on the modal dialog from inside its own event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "../usbsearch_fixture.h"
#include "link/gui/usbsearch_dialog.h"
#include "support/gui/qapp.h"

using namespace usbtest;

namespace {

// Runs the dialog and acts on it once it shows.
int RunDialog(cuiUsbComSrch& search, int preferred, const std::function<void(QDialog&)>& act)
{
    testsupport::EnsureQApp();
    cuiUsbSearchUi ui;
    // The Qt search UI is swapped in for this call only, and the previous one is put back
    // afterwards.
    cmcUsbSearchUi* previous = cuiUsbComSrch::SetSearchUi(&ui);
    // The single shot fires once the dialog's modal loop is running, so activeModalWidget is the
    // search dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    const int port = search.ShowSearchDialog(nullptr, preferred);
    cuiUsbComSrch::SetSearchUi(previous);
    return port;
}

// Returns the first push button whose text matches exactly, or null.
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
    // Three records go in, but the combo lists only two; each entry reads as the product text, two
    // spaces, then "COM=" and the port.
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
                            // The preferred port 7 is preselected, which puts index 1 first.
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
