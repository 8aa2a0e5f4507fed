/*
 * Checks the INI-backed settings store against real files, with Qt's user and system INI paths
 * moved into a fresh temporary folder for each test. The helpers read a file's raw bytes and its
 * inode number. Together these show four things: values come back unchanged, the system scope
 * cannot be written, a commit writes a new file and renames it over the old one, and a write that
 * fails leaves the previous file in place. Every store is created after SetUp, so it resolves its
 * file inside the temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/settings_store.h"

namespace {

using platform::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QSettings::setPath is global to the process, so it must run before any store or
        // QSettings object is created; otherwise files would land in the real user and system
        // locations.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("user")));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir_.filePath(QStringLiteral("system")));
    }
    // The user-scope file the store is expected to create, made from the organization folder and
    // the application file name under the redirected user path.
    QString UserFile() const { return dir_.filePath(QStringLiteral("user/Vexa/PG-7700AX.ini")); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, so a missing file compares equal
        // to empty contents rather than failing the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static ino_t Inode(const QString& path)
    {
        // Zero-initialised, so a failed stat yields inode 0 instead of stack garbage.
        struct stat st{};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    }
    // Constructed before SetUp runs and removed with its contents when the fixture is destroyed,
    // which keeps the tests from seeing one another's files.
    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, ValuesRoundTrip)
{
    {
        // The writing store ends with this scope, so the reading store below has to load
        // everything back from the file on disk.
        SettingsStore s;
        s.WriteInt("Global", "ComPort", -5);
        s.WriteString("Global", "Current Directory", "/home/u/a, b");
        s.WriteString("Global", "Bytes", "\x83\x65\x5C");  // not UTF-8: kept as bytes
        s.WriteString("Global", "Japanese", "\xE3\x83\x86");  // UTF-8
        s.WriteString("Global", "Word", "abc");
        ASSERT_TRUE(s.Commit());
        // FileName reports the path in its local 8-bit encoding, so the expected value is encoded
        // the same way.
        EXPECT_EQ(s.FileName(), QFile::encodeName(UserFile()).toStdString());
    }
    SettingsStore s;
    EXPECT_EQ(s.ReadInt("Global", "ComPort"), -5);
    EXPECT_EQ(s.ReadString("Global", "Current Directory"), "/home/u/a, b");
    EXPECT_EQ(s.ReadString("Global", "Bytes"), "\x83\x65\x5C");
    EXPECT_EQ(s.ReadString("Global", "Japanese"), "\xE3\x83\x86");
    // "abc" is stored as a string; ReadInt gives an empty optional when the text is not a number,
    // just as it does for a missing key.
    EXPECT_FALSE(s.ReadInt("Global", "Word").has_value());  // not an integer
    EXPECT_FALSE(s.ReadInt("Global", "Missing").has_value());
    EXPECT_FALSE(s.ReadString("Other", "x").has_value());
    EXPECT_TRUE(s.HasGroup("Global"));
    EXPECT_FALSE(s.HasGroup("Other"));
    // Five values were written to the group above, and each one is listed.
    EXPECT_EQ(s.ValueNames("Global").size(), 5u);
}

TEST_F(SettingsStoreTest, SystemScopeIsReadOnly)
{
    {
        // Written directly through QSettings because the store itself does not write the system
        // scope, as the lines below check.
        QSettings sys(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Vexa"), QStringLiteral("PG-7700AX"));
        sys.setValue("Language", 1);
    }
    SettingsStore sys(SettingsStore::Scope::System);
    // A key with no group is read through the empty group name.
    EXPECT_EQ(sys.ReadInt("", "Language"), 1);
    sys.WriteInt("", "Language", 0);
    // The result of Commit is not checked here; what counts is that the file stays unchanged.
    sys.Commit();
    EXPECT_EQ(SettingsStore(SettingsStore::Scope::System).ReadInt("", "Language"), 1);
    // The user file does not fall back to the system one.
    EXPECT_FALSE(SettingsStore().ReadInt("", "Language").has_value());
}

TEST_F(SettingsStoreTest, WritesANewFileAndRenamesItOverTheOld)
{
    {
        SettingsStore s;
        s.WriteInt("Global", "ComPort", 1);
        ASSERT_TRUE(s.Commit());
    }
    const QByteArray before = Read(UserFile());
    // A second name for the old file: an in-place write would change it too.
    const QString link = dir_.filePath(QStringLiteral("old.ini"));
    // A hard link gives the old file a second name on the same inode. If the store rewrote the
    // file in place, reading the link would show the new contents.
    ASSERT_EQ(::link(QFile::encodeName(UserFile()).constData(), QFile::encodeName(link).constData()), 0);
    const ino_t inode = Inode(UserFile());
    {
        SettingsStore s;
        s.WriteInt("Global", "ComPort", 2);
        ASSERT_TRUE(s.Commit());
    }
    EXPECT_EQ(Read(link), before);
    // A different inode under the same name shows that a new file was renamed into place.
    EXPECT_NE(Inode(UserFile()), inode);
    EXPECT_EQ(SettingsStore().ReadInt("Global", "ComPort"), 2);
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(UserFile()).path()).entryList(QDir::Files).size(), 1);
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsThePreviousFile)
{
    {
        SettingsStore s;
        // Twenty values make the file larger than 100 bytes, well above the 64-byte limit set
        // below, so rewriting it must run into the limit.
        for (int i = 0; i < 20; ++i)
            s.WriteInt("Global", "Value" + std::to_string(i), i);
        ASSERT_TRUE(s.Commit());
    }
    const QByteArray before = Read(UserFile());
    ASSERT_GT(before.size(), 100);

    // No file may grow beyond 64 bytes while the store writes.
    struct rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so the saved limits can be restored afterwards without
    // privileges.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool committed;
    {
        SettingsStore s;
        s.WriteInt("Global", "Value0", 100);
        // The result is only stored while the limit is active; it is checked after the limits are
        // restored, so a failed assertion cannot return early and leave them in place.
        committed = s.Commit();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(committed);
    EXPECT_EQ(Read(UserFile()), before);
}

}  // namespace
