// The D-STAR dialogs on the offscreen platform, driven through their
// controls: the DR Repeater Setting dialog with its pickers and its
// Repeater Select dialog, and the Call Sign Setting dialog of a channel's
// call-sign cell. Cancel writes nothing; OK writes what the dialog shows.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "catalog/cellnames.h"
#include "dstar_fixture.h"
#include "image/destination.h"
#include "image/dstar_route.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "model_ui/dstar/dv_dialogs.h"
#include "model_ui/editors/value_editors.h"
#include "settings/environ.h"

using namespace cell;

namespace {

class DvDialogs : public DstarTest {
protected:
    DvDialogs()
    {
        AddRpt(0, "Alpha", "JP1YAA A", "JP1YAA G", 2, 439010000, 1, 5000000);
        AddRpt(0, "AlphaB", "JP1YAA B", "JP1YAA G", 2, 434010000, 1, 5000000);
        AddRpt(1, "Beta", "JP3YBB A", "JP3YBB G", 2, 439090000, 1, 5000000);
        AddYourCall("Friend", "JA1ABC");
    }

    datCh Channel(const char* ur, const char* rpt1, const char* rpt2) { return DvChannel(439010000, ur, rpt1, rpt2); }

    std::string Rpt2Of()
    {
        datCh ch(t.img());
        return std::string(ch.Read(kChSkip, 0).rpt2Call, 8);
    }
    // Typed as keys, so that the edit reports the user's edits.
    static void Type(QWidget* edit, const QString& text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
    }
};

TEST_F(DvDialogs, TheStoredRouteIsTakenOverAndCancelWritesNothing)
{
    datCh channel = Channel("JA1ABC", "JP1YAA A", "JP1YAA B");
    const datCh before = channel;
    std::vector<std::string> shown;
    WhenDialog([&](QDialog& d) {
        shown = {Text(d, "accessEdit"), Text(d, "calledEdit"), Text(d, "rpt2Edit"),
                 Text(d, "urDisplay"),  Text(d, "rpt1Display"), Text(d, "rpt2Display")};
        Click(d, "cancelButton");
    });
    indDvSet set(nullptr);
    EXPECT_EQ(set.ExecRptSetting(nullptr, channel), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Friend", "AlphaB", "JA1ABC", "JP1YAA A", "JP1YAA B"}));
    EXPECT_EQ(Calls(channel), Calls(before));
    EXPECT_EQ(channel.freq, before.freq);
}

TEST_F(DvDialogs, PickersAndTheRepeaterSelectMakeTheRouteThatOkStores)
{
    datCh channel = Channel("", "", "");
    bool selectPreselected = false;
    WhenDialog([&](QDialog& d) {
        EXPECT_EQ(Text(d, "urDisplay"), "CQCQCQ");
        EXPECT_EQ(Text(d, "rpt1Display"), "");
        // The access repeater from the picker: group 01, its first entry.
        WhenDialog(
            [&](QDialog& picker) {
                auto* sources = Child<QListWidget>(picker, "sourceList");
                sources->setCurrentRow(2);  // "not used", the whole list, group 01
                Child<QListWidget>(picker, "nameList")->setCurrentRow(0);
                Click(picker, "okButton");
            },
            &d);
        Click(d, "accessButton");
        EXPECT_EQ(Text(d, "accessEdit"), "Alpha");
        EXPECT_EQ(Text(d, "rpt1Display"), "JP1YAA A");

        // A your-call entry typed: the RPT2 choices open with the gateway chosen.
        auto* called = Child<QLineEdit>(d, "calledEdit");
        called->selectAll();
        Type(called, "Friend");
        EXPECT_EQ(Text(d, "rpt2Edit"), "Gateway");
        EXPECT_EQ(Text(d, "rpt2Display"), "JP1YAA G");

        // The Repeater Select dialog preselects that choice; Cancel keeps it,
        // then the linked repeater is taken.
        WhenDialog(
            [&](QDialog& select) {
                auto* list = Child<QListWidget>(select, "choiceList");
                selectPreselected = list->currentItem() && list->currentItem()->text() == "Gateway";
                Click(select, "cancelButton");
            },
            &d);
        Click(d, "rpt2Button");
        EXPECT_EQ(Text(d, "rpt2Edit"), "Gateway");
        WhenDialog(
            [&](QDialog& select) {
                auto* list = Child<QListWidget>(select, "choiceList");
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text() == "AlphaB")
                        list->setCurrentRow(i);
                Click(select, "okButton");
            },
            &d);
        Click(d, "rpt2Button");
        EXPECT_EQ(Text(d, "rpt2Display"), "JP1YAA B");
        Click(d, "okButton");
    });
    indDvSet set(nullptr);
    EXPECT_EQ(set.ExecRptSetting(nullptr, channel), 1);
    EXPECT_TRUE(selectPreselected);
    EXPECT_EQ(std::string(channel.urCall, 8), "JA1ABC  ");
    EXPECT_EQ(std::string(channel.rpt1Call, 8), "JP1YAA A");
    EXPECT_EQ(std::string(channel.rpt2Call, 8), "JP1YAA B");
    EXPECT_EQ(channel.freq, 439010000u);
}

// Enter in the called edit is OK, as in the other D-STAR dialogs: no "..."
// button is the default, also after one was clicked to pick the access repeater.
TEST_F(DvDialogs, EnterInTheCalledEditIsOk)
{
    for (const bool accessPicked : {false, true}) {
        SCOPED_TRACE(accessPicked ? "after the access picker" : "on opening");
        datCh channel = Channel("", "", "");
        std::vector<std::string> defaults;
        WhenDialog([&](QDialog& d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));  // so that a click moves the focus
            if (accessPicked) {
                WhenDialog(
                    [&](QDialog& picker) {
                        Child<QListWidget>(picker, "sourceList")->setCurrentRow(2);  // group 01: Alpha
                        Click(picker, "okButton");
                    },
                    &d);
                QTest::mouseClick(Child<QPushButton>(d, "accessButton"), Qt::LeftButton);
                EXPECT_EQ(Text(d, "accessEdit"), "Alpha");
            }
            auto* called = Child<QLineEdit>(d, "calledEdit");
            QTest::mouseClick(called, Qt::LeftButton);
            for (QPushButton* button : d.findChildren<QPushButton*>())
                if (button->isDefault())
                    defaults.push_back(button->objectName().toStdString());
            // A picker that Enter would open is not waited for.
            if (defaults == std::vector<std::string>{"okButton"})
                QTest::keyClick(called, Qt::Key_Return);
            else
                Click(d, "cancelButton");
        });
        indDvSet set(nullptr);
        EXPECT_EQ(set.ExecRptSetting(nullptr, channel), 1);
        EXPECT_EQ(defaults, std::vector<std::string>{"okButton"});
        EXPECT_EQ(Calls(channel), accessPicked ? "CQCQCQ  |JP1YAA A|        " : "CQCQCQ  |        |        ");
    }
}

