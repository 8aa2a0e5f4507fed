#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "platform/gui/msgbox_qt.h"
#include "support/gui/qapp.h"

namespace {

// Presses a key in the box that is about to open.
void PressInNextBox(Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
}

TEST(QtMessageBox, ButtonsDefaultAndEscapeGiveTheAnswerCodes)
{
    testsupport::EnsureQApp();
    platform::QtMessageBoxService service;
    platform::MessageBoxRequest r;
    r.text = QStringLiteral("Question");
    r.caption = QStringLiteral("PG-7700AX");

    r.flags = platform::kMbYesNoCancel | platform::kMbDefButton2 | platform::kMbIconQuestion;
    PressInNextBox(Qt::Key_Return);
    EXPECT_EQ(service.Show(r), platform::kIdNo);

    PressInNextBox(Qt::Key_Escape);
    EXPECT_EQ(service.Show(r), platform::kIdCancel);

    r.flags = platform::kMbOk | platform::kMbIconStop;
    PressInNextBox(Qt::Key_Escape);
    EXPECT_EQ(service.Show(r), platform::kIdOk);

    r.flags = platform::kMbYesNo;
    PressInNextBox(Qt::Key_Return);
    EXPECT_EQ(service.Show(r), platform::kIdYes);
}

TEST(QtMessageBox, EveryBoxHasAnOwnerWhileTheProgramShowsAWindow)
{
    testsupport::EnsureQApp();
    QApplication::setActiveWindow(nullptr);  // the user works in another program
    QMainWindow mainWindow;
    QWidget setup;
    QWidget other;
    platform::MessageBoxRequest r;
    EXPECT_EQ(platform::BoxOwner(r), nullptr);  // no window shows
    mainWindow.show();
    EXPECT_EQ(platform::BoxOwner(r), &mainWindow);
    // The caller's window, while it shows.
    r.window = &other;
    EXPECT_EQ(platform::BoxOwner(r), &mainWindow);
    other.show();
    EXPECT_EQ(platform::BoxOwner(r), &other);
    // The fallback owner comes first, while it shows.
    platform::SetFallbackBoxOwner(&setup);
    EXPECT_EQ(platform::BoxOwner(r), &other);
    setup.show();
    EXPECT_EQ(platform::BoxOwner(r), &setup);
    // An owner the caller gives wins.
    r.owner = &other;
    EXPECT_EQ(platform::BoxOwner(r), &other);
    platform::SetFallbackBoxOwner(nullptr);
}

// A window that follows dialogs (a help window) passes its boxes on: to the
// dialog it follows, else the fallback owner, else the main window.
TEST(QtMessageBox, AWindowThatNeverOwnsPassesItsBoxesOn)
{
    testsupport::EnsureQApp();
    QMainWindow mainWindow;
    QWidget help, dialog, setup;
    platform::SetNeverOwner(&help);
    for (QWidget* w : {static_cast<QWidget*>(&mainWindow), &help, &dialog})
        w->show();
    platform::MessageBoxRequest r;
    r.owner = &help;
    EXPECT_EQ(platform::BoxOwner(r), &mainWindow);
    EXPECT_EQ(platform::OwnerWindow(&dialog), &dialog);
    platform::SetFallbackBoxOwner(&setup);
    setup.show();
    EXPECT_EQ(platform::BoxOwner(r), &setup);
    help.windowHandle()->setTransientParent(dialog.windowHandle());
    EXPECT_EQ(platform::BoxOwner(r), &dialog);
    platform::SetFallbackBoxOwner(nullptr);
}

}  // namespace
