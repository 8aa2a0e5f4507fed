/*
 * Tests how indEnviron loads, clamps and saves the program's settings, each test in its own
 * SettingsFolder so that no run sees another's files. A test writes values with QSettings under
 * the same organization and application names as the program's user file, then builds an
 * indEnviron with Start and checks its fields. Building an indEnviron takes the single-instance
 * lock and loads, and destroying it saves; the round-trip, installer and second-instance tests
 * rely on that save. A value out of range is clamped on its own. A wrong marker or a missing or
 * unreadable integer throws the whole load back to the defaults.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>

#include <functional>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "settings/environ.h"
#include "settings/placement.h"
#include "settings_fixture.h"
#include "support/test_env.h"

namespace {

// Passed to indEnviron as both of its key arguments and used as the root of the key paths in
// RegistryRoutines.
constexpr const char* kKey = indEnviron::kProgramKey;

// A complete, valid settings file with everything away from its default.
void WriteValidSettings()
{
    // Each value differs from what ExpectDefaults checks, so a field that reads it back shows it
    // came from the file. Global/BBT holds the marker value that a loadable file must carry.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"), QStringLiteral("PG-7700AX"));
    s.setValue("Global/BBT", 753951);
    s.setValue("Global/ComPort", 7);
    s.setValue("Global/Current Directory", "/home/user/radio");
    s.setValue("Global/Repeater Dialog", 0);
    s.setValue("Global/Auto Correct", 0);
    s.setValue("Global/Repeater Import", 2);
    s.setValue("Recent File List/Recent0", "/home/user/radio/a.vqd");
    s.setValue("Recent File List/Recent1", "/home/user/radio/b.vqd");
    s.setValue("View Option/FontSize Percentage", 150);
    s.setValue("View Option/Language", 1);
    s.setValue("View Option/Toolbar Visible", 0);
    s.setValue("View Option/FontSize Printer", 9);
    s.setValue("Display/DrDetail", 1);
    s.setValue("Display/Fixation", 0);
    s.setValue("Display/colcut", 0x55);
    s.setValue("Window Position/Left", -300);
    s.setValue("Window Position/Top", 20);
    s.setValue("Window Position/Width", 700);
    s.setValue("Window Position/Height", 500);
    s.setValue("Window Position/SplitterV", 250);
    s.setValue("Setup/Etc Data", 0x80001);  // destination 2
    // Written to disk before returning, so the indEnviron built next reads these values from the
    // file.
    s.sync();
}

// A QVariant that is not valid removes the key instead of storing it; this is how the tests make a
// value missing.
void SetValue(const char* key, const QVariant& v)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"), QStringLiteral("PG-7700AX"));
    if (v.isValid())
        s.setValue(key, v);
    else
        s.remove(key);
    s.sync();
}

std::unique_ptr<indEnviron> Start(std::vector<std::string> args = {})
{
    SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 728}, true}});  // the defaults follow the primary screen
    // Every Start in one process uses the same lock name. While an earlier indEnviron lives, the
    // new one is not the first instance and loads nothing.
    return std::make_unique<indEnviron>(indEnviron::kMutexName, kKey, kKey, std::move(args));
}

// The values indEnviron holds after a load that fails or finds no file. The destination is left
// out because a reload keeps it (see FailedLoadKeepsTheDestination).
void ExpectDefaults(const indEnviron& e)
{
    EXPECT_EQ(e.settingsMarker, indEnviron::kSettingsMarker);
    EXPECT_EQ(e.comPort, 0);
    EXPECT_EQ(e.currentDirectory, "");
    EXPECT_EQ(e.repeaterDialog, 1);
    EXPECT_EQ(e.autoCorrect, 1);
    EXPECT_EQ(e.repeaterImport, 0);
    EXPECT_EQ(const_cast<indEnviron&>(e).recent.GetCount(), 0);
    EXPECT_EQ(e.fontSizePercentage, 100);
    EXPECT_EQ(e.languageOption, 0);
    EXPECT_EQ(e.toolbarVisible, 1);
    EXPECT_EQ(e.printerFontSize, 10);
    EXPECT_EQ(e.drDetail, 0);
    EXPECT_EQ(e.fixation, 1);
    EXPECT_EQ(e.colcut, 0xFFFFFFFFu);
    EXPECT_EQ(e.splitter, 200);
    EXPECT_EQ(e.vqdDigestKey, "5A3C96E1B74D");
    // 1024 x 768 screen
    EXPECT_EQ(e.windowWidth, 800);
    EXPECT_EQ(e.windowHeight, 600);
    EXPECT_EQ(e.windowLeft, 112);
    EXPECT_EQ(e.windowTop, 50);
    EXPECT_EQ(e.setupDone, 0);
}

TEST(Settings, FirstStartHasTheDefaultsAndNoDestination)
{
    SettingsFolder folder;
    auto env = Start();
    // 1 because no other indEnviron holds the lock in this process at this point.
    EXPECT_EQ(env->IsFirstInstance(), 1);
    ExpectDefaults(*env);
    EXPECT_TRUE(env->destination.IsUnset());
}

TEST(Settings, LoadsEveryValue)
{
    SettingsFolder folder;
    WriteValidSettings();
    auto env = Start();
    EXPECT_EQ(env->comPort, 7);
    EXPECT_EQ(env->currentDirectory, "/home/user/radio");
    EXPECT_EQ(env->repeaterDialog, 0);
    EXPECT_EQ(env->autoCorrect, 0);
    EXPECT_EQ(env->repeaterImport, 2);
    ASSERT_EQ(env->recent.GetCount(), 2);
    EXPECT_EQ(env->recent.GetEntry(0), "/home/user/radio/a.vqd");
    EXPECT_EQ(env->fontSizePercentage, 150);
    EXPECT_EQ(env->languageOption, 1);
    EXPECT_EQ(env->toolbarVisible, 0);
    EXPECT_EQ(env->printerFontSize, 9);
    EXPECT_EQ(env->drDetail, 1);
    EXPECT_EQ(env->fixation, 0);
    EXPECT_EQ(env->colcut, 0x55u);
    EXPECT_EQ(env->windowLeft, -300);
    EXPECT_EQ(env->windowTop, 20);
    EXPECT_EQ(env->windowWidth, 700);
    EXPECT_EQ(env->windowHeight, 500);
    EXPECT_EQ(env->splitter, 250);
    // Loaded from the Setup/Etc Data word that WriteValidSettings stores; with it set, setupDone
    // reads 1.
    EXPECT_EQ(env->destination, (stDestInfo{2, 0, 0}));
    EXPECT_EQ(env->setupDone, 1);
}

TEST(Settings, OutOfRangeValuesAreClamped)
{
    struct Case {
        const char* key;
        int stored;
        std::function<int(const indEnviron&)> field;
        int loaded;
    };
    // Each case starts from the full valid file with only its own key changed. For example,
    // ComPort 300 must load as 256 and -5 as 0, and FontSize Percentage 10 must load as 25 and
    // 5000 as 1000.
    const Case cases[] = {
        {"Global/ComPort", 300, [](const indEnviron& e) { return e.comPort; }, 256},
        {"Global/ComPort", -5, [](const indEnviron& e) { return e.comPort; }, 0},
        {"Global/Repeater Dialog", 4, [](const indEnviron& e) { return e.repeaterDialog; }, 1},
        {"Global/Auto Correct", -1, [](const indEnviron& e) { return e.autoCorrect; }, 0},
        {"Global/Repeater Import", 9, [](const indEnviron& e) { return e.repeaterImport; }, 2},
        {"View Option/FontSize Percentage", 10, [](const indEnviron& e) { return e.fontSizePercentage; }, 25},
        {"View Option/FontSize Percentage", 5000, [](const indEnviron& e) { return e.fontSizePercentage; }, 1000},
        {"View Option/Language", 3, [](const indEnviron& e) { return e.languageOption; }, 1},
        {"View Option/Toolbar Visible", -7, [](const indEnviron& e) { return e.toolbarVisible; }, 1},
        {"View Option/FontSize Printer", 20, [](const indEnviron& e) { return e.printerFontSize; }, 12},
        {"View Option/FontSize Printer", 1, [](const indEnviron& e) { return e.printerFontSize; }, 8},
        {"Display/DrDetail", 2, [](const indEnviron& e) { return e.drDetail; }, 1},
        {"Display/Fixation", -2, [](const indEnviron& e) { return e.fixation; }, 0},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT, so the trace adds the key and stored value to any failure
        // message.
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // A new folder on each pass, so one case's stored value cannot leak into the next.
        SettingsFolder folder;
        WriteValidSettings();
        SetValue(c.key, c.stored);
        auto env = Start();
        EXPECT_EQ(c.field(*env), c.loaded);
        // If one clamped value reset the others, this would read the default 200.
        EXPECT_EQ(env->splitter, 250);  // the rest loaded as stored
    }
}

TEST(Settings, WrongMarkerOrMissingIntegerGivesTheDefaults)
{
    struct Case {
        const char* key;
        QVariant value;  // invalid: removed
    };
    // An off-by-one marker, a missing marker, missing integers, text where an integer belongs, or
    // a missing Setup/Etc Data each make ExpectDefaults hold, so comPort reads 0 although 7 is
    // stored.
    const Case cases[] = {
        {"Global/BBT", 753950},
        {"Global/BBT", QVariant()},
        {"Display/Fixation", QVariant()},
        {"Window Position/SplitterV", QVariant()},
        {"View Option/FontSize Printer", QStringLiteral("ten")},
        {"Setup/Etc Data", QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SettingsFolder folder;
        WriteValidSettings();
        SetValue(c.key, c.value);
        auto env = Start();
        ExpectDefaults(*env);
    }
}

TEST(Settings, FailedLoadKeepsTheDestination)
{
    SettingsFolder folder;
    WriteValidSettings();
    auto env = Start();
    ASSERT_EQ(env->destination, (stDestInfo{2, 0, 0}));
    SetValue("Display/Fixation", QVariant());
    // Load can run again on a live instance. This reload fails on the missing Display/Fixation and
    // resets the other fields to defaults, including setupDone 0, but it leaves the destination
    // from the first load in place.
    env->Load();
    ExpectDefaults(*env);
    EXPECT_EQ(env->destination, (stDestInfo{2, 0, 0}));
}

TEST(Settings, MissingTextsReadEmpty)
{
    SettingsFolder folder;
    WriteValidSettings();
    SetValue("Global/Current Directory", QVariant());
    SetValue("Recent File List/Recent0", QVariant());
    SetValue("Recent File List/Recent1", QVariant());
    auto env = Start();
    EXPECT_EQ(env->currentDirectory, "");
    EXPECT_EQ(env->recent.GetCount(), 0);
    // Missing strings, unlike missing integers, do not fail the load: the integers and the
    // destination still come from the file.
    EXPECT_EQ(env->comPort, 7);
    EXPECT_EQ(env->setupDone, 1);
}

TEST(Settings, MissingOrEmptyRecentEntriesAreSkipped)
{
    SettingsFolder folder;
    WriteValidSettings();
    SetValue("Recent File List/Recent0", QVariant());
    SetValue("Recent File List/Recent1", "/a/one.vqd");
    SetValue("Recent File List/Recent2", "");
    SetValue("Recent File List/Recent3", "/a/two.vqd");
    SetValue("Recent File List/Recent4", "/a/one.vqd");  // a duplicate: the later place wins
    SetValue("Recent File List/Recent9", "/a/three.vqd");
    SetValue("Recent File List/Recent10", "/a/beyond.vqd");  // beyond the list's capacity
    auto env = Start();
    // Traced through the slots in order: Recent0 is missing and Recent2 is empty, so both are
    // skipped. Recent4 repeats Recent1's file, so that file takes its later place, giving two,
    // one, three. Recent10 is never read.
    ASSERT_EQ(env->recent.GetCount(), 3);
    EXPECT_EQ(env->recent.GetEntry(0), "/a/two.vqd");
    EXPECT_EQ(env->recent.GetEntry(1), "/a/one.vqd");
    EXPECT_EQ(env->recent.GetEntry(2), "/a/three.vqd");
}

TEST(Settings, DamagedDestinationWordLeavesItUnsetAndAsksForSetup)
{
    SettingsFolder folder;
    WriteValidSettings();
    // A word not accepted as a destination leaves the destination unset and asks for setup. Unlike
    // a failed integer, it does not throw the other settings away.
    SetValue("Setup/Etc Data", 0x80003);
    auto env = Start();
    EXPECT_TRUE(env->destination.IsUnset());
    EXPECT_EQ(env->setupDone, 0);
    EXPECT_EQ(env->comPort, 7);  // the other settings stay
}

TEST(Settings, SetupSwitchInAnyCaseAsksForSetup)
{
    SettingsFolder folder;
    WriteValidSettings();
    // The switch matches the whole argument in any letter case. The destination still loads; only
    // setupDone drops to 0.
    auto env = Start({"/usr/bin/pg7700ax", "/SeTuP"});
    EXPECT_EQ(env->destination, (stDestInfo{2, 0, 0}));
    EXPECT_EQ(env->setupDone, 0);
    // The first instance must be gone before the next Start, or that one would be a second
    // instance and load nothing.
    env.reset();
    auto again = Start({"/usr/bin/pg7700ax", "/setupx"});
    // "/setupx" is not the switch, so setup counts as done.
    EXPECT_EQ(again->setupDone, 1);
}

TEST(Settings, InstallerLanguageIsTheDefaultLanguageAndNeverWritten)
{
    SettingsFolder folder;
    {
        QSettings sys(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Vexa"),
                      QStringLiteral("PG-7700AX"));
        // Written to the system-scope file, which the program reads for the installer language.
        sys.setValue("Language", 5);  // clamped to 1
    }
    const QString systemFile = folder.SystemFolder() + QStringLiteral("/Vexa/PG-7700AX.ini");
    const QByteArray before = [&] {
        QFile f(systemFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A non-empty system file makes the byte comparison below meaningful.
    ASSERT_FALSE(before.isEmpty());
    {
        auto env = Start();
        EXPECT_EQ(env->installerLanguage, 1);
        EXPECT_EQ(env->languageOption, 1);
        // Leaving this block destroys env, which saves. The 0 must land in the user file and leave
        // the system file's bytes unchanged.
        env->languageOption = 0;
    }
    QFile f(systemFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    auto env = Start();
    EXPECT_EQ(env->languageOption, 0);  // the user's choice, from the user's file
    EXPECT_EQ(env->installerLanguage, 1);
}

TEST(Settings, DigestKeyIsASettingWithADefault)
{
    struct Case {
        QVariant stored;
        const char* loaded;
    };
    // Lower-case hexadecimal of the full length is kept as stored. Ten digits, or a letter outside
    // hexadecimal, gives the default.
    const Case cases[] = {
        {QVariant(), "5A3C96E1B74D"},  // settings from before it existed
        {QStringLiteral("0123456789ab"), "0123456789ab"},
        {QStringLiteral("0123456789"), "5A3C96E1B74D"},
        {QStringLiteral("0123456789AG"), "5A3C96E1B74D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        SettingsFolder folder;
        WriteValidSettings();
        SetValue("Global/Digest Key", c.stored);
        {
            auto env = Start();
            EXPECT_EQ(env->vqdDigestKey, c.loaded);
            EXPECT_EQ(env->comPort, 7);
        }
        // After the instance is gone the user file holds the key as it was loaded, so a missing or
        // rejected key is replaced by the default on save.
        EXPECT_EQ(QSettings(folder.UserFile(), QSettings::IniFormat).value("Global/Digest Key").toString(),
                  QString::fromLatin1(c.loaded));
    }
}

TEST(Settings, SaveAndLoadRoundTrip)
{
    SettingsFolder folder;
    {
        auto env = Start();
        env->comPort = 12;
        env->currentDirectory = "/data/\x83\x65";  // code-page bytes survive unchanged
        env->recent.AddFront("/data/x.vqd");
        env->recent.AddFront("/data/y.vqd");
        env->fontSizePercentage = 80;
        env->languageOption = 1;
        env->colcut = 0xFFFFFFF0u;
        env->windowLeft = 1500;
        // With a destination set, the reload below reports setupDone 1.
        env->SetDestination({4, 1, 0});
    }
    const QByteArray text = folder.ReadUserFile();
    // QSettings writes the spaces in group names as %20 in the INI text, so the raw file is
    // checked for that form.
    EXPECT_TRUE(text.contains("[Recent%20File%20List]")) << text.constData();
    // All ten slots are written, the ones without a file as "".
    const QSettings saved(folder.UserFile(), QSettings::IniFormat);
    // Recent1 holds x because AddFront puts each newly added file first, so y was saved in
    // Recent0.
    EXPECT_EQ(saved.value("Recent File List/Recent1").toString(), QStringLiteral("/data/x.vqd"));
    for (const char* slot : {"Recent File List/Recent2", "Recent File List/Recent9"}) {
        EXPECT_TRUE(saved.contains(slot)) << slot;
        EXPECT_EQ(saved.value(slot).toString(), QString()) << slot;
    }
    EXPECT_FALSE(saved.contains("Recent File List/Recent10"));

    auto env = Start();
    EXPECT_EQ(env->comPort, 12);
    EXPECT_EQ(env->currentDirectory, "/data/\x83\x65");
    ASSERT_EQ(env->recent.GetCount(), 2);
    EXPECT_EQ(env->recent.GetEntry(0), "/data/y.vqd");
    EXPECT_EQ(env->fontSizePercentage, 80);
    EXPECT_EQ(env->languageOption, 1);
    EXPECT_EQ(env->colcut, 0xFFFFFFF0u);
    EXPECT_EQ(env->windowLeft, 1500);
    EXPECT_EQ(env->destination, (stDestInfo{4, 1, 0}));
    EXPECT_EQ(env->setupDone, 1);
}

TEST(Settings, SecondInstanceLoadsNothingAndWritesNothing)
{
    SettingsFolder folder;
    WriteValidSettings();
    // Read before any instance exists, so it can show later that the second instance's save wrote
    // nothing.
    const QByteArray before = folder.ReadUserFile();
    auto first = Start();
    {
        auto second = Start();
        EXPECT_EQ(second->IsFirstInstance(), 0);
        // A marker of 0 rather than kSettingsMarker shows that the second instance neither loaded
        // the file nor took the defaults.
        EXPECT_EQ(second->settingsMarker, 0);
        EXPECT_EQ(second->comPort, 0);
        second->comPort = 99;
    }
    // Compared while first still lives, because destroying first saves and would rewrite the file.
    EXPECT_EQ(folder.ReadUserFile(), before);
    first.reset();
    auto third = Start();  // the lock is free again
    EXPECT_EQ(third->IsFirstInstance(), 1);
    // 7 shows the file survived the second instance and that the first instance's own save kept
    // the value.
    EXPECT_EQ(third->comPort, 7);
}

TEST(Settings, OtherGroupsOfTheFileAreKept)
{
    SettingsFolder folder;
    SetValue("Ports/COM3", "/dev/ttyUSB0");
    SetValue("Display/Sheet/colwidth/2", 40);
    { auto env = Start(); }
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"), QStringLiteral("PG-7700AX"));
    EXPECT_EQ(s.value("Ports/COM3").toString(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(s.value("Display/Sheet/colwidth/2").toInt(), 40);
    EXPECT_EQ(s.value("Global/BBT").toInt(), 753951);
}

TEST(Settings, RegistryRoutines)
{
    SettingsFolder folder;
    const std::string key = std::string(kKey) + "\\Display\\GI_Sheet_Mch\\colwidth";
    // A value that is not there reads as -1.
    EXPECT_EQ(indEnviron::ReadRegInteger(RegRoot::CurrentUser, key, "3"), -1);
    indEnviron::WriteRegInteger(RegRoot::CurrentUser, key, 57, "3");
    indEnviron::WriteRegInteger(RegRoot::CurrentUser, key, 12, "0");
    EXPECT_EQ(indEnviron::ReadRegInteger(RegRoot::CurrentUser, key, "3"), 57);
    std::vector<std::string> names;
    RegGetValueNames(RegRoot::CurrentUser, key, names);
    // The names come back as "0" then "3", although "3" was written first.
    EXPECT_EQ(names, (std::vector<std::string>{"0", "3"}));
    // A missing string value reads as empty.
    EXPECT_EQ(RegReadString(RegRoot::CurrentUser, key, "9"), "");

    // Deleting GI_Sheet_Mch under Display removes its values along with it.
    indEnviron::DeleteRegKey(RegRoot::CurrentUser, std::string(kKey) + "\\Display", "GI_Sheet_Mch");
    EXPECT_EQ(indEnviron::ReadRegInteger(RegRoot::CurrentUser, key, "3"), -1);

    indEnviron::WriteRegInteger(RegRoot::LocalMachine, kKey, 1, "Language");  // never written
    EXPECT_EQ(indEnviron::ReadRegInteger(RegRoot::LocalMachine, kKey, "Language"), -1);
}

}  // namespace
