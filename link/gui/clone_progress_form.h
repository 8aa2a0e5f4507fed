#pragma once
// The clone manager's widgets: the progress form (a 32-block bar in a lowered
// panel, which the user cannot close) and the active window that owns the
// error message box.
#include <QPointer>
#include <QWidget>

#include <memory>

#include "link/cloneman.h"

class QFrame;

class cuiCloneManUi : public cmcCloneManUi {
public:
    // mainForm: the form the progress form is centred over and that is
    // disabled while it shows (may be null).
    explicit cuiCloneManUi(QWidget* mainForm) : mainForm_(mainForm) {}

    std::unique_ptr<cmcProgressForm> ShowProgressForm(indCloneMan& manager) override;
    QWidget* ActiveWindow() override;

private:
    QPointer<QWidget> mainForm_;
};

// The progress form's window: refuses every close request.
class cuiProgressWindow : public QWidget {
public:
    cuiProgressWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The bar's drawing surface: paints through indCloneMan::OnProgressPaint.
class cuiProgressPaintBox : public QWidget {
public:
    cuiProgressPaintBox(indCloneMan& manager, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    indCloneMan& manager_;
};

class cuiCloneProgressForm : public cmcProgressForm {
public:
    cuiCloneProgressForm(indCloneMan& manager, QWidget* mainForm);
    ~cuiCloneProgressForm() override;  // hides and deletes the window

    void Paint() override;

    QWidget* Window() const { return form_; }
    QWidget* PaintBox() const { return paintBox_; }
    QFrame* Panel() const { return panel_; }

private:
    QPointer<cuiProgressWindow> form_;
    QPointer<QFrame> panel_;
    QPointer<cuiProgressPaintBox> paintBox_;
};
