// The help windows: the contents, the topic window at the cursor and its
// placement, refused topic names, the messages of a missing folder or topic,
// and help beside a modal dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include "catalog/gtex.h"
#include "settings/placement.h"
#include "support/gui/qapp.h"
#include "support/scripted_msgbox.h"
#include "ui/help/help.h"

namespace {

const QString kEnglish = QStringLiteral(":/help/en");

class HelpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }

    HelpTest()
    {
        cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
        savedMonitors_ = GetMonitors();
        SetMonitors({{{0, 0, 1280, 900}, {0, 0, 1280, 860}, true}});
        help_.cursorPosition = [this] { return cursor_; };
    }
    ~HelpTest() override { SetMonitors(savedMonitors_); }

    testsupport::ScriptedMessageBox boxes_;
    cuiHtmlHelp help_;
    QPoint cursor_{500, 100};

private:
    MonitorList savedMonitors_;
};

TEST_F(HelpTest, TheTopicWindowOpensAtTheCursorAndStaysOnTheWorkArea)
{
    const stRect area{0, 0, 1280, 860};
    struct Case {
        int cx, cy;
        stRect area;
        QPoint at;
    } cases[] = {
        {100, 100, area, {0, 100}},                      // half the width does not fit left of the cursor
        {500, 100, area, {350, 100}},                    // centred on the cursor
        {500, 700, area, {350, 400}},                    // below the work area: above the cursor
        {500, 200, {0, 0, 1280, 350}, {350, 50}},        // no room above: ends at the bottom
        {1250, 100, area, {980, 100}},                   // past the right edge: pushed left
        {1300, 100, {1280, 0, 2560, 860}, {1280, 100}},  // a monitor right of the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(help::PlaceTopicWindow(c.cx, c.cy, 300, 300, c.area), c.at) << c.cx << "," << c.cy;
}

TEST_F(HelpTest, TopicNamesThatLeaveTheHelpFolderAreRefused)
{
    EXPECT_EQ(help_.ResolveTopic(kEnglish, "1270.htm"), "memory-channels.htm#frequency");
    EXPECT_EQ(help_.ResolveTopic(kEnglish, "index.htm"), "index.htm");
    for (const char* name :
         {"../en/index.htm", "en/index.htm", "..", "..index.htm", "a\\index.htm", "", "/etc/passwd", "0.htm"}) {
        EXPECT_EQ(help_.ResolveTopic(kEnglish, name), QString()) << name;
        boxes_.Clear();
        EXPECT_EQ(help_.ShowContext(kEnglish, name), help::kNoTopic) << name;
        ASSERT_EQ(boxes_.Count(), 1u) << name;
        EXPECT_EQ(boxes_.Last().Text(), "There is no help topic for this item.");
    }
    EXPECT_FALSE(help_.TopicWindow() && help_.TopicWindow()->isVisible());
}

TEST_F(HelpTest, TheContentsOpenAtTheFirstPageAndAMissingFolderIsNamed)
{
    QPointer<QWidget> window;
    EXPECT_EQ(help_.ShowContents(kEnglish, &window), help::kShown);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(help_.ContentsBrowser()->source().fileName(), "index.htm");
    EXPECT_EQ(boxes_.Count(), 0u);

    QTemporaryDir temp;
    const QString missing = QDir(temp.path()).filePath(QStringLiteral("en"));
    EXPECT_EQ(help_.ShowContents(missing, &window), help::kNoHelpFile);
    EXPECT_FALSE(window);
    ASSERT_EQ(boxes_.Count(), 1u);
    EXPECT_NE(boxes_.Last().Text().find(missing.toStdString()), std::string::npos);
    EXPECT_EQ(help_.ShowContext(missing, "1270.htm"), help::kNoHelpFile);
}

TEST_F(HelpTest, TheTopicWindowIsReusedWithItsSizeAndComesBackAfterAMissingTopic)
{
    EXPECT_EQ(help_.ShowContext(kEnglish, "1270.htm"), help::kShown);
    QWidget* window = help_.TopicWindow();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(help_.TopicBrowser()->source().fileName(), "memory-channels.htm");
    EXPECT_EQ(help_.TopicBrowser()->source().fragment(), "frequency");
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(350, 100));

    // The user makes it larger; the next topic opens at the new cursor with that size.
    window->resize(window->width() + 100, window->height() + 50);
    const QSize size = window->frameGeometry().size();
    cursor_ = {700, 200};
    EXPECT_EQ(help_.ShowContext(kEnglish, "1313.htm"), help::kShown);
    EXPECT_EQ(help_.TopicWindow(), window);
    EXPECT_EQ(window->frameGeometry().size(), size);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(700 - size.width() / 2, 200));
    EXPECT_EQ(help_.TopicBrowser()->source().fileName(), "your-call.htm");

    // A topic without a page: the message, and the window that was open shows again.
    EXPECT_EQ(help_.ShowContext(kEnglish, "9999.htm"), help::kNoTopic);
    EXPECT_EQ(boxes_.Count(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(help_.TopicBrowser()->source().fileName(), "your-call.htm");
}

TEST_F(HelpTest, HelpStaysUsableBesideAModalDialog)
{
    help_.ShowContents(kEnglish);
    QWidget* window = help_.ContentsWindow();
    ASSERT_TRUE(window && window->windowHandle());
    QDialog dialog;
    QWindow* parentWhileUp = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        parentWhileUp = window->windowHandle()->transientParent();
        // Help opened from the dialog belongs to it as well.
        help_.ShowContext(kEnglish, "1270.htm");
        EXPECT_EQ(help_.TopicWindow()->windowHandle()->transientParent(), dialog.windowHandle());
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(parentWhileUp, dialog.windowHandle());
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);

    // A dialog that the help window owns itself is not followed: each would
    // own the other.
    QDialog owned(window);
    QTimer::singleShot(0, &owned, [&] {
        parentWhileUp = window->windowHandle()->transientParent();
        owned.accept();
    });
    owned.exec();
    EXPECT_EQ(parentWhileUp, nullptr);
    EXPECT_EQ(owned.windowHandle()->transientParent(), window->windowHandle());
}

}  // namespace