TEST_F(DvDialogs, TheCallSignDialogOfACellWritesItsChoiceOnlyOnOk)
{
    Channel("JA1ABC", "JP1YAA A", "JP1YAA G");
    cmcCellObj cell = Cell(CT_Skip, CL_Mch_DRpt2_Callsign, 0);
    cmcCellCapsule c = Capsule(cell, 0, "103,0");
    c.popupCommand = CL_PMenu_Rpt_Set;
    struct Case {
        const char* button;
        const char* rpt2After;
    } cases[] = {{"cancelButton", "JP1YAA G"}, {"okButton", "JP1YAA A"}};
    for (const Case& k : cases) {
        std::vector<std::string> rows;
        WhenDialog([&](QDialog& d) {
            // RPT2 "JP1YAA G": group 01, Alpha, its gateway row.
            auto* calls = Child<QListWidget>(d, "callList");
            rows = {Child<QListWidget>(d, "sourceList")->currentItem()->text().toStdString(),
                    Child<QListWidget>(d, "nameList")->currentItem()->text().toStdString(),
                    calls->currentItem()->text().toStdString()};
            EXPECT_FALSE(Child<QCheckBox>(d, "detailCheck")->isVisible());
            calls->setCurrentRow(0);
            Click(d, k.button);
        });
        Run(c, 0);
        EXPECT_EQ(rows, (std::vector<std::string>{" \xC2\xB7 01:", "Alpha", "JP1YAA G"}));
        EXPECT_EQ(Rpt2Of(), k.rpt2After) << k.button;
    }
}

}  // namespace

