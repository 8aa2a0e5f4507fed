// The print preview: the page bitmap and the form of an A4 page, the page
// buttons, the page box and the keys, the zoom, the settings dialog that
// lays the pages out again, and how the band's sizes follow the paper.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

#include "print_fixture.h"
#include "ui/grid/grid.h"

namespace {

// At 10 points three columns of 32 bytes share a page (15 columns: 5 pages),
// at 12 points only two (8 pages).
const stCatalogLines& Lines()
{
    static const stCatalogLines lines([] {
        std::string head = "{WH}No";
        std::string row = "{H}n";
        for (int c = 0; c < 15; ++c) {
            head += "|{WH}" + std::string(32, static_cast<char>('A' + c));
            row += "|{(%CT_Conv.CL_Mch_Name[0])}x";
        }
        return std::vector<std::string>{
            "#GI_Sheet_Five_Style", "(TitleString=Five Pages)(FixedCols=1)(FixedRows=1)",
            "#GI_Sheet_Five_BasicCell", "{<-}",
            "#GI_Sheet_Five_Cells", head, ":(LoopFrom 3)", row, ":(LoopTo)", "#",
            "#GI_Sheet_One_Style", "(TitleString=One Page)(FixedCols=1)(FixedRows=1)",
            "#GI_Sheet_One_BasicCell", "{<-}",
            "#GI_Sheet_One_Cells", "{WH}No|{WH}Name|{WH}Frequency", "{WH}1|{W}ABC|{W}145.000000", "#",
            "#END",
        };
    }());
    return lines;
}

class Preview : public PrintTest {
protected:
    Preview() : PrintTest(Lines().pointers.data(), Lines().pointers.size()) { previewAnswer = 0; }

    // Runs the print command of `call` with `check` on the preview as it
    // shows, before the user would close it.
    void PreviewSheet(const std::string& call, std::function<void(cuiPreview&)> check)
    {
        inPreview = std::move(check);
        auto sheet = Open(call);
        printer_->Print(false, sheet.get());
        ASSERT_EQ(previewRuns, 1);
    }

    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    static std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
    // A key as the user presses it: to the form's focused widget.
    static void Type(cuiPreview& p, int key)
    {
        QTest::keyClick(p.Form()->focusWidget() ? p.Form()->focusWidget() : p.Form(), static_cast<Qt::Key>(key));
    }
    static void TypeText(cuiPreview& p, const char* text)
    {
        QTest::keyClicks(p.Form()->focusWidget(), QString::fromLatin1(text));
    }
    static bool PageButtonsEnabled(cuiPreview& p, int which)
    {
        const QToolButton* buttons[] = {p.FirstButton(), p.PreviousButton(), p.NextButton(), p.LastButton()};
        return buttons[which]->isEnabled();
    }
};

TEST_F(Preview, AnA4PageAt600DpiIsABitmapOf793By1122)
{
    PreviewSheet("GI_Sheet_One", [](cuiPreview& p) {
        EXPECT_EQ(p.Bitmap().size(), QSize(793, 1122));
        // The page's rectangles are kept in bitmap pixels.
        ASSERT_EQ(p.Pages().size(), 1u);
        EXPECT_EQ(p.Pages()[0].margins, (cuiRect{354 * 96 / 600, 236 * 96 / 600, 4841 * 96 / 600, 6897 * 96 / 600}));
    });
    cuiPreview preview(*printer_, "PG-7700AX");
    preview.InitPages(1);
    EXPECT_EQ(preview.Form()->width(), 793 + 50);
    EXPECT_EQ(preview.Form()->height(), 1122 + 25 + preview.Form()->findChild<QStatusBar*>()->sizeHint().height() + 50);
}

TEST_F(Preview, OnePageDisablesTheFourPageButtons)
{
    PreviewSheet("GI_Sheet_One", [](cuiPreview& p) {
        for (int b = 0; b < 4; ++b)
            EXPECT_FALSE(PageButtonsEnabled(p, b)) << "button " << b;
        EXPECT_EQ(Text(p.PageCountLabel()), " / 1");
        EXPECT_EQ(Text(p.StatusPanel()), " 1 / 1");
        EXPECT_EQ(Text(p.PageBox()), "1");
        EXPECT_TRUE(p.PrintButton()->isEnabled());
        // The page shows the frame and the cells: not a blank page.
        const QImage& page = p.Bitmap();
        int dark = 0;
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2)
                dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100);
    });
}

