/*
 * Builds the clone manager's progress form: a tool window holding a sunken frame whose inner area
 * is a paint box that indCloneMan::OnProgressPaint draws in full, through a canvas that forwards
 * fills to a QPainter. Before accepting a close request the window asks
 * indCloneMan::OnProgressCloseQuery. The main form is disabled once the form shows, and the
 * destructor hides and deletes the window. Paint repaints at once rather than scheduling an
 * update.
 */
#include "link/gui/clone_progress_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QPainter>

#include "catalog/gtex.h"
#include "catalog/gui/colorfont_qt.h"
#include "platform/codepage.h"
#include "platform/gui/msgbox_qt.h"
#include "settings/gui/placement_qt.h"

namespace {

constexpr int kBarWidth = 256;
constexpr int kBarHeight = 16;
constexpr int kBevel = 1;
// With the sizes above the panel is 258 x 18 and the form 290 x 50.
constexpr int kGrow = 32;     // the form is this much larger than the panel
constexpr int kMarginX = 16;  // panel offset from the form's client corner
constexpr int kMarginY = 8;

class PainterCanvas : public cmcProgressCanvas {
public:
    PainterCanvas(QPainter& painter, const QWidget& widget) : painter_(painter), widget_(widget) {}
    int ClientWidth() const override { return widget_.width(); }
    int ClientHeight() const override { return widget_.height(); }
    // Right and bottom are exclusive edges, so an empty or inverted rectangle such as (10, 0, 10,
    // 16) draws nothing.
    void FillRect(int left, int top, int right, int bottom, ColorValue color) override
    {
        if (right > left && bottom > top)
            painter_.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color, widget_.palette()));
    }

private:
    QPainter& painter_;
    const QWidget& widget_;
};

}  // namespace

cuiProgressWindow::cuiProgressWindow()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // A close that OnProgressCloseQuery allows only hides the window; deleting it is left to
    // ~cuiCloneProgressForm.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void cuiProgressWindow::closeEvent(QCloseEvent* event)
{
    if (!indCloneMan::OnProgressCloseQuery())
        event->ignore();
}

cuiProgressPaintBox::cuiProgressPaintBox(indCloneMan& manager, QWidget* parent) : QWidget(parent), manager_(manager)
{
    // Qt does not clear the background first, so any area OnProgressPaint leaves unfilled keeps
    // its previous pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void cuiProgressPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterCanvas canvas(painter, *this);
    manager_.OnProgressPaint(canvas);
}

cuiCloneProgressForm::cuiCloneProgressForm(indCloneMan& manager, QWidget* mainForm)
{
    form_ = new cuiProgressWindow;
    form_->setWindowTitle(platform::DecodeDisplayText(cmcGTex::Instance().GetLine("GI_ProgressForm_Caption", 0)));

    panel_ = new QFrame(form_);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setLineWidth(kBevel);
    panel_->setFixedSize(kBarWidth + 2 * kBevel, kBarHeight + 2 * kBevel);
    panel_->move(kMarginX, kMarginY);

    paintBox_ = new cuiProgressPaintBox(manager, panel_);
    // The contents rectangle lies inside the 1-pixel bevel, giving a 256 x 16 drawing area.
    paintBox_->setGeometry(panel_->contentsRect());

    form_->setFixedSize(panel_->width() + kGrow, panel_->height() + kGrow);
    if (mainForm)
        CenterFormOver(form_, mainForm);
    // Centred before it shows, so it never appears at a default position first.
    form_->show();
    if (mainForm)
        mainForm->setEnabled(false);
}

cuiCloneProgressForm::~cuiCloneProgressForm()
{
    if (form_) {
        form_->hide();
        // form_ is a QPointer, so a window already deleted elsewhere is skipped. Deleting it also
        // deletes the panel and paint box, which are its children.
        delete form_.data();
    }
}

void cuiCloneProgressForm::Paint()
{
    // Null once the window is gone, so a late Paint does nothing.
    if (paintBox_)
        paintBox_->repaint();
}

std::unique_ptr<cmcProgressForm> cuiCloneManUi::ShowProgressForm(indCloneMan& manager)
{
    // mainForm_ becomes null if the main form is destroyed; the form is then neither centred nor
    // does it disable anything.
    return std::make_unique<cuiCloneProgressForm>(manager, mainForm_.data());
}

QWidget* cuiCloneManUi::ActiveWindow() { return platform::OwnerWindow(QApplication::activeWindow()); }
