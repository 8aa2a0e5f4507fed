#pragma once
// Two developer windows that no command of the program opens; the main
// window opens them on bus events 5 and 6.
//
// The image debug window shows the current memory image as a hex grid, 16
// bytes a row from address 0 to 0x3FFFF; bytes that differ from the
// controller's debug comparison image are red and can be found with F3 and
// F4 and edited in place. "Set Comp" takes the current image as the new
// comparison base, "Redraw" refreshes every view.
//
// The free debug window collects the text lines sent on the bus as event 28.
//
// Each object deletes itself when its form is destroyed; several may be open.
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QWidget;
class cmcGTex;
class cuiImageList;
class cuiPrivateCatalog;
class cuiSheet;
struct stEvent;

class cuiEeDebugWin {
public:
    static constexpr int kFixedCols = 3;
    static constexpr int kFixedRows = 3;
    static constexpr int kBytesPerRow = 16;
    static constexpr int kRows = 16384;  // addresses 0 .. 0x3FFFF

    // The 32 lines of the window's own sheet: a title row and one data row
    // repeated for every 16 bytes, each byte cell followed by a spacer.
    static std::vector<std::string> BuiltInLines();
    // The grid cell (column, row) of an image address.
    static int ColumnOfAddress(int address) { return kFixedCols + 2 * (address % kBytesPerRow); }
    static int RowOfAddress(int address) { return kFixedRows + address / kBytesPerRow; }

    // Without a sheet key the window shows its own sheet; with one, that
    // sheet of `catalog`. Create with new; the form shows at once.
    cuiEeDebugWin(QWidget* owner, const std::string& caption, cmcGTex* catalog, const char* sheetKey,
                  const cuiImageList* images);
    ~cuiEeDebugWin();
    cuiEeDebugWin(const cuiEeDebugWin&) = delete;
    cuiEeDebugWin& operator=(const cuiEeDebugWin&) = delete;

    QWidget* Form() const { return form_; }
    cuiSheet* Sheet() const { return sheet_.get(); }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* SetCompButton() const { return setComp_; }
    QPushButton* RedrawButton() const { return redraw_; }

    void OnEvent(const stEvent& event);

private:
    void OnSetComp();
    // Repaints every visible cell that has a cell id.
    void RepaintCells();
    void ShowAddress(int address);

    QPointer<QWidget> form_;
    std::unique_ptr<cuiPrivateCatalog> catalog_;
    std::unique_ptr<cuiSheet> sheet_;
    QPushButton* ok_ = nullptr;
    QPushButton* setComp_ = nullptr;
    QPushButton* redraw_ = nullptr;
};

class cuiDebugWin {
public:
    static constexpr int kMinHeight = 100;

    // Create with new; the form shows at once, centred over the
    // application's main window.
    explicit cuiDebugWin(QWidget* owner);
    ~cuiDebugWin();
    cuiDebugWin(const cuiDebugWin&) = delete;
    cuiDebugWin& operator=(const cuiDebugWin&) = delete;

    QWidget* Form() const { return form_; }
    QPlainTextEdit* TextBox() const { return text_; }

    // Event 28: the event's text becomes a new line, unless text is
    // selected in the box (the user is copying from it).
    void OnEvent(const stEvent& event);

private:
    QPointer<QWidget> form_;
    QPlainTextEdit* text_ = nullptr;
};
