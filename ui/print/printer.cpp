/*
 * Runs a print command from setup to output. Print gets the printer from the host's hook or a
 * print dialog, works out the margins, counts the pages by laying the sheets out without drawing,
 * fills a preview with the pages and runs it. It prints only when the preview returns 1: the open
 * sheet at once, or a list of sheets one per job timer tick. PrintSheetPages is the one path for
 * counting, previewing and printing. It builds a hidden sheet on the printer canvas, measures the
 * frame, splits columns and rows into bands, shrinks the font until each page's cells fit the
 * body, then draws or records the page. From setup until EndCommand the owner stays disabled and
 * the printing dialog exists.
 */
#include "ui/print/printer.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPaintEngine>
#include <QPushButton>
#include <QSpinBox>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/textutil.h"
#include "bus/evman.h"
#include "bus/task.h"
#include "catalog/gtex.h"
#include "platform/codepage.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "settings/language.h"
#include "settings/msgbox.h"
#include "ui/grid/grid.h"
#include "ui/menus/flector.h"
#include "ui/print/preview.h"
#include "ui/sheet/sheet.h"

namespace {

// PrintMargins multiplies millimetres by dpi and this factor: 10 mm at 600 dpi gives 10 * 600 *
// 0.03937 = 236.2, cut to 236 pixels.
constexpr double kInchPerMm = 0.03937007874015748;
// With 72 points to the inch, CharHeight(10, 600) is -(6000 / 72) = -83 after integer division.
constexpr int kPointsPerInch = 72;

cmcGTex& Catalog() { return cmcGTex::Instance(); }

// Catalog text goes through the platform's display decoding, with a flag that is set in the
// Japanese environment.
QString ShownText(const std::string& text) { return platform::DecodeDisplayText(text, IsJapaneseEnvironment() != 0); }

// The character height in device pixels of a font of `points` at dpi
// (negative, as a font height that means the character height).
int CharHeight(int points, int dpi) { return -(points * dpi / kPointsPerInch); }

// The ellipsis character of the canvas's code page.
constexpr std::string_view kEllipsisCp932 = "\x81\x63";
constexpr std::string_view kEllipsisCp1252 = "\x85";

// The text as it fits in `room` pixels on the canvas: whole when it does,
// else as many whole characters as fit before an ellipsis (a double-byte
// character is never split), without the blanks in front of the ellipsis.
std::string FitTextWithEllipsis(cuiCanvas& canvas, std::string_view text, int room)
{
    // When the whole text fits it comes back unchanged, so short titles are never measured again.
    if (canvas.TextWidth(text) <= room)
        return std::string(text);
    // The ellipsis follows the canvas's code page, so it is measured with the same bytes it is
    // drawn with.
    const std::string_view ellipsis = canvas.IsJapanese() ? kEllipsisCp932 : kEllipsisCp1252;
    std::string cut(text);
    while (!cut.empty()) {
        const std::size_t last = cut.size() - 1;
        // Each turn drops one character from the end; in the Japanese code page a last byte of
        // kind 2 takes the byte before it too, which keeps a double-byte character whole.
        cut.resize(canvas.IsJapanese() && GetSjisByteKind(cut, last) == 2 ? last - 1 : last);
        // Blanks in front of the cut are removed, so "ab  cd" that fits only to "ab  " shows as
        // "ab" plus the ellipsis.
        while (!cut.empty() && cut.back() == ' ')
            cut.pop_back();
        const std::string shown = cut + std::string(ellipsis);
        if (canvas.TextWidth(shown) <= room)
            return shown;
    }
    // The ellipsis alone is tried when the last character goes; when even that does not fit, an
    // empty string is drawn.
    return {};
}

// The printing dialog: a label and a Cancel button, no border icons.
class cuiPrintingDialog : public QDialog {
public:
    // Only the title hint is set with CustomizeWindowHint, so the title bar has no close or other
    // buttons; the same callback serves the Cancel button.
    explicit cuiPrintingDialog(std::function<void()> cancel)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), cancel_(std::move(cancel))
    {}

protected:
    // Escape cancels as the Cancel button does; the dialog stays until the
    // print ends.
    void reject() override { cancel_(); }

private:
    // reject calls this instead of closing, so Escape never hides the dialog while pages are
    // printed.
    std::function<void()> cancel_;
};

}  // namespace

