/*
 * Builds a tool bar as a frame of button rows from a catalog section, one cell per body line.
 * Recreate swaps in an empty frame and queues the old one for deletion. Build parses each line
 * against the basic cell and makes a separator or a command button, starting a new row after "/".
 * Clicks pass through Clicked, and UpdateButtons runs each command cell with the report key, then
 * copies its flags and image onto the button. A weak copy of life_ lets a click or query notice
 * that the bar was destroyed while it ran.
 */
#include "ui/menus/toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "ui/grid/imagelist.h"
#include "ui/menus/menu_common.h"

namespace {

// A command button and the cell it executes (owned by the bar).
class CommandButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Points into cells_. The destructor sets it to null so that a button outliving the bar no
    // longer yields a cell.
    cmcCellObj* cell = nullptr;
    // The image index the button currently shows; -1 until ShowImage runs. UpdateButtons compares
    // it with the cell's index and redraws only on a change.
    int imageIndex = -1;
};

// A gap between buttons: it takes room and draws nothing.
class SeparatorButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Drawing nothing keeps the gap blank even though the button is disabled, while its fixed size
    // still takes room in the row.
    void paintEvent(QPaintEvent*) override {}
};

// The bar: rows of buttons under an etched top edge.
class BarFrame : public QFrame {
public:
    using QFrame::QFrame;
    // The height of the two etched lines, used as the top margin of the rows so the buttons start
    // just below the edge.
    static constexpr int kEdge = 2;

protected:
    // Draws the frame first, then a dark line at y 0 and a light line at y 1 across the full
    // width; these two lines are the edge that kEdge reserves.
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width() - 1, 1);
    }
};

// Each row is indented kIndent pixels on the left and has no spacing, so adjacent buttons touch.
QHBoxLayout* NewRow(QVBoxLayout* rows)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(cuiToolBar::kIndent, 0, 0, 0);
    row->setSpacing(0);
    rows->addLayout(row);
    return row;
}

// The index is recorded even when no image is found. A null list or an unknown index gives an
// empty icon.
void ShowImage(CommandButton* button, const cuiImageList* images, int index)
{
    button->imageIndex = index;
    const QImage* image = images ? images->Image(index) : nullptr;
    button->setIcon(image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
}

}  // namespace

cuiToolBar::cuiToolBar(QWidget* owner, cmcGTex* catalog, const std::string& name, const cuiImageList* images)
    : owner_(owner), capsule_(std::make_unique<cmcCellCapsule>())
{
    Recreate(catalog, name, images);
}

cuiToolBar::~cuiToolBar()
{
    // Buttons are only queued for deletion, so they can outlive this object. Clearing their cell
    // keeps ButtonCell from returning a cell that is about to be disposed.
    for (const QPointer<QToolButton>& button : buttons_)
        if (auto* command = dynamic_cast<CommandButton*>(button.data()))
            command->cell = nullptr;
    // Deletion is deferred because the bar may be destroyed from inside a click or a state query
    // that still uses these cells.
    DisposeWhenIdle(std::make_unique<std::vector<std::unique_ptr<cmcCellObj>>>(std::move(cells_)));
    DisposeWhenIdle(std::move(basicCell_));
    DisposeWhenIdle(std::move(capsule_));
}

// The new frame has an empty rows layout and no buttons until Build runs. The old frame goes when
// idle, together with its buttons.
void cuiToolBar::Recreate(cmcGTex* catalog, const std::string& name, const cuiImageList* images)
{
    catalog_ = catalog;
    name_ = name;
    images_ = images;
    buttons_.clear();
    DisposeObjectWhenIdle(bar_.data());
    bar_ = new BarFrame(owner_);
    auto* rows = new QVBoxLayout(bar_);
    rows->setSizeConstraint(QLayout::SetMinAndMaxSize);  // as high as its rows
    rows->setContentsMargins(0, BarFrame::kEdge, 0, 0);
    rows->setSpacing(0);
}

