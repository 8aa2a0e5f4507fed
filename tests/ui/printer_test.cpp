// Printing sheets to a PDF file at 600 dpi: the margins and the frame, the
// pagination and the page order, the smaller font of a crowded page, the
// all-sheets job, and what ends a print command without printing.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "print_fixture.h"
#include "support/gui/pdf_tools.h"
#include "ui/grid/grid.h"

namespace {

using Kind = cuiRecordingCanvas::OpKind;

// The catalog's sheets. At 10 points on the 600 dpi recording canvas a byte
// is 42 pixels wide and a row 97 high; the body of an A4 page is 4487 x 6285.
//   Grid: "No" 132 wide, eight columns of 40 bytes (1728): two to a page;
//         150 rows, 63 to a page: 4 x 3 = 12 pages.
//   Wide: one column of 120 bytes (5088) too wide for the page, and a
//         narrow one: two pages.
//   Hidden: a sheet that does not print.
//   Fonts: cells whose fonts fix a height or size for the screen, or take
//         the basic font's.
//   Grey: a page whose last text is white on a grey cell.
const stCatalogLines& Lines()
{
    static const stCatalogLines lines([] {
        std::string head = "{WH}No";
        std::string row = "{H}n";
        for (int c = 0; c < 8; ++c) {
            head += "|{WH}" + std::string(40, static_cast<char>('A' + c));
            row += "|{(%CT_Conv.CL_Mch_Name[0])}x";
        }
        const std::string fonts = "{WH(Font=,,clNavy,-12,,fsBold,)}fixed|{WH(Font=,,,,9,,)}points"
                                  "|{WH(Font=,,,%50,,,)}half|{WH(Font=,,clNavy,,,fsBold,)}bold|{WH}plain";
        return std::vector<std::string>{
            "#GI_Sheet_Grid_Style", "(TitleString=Grid Sheet)(FixedCols=1)(FixedRows=1)",
            "#GI_Sheet_Grid_BasicCell", "{<-}",
            "#GI_Sheet_Grid_Cells", head, ":(LoopFrom 150)", row, ":(LoopTo)", "#",
            "#GI_Sheet_Wide_Style", "(TitleString=Wide Sheet)(FixedCols=1)(FixedRows=1)",
            "#GI_Sheet_Wide_BasicCell", "{<-}",
            "#GI_Sheet_Wide_Cells", "{WH}No|{WH}" + std::string(120, 'W') + "|{WH}x", ":(LoopFrom 5)",
            "{H}n|{(%CT_Conv.CL_Mch_Name[0])}w|{(%CT_Conv.CL_Mch_Name[0])}x", ":(LoopTo)", "#",
            "#GI_Sheet_Hidden_Style", "(TitleString=Hidden)(FixedRows=1)(NoPrint)",
            "#GI_Sheet_Hidden_BasicCell", "{<-}",
            "#GI_Sheet_Hidden_Cells", "{WH}Head", "{WH}Body", "#",
            // Title cells joined to their left neighbours (columns 3 and 4)
            // and rows combined with the row above (rows 3 and 4).
            "#GI_Sheet_Join_Style", "(FixedCols=1)(FixedRows=1)",
            "#GI_Sheet_Join_BasicCell", "{<-}",
            "#GI_Sheet_Join_Cells", "{WH}H|{WH}aaaa|{WH}bbbb|{+W}cccc|{+W}dddd|{WH}eeee",
            "{WH}1|a|b|c|d|e", "{WH}2|a|b|c|d|e", "{WH(Comb=0,1)}3|a|b|c|d|e", "{WH(Comb=0,1)}4|a|b|c|d|e",
            "{WH}5|a|b|c|d|e", "#",
            "#GI_Sheet_Fonts_Style", "(FixedRows=1)",
            "#GI_Sheet_Fonts_BasicCell", "{<-(Font=,,,-12,,,)}",
            "#GI_Sheet_Fonts_Cells", "{WH}Head", fonts, "#",
            "#GI_Sheet_Grey_Style", "(TitleString=Grey Sheet)",
            "#GI_Sheet_Grey_BasicCell", "{<-}",
            "#GI_Sheet_Grey_Cells", "{WH}black|{WH(Color=clBtnFace)}white", "#",
            "#END",
        };
    }());
    return lines;
}

class Printer : public PrintTest {
protected:
    Printer() : PrintTest(Lines().pointers.data(), Lines().pointers.size()) {}