// Page range and collation are turned off and one copy is set, so a job always prints every page
// once.
cuiPrintSetupDialog::cuiPrintSetupDialog(QPrinter* printer, QWidget* owner) : QPrintDialog(printer, owner)
{
    setOption(PrintPageRange, false);
    setOption(PrintCollateCopies, false);
    printer->setCopyCount(1);
}

void cuiPrintSetupDialog::setVisible(bool visible)
{
    // The base class runs first, so the platform's widgets exist when they are searched for; a
    // widget that is not found is left alone.
    QPrintDialog::setVisible(visible);
    if (!visible)
        return;
    // The platform's dialog shows its page range and copy count whatever its
    // options say, each time it is shown.
    if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
        range->hide();
    // The copy box is reset to 1 and locked, matching the copy count set in the constructor.
    if (auto* copies = findChild<QSpinBox*>(QStringLiteral("copies"))) {
        copies->setValue(1);
        copies->setEnabled(false);
    }
}

// The form becomes transient for the owner's top-level window, which keeps it above that window;
// without an owner nothing changes.
void KeepAboveOwner(QWidget* form, QWidget* owner)
{
    if (!owner)
        return;
    // winId creates the native window, so that windowHandle is not null on the next line.
    form->winId();
    if (owner->window()->windowHandle() && form->windowHandle())
        form->windowHandle()->setTransientParent(owner->window()->windowHandle());
}

// The spec holds four comma-separated millimetre fields, left, top, right and bottom; right and
// bottom count in from the page's far edges. With "10,10,10,10" at 600 dpi and a page 4960 wide,
// left is 236 and right is 4960 - 236.2 = 4723.8, cut to 4723.
cuiRect PrintMargins(const std::string& spec, int dpi, int pageWidth, int pageHeight)
{
    int mm[4];
    for (int i = 0; i < 4; ++i) {
        std::string field = GetFieldString(spec, ',', i);
        mm[i] = LeadingInt(TrimBlanks(field));
    }
    const auto pixels = [dpi](int millimetres) { return static_cast<double>(millimetres * dpi) * kInchPerMm; };
    return {static_cast<int>(pixels(mm[0])), static_cast<int>(pixels(mm[1])),
            static_cast<int>(pageWidth - pixels(mm[2])), static_cast<int>(pageHeight - pixels(mm[3]))};
}

namespace {

// One direction of the pagination: the bands of the sizes from `first` on,
// each filling `room` after the fixed size; a band ends only in front of a
// break point.
template <typename Size, typename Breaks>
std::vector<int> Bands(int first, int count, int fixedSize, int room, Size size, Breaks isBreak)
{
    // A break at item i lets the band end in front of it. Example: fixed 20, room 100, five items
    // of 30 from index 1, all breaks. The running sum 50, 80, 110 passes room at the third item,
    // so the band takes two items. The same holds from index 3; the last item ends the list alone,
    // giving bands {2, 2, 1}.
    std::vector<int> bands;
    for (int x = first; x < count;) {
        int running = fixedSize;
        int chosen = 0;
        bool ended = false;
        for (int i = 0; x + i < count; ++i) {
            running += size(x + i);
            if (isBreak(x + i))
                chosen = i;
            // Overflow ends a band only after a break past its first item, so one item wider than
            // room, or a run without breaks, stays in one band that is wider than room.
            if (chosen > 0 && running > room) {
                ended = true;
                break;
            }
        }
        // The loop reached the end without overflowing, so every remaining item joins this band.
        if (!ended)
            chosen = count - x;
        chosen = std::max(chosen, 1);
        bands.push_back(chosen);
        x += chosen;
    }
    return bands;
}

}  // namespace

