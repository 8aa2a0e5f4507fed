/*
 * Tests the message-box wrapper through ScriptedMessageBox, which records every box shown (text,
 * caption, flags and owner) and answers from its script. Once the script runs out, the default
 * button answers. Other tests cover the caption taken from the catalog, the default button for
 * each flag set, and how byte texts are decoded by the system locale or the language option.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalog/gtex.h"
#include "settings/environ.h"
#include "settings/msgbox.h"
#include "support/scripted_msgbox.h"
#include "support/test_env.h"

namespace {

using platform::kIdCancel;
using platform::kIdNo;
using platform::kIdOk;
using platform::kIdYes;
using testsupport::ScriptedMessageBox;

TEST(MessageBox, PassesTextsFlagsAndAnswer)
{
    // The script holds one answer; later boxes in this test get their default button.
    ScriptedMessageBox boxes{kIdNo};
    const unsigned flags = platform::kMbYesNoCancel | platform::kMbIconExclamation;
    EXPECT_EQ(ShowMessageBox(nullptr, "Save changes?", "PG-7700AX", flags), kIdNo);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().Text(), "Save changes?");
    EXPECT_EQ(boxes.Last().Caption(), "PG-7700AX");
    EXPECT_EQ(boxes.Last().flags, flags);
    EXPECT_EQ(boxes.Last().owner, nullptr);
    // With the script used up, the default button answers.
    EXPECT_EQ(ShowMessageBox(nullptr, "a", "b", platform::kMbYesNo | platform::kMbDefButton2), kIdNo);
    // With no default-button flag, the first button, OK, answers.
    EXPECT_EQ(ShowMessageBox(nullptr, "a", "b", platform::kMbOkCancel), kIdOk);
}

TEST(MessageBox, AppBoxesCarryTheProgramTitle)
{
    cmcGTex::Instance().Reset();
    // The English built-in catalog provides the program title used as the caption; the catalog is
    // reset before and after, so other tests do not inherit this source.
    cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
    ScriptedMessageBox boxes;
    EXPECT_EQ(ShowAppMessageBox(nullptr, "Done.", platform::kMbOk | platform::kMbIconInformation), kIdOk);
    EXPECT_EQ(boxes.Last().Caption(), "PG-7700AX");
    cmcGTex::Instance().Reset();
}

TEST(MessageBox, DefaultAnswers)
{
    EXPECT_EQ(platform::DefaultAnswer(platform::kMbOk), kIdOk);
    EXPECT_EQ(platform::DefaultAnswer(platform::kMbYesNoCancel), kIdYes);
    EXPECT_EQ(platform::DefaultAnswer(platform::kMbYesNoCancel | platform::kMbDefButton3), kIdCancel);
    EXPECT_EQ(platform::DefaultAnswer(platform::kMbOkCancel | platform::kMbDefButton3), kIdOk);  // no third button
}

TEST(MessageBox, LongAndUnconvertibleTextsAreStillShown)
{
    ScriptedMessageBox boxes{kIdOk};
    const std::string longText(1500, 'x');
    EXPECT_EQ(ShowMessageBox(nullptr, longText, "cap", platform::kMbOk), kIdOk);
    ASSERT_EQ(boxes.Count(), 1u);
    // All 1500 characters reach the box, with nothing cut off.
    EXPECT_EQ(boxes.Last().text.size(), 1500);

    // A lead byte without its trail byte, in a Japanese environment.
    testsupport::ScopedLocale ja(testsupport::JapaneseLocale());
    ShowMessageBox(nullptr, std::string("ab\x83", 3), "cap", platform::kMbOk);
    ASSERT_EQ(boxes.Count(), 2u);
    // The lead byte that has no trail byte becomes U+FFFD instead of dropping the text.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ab\uFFFD"));
}

TEST(MessageBox, TextsDecodeByTheEnvironment)
{
    const std::string katakana = "\x83\x65\x83\x58\x83\x67";  // "test" in katakana
    EXPECT_EQ(MessageText("20\xB0"), QStringLiteral("20\u00B0"));  // degree sign of the Western code page
    {
        testsupport::ScopedLocale ja(testsupport::JapaneseLocale());
        EXPECT_EQ(MessageText(katakana), QStringLiteral("\u30C6\u30B9\u30C8"));
        EXPECT_EQ(MessageText("C:\\x"), QStringLiteral("C:\\x"));  // 0x5C stays a backslash
    }
    indEnviron env;
    // The language option alone, without a Japanese locale, makes the same bytes decode as
    // Japanese.
    env.languageOption = 1;
    indEnviron* previous = InstallEnviron(&env);
    EXPECT_EQ(MessageText(katakana), QStringLiteral("\u30C6\u30B9\u30C8"));
    // The previous environment is put back so later tests do not reach this local after it is
    // destroyed.
    InstallEnviron(previous);
}

}  // namespace
