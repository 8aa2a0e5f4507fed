/*
 * A print preview dialog: cuiPrinter sizes it through InitPages and fills pages_ through AddPage,
 * and Run shows the form modally and returns 1 only when Print was pressed. Only one bitmap is
 * kept. ShowPage clears it and redraws the current page by building that page's sheet off-screen.
 * The sheet is drawn once to measure its cells, its column widths and row heights are fitted to
 * the page's extent, and it is then drawn for real. Page buttons, the page box and the keys seen
 * by cuiPreviewKeys move between pages. The settings dialog changes the printer font size, which
 * repaginates every sheet through the printer.
 */
#include "ui/print/preview.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "base/textutil.h"
#include "catalog/gtex.h"
#include "platform/codepage.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "settings/language.h"
#include "ui/grid/grid.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/flector.h"
#include "ui/print/printer.h"
#include "ui/sheet/sheet.h"

namespace {

// The same colour fills the page view and the panel behind it, so the area around a fitted page
// looks the same everywhere.
const QColor kPageAreaColor(85, 85, 85);
constexpr int kSeparatorWidth = 8;
constexpr int kToolBarIndent = 4;
constexpr int kDialogGap = 10;
// A bitmap of 96 pixels per inch, as dots per metre.
constexpr int kBitmapDotsPerMetre = 3780;

cmcGTex& Catalog() { return cmcGTex::Instance(); }

// Catalog bytes are decoded for display, with the Japanese flag taken from the environment.
QString ShownText(const std::string& text) { return platform::DecodeDisplayText(text, IsJapaneseEnvironment() != 0); }

QString CatalogLine(const char* key, int line) { return ShownText(Catalog().GetLine(key, line)); }

// The page number typed in the page box: a whole decimal number after the
// blanks are trimmed, else 0.
int TypedPage(const QString& text)
{
    const QString t = text.trimmed();
    // At most 9 digits are accepted, so n stays below 1,000,000,000 and cannot overflow an int.
    // For example, " 12 " gives 12, while "1a" and "" give 0.
    if (t.isEmpty() || t.size() > 9)
        return 0;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// The form sees every key first (installed on the form and its children).
// A key a widget leaves goes on to its parents: only its first receiver,
// the form's focused widget (or the form), hands it to the preview.
class cuiPreviewKeys : public QObject {
public:
    // The filter is parented to the form, so it is deleted along with the form.
    cuiPreviewKeys(QWidget* form, cuiPreview& preview) : QObject(form), form_(form), preview_(preview) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* focus = form_->focusWidget();
        // The filter sits on every child. Without this receiver check, a key bubbling up through
        // several widgets would reach OnKey once for each of them.
        if (event->type() == QEvent::KeyPress && watched == (focus ? focus : form_)) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A true result from OnKey consumes the key before the widget sees it.
            if (preview_.OnKey(key->key(), key->text()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* form_;
    cuiPreview& preview_;
};

}  // namespace

// The page image: fitted (shrunk to the area when larger, centred) or at
// actual size from the top left.
class cuiPageView : public QWidget {
public:
    // image_ refers to the preview's bitmap_, so the view always paints the bitmap's current
    // content. bitmap_ outlives the view because the preview's destructor deletes the form before
    // its members are destroyed.
    cuiPageView(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {}
    void SetFit(bool fit)
    {
        fit_ = fit;
        update();
    }
    bool IsFit() const { return fit_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kPageAreaColor);
        if (image_.isNull())
            return;
        QSize size = image_.size();
        QPoint at(0, 0);
        if (fit_) {
            // An image is only ever shrunk, never enlarged. For example, an 800x1100 image in a
            // 400x400 view scales to 290x400 (400*800/1100, integer division) and is drawn at x =
            // (400-290)/2 = 55.
            if (size.width() > width() || size.height() > height())
                size = size.scaled(this->size(), Qt::KeepAspectRatio);
            at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(at, size), image_);
    }

private:
    const QImage& image_;
    bool fit_ = true;
};

cuiPreview::cuiPreview(cuiPrinter& printer, const std::string& caption)
    : printer_(printer), bitmapCanvas_(std::make_unique<cuiPainterCanvas>(&bitmap_))
{
    // The preview registers itself with the printer. RebuildPages clears pages_ and relies on the
    // printer's second pass to add the pages back.
    printer_.SetPreview(this);
    BuildForm(caption);
}

cuiPreview::~cuiPreview()
{
    // The printer is unlinked only if it still points at this preview, so a preview registered
    // later is left in place.
    if (printer_.Preview() == this)
        printer_.SetPreview(nullptr);
    // The form has no parent, so it is deleted explicitly here, and every widget in it goes with
    // it. If the QPointer is already null, the delete does nothing.
    delete form_.data();
}

void cuiPreview::BuildForm(const std::string& caption)
{
    // The dialog is top level with no parent; Start places it over the owner's work area.
    form_ = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                     | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    form_->setWindowTitle(ShownText(caption));
    form_->setSizeGripEnabled(true);
    ApplyDialogFont(form_);
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The tool bar.
    auto* top = new QWidget(form_);
    // InitPages adds kTopPanelHeight when it sizes the form, so the tool bar's height must stay
    // fixed.
    top->setFixedHeight(kTopPanelHeight);
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(kToolBarIndent, 1, kToolBarIndent, 1);
    bar->setSpacing(0);
    const cuiImageList* images = printer_.ToolBarImages();
    const auto separator = [&] {
        auto* line = new QFrame(top);
        line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        line->setFixedWidth(kSeparatorWidth);
        bar->addWidget(line);
    };
    const auto commandButton = [&](int line) {
        auto* button = new QPushButton(CatalogLine("GI_AppInd_Preview_Caption", line), top);
        button->setFixedWidth(kCommandButtonWidth);
        // With no default button, Return is not turned into a Print click; OnKey handles Return as
        // a jump to the page number typed in the box.
        button->setAutoDefault(false);
        button->setDefault(false);
        bar->addWidget(button);
        return button;
    };
    const auto pageButton = [&](int image, int hintLine) {
        auto* button = new QToolButton(top);
        button->setAutoRaise(true);
        if (images && images->Image(image))
            button->setIcon(QIcon(QPixmap::fromImage(*images->Image(image))));
        button->setToolTip(CatalogLine("GI_AppInd_Preview_Caption", hintLine));
        // Page buttons never take the focus, so clicking one leaves keys going to the focused
        // widget, and they stay out of the tab order.
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
        return button;
    };
    printButton_ = commandButton(0);
    separator();
    settingButton_ = commandButton(1);
    separator();
    firstButton_ = pageButton(kFirstPageImage, 2);
    previousButton_ = pageButton(kPreviousPageImage, 3);
    pageBox_ = new QLineEdit(QStringLiteral("1"), top);
    pageBox_->setMaxLength(kPageBoxDigits);
    pageBox_->setFixedWidth(kPageBoxWidth);
    bar->addWidget(pageBox_);
    countLabel_ = new QLabel(QStringLiteral(" / 1"), top);
    countLabel_->setTextFormat(Qt::PlainText);
    countLabel_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    bar->addWidget(countLabel_);
    nextButton_ = pageButton(kNextPageImage, 4);
    lastButton_ = pageButton(kLastPageImage, 5);
    separator();
    zoomButton_ = pageButton(kZoomImage, 6);
    zoomButton_->setCheckable(true);
    bar->addStretch(1);
    column->addWidget(top);
    // Only the page box and the two command buttons can take the focus, so Tab cycles among these
    // three.
    QWidget::setTabOrder(pageBox_, printButton_);
    QWidget::setTabOrder(printButton_, settingButton_);

    // The page area.
    auto* pagePanel = new QFrame(form_);
    pagePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    pagePanel->setLineWidth(1);
    QPalette palette = pagePanel->palette();
    palette.setColor(QPalette::Window, kPageAreaColor);
    pagePanel->setPalette(palette);
    pagePanel->setAutoFillBackground(true);
    auto* pageBox = new QVBoxLayout(pagePanel);
    pageBox->setContentsMargins(1, 1, 1, 1);
    scrollBox_ = new QScrollArea(pagePanel);
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setPalette(palette);
    // While the page is fitted, the view follows the viewport's size. SetActualSize switches this
    // off so the view keeps the bitmap's size and scrolls.
    scrollBox_->setWidgetResizable(true);
    pageView_ = new cuiPageView(scrollBox_, bitmap_);
    scrollBox_->setWidget(pageView_);
    pageBox->addWidget(scrollBox_);
    column->addWidget(pagePanel, 1);

    // The status bar.
    statusBar_ = new QStatusBar(form_);
    statusBar_->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(QStringLiteral(" 1 / 1"), statusBar_);
    statusPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusPanel_->setFixedWidth(kStatusPanelWidth);
    auto* second = new QLabel(statusBar_);
    second->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar_->addWidget(statusPanel_);
    statusBar_->addWidget(second, 1);
    column->addWidget(statusBar_);

    // Each connection uses form_ as its context object, so all of them go away when the form is
    // deleted.
    QObject::connect(printButton_, &QPushButton::clicked, form_, [this] { OnPrintClick(); });
    QObject::connect(settingButton_, &QPushButton::clicked, form_, [this] { ShowSettingsDialog(); });
    QObject::connect(firstButton_, &QToolButton::clicked, form_, [this] { GoToPage(0); });
    QObject::connect(previousButton_, &QToolButton::clicked, form_, [this] { StepPage(false); });
    QObject::connect(nextButton_, &QToolButton::clicked, form_, [this] { StepPage(true); });
    // LastPage() is evaluated at click time, so the button follows the current page count.
    QObject::connect(lastButton_, &QToolButton::clicked, form_, [this] { GoToPage(LastPage()); });
    QObject::connect(zoomButton_, &QToolButton::toggled, form_, [this](bool on) { SetActualSize(on); });

    auto* keys = new cuiPreviewKeys(form_, *this);
    form_->installEventFilter(keys);
    // Only widgets that exist at this point get the filter; widgets created later, such as the
    // settings dialog's, do not pass through it.
    for (QWidget* child : form_->findChildren<QWidget*>())
        child->installEventFilter(keys);
}

// ---- Pages ---------------------------------------------------------------------------------

int cuiPreview::ScaleToPreview(int value) const { return value * kBitmapPixelsPerInch / printerDpi_; }

// Each edge is scaled on its own as value * kBitmapPixelsPerInch / printerDpi_, truncated toward
// zero. InitPages keeps printerDpi_ at 1 or more, so the division never divides by zero.
cuiRect cuiPreview::ScaleToPreview(const cuiRect& r) const
{
    return {ScaleToPreview(r.left), ScaleToPreview(r.top), ScaleToPreview(r.right), ScaleToPreview(r.bottom)};
}

void cuiPreview::InitPages(int pageCount)
{
    QPrinter& printer = printer_.Printer();
    // Clamping to at least 1 keeps ScaleToPreview from dividing by zero if the printer reports no
    // resolution.
    printerDpi_ = std::max(1, printer.logicalDpiY());
    pages_.clear();
    pages_.reserve(static_cast<std::size_t>(std::max(0, pageCount)));
    current_ = 0;
    const int width = std::max(1, ScaleToPreview(printer.width()));
    const int height = std::max(1, ScaleToPreview(printer.height()));
    // One bitmap, sized to the printer page at preview resolution, is reused for every page;
    // ShowPage redraws it each time.
    bitmap_ = QImage(width, height, QImage::Format_RGB32);
    bitmap_.setDotsPerMeterX(kBitmapDotsPerMetre);
    bitmap_.setDotsPerMeterY(kBitmapDotsPerMetre);
    bitmap_.fill(Qt::white);
    pageView_->resize(width, height);
    // The form is sized to hold the full page plus the tool bar, the status bar and kFormExtra;
    // Start may shrink it to the work area afterwards.
    form_->resize(width + kFormExtra, height + kTopPanelHeight + statusBar_->sizeHint().height() + kFormExtra);
}

void cuiPreview::AddPage(const std::string& call, const cuiRect& margins, int firstCol, int firstRow, int colCount,
                         int rowCount, const cuiRect& extent)
{
    // Only the last page's margins are kept, and RebuildPages reuses them for every sheet.
    margins_ = margins;
    // Margins and extent are stored in preview pixels, while the column and row ranges stay in
    // grid units.
    pages_.push_back({call, ScaleToPreview(margins), ScaleToPreview(extent), firstCol, firstRow, colCount, rowCount});
}

void cuiPreview::Start()
{
    current_ = 0;
    ShowPage();
    QWidget* owner = printer_.Owner();
    const stRect area = GetWorkAreaOfWindow(owner);
    stFormBounds bounds = GetFormBounds(form_);
    // The form is centred in the owner's work area, then moved and shrunk so that it fits inside,
    // and finally kept above the owner.
    bounds.left = area.left + (area.Width() - bounds.width) / 2;
    bounds.top = area.top + (area.Height() - bounds.height) / 2;
    SetFormBounds(form_, bounds);
    KeepFormInWorkArea(form_, owner);
    ShrinkFormToWorkArea(form_, owner);
    KeepAboveOwner(form_, owner);
}

int cuiPreview::Run()
{
    // result_ stays 0 unless OnPrintClick sets it, so closing the form any other way returns 0.
    result_ = 0;
    Start();
    form_->exec();
    return result_;
}

void cuiPreview::OnPrintClick()
{
    result_ = 1;
    form_->accept();
}

void cuiPreview::ClearPage()
{
    QPainter painter(&bitmap_);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A one-pixel pen outlines width+1 by height+1 pixels, so the size minus 1 keeps the black
    // border inside the bitmap. The white fill wipes the previous page.
    painter.drawRect(0, 0, bitmap_.width() - 1, bitmap_.height() - 1);
}

void cuiPreview::ShowPage()
{
    ClearPage();
    // With no pages, the view shows only the blank bordered sheet.
    if (current_ >= 0 && current_ < static_cast<int>(pages_.size()))
        DrawPage(pages_[static_cast<std::size_t>(current_)]);
    pageView_->update();
    UpdateButtons();
    const int count = static_cast<int>(pages_.size());
    // With no pages, both the box and the status panel read 0, as in "0 / 0".
    const int shown = count > 0 ? current_ + 1 : 0;
    pageBox_->setText(QString::number(shown));
    // Placing the cursor at the end lets typed digits append to the shown number.
    pageBox_->setCursorPosition(static_cast<int>(pageBox_->text().size()));
    countLabel_->setText(QStringLiteral(" / %1").arg(count));
    statusPanel_->setText(QStringLiteral(" %1 / %2").arg(shown).arg(count));
    form_->update();
}

void cuiPreview::UpdateButtons()
{
    const bool notFirst = current_ > 0;
    const bool notLast = current_ < LastPage();
    firstButton_->setEnabled(notFirst);
    previousButton_->setEnabled(notFirst);
    nextButton_->setEnabled(notLast);
    lastButton_->setEnabled(notLast);
    printButton_->setEnabled(!pages_.empty());
}

void cuiPreview::DrawPage(const dst_Preview& page)
{
    // The host exists only so the sheet has a parent. The sheet and the host are destroyed when
    // DrawPage returns.
    QWidget host;  // never shown
    std::unique_ptr<cuiSheet> sheet = printer_.Host().createSheet(&host, page.call);
    sheet->SetDrawToBitmap(true);
    sheet->SetBitmapTarget(&printer_.PrinterCanvas(), bitmapCanvas_.get());
    bitmapCanvas_->SetJapanese(IsJapaneseEnvironment() != 0);
    stFont font = bitmapCanvas_->Font();
    // The font size comes from the environment setting that ApplySettingsLevel changes, so a new
    // level takes effect on the next redraw.
    font.SetSize(Environ().printerFontSize);
    bitmapCanvas_->SetFont(font);
    sheet->SetBasicFontSize(font.height);
    sheet->Build();

    QPainter painter(&bitmap_);
    bitmapCanvas_->Begin(&painter);
    const cuiRect body = printer_.DrawFrame(*sheet, page.margins, false, true);
    // The first DrawPageCells call, with true as its last argument, gives the measured rect that
    // FitCellsToPage compares with the page extent; the second call draws with the fitted sizes.
    const cuiRect measured =
        cuiPrinter::DrawPageCells(*sheet, body, page.firstCol, page.firstRow, page.colCount, page.rowCount, true);
    FitCellsToPage(*sheet, page, measured);
    cuiPrinter::DrawPageCells(*sheet, body, page.firstCol, page.firstRow, page.colCount, page.rowCount, false);
    bitmapCanvas_->End();
    sheet->SetDrawToBitmap(false);
}

void cuiPreview::FitCellsToPage(cuiSheet& sheet, const dst_Preview& page, const cuiRect& measured)
{
    cuiGrid& grid = *sheet.Grid();
    // The ranges are clipped to the grid, so a page reaching past its last column or row stops at
    // the grid's end.
    const int lastCol = std::min(page.firstCol + page.colCount, grid.ColCount());
    const int lastRow = std::min(page.firstRow + page.rowCount, grid.RowCount());

    // Columns: the page's width shared out by the columns' widths.
    const bool tooWide = page.extent.right < measured.right;
    int diff = std::abs(page.extent.right - measured.right);
    if (tooWide)
        diff -= (page.margins.right - page.extent.right) / 10;
    do {
        int total = 0;
        for (int c = page.firstCol; c < lastCol; ++c)
            total += grid.ColWidth(c);
        bool changed = false;
        for (int c = page.firstCol; c < lastCol && total > 0; ++c) {
            const int width = grid.ColWidth(c);
            // Each column's step is its share of the remaining diff, and at least 1. For example,
            // a width of 100 out of a total of 400 with diff 55 gives a step of 13. A column never
            // shrinks below 0, and the pass repeats until diff reaches 0 or no column changes.
            const int step = std::max(1, static_cast<int>(static_cast<long long>(width) * diff / total));
            if (diff > 0 && width > 0) {
                grid.SetColWidth(c, tooWide ? std::max(0, width - step) : width + step);
                diff -= step;
                changed = true;
            }
        }
        // No width left to change: the page stays as it is.
        if (!changed)
            break;
    } while (diff > 0);

    // Rows: the same step for each row.
    if (lastRow <= page.firstRow)
        return;
    const bool tooHigh = page.extent.bottom < measured.bottom;
    diff = std::abs(page.extent.bottom - measured.bottom);
    // Every row gets the same step. For example, diff 25 over 4 rows gives a step of 6. The first
    // pass leaves diff at 1, and the second pass changes only the first row, which takes diff to
    // -5.
    const int step = std::max(1, diff / (lastRow - page.firstRow));
    do {
        bool changed = false;
        for (int r = page.firstRow; r < lastRow; ++r) {
            const int height = grid.RowHeight(r);
            if (diff > 0 && height > 0) {
                grid.SetRowHeight(r, tooHigh ? std::max(0, height - step) : height + step);
                diff -= step;
                changed = true;
            }
        }
        if (!changed)
            break;
    } while (diff > 0);
}

void cuiPreview::RebuildPages()
{
    std::vector<std::string> calls;
    // Each sheet call is kept once, in the order of its first page, so every sheet is paginated
    // only once.
    for (const dst_Preview& page : pages_)
        if (std::find(calls.begin(), calls.end(), page.call) == calls.end())
            calls.push_back(page.call);
    int total = 0;
    for (const std::string& call : calls)
        total += printer_.PrintSheetPages(call, margins_, true, false);
    pages_.clear();
    pages_.reserve(static_cast<std::size_t>(total));
    current_ = 0;
    for (const std::string& call : calls)
        printer_.PrintSheetPages(call, margins_, true, true);
    // current_ is reset again after the refill so the preview starts at the first page whatever
    // the pass did with it.
    current_ = 0;
}

// ---- Navigation ---------------------------------------------------------------------------

void cuiPreview::ClampPage()
{
    // An index before the first page or after the last is pulled to the nearest end; for example,
    // stepping back from page 0 gives -1, which becomes 0.
    current_ = std::max(0, std::min(current_, LastPage()));
}

void cuiPreview::StepPage(bool forward)
{
    current_ += forward ? 1 : -1;
    ClampPage();
    ShowPage();
}

void cuiPreview::GoToPage(int index)
{
    current_ = index;
    ClampPage();
    ShowPage();
}

void cuiPreview::SetActualSize(bool on)
{
    if (zoomButton_->isChecked() != on)
        zoomButton_->setChecked(on);  // comes back here through the button
    // In actual size, the scroll area stops resizing the view and the view takes the bitmap's
    // size, so scroll bars appear when the page is larger than the viewport.
    scrollBox_->setWidgetResizable(!on);
    pageView_->SetFit(!on);
    if (on)
        pageView_->resize(bitmap_.size());
}

bool cuiPreview::OnKey(int key, const QString& text)
{
    const bool actual = !pageView_->IsFit();
    const auto scroll = [](QScrollBar* bar, bool forward) {
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    };
    switch (key) {
    // The page changes, but the key is not consumed, so it also reaches the focused widget.
    case Qt::Key_PageUp: StepPage(false); return false;
    case Qt::Key_PageDown: StepPage(true); return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // While the page is fitted, Left and Right pass on, so they still move the page box's
        // cursor.
        if (!actual)
            return false;
        scroll(scrollBox_->horizontalScrollBar(), key == Qt::Key_Right);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (actual)
            scroll(scrollBox_->verticalScrollBar(), key == Qt::Key_Down);
        else
            StepPage(key == Qt::Key_Down);
        return true;
    case Qt::Key_Return:
    // The typed number counts from 1. For example, "5" goes to index 4, and an invalid entry gives
    // 0, then -1, which ClampPage turns into the first page.
    case Qt::Key_Enter: GoToPage(TypedPage(pageBox_->text()) - 1); return true;
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return false;
    default: break;
    }
    // Digits go on to the page box; any other typed character is dropped
    // there, and Escape everywhere (it does not close the preview). Space
    // still presses a focused button.
    if (text.isEmpty() || text.at(0) == QChar(0x7F))
        return false;
    const char16_t c = text.at(0).unicode();
    if (c == u'\x1b')
        return true;
    // Non-digits are swallowed only when the page box has the focus; elsewhere they pass, so Space
    // still presses a focused button.
    return form_->focusWidget() == pageBox_ && (c < u'0' || c > u'9');
}

// ---- The settings dialog ------------------------------------------------------------------

void cuiPreview::ShowSettingsDialog()
{
    // The dialog lives on the stack. settingsDialog_ and fontSizeBox_ point into it only while
    // exec runs and are cleared before the function returns.
    QDialog dialog(form_, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                              | Qt::WindowCloseButtonHint);
    settingsDialog_ = &dialog;
    dialog.setWindowTitle(CatalogLine("GI_AppInd_Preview_Setting_Caption", 0));
    ApplyDialogFont(&dialog);
    const QFontMetrics metrics(dialog.font());

    auto* label = new QLabel(CatalogLine("GI_AppInd_Preview_Setting_Caption", 1), &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    auto* box = new QComboBox(&dialog);
    fontSizeBox_ = box;
    for (int level = 1; level <= kFontLevels; ++level)
        box->addItem(QString::number(level));
    // Index i stands for size i + kFirstFontPoints. For example, a stored size of kFirstFontPoints
    // + 2 selects index 2, shown as "3". A size outside the levels selects nothing (-1).
    const int selected = Environ().printerFontSize - kFirstFontPoints;
    box->setCurrentIndex(selected >= 0 && selected < kFontLevels ? selected : -1);
    // The layout is fixed by hand: the box starts one gap after the label's text width, and the
    // buttons sit one gap below the box.
    const int boxLeft = kDialogGap + metrics.horizontalAdvance(label->text()) + kDialogGap;
    const int boxWidth = 2 * metrics.horizontalAdvance(QStringLiteral("WWW"));
    const int boxHeight = box->sizeHint().height();
    box->setGeometry(boxLeft, kDialogGap, boxWidth, boxHeight);
    label->setGeometry(kDialogGap, kDialogGap, boxLeft - 2 * kDialogGap, boxHeight);

    auto* ok = new QPushButton(CatalogLine("GI_AppInd_Button_OkCancel", 0), &dialog);
    auto* cancel = new QPushButton(CatalogLine("GI_AppInd_Button_OkCancel", 1), &dialog);
    const int buttonWidth = metrics.horizontalAdvance(CatalogLine("GI_AppInd_Opt_ComSel_SizeOfButtons", 0));
    const int buttonHeight = 2 * metrics.height();
    const int buttonTop = kDialogGap + boxHeight + kDialogGap;
    ok->setGeometry(kDialogGap, buttonTop, buttonWidth, buttonHeight);
    cancel->setGeometry(kDialogGap + buttonWidth + kDialogGap, buttonTop, buttonWidth, buttonHeight);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    QWidget::setTabOrder(box, ok);
    QWidget::setTabOrder(ok, cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    const int clientHeight = cancel->y() + buttonHeight + kDialogGap;
    const int clientWidth = std::max(cancel->x() + buttonWidth + kDialogGap, boxLeft + boxWidth + kDialogGap);
    dialog.setFixedSize(clientWidth, clientHeight);
    CenterFormOver(&dialog, form_);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The index is read while the dialog still exists, because the box is deleted with the dialog
    // when the function returns.
    const int level = box->currentIndex();
    settingsDialog_ = nullptr;
    fontSizeBox_ = nullptr;
    if (accepted)
        ApplySettingsLevel(level);
    // The focus goes back to the page box so that the preview's keys work again at once.
    pageBox_->setFocus();
}

void cuiPreview::ApplySettingsLevel(int level)
{
    // With no level chosen (a stored size outside the levels) the size stays.
    if (level < 0 || level >= kFontLevels)
        return;
    // The new size is stored, then every sheet is repaginated with it and shown again from the
    // first page.
    Environ().printerFontSize = level + kFirstFontPoints;
    RebuildPages();
    ShowPage();
}