stPageBands Paginate(cuiSheet& sheet, const cuiRect& body)
{
    const cuiGrid& grid = *sheet.Grid();
    const int fixedCols = grid.FixedCols();
    const int fixedRows = grid.FixedRows();
    int fixedWidth = 0;
    // The fixed columns and rows are printed on every page, so their total is counted against each
    // band's room.
    for (int c = 0; c < fixedCols; ++c)
        fixedWidth += grid.ColWidth(c);
    int fixedHeight = 0;
    for (int r = 0; r < fixedRows; ++r)
        fixedHeight += grid.RowHeight(r);

    stPageBands bands;
    // A title cell joined to its left neighbour keeps its column with it.
    bands.cols = Bands(
        fixedCols, grid.ColCount(), fixedWidth, body.Width(), [&](int c) { return grid.ColWidth(c); },
        [&](int c) {
            for (int r = 0; r < fixedRows; ++r)
                if (sheet.GetCell(c, r)->layoutFlags & cmcCellObj::kJoinLeft)
                    return false;
            return true;
        });
    // A row whose fixed cells combine it with others stays with them.
    bands.rows = Bands(
        fixedRows, grid.RowCount(), fixedHeight, body.Height(), [&](int r) { return grid.RowHeight(r); },
        [&](int r) {
            for (int c = 0; c < fixedCols; ++c)
                if (sheet.GetCell(c, r)->comb[1] != 0)
                    return false;
            return true;
        });
    return bands;
}

// ---- The printer object -----------------------------------------------------------------

cuiPrinter::cuiPrinter(QWidget* owner, const cuiImageList* toolBarImages, cuiPrintHost host)
    : owner_(owner),
      toolBarImages_(toolBarImages),
      host_(std::move(host)),
      jobTimer_(new cmcTask),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The catalog's margins are laid inside the printable area, so the
    // printer adds none of its own beyond what the device needs.
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // One canvas over the printer serves both measuring and drawing; BeginDoc ties it to each
    // document's painter.
    printerCanvas_ = std::make_unique<cuiPainterCanvas>(printer_.get());
    // Each tick prints one sheet of a list job, and nothing more happens while jobActive_ is
    // false.
    jobTimer_->SetCallback([this](cmcTask*) { OnJobTimer(); });
    jobTimer_->SetInterval(-1);
    jobTimer_->SetInterval(kJobTimerMs);
}

cuiPrinter::~cuiPrinter()
{
    // The timer's callback uses this object, so the timer is detached and disposed first.
    jobTimer_->Detach();
    cmcTask::Dispose(jobTimer_);
    // A document that is still open is ended, canvas first and then painter, in the same order as
    // EndDoc.
    if (painter_ && painter_->isActive()) {
        printerCanvas_->End();
        painter_->end();
    }
    delete printingDialog_.data();
}

// Trailing newlines are removed; the box is owned by the active window, so it sits over the
// preview or dialog that is open, and falls back to the owner.
void cuiPrinter::ShowPrintMessage(const char* key, unsigned icon)
{
    std::string text = GetCatalogText(Catalog(), key);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    ShowAppMessageBox(QApplication::activeWindow() ? QApplication::activeWindow() : owner_.data(), text,
                      icon | platform::kMbOk);
}

