// File > Print and Print All Sheets in the main window, printing the model's
// sheets to a PDF file: the printed memory channel sheet holds its channels'
// names, Print All prints every sheet of the tree that has something to
// print, one sheet per tick, with the main form usable again afterwards, and
// the set-mode pages print each label beside its value under headings as
// large as on the preview.
#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include "catalog/cellnames.h"
#include "image/steps.h"
#include "main_window_fixture.h"
#include "model/model_fixture.h"
#include "platform/codepage.h"
#include "support/gui/pdf_printer.h"
#include "support/gui/pdf_tools.h"
#include "ui/grid/grid.h"
#include "ui/menus/menu.h"
#include "ui/print/preview.h"
#include "ui/print/printer.h"

namespace {

class PrintSheets : public MainWindowTest {
protected:
    PrintSheets()
    {
        Open();
        cuiPrinter& printer = *Window().Printer();
        testsupport::UsePdfPrinter(printer.Printer(), pdf_);
        printer.Host().setupPrinter = [](QPrinter&, QWidget*) { return true; };
        printer.Host().runPreview = [this](cuiPreview& preview) {
            preview.Start();
            previewPages_ = preview.Pages();
            return 1;
        };
    }

    void AddChannel(int g, int slot, std::uint32_t freq, const char* name)
    {
        AddMemoryChannelTo(main_->CurrentBytes(), g, slot, freq, kModeFm, name);
    }
    void Menu(int cellId)
    {
        QAction* item = Window().Menu()->FindItemByCellId(nullptr, cellId);
        ASSERT_NE(item, nullptr);
        item->trigger();
    }
    static std::string GroupCall(int g)
    {
        return "[St_CCGroup]GI_Sheet_MemoryCH," + std::to_string(g + 2) + "," + std::to_string(g);
    }

