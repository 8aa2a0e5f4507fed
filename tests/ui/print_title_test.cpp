// The sheet title of a printed page against the version line at the right
// of the frame: a title that would reach it is cut before it with an
// ellipsis, on paper and in the preview, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/textutil.h"
#include "platform/codepage.h"
#include "print_fixture.h"
#include "support/gui/pdf_tools.h"
#include "support/test_env.h"

namespace {

using Kind = cuiRecordingCanvas::OpKind;

const stCatalogLines& Lines()
{
    static const stCatalogLines lines(std::vector<std::string>{
        "#GI_Sheet_Gps_Style",
        "(TitleString=GPS)(FixedCols=1)(FixedRows=1)",
        "#GI_Sheet_Gps_BasicCell",
        "{<-}",
        "#GI_Sheet_Gps_Cells",
        "{WH}No|{WH}Name",
        "{WH}1|{W}HOME",
        "#",
        "#END",
    });
    return lines;
}

// A sheet whose title the test sets, as the GPS memory sheet makes its own.
class cuiTitledSheet : public cuiSheet {
public:
    cuiTitledSheet(QWidget* owner, cmcGTex* catalog, const std::string& name, std::string title)
        : cuiSheet(owner, nullptr, 0, 0, catalog, name, nullptr), title_(std::move(title))
    {}
    std::string GetTitle() override { return title_; }

private:
    std::string title_;
};

// The longest title of a GPS memory sheet in the selected catalog, put
// together as the sheet puts it: the group label with the widest letter and
// a name of it (16 characters, the most), six blanks, and the longest alarm
// text (on memory No.299 of no group).
std::string LongestGpsMemoryTitle(int nameLength = 16)
{
    cmcGTex& catalog = cmcGTex::Instance();
    const std::string alarm = FormatCatalogText(catalog.GetLine("GI_GPS_Alarm_Select", 5), {299LL});
    return " W: " + std::string(static_cast<std::size_t>(nameLength), 'W') + "      " +
           FormatCatalogText(catalog.GetLine("GI_GPS_Memory_Alarm", 0), {alarm});
}

struct stLanguage {
    const char* name;
    bool japanese;
};
constexpr stLanguage kLanguages[] = {{"English", false}, {"Japanese", true}};

class PrintedTitle : public PrintTest {
protected:
    PrintedTitle() : PrintTest(Lines().pointers.data(), Lines().pointers.size())
    {
        printer_->Host().createSheet = [this](QWidget* parent, const std::string& call) {
            auto sheet = std::make_unique<cuiTitledSheet>(parent, &catalog_, SplitSheetCall(call).name, title_);
            sheet->SetCallText(call);
            return std::unique_ptr<cuiSheet>(std::move(sheet));
        };
    }

    // The system's language and its catalog.
    void UseLanguage(const stLanguage& language)
    {
        locale_.reset();
        if (language.japanese)
            locale_.emplace(testsupport::JapaneseLocale());
        cmcGTex::Instance().Reset();
        SelectCatalog(cmcGTex::Instance(), language.japanese, language.japanese);
    }

    // A built screen sheet with the test's title.
    std::unique_ptr<cuiSheet> OpenTitled()
    {
        auto sheet = printer_->Host().createSheet(&owner_, "GI_Sheet_Gps");
        BuildShown(*sheet);
        return sheet;
    }

    std::string Version() { return FormatCatalogText(cmcGTex::Instance().GetLine("GI_Sys_AppTitleRev", 0), {"1.10"}); }
    std::string Ellipsis(bool japanese) { return japanese ? "\x81\x63" : "\x85"; }

    std::string title_ = "GPS";
    std::optional<testsupport::ScopedLocale> locale_;
};

TEST_F(PrintedTitle, ALongTitleIsCutABlankBeforeTheVersionLine)
{
    // On the recording canvas a byte of the frame font is 58 pixels wide.
    // The longest title is cut in both languages; one byte shorter, the
    // Japanese cut falls on the second byte of a character.
    const cuiRect margins{354, 236, 4841, 6897};
    for (const stLanguage& language : kLanguages) {
        UseLanguage(language);
        cuiRecordingCanvas& canvas = Recorded();
        canvas.SetJapanese(language.japanese);
        const struct {
            std::string title;
            bool cut;
        } cases[] = {{" W: GPS", false}, {LongestGpsMemoryTitle(), true}, {LongestGpsMemoryTitle(15), true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language.name) + ": " + c.title);
            title_ = c.title;
            auto sheet = OpenTitled();
            canvas.Clear();
            printer_->DrawFrame(*sheet, margins, false, false);
            const std::vector<cuiRecordingCanvas::Op> texts = canvas.OpsOf(Kind::Text);
            ASSERT_EQ(texts.size(), 3u);  // title, version line, maker
            const cuiRecordingCanvas::Op& shown = texts[0];
            const cuiRecordingCanvas::Op& version = texts[1];
            ASSERT_EQ(version.text, Version());
            EXPECT_EQ(shown.x, margins.left);
            EXPECT_LE(shown.x + canvas.TextWidth(shown.text) + canvas.TextWidth(" "), version.x);
            if (!c.cut) {
                EXPECT_EQ(shown.text, c.title);
                continue;
            }
            // Whole characters of the title, then the ellipsis.
            const std::string ellipsis = Ellipsis(language.japanese);
            if (shown.text.size() <= ellipsis.size() || !shown.text.ends_with(ellipsis)) {
                ADD_FAILURE() << "no ellipsis: " << shown.text;
                continue;
            }
            const std::string kept = shown.text.substr(0, shown.text.size() - ellipsis.size());
            EXPECT_TRUE(c.title.starts_with(kept)) << kept;
            if (language.japanese) {
                EXPECT_NE(GetSjisByteKind(c.title, kept.size()), 2) << "a double-byte character split";
            }
        }
    }
}

