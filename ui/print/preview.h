#pragma once
// The print preview that every print command shows before anything is
// printed. While the printer lays the sheets out it records each page here
// (sheet call, margins, the rectangle the cells covered on paper, the page's
// column and row bands). The preview shows one page at a time as a bitmap at
// screen resolution: it builds the page's sheet again for the bitmap, draws
// the frame, stretches or narrows the band's columns and rows until the cells
// cover the same part of the page as on paper, and draws the cells. Page
// numbers run over all pages of the command, across sheets.
//
// The form: a tool bar (Print, Setting, first / previous page, the page box
// with " / N", next / last page, zoom), the page area (dark grey; the page
// fitted to the window, or at actual size in a scroll box) and a status bar
// with " n / N". The form sees keys first: Page Up and Down turn pages, Up
// and Down too at fit size (they scroll at actual size, as Left and Right
// do), Enter goes to the page typed in the page box, digits and Backspace
// edit it and other typed characters are dropped; Escape does not close the
// preview. The Setting button changes
// the printer font size (8 to 12 points) and lays every page out again.
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "ui/grid/canvas.h"

class cuiPageView;
class cuiPrinter;
class cuiSheet;

// One recorded page; rectangles in bitmap pixels.
struct dst_Preview {
    std::string call;
    cuiRect margins;
    cuiRect extent;
    int firstCol = 0;
    int firstRow = 0;
    int colCount = 0;
    int rowCount = 0;
};

class cuiPreview {
public:
    // Bitmap rectangles are printer rectangles at this resolution.
    static constexpr int kBitmapPixelsPerInch = cuiCanvas::kScreenPixelsPerInch;
    static constexpr int kTopPanelHeight = 25;
    static constexpr int kFormExtra = 50;  // form beyond the page bitmap
    static constexpr int kStatusPanelWidth = 80;
    static constexpr int kPageBoxWidth = 30;
    static constexpr int kPageBoxDigits = 3;
    static constexpr int kCommandButtonWidth = 70;
    // The tool bar images of the page buttons.
    static constexpr int kFirstPageImage = 13;
    static constexpr int kPreviousPageImage = 14;
    static constexpr int kNextPageImage = 15;
    static constexpr int kLastPageImage = 16;
    static constexpr int kZoomImage = 17;
    // The settings dialog's levels "1".."5" stand for 8..12 points.
    static constexpr int kFirstFontPoints = 8;
    static constexpr int kFontLevels = 5;

    // The form is made at once (not shown); `printer` lays out and draws the
    // pages and owns the host that builds their sheets.
    cuiPreview(cuiPrinter& printer, const std::string& caption);
    ~cuiPreview();
    cuiPreview(const cuiPreview&) = delete;
    cuiPreview& operator=(const cuiPreview&) = delete;

    // Before the pages are recorded: room for pageCount pages, the page
    // bitmap (the printable area at screen resolution) and the form's size.
    void InitPages(int pageCount);
    // One page as the printer laid it out (rectangles in printer pixels).
    void AddPage(const std::string& call, const cuiRect& margins, int firstCol, int firstRow, int colCount,
                 int rowCount, const cuiRect& extent);
    void PageAdded() {}
    // Shows the form modally from the first page; 1 when Print was pressed.
    int Run();
    // What Run does before the modal loop: the first page shown, the form
    // placed in the work area of the owner's monitor.
    void Start();

    void ShowPage();
    void StepPage(bool forward);
    void GoToPage(int index);
    // Every page laid out again (after the printer font size changed).
    void RebuildPages();
    // The settings dialog (modal); OK with a level chosen stores the size,
    // lays the pages out again and shows the first one.
    void ShowSettingsDialog();
    void ApplySettingsLevel(int level);
    // Zoom: actual size (scrolls) or fitted to the window.
    void SetActualSize(bool on);
    // The preview's key handling; true when the key is used up.
    bool OnKey(int key, const QString& text);
    void OnPrintClick();
    // Stretches or narrows the page's band until its cells cover the part
    // of the page they cover on paper (the record's extent); `measured` is
    // what they cover now. Only the band's columns and rows change.
    static void FitCellsToPage(cuiSheet& sheet, const dst_Preview& page, const cuiRect& measured);

    // ---- state, for the printer and the tests
    QDialog* Form() const { return form_; }
    QLineEdit* PageBox() const { return pageBox_; }
    QLabel* PageCountLabel() const { return countLabel_; }
    QLabel* StatusPanel() const { return statusPanel_; }
    QToolButton* FirstButton() const { return firstButton_; }
    QToolButton* PreviousButton() const { return previousButton_; }
    QToolButton* NextButton() const { return nextButton_; }
    QToolButton* LastButton() const { return lastButton_; }
    QToolButton* ZoomButton() const { return zoomButton_; }
    QPushButton* PrintButton() const { return printButton_; }
    QPushButton* SettingButton() const { return settingButton_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    QComboBox* FontSizeBox() const { return fontSizeBox_; }
    QDialog* SettingsDialog() const { return settingsDialog_; }
    const QImage& Bitmap() const { return bitmap_; }
    cuiCanvas& BitmapCanvas() { return *bitmapCanvas_; }
    const std::vector<dst_Preview>& Pages() const { return pages_; }
    int CurrentPage() const { return current_; }
    int Result() const { return result_; }

private:
    void BuildForm(const std::string& caption);
    void ClearPage();
    void DrawPage(const dst_Preview& page);
    int ScaleToPreview(int value) const;
    cuiRect ScaleToPreview(const cuiRect& rect) const;
    int LastPage() const { return static_cast<int>(pages_.size()) - 1; }
    void ClampPage();
    void UpdateButtons();

    cuiPrinter& printer_;
    QPointer<QDialog> form_;
    QPointer<QToolButton> firstButton_;
    QPointer<QToolButton> previousButton_;
    QPointer<QToolButton> nextButton_;
    QPointer<QToolButton> lastButton_;
    QPointer<QToolButton> zoomButton_;
    QPointer<QLineEdit> pageBox_;
    QPointer<QLabel> countLabel_;
    QPointer<QPushButton> printButton_;
    QPointer<QPushButton> settingButton_;
    QPointer<QScrollArea> scrollBox_;
    QPointer<cuiPageView> pageView_;
    QPointer<QStatusBar> statusBar_;
    QPointer<QLabel> statusPanel_;
    QPointer<QDialog> settingsDialog_;
    QPointer<QComboBox> fontSizeBox_;
    QImage bitmap_;
    std::unique_ptr<cuiPainterCanvas> bitmapCanvas_;
    std::vector<dst_Preview> pages_;
    int result_ = 0;
    int current_ = 0;
    int printerDpi_ = kBitmapPixelsPerInch;
    cuiRect margins_;  // printer pixels, of the last page added
};
