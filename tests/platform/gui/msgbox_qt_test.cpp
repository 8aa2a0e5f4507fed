#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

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

}  // namespace
