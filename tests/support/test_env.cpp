#include "support/test_env.h"

namespace testsupport {

QCoreApplication& EnsureCoreApp()
{
    static int argc = 1;
    static char name[] = "pg7700ax_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

}  // namespace testsupport
