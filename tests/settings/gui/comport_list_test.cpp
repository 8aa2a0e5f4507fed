/*
 * Tests the COM port list, scanning a fake root folder instead of the real one. The fixture
 * creates root/dev inside the settings folder, installs it as the scan root and restores "/" in
 * TearDown, so other tests scan the real system again. Settings entries under Ports/COMn map port
 * numbers to device paths, and a port whose device file is missing is left out.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSettings>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../settings_fixture.h"
#include "platform/comports.h"
#include "settings/environ.h"
#include "settings/gui/comport_combo.h"
#include "support/gui/qapp.h"

namespace {

class ComPortList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake root lives inside the test's settings folder, so it is removed along with that
        // folder.
        root_ = QFile::encodeName(folder_.Root()).toStdString() + "/root";
        std::filesystem::create_directories(root_ + "/dev");
        platform::SetComPortScanRoot(root_);
    }
    void TearDown() override { platform::SetComPortScanRoot("/"); }
    // Any file under dev serves as a present device; a single zero byte is written so the file
    // exists.
    void Device(const std::string& name) { std::ofstream(root_ + "/dev/" + name).put('\0'); }

    SettingsFolder folder_;
    std::string root_;
};

TEST_F(ComPortList, NumbersOfThePresentPortsAscending)
{
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"), QStringLiteral("PG-7700AX"));
        s.setValue("Ports/COM12", QString::fromStdString(root_ + "/dev/ttyUSB3"));
        s.setValue("Ports/COM2", QString::fromStdString(root_ + "/dev/ttyGone"));  // not attached now
    }
    Device("ttyUSB3");
    // ttyACM0 has no Ports entry, yet the list gains port 1, while COM2 is absent because its
    // device is missing.
    Device("ttyACM0");
    std::vector<std::string> list;
    FillComPortList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"1", "12"}));

    testsupport::EnsureQApp();
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("9"));
    // A stale item and typed text that is not in the list; the refresh replaces the items but
    // keeps the typed text, as checked below.
    combo.setEditText(QStringLiteral("5"));
    RefreshComPortCombo(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("1"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("12"));
    // The list names each port with its device; the box takes the number.
    EXPECT_EQ(combo.itemData(1, kComPortTextRole).toString(), QString::fromStdString("COM12  " + root_ + "/dev/ttyUSB3"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("5"));
}

}  // namespace
