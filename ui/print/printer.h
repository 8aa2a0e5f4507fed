#pragma once
// Printing sheets. A sheet is never printed from the grid on the screen: each
// one is built anew from its call text on a hidden host widget, laid out at
// the printer's resolution, cut into pages of column and row bands and drawn
// cell by cell through the sheet's own DrawCell. Every page repeats the
// sheet's fixed rows and columns inside a frame: the sheet title and the
// program's version line at the top, the maker's name at the bottom, each
// set off by a rule. A page too big for the paper is laid out again with a
// smaller font, at most three times.
//
// A print command first shows the print preview (ui/print/preview.h); printing
// starts only from its Print button. The open sheet prints at once; the
// all-sheets job prints one sheet per tick of a 50 ms timer behind a small
// printing dialog whose Cancel button stops before the next page.
//
// Page rectangles are {left, top, right, bottom} in printer pixels, with
// (0, 0) at the top left of the printable area.
#include <QDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/grid/canvas.h"

class QWidget;
class cmcTask;
class cuiImageList;
class cuiPreview;
class cuiSheet;

// What printing needs of the layers above it, installed by the main window.
// The three platform hooks may be left empty: the printer check then passes
// (a PDF file is always a destination), the set-up is the platform's print
// dialog and the preview runs modally.
struct cuiPrintHost {
    // The sheet of a call, not yet built (the sheet factory).
    std::function<std::unique_ptr<cuiSheet>(QWidget* parent, const std::string& call)> createSheet;
    // The document's path; its file name names the print job.
    std::function<std::string()> documentPath;
    // The program's version text, for the frame's top line.
    std::function<std::string()> versionText;

    std::function<bool()> hasPrinter;
    // False when the user cancelled.
    std::function<bool(QPrinter& printer, QWidget* owner)> setupPrinter;
    // 1 when the user pressed Print.
    std::function<int(cuiPreview& preview)> runPreview;
};

// The set-up dialog of a print command: the platform's print dialog without
// the choices that printing does not follow. Every page is printed, once, so
// it offers no page range and shows the copy count 1 without letting it be
// changed.
class cuiPrintSetupDialog : public QPrintDialog {
public:
    cuiPrintSetupDialog(QPrinter* printer, QWidget* owner);
    void setVisible(bool visible) override;
};

// Keeps a window of the print command above the owner's window without
// making it the owner's child (the owner is disabled while a print runs,
// which would disable its children too).
void KeepAboveOwner(QWidget* form, QWidget* owner);

// The page rectangle inside the catalog's margins ("L,T,R,B" in millimetres)
// on a printable area of pageWidth x pageHeight pixels at dpi.
cuiRect PrintMargins(const std::string& spec, int dpi, int pageWidth, int pageHeight);

// The bands of a sheet: counts of consecutive non-fixed columns (rows) that
// share a page with the fixed ones. A band never ends in front of a title
// cell joined to its left neighbour (columns) or a fixed-column cell with a
// second "Comb" value (rows); a column or row larger than the body gets a
// band of its own.
struct stPageBands {
    std::vector<int> cols;
    std::vector<int> rows;
};
stPageBands Paginate(cuiSheet& sheet, const cuiRect& body);

class cuiPrinter {
public:
    static constexpr int kJobTimerMs = 50;
    // Fit passes of one page: three measured, the last one taken as it is.
    static constexpr int kFitPasses = 3;

    // The owner (the main form) is disabled while a print runs. The images
    // are the main tool bar's (the preview's page buttons); they and the
    // owner must outlive the printer.
    cuiPrinter(QWidget* owner, const cuiImageList* toolBarImages, cuiPrintHost host);
    ~cuiPrinter();
    cuiPrinter(const cuiPrinter&) = delete;
    cuiPrinter& operator=(const cuiPrinter&) = delete;

    // The print command for the open sheet, or with allSheets for every call
    // of the sheet-call list (filled by the caller). Nothing without a sheet.
    void Print(bool allSheets, cuiSheet* sheet);

    // Lays one sheet out on pages and returns their number. Unless
    // measureOnly the pages go to the printer (inside a document begun by
    // the caller); with toPreview each is recorded in the running preview.
    int PrintSheetPages(const std::string& call, const cuiRect& margins, bool measureOnly, bool toPreview);
    // The page frame on the printer, or with toPreview on the preview's page
    // bitmap; returns the body rectangle for the cells. A title that would
    // reach the version line is cut before it with an ellipsis.
    cuiRect DrawFrame(cuiSheet& sheet, const cuiRect& margins, bool measureOnly, bool toPreview);
    // Draws or measures one page's cells (the fixed rows and columns, then
    // the bands) from the origin's top left; returns the rectangle they cover.
    static cuiRect DrawPageCells(cuiSheet& sheet, const cuiRect& origin, int firstCol, int firstRow, int colCount,
                                 int rowCount, bool measureOnly);

    // Pages of the sheet-call list, or of one call (0 unless the sheet handed
    // to Print can print); the Preview forms record them and run the preview.
    int CountListPages(const cuiRect& margins);
    int PreviewList(const cuiRect& margins);
    int CountSheetPages(const std::string& call, const cuiRect& margins);
    int PreviewSheet(const std::string& call, const cuiRect& margins);

    void OnJobTimer();
    void OnCancelClick() { cancelRequested_ = true; }

    // ---- state
    std::vector<std::string>& SheetCalls() { return sheetCalls_; }
    // The platform printer every command prints on.
    QPrinter& Printer() { return *printer_; }
    // The canvas the sheets lay out and print on: over the printer, or for
    // tests one with fixed metrics.
    cuiCanvas& PrinterCanvas() { return *printerCanvas_; }
    void SetPrinterCanvas(std::unique_ptr<cuiCanvas> canvas) { printerCanvas_ = std::move(canvas); }
    QWidget* Owner() const { return owner_; }
    cuiPrintHost& Host() { return host_; }
    const cuiImageList* ToolBarImages() const { return toolBarImages_; }
    // The preview of the running command; a preview attaches itself while it exists.
    cuiPreview* Preview() const { return preview_; }
    void SetPreview(cuiPreview* preview) { preview_ = preview; }
    QDialog* PrintingDialog() const { return printingDialog_; }
    bool IsJobActive() const { return jobActive_; }
    const cuiRect& JobMargins() const { return margins_; }
    cmcTask& JobTimer() { return *jobTimer_; }

private:
    std::unique_ptr<cuiSheet> MakeSheet(QWidget* host, const std::string& call, int fontHeight);
    bool BeginDoc();
    void EndDoc();
    void NewPage();
    void CreatePrintingDialog();
    void ShowPrintingDialog();
    // Owner usable again, printing dialog gone.
    void EndCommand();
    // The message box of a print command, captioned with the program title.
    void ShowPrintMessage(const char* key, unsigned icon);

    QPointer<QWidget> owner_;
    const cuiImageList* toolBarImages_;
    cuiPrintHost host_;
    bool pageStarted_ = false;
    bool cancelRequested_ = false;
    bool jobActive_ = false;
    cuiRect margins_;
    std::size_t jobIndex_ = 0;
    QPointer<QDialog> printingDialog_;
    cuiSheet* sheet_ = nullptr;  // only while Print runs
    std::vector<std::string> sheetCalls_;
    cmcTask* jobTimer_;
    cuiPreview* preview_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<cuiCanvas> printerCanvas_;
    std::unique_ptr<QPainter> painter_;
};
