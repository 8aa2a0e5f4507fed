/*
 * Creates one QApplication per process; argc and argv are static because QApplication keeps
 * referring to them.
 */
#include "support/gui/qapp.h"

namespace testsupport {

QApplication& EnsureQApp()
{
    static int argc = 1;
    static char name[] = "pg7700ax_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace testsupport
