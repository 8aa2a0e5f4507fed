/*
 * Tests the single-instance lock. SetUp points XDG_RUNTIME_DIR at a temporary directory, where a
 * lock named N is the file "N.lock", and TearDown restores the variable or unsets it. The tests
 * check that a second lock of the same name fails while the first lives and that another name is
 * independent. They also check that the file disappears with its holder and that a file naming a
 * dead process is taken over.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/instance_lock.h"

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        // had_ is kept apart from saved_ because an unset variable and an empty one both read as
        // empty.
        had_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
    }
    void TearDown() override
    {
        if (had_)
            qputenv("XDG_RUNTIME_DIR", saved_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QTemporaryDir dir_;
    QByteArray saved_;
    bool had_ = false;
};

TEST_F(InstanceLockTest, OneHolderAtATime)
{
    auto first = std::make_unique<platform::InstanceLock>("Test Mutex");
    EXPECT_TRUE(first->IsHeld());
    EXPECT_EQ(first->Path(), QFile::encodeName(dir_.filePath(QStringLiteral("Test Mutex.lock"))).toStdString());
    platform::InstanceLock second("Test Mutex");
    EXPECT_FALSE(second.IsHeld());
    platform::InstanceLock other("Other Mutex");
    EXPECT_TRUE(other.IsHeld());
    first.reset();
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("Test Mutex.lock"))));
    EXPECT_TRUE(platform::InstanceLock("Test Mutex").IsHeld());
}

TEST_F(InstanceLockTest, LockOfAProcessThatIsGoneIsTakenOver)
{
    QFile f(dir_.filePath(QStringLiteral("Test Mutex.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2147483646\npg7700ax\n\n");  // no process has this id
    f.close();
    EXPECT_TRUE(platform::InstanceLock("Test Mutex").IsHeld());
}

}  // namespace