void cuiPrinter::Print(bool allSheets, cuiSheet* sheet)
{
    // An EndEditing event goes out before anything is read from the sheet.
    cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
    // The owner is disabled while a job prints; nothing starts meanwhile.
    if (!sheet || jobActive_)
        return;
    sheet->SaveColWidths();
    sheet_ = sheet;
    const QPointer<cuiGrid> sheetGrid = sheet->Grid();
    const std::string call = sheet->GetCallText();
    // sheet_ is cleared on every way out of Print, so it points at a sheet only during this call;
    // list jobs printed later by the timer do not use it.
    struct Forget {
        cuiSheet*& sheet;
        ~Forget() { sheet = nullptr; }
    } forget{sheet_};

    // Without a hasPrinter hook a printer is taken to be present.
    if (!(host_.hasPrinter ? host_.hasPrinter() : true)) {
        ShowPrintMessage("GI_Sys_Printer_NoPrinter", platform::kMbIconStop);
        return;
    }
    // The job's name in the print queue; the print dialog also names a PDF
    // file after it.
    const std::string path = host_.documentPath ? host_.documentPath() : std::string();
    printer_->setDocName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName());
    // A cancelled setup returns here before the owner is disabled, so nothing needs to be undone.
    const bool setUp = host_.setupPrinter ? host_.setupPrinter(*printer_, owner_)
                                          : cuiPrintSetupDialog(printer_.get(), owner_).exec() == QDialog::Accepted;
    if (!setUp)
        return;

    if (owner_)
        owner_->setEnabled(false);
    cancelRequested_ = false;
    CreatePrintingDialog();
    pageStarted_ = false;
    printer_->setCopyCount(1);
    printerCanvas_->SetJapanese(IsJapaneseEnvironment() != 0);
    // Margins are computed after setup, so the chosen paper size and resolution are used.
    const cuiRect margins = PrintMargins(Catalog().GetLine("GI_Sys_Printer_Margins", 0), printer_->logicalDpiY(),
                                         printer_->width(), printer_->height());

    int result = 0;
    {
        // The preview lives only in this block and is destroyed before any printing starts.
        cuiPreview preview(*this, Catalog().GetLine("GI_Sys_AppTitle", 0));
        const int pages = allSheets ? CountListPages(margins) : CountSheetPages(call, margins);
        // Without a page there is nothing to preview or print.
        if (pages > 0) {
            preview.InitPages(pages);
            result = allSheets ? PreviewList(margins) : PreviewSheet(call, margins);
        } else {
            ShowPrintMessage("GI_Sys_Printer_NothingToPrint", platform::kMbIconInformation);
        }
    }
    // Any result but 1 (closed without Print, or no pages at all) ends the command without
    // printing.
    if (result != 1) {
        EndCommand();
        return;
    }

    // A list only arms the job: margins_ keeps the margins for the ticks, and the owner stays
    // disabled until the timer's EndCommand.
    if (allSheets) {
        ShowPrintingDialog();
        jobIndex_ = 0;
        margins_ = margins;
        jobActive_ = true;
        return;
    }
    // The open sheet (gone only if something closed it meanwhile).
    if (sheetGrid && sheet->CanPrint()) {
        ShowPrintingDialog();
        if (BeginDoc()) {
            PrintSheetPages(call, margins, false, false);
            EndDoc();
        }
    }
    EndCommand();
}

void cuiPrinter::OnJobTimer()
{
    if (!jobActive_)
        return;
    // The document begins on the first tick; when that fails the list is dropped and the command
    // ends.
    if (jobIndex_ == 0 && !BeginDoc()) {
        jobActive_ = false;
        sheetCalls_.clear();
        EndCommand();
        return;
    }
    // One sheet is printed per tick, so the event loop runs between sheets.
    if (jobIndex_ < sheetCalls_.size()) {
        const std::string call = sheetCalls_[jobIndex_];
        PrintSheetPages(call, margins_, false, false);
        ++jobIndex_;
    }
    // An empty list ends at once.
    if (jobIndex_ >= sheetCalls_.size()) {
        EndDoc();
        jobActive_ = false;
        sheetCalls_.clear();
        EndCommand();
    }
}

bool cuiPrinter::BeginDoc()
{
    // A new painter is made for each document and dropped in EndDoc.
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        ShowPrintMessage("GI_Sys_Printer_BeginFailed", platform::kMbIconStop);
        return false;
    }
    // The printer's engine outlives a document and keeps the pen the last one
    // ended with, while a new painter takes its own default pen as already
    // set: the whole state goes to the engine with the first drawing.
    painter_->paintEngine()->setDirty(QPaintEngine::AllDirty);
    // pageStarted_ is reset so that the document's first page does not call newPage, and no blank
    // page leads.
    printerCanvas_->Begin(painter_.get());
    pageStarted_ = false;
    return true;
}