    QTemporaryDir folder_;
    const QString pdf_ = folder_.filePath(QStringLiteral("channels.pdf"));
    std::vector<dst_Preview> previewPages_;
};

// The lines of a printed PDF: per page, its words by their place on the page
// (words whose middles lie within half a word's height share a line), each
// line's words joined without blanks and with the ligatures the printer made
// taken apart again.
struct stPrintedLine {
    int page;
    double top;
    double height;
    std::string text;
};

std::vector<stPrintedLine> PrintedLines(const QString& pdf)
{
    std::vector<testsupport::stPdfWord> words = testsupport::PdfWords(pdf);
    const auto middle = [](const testsupport::stPdfWord& w) { return (w.top + w.bottom) / 2; };
    std::sort(words.begin(), words.end(),
              [&](const auto& a, const auto& b) { return a.page != b.page ? a.page < b.page : middle(a) < middle(b); });
    std::vector<stPrintedLine> lines;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t end = i + 1;
        while (end < words.size() && words[end].page == words[i].page &&
               middle(words[end]) - middle(words[i]) < words[i].Height() / 2)
            ++end;
        std::sort(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const auto& a, const auto& b) { return a.left < b.left; });
        stPrintedLine line{words[i].page, words[i].top, words[i].Height(), {}};
        for (; i < end; ++i)
            line.text += words[i].text;
        for (const auto& [ligature, letters] :
             {std::pair{"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}})
            for (std::size_t at; (at = line.text.find(ligature)) != std::string::npos;)
                line.text.replace(at, 3, letters);
        lines.push_back(line);
    }
    return lines;
}

std::string WithoutBlanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

TEST_F(PrintSheets, APrintedMemoryChannelSheetHoldsItsChannelNames)
{
    AddChannel(0, 0, 145000000, "NORTH RPT");
    AddChannel(0, 1, 145500000, "SIMPLEX");
    AddChannel(0, 5, 433500000, "HILLTOP");
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    Select(GroupCall(0));
    ASSERT_EQ(SheetCall(), GroupCall(0));

    Menu(cell::CL_Menu_File_Print_Current);
    EXPECT_FALSE(previewPages_.empty());
    EXPECT_TRUE(form_->isEnabled());
    const std::string text = testsupport::PdfText(pdf_);
    for (const char* name : {"NORTH RPT", "SIMPLEX", "HILLTOP", "145.000000", "433.500000"})
        EXPECT_NE(text.find(name), std::string::npos) << name << " in:\n" << text.substr(0, 2000);
    EXPECT_EQ(testsupport::PdfPageCount(pdf_), static_cast<int>(previewPages_.size()));
    EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(PrintSheets, PrintAllPrintsEverySheetOfTheTreeOneSheetPerTick)
{
    AddChannel(0, 0, 145000000, "GROUP A ONE");
    AddChannel(1, 0, 146000000, "GROUP B ONE");
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    Select(GroupCall(1));

    Menu(cell::CL_Menu_File_Print_All);
    cuiPrinter& printer = *Window().Printer();
    ASSERT_TRUE(printer.IsJobActive());
    EXPECT_FALSE(form_->isEnabled());
    const std::size_t sheets = printer.SheetCalls().size();
    EXPECT_GT(sheets, 10u) << "every sheet call of the tree";
    for (std::size_t tick = 0; tick <= sheets && printer.IsJobActive(); ++tick)
        printer.OnJobTimer();
    EXPECT_FALSE(printer.IsJobActive());
    EXPECT_TRUE(form_->isEnabled());

    const std::string text = testsupport::PdfText(pdf_);
    EXPECT_NE(text.find("GROUP A ONE"), std::string::npos);
    EXPECT_NE(text.find("GROUP B ONE"), std::string::npos);
    EXPECT_EQ(testsupport::PdfPageCount(pdf_), static_cast<int>(previewPages_.size()));
}

TEST_F(PrintSheets, SetModePagesPrintEachLabelBesideItsValueUnderLegibleHeadings)
{
    for (const int language : {0, 1})
    for (const int points : {8, 10, 12})
    for (const char* call : {"[St_Common]GI_Sheet_DVGateway,218,0", "[St_Common]GI_Sheet_Digital,220,0",
                             "[St_Common]GI_Sheet_Picture,223,0", "[St_Common]GI_Sheet_GPS,300,0",
                             "[St_Common]GI_Sheet_Common,310,0", "[St_Common]GI_Sheet_AB_Band,320,0"}) {
        SCOPED_TRACE(std::string(call) + (language ? " ja " : " en ") + std::to_string(points) + " pt");
        if (Environ().languageOption != language)
            UseLanguage(language);
        Environ().printerFontSize = points;
        Select(call);
        ASSERT_EQ(SheetCall(), call);
        // The sheet's captions: a heading spans its row, a label heads it.
        cuiSheet& sheet = *Window().Sheet();
        const cuiGrid& grid = *sheet.Grid();
        std::vector<std::string> headings, captions;
        for (int r = 0; r < grid.RowCount(); ++r) {
            // Captions are in the program's code page, the PDF's text in UTF-8.
            const auto caption = [&](int c) {
                return WithoutBlanks(
                    platform::DecodeDisplayText(sheet.GetCell(c, r)->GetCaption(), language == 1).toStdString());
            };
            const std::string first = caption(0);
            const bool heading = sheet.GetCell(1, r)->layoutFlags & cmcCellObj::kJoinLeft;
            if (heading)
                headings.push_back(first);
            for (int c = 0; c < (r < grid.FixedRows() ? grid.ColCount() : 1); ++c)
                captions.push_back(caption(c));
        }
        ASSERT_FALSE(headings.empty());

        QFile::remove(pdf_);
        Menu(cell::CL_Menu_File_Print_Current);
        ASSERT_FALSE(previewPages_.empty());
        // Every page holds the labels: in a fixed column repeated on each page,
        // or in the first column of a page that starts with it.
        for (const dst_Preview& page : previewPages_)
            EXPECT_TRUE(grid.FixedCols() > 0 || page.firstCol == 0)
                << "the page from row " << page.firstRow << " starts at column " << page.firstCol;

        // On paper every line between the frame's first and last line of a
        // page begins with a caption: no value stands apart from its label.
        const std::vector<stPrintedLine> lines = PrintedLines(pdf_);
        std::vector<double> labelHeights;
        std::map<std::string, double> headingHeights;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            const stPrintedLine& line = lines[i];
            if (line.page != lines[i - 1].page || line.page != lines[i + 1].page)
                continue;
            EXPECT_TRUE(std::any_of(
                captions.begin(), captions.end(),
                [&](const std::string& caption) { return !caption.empty() && line.text.rfind(caption, 0) == 0; }))
                << "page " << line.page << ": " << line.text;
            if (std::find(headings.begin(), headings.end(), line.text) != headings.end())
                headingHeights[line.text] = line.height;
            else
                labelHeights.push_back(line.height);
        }
        // The headings at the size the preview gives them: 12 pixels beside
        // labels of the printer's font size (10 points: 13 pixels).
        ASSERT_FALSE(labelHeights.empty());
        std::nth_element(labelHeights.begin(), labelHeights.begin() + labelHeights.size() / 2, labelHeights.end());
        const double labelHeight = labelHeights[labelHeights.size() / 2];
        for (const std::string& heading : headings) {
            const auto printed = headingHeights.find(heading);
            ASSERT_NE(printed, headingHeights.end()) << heading;
            // The Japanese font's boxes are taller than its letters: legible is
            // what counts there.
            if (language == 0) {
                EXPECT_NEAR(printed->second / labelHeight, 12.0 / (points * 96.0 / 72.0), 0.06) << heading;
            }
            EXPECT_GT(printed->second / labelHeight, 0.5) << heading;
        }
    }
}

}  // namespace
