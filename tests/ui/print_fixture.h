#pragma once
// A printer over sheets of a small catalog, printing to a PDF file at 600 dpi
// on A4 paper (support/gui/pdf_printer.h). The set-up dialog is
// skipped and the preview answers from the test. By default the sheets lay
// out on a recording canvas at 600 dpi (fixed metrics: a byte 42 pixels wide
// and a line 85 high at 10 points), so that page counts are exact; a test
// that prints for real puts the printer's own canvas back.
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "settings/environ.h"
#include "sheet_fixture.h"
#include "support/gui/pdf_printer.h"
#include "support/scripted_msgbox.h"
#include "ui/print/preview.h"
#include "ui/print/printer.h"

namespace printtest {

constexpr int kDpi = testsupport::kPdfDpi;

}  // namespace printtest

// Catalog lines made by a test, with the pointers a catalog source takes.
struct stCatalogLines {
    explicit stCatalogLines(std::vector<std::string> made) : lines(std::move(made))
    {
        for (const std::string& line : lines)
            pointers.push_back(line.c_str());
    }
    std::vector<std::string> lines;
    std::vector<const char*> pointers;
};

class PrintTest : public SheetTest {
protected:
    PrintTest(const char* const* lines, std::size_t count) : SheetTest(lines, count)
    {
        cmcGTex::Instance().Reset();
        SelectCatalog(cmcGTex::Instance(), false, false);
        savedPoints_ = Environ().printerFontSize;
        Environ().printerFontSize = 10;
        printer_ = std::make_unique<cuiPrinter>(&owner_, nullptr, Host());
        testsupport::UsePdfPrinter(printer_->Printer(), PdfPath());
        printer_->SetPrinterCanvas(std::make_unique<cuiRecordingCanvas>(printtest::kDpi));
    }

    ~PrintTest() override
    {
        printer_.reset();
        Environ().printerFontSize = savedPoints_;
        cmcGTex::Instance().Reset();
    }

    cuiPrintHost Host()
    {
        cuiPrintHost host;
        host.createSheet = [this](QWidget* parent, const std::string& call) {
            ++sheetsMade;
            const stSheetCall parts = SplitSheetCall(call);
            auto sheet = std::make_unique<cuiSheet>(parent, nullptr, 0, 0, &catalog_, parts.name, markImages_);
            sheet->SetCallText(call);
            sheet->SetParam(parts.param);
            return sheet;
        };
        host.documentPath = [] { return std::string("/home/ham/My Radio.vqd"); };
        host.versionText = [] { return std::string("1.10"); };
        host.hasPrinter = [this] { return hasPrinter; };
        host.setupPrinter = [this](QPrinter&, QWidget*) { return setupAnswer; };
        host.runPreview = [this](cuiPreview& preview) {
            preview.Start();
            previewPages = preview.Pages();
            ++previewRuns;
            if (inPreview)
                inPreview(preview);
            return previewAnswer;
        };
        return host;
    }

    // The printer's own canvas, drawing on the PDF.
    void PrintForReal() { printer_->SetPrinterCanvas(std::make_unique<cuiPainterCanvas>(&printer_->Printer())); }
    cuiRecordingCanvas& Recorded() { return static_cast<cuiRecordingCanvas&>(printer_->PrinterCanvas()); }
    QString PdfPath() const { return folder_.filePath(QStringLiteral("sheets.pdf")); }

    // A built screen sheet of `call`, as the main window hands it to Print.
    std::unique_ptr<cuiSheet> Open(const std::string& call)
    {
        auto sheet = Host().createSheet(&owner_, call);
        BuildShown(*sheet);
        return sheet;
    }

    // Runs the all-sheets job to its end, tick by tick.
    void RunJob(int maxTicks = 100)
    {
        for (int i = 0; i < maxTicks && printer_->IsJobActive(); ++i)
            printer_->OnJobTimer();
    }

    QTemporaryDir folder_;
    testsupport::ScriptedMessageBox boxes_;
    std::unique_ptr<cuiPrinter> printer_;
    bool hasPrinter = true;
    bool setupAnswer = true;
    int previewAnswer = 1;
    int previewRuns = 0;
    int sheetsMade = 0;
    std::vector<dst_Preview> previewPages;
    std::function<void(cuiPreview&)> inPreview;

private:
    int savedPoints_;
};