void cuiPrinter::EndDoc()
{
    if (!painter_)
        return;
    printerCanvas_->End();
    painter_->end();
    painter_.reset();
}

// Called only between pages; PrintSheetPages checks pageStarted_ first.
void cuiPrinter::NewPage()
{
    printer_->newPage();
    // A new page starts without the painter's old font.
    printerCanvas_->Begin(painter_.get());
}

void cuiPrinter::EndCommand()
{
    // Every path out of Print after the owner was disabled ends here, so the owner is always
    // enabled again.
    if (owner_) {
        owner_->setEnabled(true);
        owner_->activateWindow();
        owner_->setFocus();
    }
    delete printingDialog_.data();
}

void cuiPrinter::CreatePrintingDialog()
{
    delete printingDialog_.data();
    // The dialog is made hidden; it is shown only when printing really starts.
    auto* dialog = new cuiPrintingDialog([this] { OnCancelClick(); });
    printingDialog_ = dialog;
    dialog->setWindowTitle(ShownText(Catalog().GetLine("GI_Sys_Printer_PrintingDialog", 0)));
    ApplyDialogFont(dialog);
    auto* label = new QLabel(dialog);
    label->setTextFormat(Qt::PlainText);
    label->setText(ShownText(Catalog().GetLine("GI_Sys_Printer_PrintingDialog", 1)));
    label->adjustSize();
    auto* cancel = new QPushButton(ShownText(Catalog().GetLine("GI_Sys_Printer_PrintingDialog", 2)), dialog);
    cancel->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [this] { OnCancelClick(); });
    // Sizes come from the label. With lw 200, lh 20 and bh 30, the button is 240 wide, the dialog
    // 400 by 150, the label at (100, 40) and the button at (80, 105).
    const int lw = label->width();
    const int lh = label->height();
    const int bw = static_cast<int>(lw * 1.2);
    const int bh = cancel->sizeHint().height();
    cancel->resize(bw, bh);
    const int cw = 2 * lw;
    const int ch = 3 * (lh + bh);
    dialog->setFixedSize(cw, ch);
    label->move((cw - lw) / 2, 2 * lh);
    cancel->move((cw - bw) / 2, static_cast<int>(ch - 1.5 * bh));
    if (owner_)
        CenterFormOver(dialog, owner_);
    KeepAboveOwner(dialog, owner_);
}

void cuiPrinter::ShowPrintingDialog()
{
    if (!printingDialog_)
        return;
    printingDialog_->show();
    // Painted before the pages take the thread.
    QCoreApplication::processEvents();
}

// ---- Laying a sheet out -------------------------------------------------------------------

std::unique_ptr<cuiSheet> cuiPrinter::MakeSheet(QWidget* host, const std::string& call, int fontHeight)
{
    // The font height is set before Build, so the sheet lays its cells out at that height.
    std::unique_ptr<cuiSheet> sheet = host_.createSheet(host, call);
    sheet->SetPrinter(printerCanvas_.get());
    sheet->SetBasicFontSize(fontHeight);
    sheet->Build();
    return sheet;
}