void cuiToolBar::Build(ClickFn click)
{
    // An empty click falls back to the bar's own OnButtonClick.
    click_ = click ? std::move(click) : [this](QToolButton* button) { OnButtonClick(button); };
    const std::string body = name_ + "_Body";
    int count = 0;
    // Counts the body lines before the first line that IsBodyEnd accepts.
    while (!IsBodyEnd(catalog_->GetLine(body, count)))
        ++count;

    // A second Build on the same bar replaces its buttons.
    for (const QPointer<QToolButton>& button : buttons_)
        DisposeObjectWhenIdle(button.data());
    buttons_.clear();
    auto* rows = static_cast<QVBoxLayout*>(bar_->layout());
    while (QLayoutItem* item = rows->takeAt(0))
        delete item;
    // The old cells may still be in use by a running click, so they are disposed later. Clearing
    // the moved-from vector leaves it in a known empty state.
    DisposeWhenIdle(std::make_unique<std::vector<std::unique_ptr<cmcCellObj>>>(std::move(cells_)));
    cells_.clear();
    DisposeWhenIdle(std::move(basicCell_));
    basicCell_ = std::make_unique<cmcCellObj>();
    // The basic cell is parsed without a base; each body cell is then parsed with it as the base.
    basicCell_->Parse(catalog_->GetLine(name_ + "_BasicCell", 0), nullptr, nullptr);

    // Buttons are sized for the images. With 16x16 images or no images they are 23x22; with 24x24
    // images they are 31x30.
    const int width = std::max(23, (images_ ? images_->Width() : 16) + 7);
    const int height = std::max(22, (images_ ? images_->Height() : 16) + 6);
    // The click lambda holds this weak copy. Once the bar is destroyed, life_ is gone and a late
    // click on a surviving button is ignored.
    const std::weak_ptr<int> life = life_;
    QHBoxLayout* row = NewRow(rows);
    for (int i = 0; i < count; ++i) {
        auto cell = std::make_unique<cmcCellObj>();
        cell->Parse(catalog_->GetLine(body, i), nullptr, basicCell_.get());
        const std::string& caption = cell->GetCaption();
        QToolButton* button;
        if (caption == "-" || caption == "/") {
            button = new SeparatorButton(bar_);
            button->setFixedSize(caption == "-" ? kSeparatorWidth : kRowEndWidth, height);
            button->setEnabled(false);
        } else {
            auto* command = new CommandButton(bar_);
            command->cell = cell.get();
            command->setFixedSize(width, height);
            command->setAutoRaise(false);  // not flat
            // The hint is also what a screen reader announces.
            command->setToolTip(ToDisplayText(caption));
            command->setAccessibleName(command->toolTip());
            if (images_)
                command->setIconSize(QSize(images_->Width(), images_->Height()));
            ShowImage(command, images_, cell->imageIndex);
            QObject::connect(command, &QToolButton::clicked, command, [this, life, command] {
                if (!life.expired())
                    Clicked(command);
            });
            button = command;
        }
        // No focus, so clicking a button does not take the focus away from the owner.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        buttons_.emplace_back(button);
        // A cell is stored for every line, separators included.
        cells_.push_back(std::move(cell));
        // With body lines A, "/", B the first row is A, the 1-pixel gap and a stretch; the second
        // row is B and the stretch added after the loop.
        if (caption == "/") {
            row->addStretch(1);
            row = NewRow(rows);
        }
    }
    row->addStretch(1);
}

void cuiToolBar::Rebuild(cmcGTex* catalog, const std::string& name, const cuiImageList* images)
{
    Recreate(catalog, name, images);
    Build();
}

QToolButton* cuiToolBar::Button(int i) const
{
    // Returns null for an index out of range, and also for a button that has already been deleted.
    return i >= 0 && i < ButtonCount() ? buttons_[static_cast<std::size_t>(i)].data() : nullptr;
}

cmcCellObj* cuiToolBar::ButtonCell(const QToolButton* button)
{
    const auto* command = dynamic_cast<const CommandButton*>(button);
    return command ? command->cell : nullptr;
}

void cuiToolBar::UpdateButtons()
{
    const std::weak_ptr<int> life = life_;
    // A query may rebuild the bar, so the loop walks this copy; the weak life pointer detects the
    // bar's destruction.
    const std::vector<QPointer<QToolButton>> buttons = buttons_;  // a query may rebuild the bar
    cuiCommandScope scope;
    for (const QPointer<QToolButton>& button : buttons) {
        auto* command = dynamic_cast<CommandButton*>(button.data());
        // A separator, or a button whose cell was cleared, is reset to unchecked and not
        // checkable.
        if (!command || !command->cell) {
            if (button) {
                button->setChecked(false);
                button->setCheckable(false);
            }
            continue;
        }
        cmcCellObj* cell = command->cell;
        // The one capsule is reused, so it is cleared first to keep no field from the previous
        // query.
        capsule_->Clear();
        capsule_->ownerControl = owner_.data();
        capsule_->cell = cell;
        capsule_->keyCode = cmcCellCapsule::kKeyReport;
        // The cell's handler reports its state in the cell's flags and image index. Afterwards the
        // bar may be gone, which ends the loop, or this button may be gone, which skips it.
        ExecuteOnce(*capsule_, 0);
        if (life.expired())
            return;
        if (!button)
            continue;
        command->setCheckable(cell->UserFlag(0));
        command->setChecked(cell->UserFlag(0));
        command->setEnabled(!cell->UserFlag(2));
        if (cell->imageIndex != command->imageIndex)
            ShowImage(command, images_, cell->imageIndex);
    }
}

void cuiToolBar::Clicked(QToolButton* button)
{
    // The handler is copied and run inside a command scope so that deleting the bar during the
    // click leaves the running function intact.
    const ClickFn click = click_;  // the command may delete the bar
    cuiCommandScope scope;
    click(button);
}

void cuiToolBar::OnButtonClick(QToolButton* button)
{
    // The cell is null for a separator or a foreign widget and is passed as it is.
    ExecuteCellKey(owner_.data(), ButtonCell(button), cmcCellCapsule::kKeyExecute, 0);
}
