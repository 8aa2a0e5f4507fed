#pragma once
// The window of a cell's pop-up (a picker, the bit-field dialog): borderless,
// placed at the cell, modeless. It shows its keys to its owner object before
// the focused child sees them, reports when it goes away without being
// released (a click elsewhere, the owner's hide), and is destroyed only
// through Release: hidden at once, deleted from the event loop once no
// command is running, so that nothing up the stack (the sheet that ran the
// pick, a message box's loop) is left with a deleted window.
#include <QWidget>

#include <functional>
#include <string>

class QKeyEvent;
class cmcCellCapsule;
struct stEvent;

class cuiPopupForm : public QWidget {
    Q_OBJECT

public:
    // `owner` (may be null): the window that the pop-up belongs to.
    explicit cuiPopupForm(QWidget* owner);
    ~cuiPopupForm() override;

    // Keys of the form and of the children given to PreviewKeysOf come here
    // first; true uses the key up.
    std::function<bool(QKeyEvent* event)> OnKeyPreview;
    // The form was closed or hidden by someone other than Release.
    std::function<void()> OnDeactivate;
    // The form is being destroyed.
    std::function<void()> OnDestroy;

    void PreviewKeysOf(QWidget* child);
    // Shows the form with the focus on `child`, whose keys it previews.
    void ShowWithFocus(QWidget* child);
    void Release();
    bool IsReleased() const { return released_; }

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Deactivated();

    bool released_ = false;
};

// The application's title for the caption of a pop-up ("" without a catalog).
std::string PopupCaptionText();

// The number by which bus events name the control that opened a pop-up: a
// grid's own, else its component number.
int PopupOwnerHandle(QObject* control);

// What the bus asks of a dialog at a cell (ids 1, 27 and 35). The question
// whether a pop-up is open over the owner is answered here (unless released).
enum class PopupBusEvent {
    None,
    OwnerGone,   // the control that opened the dialog is destroyed: drop it
    EndEditing,  // editing ends: as leaving the dialog
};
PopupBusEvent ReadPopupBusEvent(const stEvent& event, int ownerHandle, bool released);

// Runs the cell that opened a dialog again with the dialog's answer: `text`
// as typed text, input source 2, key code 0, and a caller capsule whose cell
// has id 1 (the mark of a dialog's answer).
void AnswerOpeningCell(const cmcCellCapsule& opener, const std::string& text);