    // The cell texts printed (not the frame's), with their font heights.
    std::vector<int> CellFontHeights()
    {
        std::vector<int> heights;
        for (const auto& op : Recorded().OpsOf(Kind::Text))
            if (op.text == "n" || (op.text.size() > 1 && op.text[0] == 'V' && std::isdigit(static_cast<unsigned char>(op.text[1]))))
                heights.push_back(op.font.height);
        return heights;
    }
};

TEST_F(Printer, MarginsAreMillimetresInsideThePrintableArea)
{
    struct Case {
        const char* spec;
        int dpi, width, height;
        cuiRect expected;
    } const cases[] = {
        {"15,10,5,5", 600, 4960, 7016, {354, 236, 4841, 6897}},
        {" 15 , 10 , 5 , 5 ", 600, 4960, 7016, {354, 236, 4841, 6897}},
        {"15,10,5,5", 300, 2480, 3508, {177, 118, 2420, 3448}},
        {"0,0,0,0", 600, 4960, 7016, {0, 0, 4960, 7016}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintMargins(c.spec, c.dpi, c.width, c.height), c.expected) << c.spec << " at " << c.dpi;
}

TEST_F(Printer, TheFrameOnA600DpiPage)
{
    PrintForReal();
    auto sheet = Open("GI_Sheet_Wide");
    // h = 116, d = 12: the body lies 116 + 6 x 12 = 188 inside the margins.
    const cuiRect margins{354, 236, 4841, 6897};
    EXPECT_EQ(printer_->DrawFrame(*sheet, margins, true, false), (cuiRect{354, 236 + 188, 4841, 6897 - 188}));

    printer_->Print(false, sheet.get());
    ASSERT_TRUE(QFile::exists(PdfPath()));
    const std::string text = testsupport::PdfText(PdfPath());
    EXPECT_NE(text.find("Wide Sheet"), std::string::npos);
    EXPECT_NE(text.find("Version 1.10"), std::string::npos);
    EXPECT_NE(text.find("Vexa"), std::string::npos);

    // The rules, seen on the page (A4 in the PDF is 4958 x 7017): black
    // from the left to the right margin on rows top + 128 .. top + 139 and
    // on the 12 rows above bottom - 128, white around them.
    const QImage page = testsupport::PdfPageImage(PdfPath(), 1, printtest::kDpi);
    ASSERT_FALSE(page.isNull());
    const cuiRect m =
        PrintMargins("15,10,5,5", printtest::kDpi, printer_->Printer().width(), printer_->Printer().height());
    const auto black = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    const int upper = m.top + 128;
    const int lower = m.bottom - 128 - 12;
    for (const int y : {upper, upper + 11, lower, lower + 11}) {
        EXPECT_TRUE(black(m.left, y) && black(2600, y) && black(m.right - 1, y)) << "rule row " << y;
        EXPECT_FALSE(black(m.left - 1, y) || black(m.right, y)) << "beyond the margins on row " << y;
    }
    for (const int y : {upper - 1, upper + 12, lower - 1, lower + 12})
        EXPECT_FALSE(black(2600, y)) << "row " << y;
}

TEST_F(Printer, EveryDocumentPrintsItsFrameInBlack)
{
    // The first document ends with white text; the second one's title and
    // version line, drawn first, are black all the same.
    PrintForReal();
    auto sheet = Open("GI_Sheet_Grey");
    for (int document = 1; document <= 2; ++document) {
        printer_->Print(false, sheet.get());
        ASSERT_NE(testsupport::PdfText(PdfPath()).find("Grey Sheet"), std::string::npos);
        constexpr int kDpi = 100;
        const QImage page = testsupport::PdfPageImage(PdfPath(), 1, kDpi);
        ASSERT_FALSE(page.isNull());
        // The top frame line: from the top margin down to the upper rule.
        const cuiRect m = PrintMargins("15,10,5,5", kDpi, page.width(), page.height());
        int black = 0;
        for (int y = m.top; y < m.top + 18; ++y)
            for (int x = m.left; x < m.right; ++x)
                black += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(black, 100) << "document " << document;
    }
}

TEST_F(Printer, FourColumnBandsByThreeRowBandsMakeTwelvePagesRowBandByRowBand)
{
    auto sheet = Open("GI_Sheet_Grid");
    printer_->Print(false, sheet.get());
    ASSERT_EQ(previewRuns, 1);
    ASSERT_EQ(previewPages.size(), 12u);
    for (std::size_t i = 0; i < previewPages.size(); ++i) {
        const dst_Preview& p = previewPages[i];
        EXPECT_EQ(p.firstCol, 1 + 2 * static_cast<int>(i % 4)) << "page " << i + 1;
        EXPECT_EQ(p.colCount, 2);
        EXPECT_EQ(p.firstRow, 1 + 63 * static_cast<int>(i / 4)) << "page " << i + 1;
        EXPECT_EQ(p.rowCount, i < 8 ? 63 : 24);
    }
    EXPECT_EQ(testsupport::PdfPageCount(PdfPath()), 12);
    // Every page repeats the fixed row and column and carries the frame.
    const auto texts = Recorded().OpsOf(Kind::Text);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "No"; }), 12);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "Grid Sheet"; }), 12);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == "Vexa"; }), 12);
    EXPECT_EQ(printer_->Printer().docName(), QStringLiteral("My Radio.vqd"));
}

