#pragma once
// The widget application for widget tests.
#include <QApplication>

namespace testsupport {

// Creates the QApplication on first use.
QApplication& EnsureQApp();

}  // namespace testsupport
