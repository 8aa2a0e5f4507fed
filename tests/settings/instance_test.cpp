/*
 * Tests the single-instance lock by starting the helper program as separate processes, with
 * XDG_RUNTIME_DIR pointing at the test's runtime folder so the lock file lands there. A second
 * instance must end at once, print "second" and leave the settings untouched. A first instance
 * that is killed leaves its lock file behind, and the next start must take that lock over and save
 * normally. Closing a helper's standard input is what lets a waiting first instance finish and
 * save.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include "settings_fixture.h"

namespace {

class SingleInstance : public ::testing::Test {
protected:
    // Starts the helper against the test's settings and runtime folders.
    std::unique_ptr<QProcess> Launch(const char* mode)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.RuntimeFolder());
        p->setProcessEnvironment(env);
        // PG_INSTANCE_HELPER supplies the helper's path; its arguments are the settings root and
        // the mode.
        p->start(QStringLiteral(PG_INSTANCE_HELPER), {folder_.Root(), QString::fromLatin1(mode)});
        // EXPECT rather than ASSERT because the function returns a value; the process is returned
        // even if it failed to start.
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    static QByteArray FirstLine(QProcess& p)
    {
        // Waits until a whole line is available or a 10-second wait gets no data; a partial or
        // empty line is returned in that case.
        while (!p.canReadLine() && p.waitForReadyRead(10000)) {
        }
        return p.readLine().trimmed();
    }
    int StoredComPort() const
    {
        // Reads the user file directly, with -1 standing for a missing value.
        QSettings s(folder_.UserFile(), QSettings::IniFormat);
        return s.value(QStringLiteral("Global/ComPort"), -1).toInt();
    }

    SettingsFolder folder_;
};

TEST_F(SingleInstance, SecondProcessEndsAtOnceAndWritesNothing)
{
    auto first = Launch("wait");
    ASSERT_EQ(FirstLine(*first), "first");

    auto second = Launch("wait");  // would wait on its input if it went on
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(second->readAllStandardOutput().trimmed(), "second");
    // The user file is still empty because the first instance has not ended yet and the second one
    // wrote nothing.
    EXPECT_TRUE(folder_.ReadUserFile().isEmpty()) << "the second instance wrote the settings";

    // Closing standard input ends the helper's read loop, so it exits normally and saves ComPort
    // 42.
    first->closeWriteChannel();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(StoredComPort(), 42);  // the first one saved at its end
}

TEST_F(SingleInstance, LockOfACrashedInstanceIsTakenOver)
{
    auto crashed = Launch("crash");
    ASSERT_EQ(FirstLine(*crashed), "first");
    ASSERT_TRUE(crashed->waitForFinished(10000));
    EXPECT_EQ(crashed->exitStatus(), QProcess::CrashExit);
    // SIGKILL allowed no clean-up, so the lock file is still in the runtime folder.
    EXPECT_TRUE(QDir(folder_.RuntimeFolder()).exists(QStringLiteral("Vexa PG-7700AX APP Exclusive Mutex.lock")));
    // Nothing was saved, because the process was killed before its normal end.
    EXPECT_TRUE(folder_.ReadUserFile().isEmpty());

    auto next = Launch("wait");
    // Despite the leftover lock file, the new process reports itself as the first instance.
    ASSERT_EQ(FirstLine(*next), "first");
    next->closeWriteChannel();
    ASSERT_TRUE(next->waitForFinished(10000));
    EXPECT_EQ(StoredComPort(), 42);
}

}  // namespace