TEST_F(Preview, ThePageBoxAndTheKeysTurnThePages)
{
    PreviewSheet("GI_Sheet_Five", [](cuiPreview& p) {
        ASSERT_EQ(p.Pages().size(), 5u);
        p.PageBox()->setFocus();
        EXPECT_TRUE(PageButtonsEnabled(p, 2) && PageButtonsEnabled(p, 3));
        EXPECT_FALSE(PageButtonsEnabled(p, 0) || PageButtonsEnabled(p, 1));

        // Page Up on the first page keeps it.
        Type(p, Qt::Key_PageUp);
        EXPECT_EQ(p.CurrentPage(), 0);

        // "7" and Enter on 5 pages: the last page.
        p.PageBox()->clear();
        TypeText(p, "7");
        Type(p, Qt::Key_Return);
        EXPECT_EQ(p.CurrentPage(), 4);
        EXPECT_EQ(Text(p.PageBox()), "5");
        EXPECT_EQ(Text(p.PageCountLabel()), " / 5");
        EXPECT_EQ(Text(p.StatusPanel()), " 5 / 5");
        EXPECT_FALSE(PageButtonsEnabled(p, 2) || PageButtonsEnabled(p, 3));

        // A letter does nothing, nor does Escape; an empty box shows the
        // first page.
        TypeText(p, "x");
        EXPECT_EQ(Text(p.PageBox()), "5");
        int closed = 0;
        QObject::connect(p.Form(), &QDialog::rejected, [&closed] { ++closed; });
        Type(p, Qt::Key_Escape);
        EXPECT_EQ(closed, 0);
        Type(p, Qt::Key_Backspace);
        EXPECT_EQ(Text(p.PageBox()), "");
        Type(p, Qt::Key_Enter);
        EXPECT_EQ(p.CurrentPage(), 0);

        // Page Down and, at fit size, Down and Up.
        Type(p, Qt::Key_PageDown);
        EXPECT_EQ(p.CurrentPage(), 1);
        Type(p, Qt::Key_Down);
        Type(p, Qt::Key_Down);
        EXPECT_EQ(p.CurrentPage(), 3);
        Type(p, Qt::Key_Up);
        EXPECT_EQ(p.CurrentPage(), 2);

        // The buttons.
        p.LastButton()->click();
        EXPECT_EQ(p.CurrentPage(), 4);
        p.PreviousButton()->click();
        EXPECT_EQ(p.CurrentPage(), 3);
        p.FirstButton()->click();
        EXPECT_EQ(p.CurrentPage(), 0);
        p.NextButton()->click();
        EXPECT_EQ(p.CurrentPage(), 1);
    });
}

TEST_F(Preview, AtActualSizeTheArrowsScrollThePage)
{
    PreviewSheet("GI_Sheet_One", [](cuiPreview& p) {
        p.Form()->resize(400, 300);
        p.PageBox()->setFocus();
        p.ZoomButton()->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(p.ZoomButton()->isChecked());
        QScrollBar* down = p.ScrollBox()->verticalScrollBar();
        QScrollBar* across = p.ScrollBox()->horizontalScrollBar();
        ASSERT_GT(down->maximum(), 0);
        Type(p, Qt::Key_Down);
        Type(p, Qt::Key_Right);
        EXPECT_GT(down->value(), 0);
        EXPECT_GT(across->value(), 0);
        EXPECT_EQ(p.CurrentPage(), 0);
        p.ZoomButton()->click();
        EXPECT_FALSE(p.ScrollBox()->horizontalScrollBar()->isVisible() && across->maximum() > 0);
    });
}