TEST_F(PrintedTitle, OnPaperTheLongestTitleEndsInAnEllipsisLeftOfTheVersionLine)
{
    for (const stLanguage& language : kLanguages) {
        SCOPED_TRACE(language.name);
        UseLanguage(language);
        PrintForReal();
        title_ = LongestGpsMemoryTitle();
        auto sheet = OpenTitled();
        printer_->Print(false, sheet.get());

        // The words of the top line: the version line's words, and the
        // title's words left of them (words run together if they overprint).
        const std::vector<testsupport::stPdfWord> words = testsupport::PdfWords(PdfPath());
        const QString versionText = platform::DecodeDisplayText(Version(), language.japanese);
        std::vector<std::string> versionWords;
        for (const QString& w : versionText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            versionWords.push_back(w.toStdString());
        const auto first = std::find_if(words.begin(), words.end(),
                                        [&](const auto& w) { return w.page == 1 && w.text == versionWords[0]; });
        ASSERT_NE(first, words.end()) << "the version line is not on the page";
        double titleRight = 0;
        std::string lastTitleWord;
        for (const testsupport::stPdfWord& w : words) {
            const bool topLine = w.page == 1 && std::abs(w.top - first->top) < first->Height() / 2;
            if (!topLine || std::find(versionWords.begin(), versionWords.end(), w.text) != versionWords.end())
                continue;
            if (w.right > titleRight) {
                titleRight = w.right;
                lastTitleWord = w.text;
            }
        }
        ASSERT_FALSE(lastTitleWord.empty()) << "no title on the page";
        // At least a few points apart (a blank is about four at 14 points).
        EXPECT_LT(titleRight, first->left - 2.0);
        EXPECT_TRUE(lastTitleWord.ends_with("\u2026")) << lastTitleWord;
    }
}

TEST_F(PrintedTitle, InThePreviewTheLongestTitleLeavesTheVersionLineUntouched)
{
    // The top line of the preview's page with a short title and with the
    // longest one: right of the version line's left edge, less a gap, the
    // two pages are the same; left of it the long title reaches close.
    for (const stLanguage& language : kLanguages) {
        SCOPED_TRACE(language.name);
        UseLanguage(language);
        previewAnswer = 0;
        std::vector<QImage> pages;
        inPreview = [&](cuiPreview& p) { pages.push_back(p.Bitmap().copy()); };
        for (const std::string& title : {std::string(" W: GPS"), LongestGpsMemoryTitle()}) {
            title_ = title;
            auto sheet = OpenTitled();
            printer_->Print(false, sheet.get());
        }
        ASSERT_EQ(pages.size(), 2u);
        const QImage& shortPage = pages[0];
        const QImage& longPage = pages[1];
        const cuiRect m =
            PrintMargins("15,10,5,5", cuiPreview::kBitmapPixelsPerInch, shortPage.width(), shortPage.height());
        const int lineBottom = m.top + 19;  // 14 points at 96 dpi
        const auto dark = [&](const QImage& page, int x) {
            for (int y = m.top; y < lineBottom; ++y)
                if (qGray(page.pixel(x, y)) < 128)
                    return true;
            return false;
        };
        int versionLeft = (m.left + m.right) / 2;
        while (versionLeft < m.right && !dark(shortPage, versionLeft))
            ++versionLeft;
        ASSERT_LT(versionLeft, m.right) << "no version line";
        constexpr int kGap = 2;
        int differing = 0;
        for (int x = versionLeft - kGap; x < m.right; ++x)
            for (int y = m.top; y < lineBottom; ++y)
                differing += longPage.pixel(x, y) != shortPage.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels of the title at or near the version line";
        bool reaches = false;
        for (int x = versionLeft - 40; x < versionLeft - kGap; ++x)
            reaches = reaches || dark(longPage, x);
        EXPECT_TRUE(reaches) << "the title stops far from the version line";
    }
}

}  // namespace