namespace {

using NamedRouteDialogs = NamedRptTest;

// A gateway CQ to Chiba as a radio stores it: the dialog shows the route by
// its repeaters' names, each picker opens on its repeater, and OK without a
// change writes the same bytes.
TEST_F(NamedRouteDialogs, AStoredRouteToANamedRepeaterReopensInTheDialogAndItsPickers)
{
    datCh channel = ShinjukuChannel("/JP1YJEA", "JP1YIU A", "JP1YIU G");
    const std::string bytes = StoredChannelBytes();
    std::vector<std::string> shown, accessPicker, calledPicker;
    WhenDialog([&](QDialog& d) {
        shown = {Text(d, "accessEdit"), Text(d, "calledEdit"), Text(d, "urDisplay"), Text(d, "rpt1Display"),
                 Text(d, "rpt2Display")};
        const auto picked = [&](std::vector<std::string>& rows) {
            WhenDialog(
                [&](QDialog& picker) {
                    rows = {CurrentText(picker, "sourceList"), CurrentText(picker, "nameList")};
                    Click(picker, "cancelButton");
                },
                &d);
        };
        picked(accessPicker);
        Click(d, "accessButton");
        picked(calledPicker);
        Click(d, "calledButton");
        Click(d, "okButton");
    });
    indDvSet set(nullptr);
    EXPECT_EQ(set.ExecRptSetting(nullptr, channel), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Shinjuku", "Chiba", "/JP1YJEA", "JP1YIU A", "JP1YIU G"}));
    EXPECT_EQ(accessPicker, (std::vector<std::string>{" \xC2\xB7 01:", "Shinjuku"}));
    EXPECT_EQ(calledPicker, (std::vector<std::string>{" \xC2\xB7 01:", "Chiba"}));
    channel.Write(kChSkip, 0);
    EXPECT_EQ(StoredChannelBytes(), bytes);
}

// The DR dialog of an unused memory row, opened by Enter on its UR cell: OK
// with nothing chosen adds no channel, as Cancel does.
TEST_F(NamedRouteDialogs, OkOnTheEmptyDialogOfAnUnusedMemoryRowAddsNoChannel)
{
    Environ().repeaterDialog = 1;
    std::vector<std::pair<int, int>> added;
    t.ui.addChannel = [&](int g, int slot) {
        added.emplace_back(g, slot);
        return true;
    };
    const int total = GetMemChTotal(t.img());
    datCh record(t.img());
    record.Read(kChMemory, MemGroupSlotToIndex(12, 7));
    ASSERT_FALSE(record.IsInUse());
    cmcCellObj cell = Cell(CT_Conv, CL_Mch_DYou_Callsign, 7);
    cmcCellCapsule enter = Key(cell, 13);
    stGroupId group;
    group.group = 12;
    int result = 0;
    bool opened = false;
    WhenDialog([&](QDialog& d) {
        opened = true;
        EXPECT_EQ(Text(d, "accessEdit"), "");
        Click(d, "okButton");
    });
    CommitDvCallSignCell(enter, record, record.urCall, kChMemory, 7, group, false, true, result);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(added.empty());
    EXPECT_FALSE(record.IsInUse());
    EXPECT_EQ(GetMemChTotal(t.img()), total);
}

}  // namespace

namespace {

using SharedNameDialogs = SharedNameRptTest;

// The second module of a name, picked in both pickers by its row: the route
// runs through it, the pickers reopen on it, and OK on the reopened dialog
// writes the channel as it was.
TEST_F(SharedNameDialogs, TheSecondModuleOfANamePickedInThePickersIsRoutedThrough)
{
    datCh channel = SiteChannel("", "", "");
    std::vector<std::string> shown;
    WhenDialog([&](QDialog& d) {
        // The second name row of a source row; the call-sign list tells the modules apart.
        const auto pick = [&](const char* button, int source, const std::string& call) {
            WhenDialog(
                [&](QDialog& picker) {
                    Child<QListWidget>(picker, "sourceList")->setCurrentRow(source);
                    Child<QListWidget>(picker, "nameList")->setCurrentRow(1);
                    EXPECT_EQ(CurrentText(picker, "callList"), call);
                    Click(picker, "okButton");
                },
                &d);
            Click(d, button);
        };
        pick("accessButton", 2, "JP1YIU B");  // "not used", the whole list, group 01
        pick("calledButton", 4, "JP1YJE B");  // "CQCQCQ", your-call, the whole list, group 01, group 02
        shown = {Text(d, "accessEdit"), Text(d, "calledEdit"), Text(d, "urDisplay"), Text(d, "rpt1Display"),
                 Text(d, "rpt2Display")};
        Click(d, "okButton");
    });
    indDvSet set(nullptr);
    ASSERT_EQ(set.ExecRptSetting(nullptr, channel), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Shinjuku", "Chiba", "/JP1YJEB", "JP1YIU B", "JP1YIU G"}));
    EXPECT_EQ(channel.freq, 434540000u);
    channel.Write(kChSkip, 0);
    const std::string bytes = StoredChannelBytes();

    std::vector<std::string> reopened;
    WhenDialog([&](QDialog& d) {
        const auto opensOn = [&](const char* button) {
            WhenDialog(
                [&](QDialog& picker) {
                    reopened.push_back(CurrentText(picker, "callList"));
                    Click(picker, "cancelButton");
                },
                &d);
            Click(d, button);
        };
        opensOn("accessButton");
        opensOn("calledButton");
        Click(d, "okButton");
    });
    datCh stored = StoredChannel();
    indDvSet again(nullptr);
    ASSERT_EQ(again.ExecRptSetting(nullptr, stored), 1);
    EXPECT_EQ(reopened, (std::vector<std::string>{"JP1YIU B", "JP1YJE B"}));
    stored.Write(kChSkip, 0);
    EXPECT_EQ(StoredChannelBytes(), bytes);
}

// The second your-call entry of a name picked in the called picker: its call
// sign is the UR, the reopened dialog's picker opens on its row, and OK
// writes the channel as it was.
TEST_F(SharedNameDialogs, TheSecondYourCallEntryOfANamePickedIsCalled)
{
    datCh channel = SiteChannel("CQCQCQ", "JP1YIU A", "");
    const auto pickSecondFriend = [&](QDialog& d) {
        WhenDialog(
            [&](QDialog& picker) {
                Child<QListWidget>(picker, "sourceList")->setCurrentRow(1);  // "CQCQCQ", your-call
                Child<QListWidget>(picker, "nameList")->setCurrentRow(1);
                Click(picker, "okButton");
            },
            &d);
        Click(d, "calledButton");
    };
    std::vector<std::string> shown;
    WhenDialog([&](QDialog& d) {
        pickSecondFriend(d);
        shown = {Text(d, "calledEdit"), Text(d, "urDisplay"), Text(d, "rpt2Display")};
        Click(d, "okButton");
    });
    indDvSet set(nullptr);
    ASSERT_EQ(set.ExecRptSetting(nullptr, channel), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Friend", "JA1XYZ", "JP1YIU G"}));
    channel.Write(kChSkip, 0);
    const std::string bytes = StoredChannelBytes();

    std::string reopenedOn;
    WhenDialog([&](QDialog& d) {
        WhenDialog(
            [&](QDialog& picker) {
                reopenedOn = CurrentText(picker, "callList");
                EXPECT_EQ(Child<QListWidget>(picker, "nameList")->currentRow(), 1);
                Click(picker, "cancelButton");
            },
            &d);
        Click(d, "calledButton");
        Click(d, "okButton");
    });
    datCh stored = StoredChannel();
    indDvSet again(nullptr);
    ASSERT_EQ(again.ExecRptSetting(nullptr, stored), 1);
    EXPECT_EQ(reopenedOn, "JA1XYZ");
    stored.Write(kChSkip, 0);
    EXPECT_EQ(StoredChannelBytes(), bytes);
}

}  // namespace