int cuiPrinter::PrintSheetPages(const std::string& call, const cuiRect& margins, bool measureOnly, bool toPreview)
{
    // The host is never shown; the sheets made on it are declared after it and so are destroyed
    // before it.
    QWidget host;  // never shown
    int height = CharHeight(Environ().printerFontSize, printerCanvas_->PixelsPerInch());
    std::unique_ptr<cuiSheet> sheet = MakeSheet(&host, call, height);
    // The frame is only measured here to give the body that the cells must fit.
    const cuiRect body = DrawFrame(*sheet, margins, true, false);
    // Bands are computed once at the starting font; later shrinking keeps them.
    const stPageBands bands = Paginate(*sheet, body);
    const int colCount = sheet->Grid()->ColCount();
    const int rowCount = sheet->Grid()->RowCount();

    int pages = 0;
    bool stop = false;
    int rowStart = sheet->Grid()->FixedRows();
    for (std::size_t rb = 0; !stop && rowStart < rowCount && rb < bands.rows.size(); ++rb) {
        int colStart = sheet->Grid()->FixedCols();
        for (std::size_t cb = 0; !stop && colStart < colCount && cb < bands.cols.size(); ++cb) {
            cuiRect extent = body;
            // Each pass that overflows scales the font by the smaller ratio and rebuilds the
            // sheet. Body 4000 by 6000 with an extent of 5000 by 6000 gives min(1.0, 0.8) = 0.8,
            // so 83 becomes 66. Pass 0 stops without measuring, so the last rebuild is used even
            // if it still overflows.
            for (int pass = kFitPasses; pass >= 0; --pass) {
                if (!sheet)
                    sheet = MakeSheet(&host, call, height);
                if (!sheet->CanPrint() || cancelRequested_ || pass == 0)
                    break;
                extent = DrawPageCells(*sheet, body, colStart, rowStart, bands.cols[cb], bands.rows[rb], true);
                // A zero-size extent is widened to 1 pixel, so the ratios below never divide by
                // zero.
                if (extent.bottom <= extent.top)
                    extent.bottom = extent.top + 1;
                if (extent.right <= extent.left)
                    extent.right = extent.left + 1;
                if (extent.right <= body.right && extent.bottom <= body.bottom)
                    break;
                // height is never reset, so later pages of this sheet start from the font that
                // fitted earlier pages.
                const double factor = std::min(static_cast<double>(body.Height()) / extent.Height(),
                                               static_cast<double>(body.Width()) / extent.Width());
                // A font of height 0 would take the system's size: at least 1 pixel.
                height = std::max(1, static_cast<int>(std::abs(height) * factor));
                sheet.reset();
            }
            // A sheet that cannot print, or a cancel request, stops both loops; the pages counted
            // so far are returned.
            if (!sheet->CanPrint() || cancelRequested_) {
                stop = true;
                break;
            }
            if (!measureOnly) {
                if (pageStarted_)
                    NewPage();
                const cuiRect drawBody = DrawFrame(*sheet, margins, false, false);
                DrawPageCells(*sheet, drawBody, colStart, rowStart, bands.cols[cb], bands.rows[rb], false);
                pageStarted_ = true;
            }
            // The preview records the extent of the last measurement, in printer pixels, for its
            // own fitting.
            if (toPreview && preview_) {
                preview_->AddPage(call, margins, colStart, rowStart, bands.cols[cb], bands.rows[rb], extent);
                preview_->PageAdded();
            }
            ++pages;
            colStart += bands.cols[cb];
        }
        rowStart += bands.rows[rb];
    }
    return pages;
}

cuiRect cuiPrinter::DrawFrame(cuiSheet& sheet, const cuiRect& margins, bool measureOnly, bool toPreview)
{
    // The bitmap canvas is used only when toPreview is set and a preview exists; otherwise the
    // printer canvas is used.
    cuiCanvas& canvas = toPreview && preview_ ? preview_->BitmapCanvas() : *printerCanvas_;
    stFont font = canvas.Font();
    CopyFont(&font, sheet.TitleFont());
    const int points = LeadingInt(Catalog().GetLine("GI_Sys_Printer_FrameFont", 0));
    if (toPreview)
        font.SetSize(points);  // the bitmap is at the screen's resolution
    else
        font.height = CharHeight(points, canvas.PixelsPerInch());
    font.styles = 0;
    font.color = kClBlack;
    canvas.SetFont(font);
    // Example: h 50 gives d 6. The title line and its gap take 56, a rule 6 thick follows, then a
    // gap of 30, so the body starts 86 below the margin. The bottom mirrors this under the maker
    // line.
    const int h = std::abs(font.height);
    const int d = static_cast<int>(0.1 * h + 1.0);

    cuiRect r = margins;
    // Measuring moves the edges in exactly as drawing does, so the measured body equals the drawn
    // one.
    if (!measureOnly) {
        canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
        const std::string version = FormatCatalogText(Catalog().GetLine("GI_Sys_AppTitleRev", 0),
                                                      {host_.versionText ? host_.versionText() : std::string()});
        const int versionLeft = r.right - canvas.TextWidth(version) - 1;
        // A title that would reach the version line is cut a blank's width
        // before it, so that the two never overprint.
        const int titleRoom = versionLeft - canvas.TextWidth(" ") - r.left;
        canvas.TextOut(r.left, r.top, FitTextWithEllipsis(canvas, sheet.GetTitle(), titleRoom));
        canvas.TextOut(versionLeft, r.top, version);
    }
    r.top += h + d;
    if (!measureOnly) {
        canvas.SetBrushColor(kClBlack);
        canvas.FillRect({r.left, r.top, r.right, r.top + d});
    }
    r.top += 5 * d;
    if (!measureOnly) {
        const std::string maker = Catalog().GetLine("GI_Sys_Maker", 0);
        canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
        canvas.TextOut(r.right - canvas.TextWidth(maker) - 1, r.bottom - h - 1, maker);
    }
    r.bottom -= d + h;
    if (!measureOnly) {
        canvas.SetBrushColor(kClBlack);
        canvas.FillRect({r.left, r.bottom - d, r.right, r.bottom});
    }
    r.bottom -= 5 * d;
    return r;
}

