#pragma once
// The tool bar built from catalog markup. A tool bar named N is described by
// the catalog sections "N_BasicCell" (the cell every button starts from) and
// "N_Body" (one button per line up to the first line that begins with "#").
// A line whose caption is "-" is a separator 8 pixels wide; one whose caption
// is "/" is a separator 1 pixel wide that ends the row: the buttons after it
// start a new row. Every other line is a command button showing the cell's
// image, with the caption as its hint and accessible name.
//
// A click executes the button's cell with key code 13. UpdateButtons asks
// every cell for its state with key code 0: user flag 0 makes a pressed check
// button, user flag 2 a disabled one, and the cell's image index the image.
// The bar does not clear the flags before asking: a handler that reports a
// state also clears it.
//
// Clicks run inside a cuiCommandScope (ui/menus/menu_common.h): a bar rebuilt or
// deleted from inside a click shows its new buttons at once, while the old
// bar and cells are hidden at once and deleted after the click has returned.
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QWidget;
class cmcCellCapsule;
class cmcCellObj;
class cmcGTex;
class cuiImageList;

class cuiToolBar {
public:
    using ClickFn = std::function<void(QToolButton* button)>;

    static constexpr int kSeparatorWidth = 8;  // "-"
    static constexpr int kRowEndWidth = 1;     // "/"
    static constexpr int kIndent = 4;

    // Makes the bar on `owner` (Recreate); the creator then runs Build. The
    // catalog and the images must outlive the bar.
    cuiToolBar(QWidget* owner, cmcGTex* catalog, const std::string& name, const cuiImageList* images);
    ~cuiToolBar();
    cuiToolBar(const cuiToolBar&) = delete;
    cuiToolBar& operator=(const cuiToolBar&) = delete;

    // A new, empty bar in place of the previous one.
    void Recreate(cmcGTex* catalog, const std::string& name, const cuiImageList* images);
    // Makes the buttons from the body; clicks go to `click`, or to
    // OnButtonClick without one.
    void Build(ClickFn click = {});
    // Recreate, then Build with the bar's own click handling (language switch).
    void Rebuild(cmcGTex* catalog, const std::string& name, const cuiImageList* images);
    // Every button takes the state its cell reports (above).
    void UpdateButtons();
    // The default click: a button with a cell executes it with key code 13.
    void OnButtonClick(QToolButton* button);

    // The platform bar (a widget on the owner; the owner places it).
    QFrame* Bar() const { return bar_; }
    // The buttons in the bar's order, separators included.
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    QToolButton* Button(int i) const;
    // The cell of a command button; null for a separator or another widget.
    static cmcCellObj* ButtonCell(const QToolButton* button);
    cmcCellObj* BasicCell() const { return basicCell_.get(); }

private:
    void Clicked(QToolButton* button);

    QPointer<QWidget> owner_;
    cmcGTex* catalog_ = nullptr;
    std::string name_;
    const cuiImageList* images_ = nullptr;
    QPointer<QFrame> bar_;
    std::vector<QPointer<QToolButton>> buttons_;
    std::unique_ptr<cmcCellObj> basicCell_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_;
    std::unique_ptr<cmcCellCapsule> capsule_;
    ClickFn click_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
