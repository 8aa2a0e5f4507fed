// File > Print and Print All Sheets in the main window, printing the model's
// sheets to a PDF file: the printed memory channel sheet holds its channels'
// names, and Print All prints every sheet of the tree that has something to
// print, one sheet per tick, with the main form usable again afterwards.
#include <QAction>
#include <QTemporaryDir>

#include "catalog/cellnames.h"
#include "image/steps.h"
#include "main_window_fixture.h"
#include "model/model_fixture.h"
#include "support/gui/pdf_printer.h"
#include "support/gui/pdf_tools.h"
#include "ui/menu.h"
#include "ui/preview.h"
#include "ui/printer.h"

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
            previewPages_ = static_cast<int>(preview.Pages().size());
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
    int previewPages_ = 0;
};

TEST_F(PrintSheets, APrintedMemoryChannelSheetHoldsItsChannelNames)
{
    AddChannel(0, 0, 145000000, "NORTH RPT");
    AddChannel(0, 1, 145500000, "SIMPLEX");
    AddChannel(0, 5, 433500000, "HILLTOP");
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    Select(GroupCall(0));
    ASSERT_EQ(SheetCall(), GroupCall(0));

    Menu(cell::CL_Menu_File_Print_Current);
    EXPECT_GT(previewPages_, 0);
    EXPECT_TRUE(form_->isEnabled());
    const std::string text = testsupport::PdfText(pdf_);
    for (const char* name : {"NORTH RPT", "SIMPLEX", "HILLTOP", "145.000000", "433.500000"})
        EXPECT_NE(text.find(name), std::string::npos) << name << " in:\n" << text.substr(0, 2000);
    EXPECT_EQ(testsupport::PdfPageCount(pdf_), previewPages_);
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
    EXPECT_EQ(testsupport::PdfPageCount(pdf_), previewPages_);
}

}  // namespace