TEST_F(Preview, LevelFiveSetsTwelvePointsAndLaysThePagesOutAgain)
{
    PreviewSheet("GI_Sheet_Five", [](cuiPreview& p) {
        ASSERT_EQ(p.Pages().size(), 5u);
        p.GoToPage(2);
        QTimer::singleShot(0, [&p] {
            ASSERT_NE(p.FontSizeBox(), nullptr);
            EXPECT_EQ(p.FontSizeBox()->currentIndex(), 2);  // 10 points
            EXPECT_EQ(p.FontSizeBox()->count(), 5);
            p.FontSizeBox()->setCurrentIndex(4);
            p.SettingsDialog()->accept();
        });
        p.SettingButton()->click();
        EXPECT_EQ(Environ().printerFontSize, 12);
        EXPECT_EQ(p.Pages().size(), 8u);
        EXPECT_EQ(p.CurrentPage(), 0);
        EXPECT_EQ(Text(p.StatusPanel()), " 1 / 8");

        // Cancel changes nothing.
        QTimer::singleShot(0, [&p] {
            p.FontSizeBox()->setCurrentIndex(0);
            p.SettingsDialog()->reject();
        });
        p.SettingButton()->click();
        EXPECT_EQ(Environ().printerFontSize, 12);
        EXPECT_EQ(p.Pages().size(), 8u);
    });
}

TEST_F(Preview, OkWithoutALevelKeepsTheStoredSize)
{
    // A size outside 8..12 selects no level; OK must not turn it into 7.
    PreviewSheet("GI_Sheet_Five", [](cuiPreview& p) {
        Environ().printerFontSize = 14;
        QTimer::singleShot(0, [&p] {
            EXPECT_EQ(p.FontSizeBox()->currentIndex(), -1);
            p.SettingsDialog()->accept();
        });
        p.SettingButton()->click();
        EXPECT_EQ(Environ().printerFontSize, 14);
        EXPECT_EQ(p.Pages().size(), 5u);
    });
}

TEST_F(Preview, ThePrintButtonPrints)
{
    PreviewSheet("GI_Sheet_One", [](cuiPreview& p) {
        p.PrintButton()->click();
        EXPECT_EQ(p.Result(), 1);
    });
}

TEST_F(Preview, TheBandFollowsThePaperAndZeroSizesEndTheFit)
{
    auto sheet = Open("GI_Sheet_Five");
    cuiGrid& grid = *sheet->Grid();
    dst_Preview page;
    page.firstCol = 1;
    page.colCount = 3;
    page.firstRow = 1;
    page.rowCount = 3;
    page.margins = {0, 0, 500, 500};
    const auto widths = [&] { return grid.ColWidth(1) + grid.ColWidth(2) + grid.ColWidth(3); };
    const auto heights = [&] { return grid.RowHeight(1) + grid.RowHeight(2) + grid.RowHeight(3); };

    // Narrower on paper: the band loses the difference, less a tenth of the
    // room right of the paper's cells; the rows grow by theirs.
    const int w = widths();
    const int h = heights();
    page.extent = {0, 0, 300, 200};
    cuiPreview::FitCellsToPage(*sheet, page, {0, 0, 330, 170});
    EXPECT_EQ(widths(), w - (30 - (500 - 300) / 10));
    EXPECT_EQ(heights(), h + 30);

    // With no size left in the band the fit ends.
    for (int c = 1; c <= 3; ++c)
        grid.SetColWidth(c, 0);
    for (int r = 1; r <= 3; ++r)
        grid.SetRowHeight(r, 0);
    cuiPreview::FitCellsToPage(*sheet, page, {0, 0, 100, 0});
    cuiPreview::FitCellsToPage(*sheet, page, {0, 0, 600, 400});
    EXPECT_EQ(widths(), 0);
    EXPECT_EQ(heights(), 0);
}

}  // namespace
