// Test entry point: fatal errors throw platform::FatalError, the locale is a
// fixed English one, Qt renders off screen, and the user's folders are
// private to the test.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/fatal.h"
#include "platform/locale.h"
#include "support/test_env.h"

int main(int argc, char** argv)
{
    const testsupport::PrivateUserFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    platform::SetFatalHandler(platform::ThrowingFatalHandler);
    platform::SetSystemLocale(platform::SystemLocale{});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