cuiRect cuiPrinter::DrawPageCells(cuiSheet& sheet, const cuiRect& origin, int firstCol, int firstRow, int colCount,
                                  int rowCount, bool measureOnly)
{
    cuiGrid* grid = sheet.Grid();
    // The fixed rows and columns are always drawn, followed by the page's band.
    const auto drawn = [](int i, int fixed, int first, int count) {
        return i < fixed || (i >= first && i < first + count);
    };
    // The covered rectangle starts empty at the origin; an empty grid returns it unchanged, and
    // PrintSheetPages then widens it.
    cuiRect covered{origin.left, origin.top, origin.left, origin.top};
    int y = origin.top;
    for (int r = 0; r < grid->RowCount(); ++r) {
        if (!drawn(r, grid->FixedRows(), firstRow, rowCount))
            continue;
        const int bottom = y + grid->RowHeight(r);
        int x = origin.left;
        for (int c = 0; c < grid->ColCount(); ++c) {
            if (!drawn(c, grid->FixedCols(), firstCol, colCount))
                continue;
            const int right = x + grid->ColWidth(c);
            if (!measureOnly)
                sheet.DrawCell(grid, c, r, {x, y, right, bottom}, 0);
            x = right;
        }
        // right comes from the last row drawn, since every row spans the same columns.
        covered.right = x;
        covered.bottom = bottom;
        y = bottom;
    }
    return covered;
}

// ---- Page counts and the preview ------------------------------------------------------------

int cuiPrinter::CountListPages(const cuiRect& margins)
{
    int pages = 0;
    // The loop runs over a copy, so it holds even if sheetCalls_ changes while sheets are built.
    for (const std::string& call : std::vector<std::string>(sheetCalls_))
        pages += PrintSheetPages(call, margins, true, false);
    return pages;
}

int cuiPrinter::PreviewList(const cuiRect& margins)
{
    if (!preview_)
        return 0;
    for (const std::string& call : std::vector<std::string>(sheetCalls_))
        PrintSheetPages(call, margins, true, true);
    // The runPreview hook replaces the modal Run when it is set; 1 means Print was pressed.
    return host_.runPreview ? host_.runPreview(*preview_) : preview_->Run();
}

int cuiPrinter::CountSheetPages(const std::string& call, const cuiRect& margins)
{
    // No sheet, or one that cannot print, counts 0 pages, and Print then reports that there is
    // nothing to print.
    if (!sheet_ || !sheet_->CanPrint())
        return 0;
    return PrintSheetPages(call, margins, true, false);
}

int cuiPrinter::PreviewSheet(const std::string& call, const cuiRect& margins)
{
    if (!preview_ || !sheet_ || !sheet_->CanPrint())
        return 0;
    PrintSheetPages(call, margins, true, true);
    return host_.runPreview ? host_.runPreview(*preview_) : preview_->Run();
}