TEST_F(Printer, BandsKeepJoinedTitlesAndCombinedRowsTogether)
{
    // Screen widths: "H" 14, the other columns 32; rows 15 high.
    auto sheet = Open("GI_Sheet_Join");
    struct Case {
        int width, height;
        std::vector<int> cols, rows;
    } const cases[] = {
        // The joined run (columns 2..4) wider than the body goes alone,
        // after the last break point before it.
        {110, 1000, {1, 3, 1}, {5}},
        {78, 1000, {1, 3, 1}, {5}},
        // Room for the run: it is never cut.
        {142, 1000, {4, 1}, {5}},
        {1000, 1000, {5}, {5}},
        // Rows 3 and 4 stay with row 2 (two rows of room: 2 3 4 go alone).
        {1000, 45, {5}, {1, 3, 1}},
        // No room at all: one column and one row at a time, never stuck.
        {0, 0, {1, 3, 1}, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        const stPageBands bands = Paginate(*sheet, {0, 0, c.width, c.height});
        EXPECT_EQ(bands.cols, c.cols) << "width " << c.width;
        EXPECT_EQ(bands.rows, c.rows) << "height " << c.height;
    }
}

TEST_F(Printer, ACrowdedPageShrinksItsFontAndLaterPagesOfTheSheetKeepIt)
{
    // The wide column needs two smaller fonts (71, then 70 pixels); the
    // second page starts from 70. The next sheet of the job starts again
    // from 10 points (-83), and one copy is printed whatever was asked.
    printer_->Host().setupPrinter = [](QPrinter& printer, QWidget*) {
        printer.setCopyCount(3);
        return true;
    };
    auto sheet = Open("GI_Sheet_Wide");
    printer_->SheetCalls() = {"GI_Sheet_Wide", "GI_Sheet_Grid"};
    printer_->Print(true, sheet.get());
    ASSERT_TRUE(printer_->IsJobActive());
    EXPECT_FALSE(owner_.isEnabled());
    ASSERT_NE(printer_->PrintingDialog(), nullptr);
    EXPECT_TRUE(printer_->PrintingDialog()->isVisible());
    RunJob();
    EXPECT_FALSE(printer_->IsJobActive());
    EXPECT_TRUE(owner_.isEnabled());
    EXPECT_EQ(printer_->PrintingDialog(), nullptr);
    EXPECT_TRUE(printer_->SheetCalls().empty());
    EXPECT_EQ(printer_->Printer().copyCount(), 1);

    const std::vector<int> heights = CellFontHeights();
    const int wideCells = 2 * 5 + 5 + 5;  // "n" on both pages, "w" and "x" once each
    ASSERT_GT(heights.size(), static_cast<std::size_t>(wideCells));
    for (int i = 0; i < wideCells; ++i)
        EXPECT_EQ(heights[static_cast<std::size_t>(i)], 70) << "cell text " << i;
    for (std::size_t i = wideCells; i < heights.size(); ++i)
        ASSERT_EQ(heights[i], -83) << "cell text " << i;
    EXPECT_EQ(previewPages.size(), 14u);
    EXPECT_EQ(testsupport::PdfPageCount(PdfPath()), 14);
}

TEST_F(Printer, FontsTheMarkupFixesForTheScreenKeepTheirSizeOnPaper)
{
    // 12 screen pixels (9 points) are 75 pixels at 600 dpi, beside the 83 of
    // the 10-point basic font; relative heights follow the basic font.
    auto sheet = Open("GI_Sheet_Fonts");
    printer_->Print(false, sheet.get());
    ASSERT_EQ(previewRuns, 1);
    std::map<std::string, int> heights;
    for (const auto& op : Recorded().OpsOf(Kind::Text))
        heights[op.text] = op.font.height;
    for (const auto& [text, height] :
         {std::pair{"Head", -83}, {"fixed", -75}, {"points", -75}, {"half", -41}, {"bold", -83}, {"plain", -83}})
        EXPECT_EQ(heights[text], height) << text;
}

TEST_F(Printer, AFontHeightNeverReachesZero)
{
    // A page 10 pixels wide inside the margins: the fit factor is below
    // 1/83. A height of 0 would mean no size at all (the sheet would fall
    // back to its screen font); the fit goes down to 1 pixel instead.
    printer_->Printer().setPageSize(
        QPageSize(QSizeF(483.0 / printtest::kDpi, 7016.0 / printtest::kDpi), QPageSize::Inch, QString(),
                  QPageSize::ExactMatch));
    auto sheet = Open("GI_Sheet_Wide");
    printer_->Print(false, sheet.get());
    EXPECT_EQ(previewRuns, 1);
    const std::vector<int> heights = CellFontHeights();
    ASSERT_FALSE(heights.empty());
    for (const int h : heights)
        ASSERT_EQ(h, 1);
    EXPECT_TRUE(owner_.isEnabled());
}

TEST_F(Printer, CancelStopsBeforeTheNextPageAndTheJobEndsNormally)
{
    // The printing dialog's Cancel button, or Escape in the dialog.
    const std::function<void(QDialog&)> cancels[] = {
        [](QDialog& dialog) { dialog.findChild<QPushButton*>()->click(); },
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
    };
    for (const auto& cancel : cancels) {
        QFile::remove(PdfPath());
        auto sheet = Open("GI_Sheet_Wide");
        printer_->SheetCalls() = {"GI_Sheet_Wide", "GI_Sheet_Grid", "GI_Sheet_Wide"};
        printer_->Print(true, sheet.get());
        printer_->OnJobTimer();  // the first sheet
        ASSERT_NE(printer_->PrintingDialog(), nullptr);
        cancel(*printer_->PrintingDialog());
        EXPECT_TRUE(printer_->IsJobActive()) << "the job ends on its next tick";
        RunJob();
        EXPECT_FALSE(printer_->IsJobActive());
        EXPECT_TRUE(owner_.isEnabled());
        EXPECT_EQ(printer_->PrintingDialog(), nullptr);
        EXPECT_EQ(testsupport::PdfPageCount(PdfPath()), 2);
    }
}

TEST_F(Printer, TheSetUpDialogOffersNoPageRangeAndOneCopy)
{
    printer_->Printer().setCopyCount(3);
    cuiPrintSetupDialog dialog(&printer_->Printer(), &owner_);
    const auto expectNothingOffered = [&dialog] {
        // Qt's dialog names the widgets of its page range and copy count.
        ASSERT_NE(dialog.findChild<QWidget*>(QStringLiteral("printRange")), nullptr);
        for (const char* name : {"printRange", "pagesRadioButton", "printCurrentPage", "printSelection", "from", "to",
                                 "pagesLineEdit", "copies"}) {
            const QWidget* widget = dialog.findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_FALSE(widget && widget->isVisibleTo(&dialog) && widget->isEnabled()) << name;
        }
        const auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_NE(copies, nullptr);
        EXPECT_EQ(copies->value(), 1);
    };
    dialog.show();
    // The range and the copies are on the part that "Options" opens.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("Options")))
            button->click();
    expectNothingOffered();
    // The dialog shows them again each time it is shown.
    dialog.hide();
    dialog.show();
    expectNothingOffered();
}

TEST_F(Printer, CommandsThatEndWithoutPrinting)
{
    struct Case {
        const char* what;
        bool hasPrinter, setup;
        int preview;
        std::vector<std::string> calls;  // empty: the open sheet
        const char* open;
        int previews;
        const char* message;  // the box shown, or null
    } const cases[] = {
        {"no printer", false, true, 1, {}, "GI_Sheet_Grid", 0, "No printer is installed."},
        {"set-up cancelled", true, false, 1, {}, "GI_Sheet_Grid", 0, nullptr},
        {"preview closed", true, true, 0, {}, "GI_Sheet_Grid", 1, nullptr},
        // No page at all: no preview (it would have no page to show).
        {"sheet that does not print", true, true, 1, {}, "GI_Sheet_Hidden", 0, "There is nothing to print"},
        {"empty sheet list", true, true, 1, {""}, "GI_Sheet_Grid", 0, "There is nothing to print"},
        {"no sheet of the list prints", true, true, 1, {"GI_Sheet_Hidden"}, "GI_Sheet_Grid", 0,
         "There is nothing to print"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PdfPath());
        boxes_.Clear();
        previewRuns = 0;
        hasPrinter = c.hasPrinter;
        setupAnswer = c.setup;
        previewAnswer = c.preview;
        auto sheet = Open(c.open);
        const bool all = !c.calls.empty();
        printer_->SheetCalls().clear();
        for (const std::string& call : c.calls)
            if (!call.empty())
                printer_->SheetCalls().push_back(call);
        printer_->Print(all, sheet.get());
        EXPECT_EQ(previewRuns, c.previews);
        EXPECT_FALSE(printer_->IsJobActive());
        EXPECT_TRUE(owner_.isEnabled());
        EXPECT_EQ(printer_->PrintingDialog(), nullptr);
        EXPECT_FALSE(QFile::exists(PdfPath()));
        if (c.message) {
            ASSERT_EQ(boxes_.Count(), 1u);
            EXPECT_NE(boxes_.Last().Text().find(c.message), std::string::npos) << boxes_.Last().Text();
            EXPECT_EQ(boxes_.Last().Caption(), "PG-7700AX");
        } else {
            EXPECT_EQ(boxes_.Count(), 0u);
        }
    }
}

TEST_F(Printer, AFailureToBeginTheDocumentReenablesTheOwner)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all sheets" : "open sheet");
        boxes_.Clear();
        printer_->Printer().setOutputFileName(folder_.filePath(QStringLiteral("missing/folder/sheets.pdf")));
        auto sheet = Open("GI_Sheet_Wide");
        printer_->SheetCalls() = {"GI_Sheet_Wide"};
        printer_->Print(all, sheet.get());
        RunJob();
        EXPECT_FALSE(printer_->IsJobActive());
        EXPECT_TRUE(owner_.isEnabled());
        EXPECT_EQ(printer_->PrintingDialog(), nullptr);
        ASSERT_EQ(boxes_.Count(), 1u);
        EXPECT_NE(boxes_.Last().Text().find("Printing could not start."), std::string::npos);
        EXPECT_TRUE(boxes_.Last().flags & platform::kMbIconStop);
    }
}

TEST_F(Printer, WithoutASheetNothingHappens)
{
    printer_->Print(false, nullptr);
    EXPECT_EQ(previewRuns, 0);
    EXPECT_EQ(boxes_.Count(), 0u);
    EXPECT_TRUE(owner_.isEnabled());
}

}  // namespace
