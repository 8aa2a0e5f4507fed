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
#include <memory>
#include <optional>
#include <string>

class QKeyEvent;
class QPushButton;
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

// A dialog at a cell (the bit-field dialog, the GPS text field dialog): a
// pop-up form with OK and Cancel that answers the cell that opened it. The
// answer goes once, on OK or when the dialog is left (focus elsewhere, bus
// event 27), as a new run of the opening cell: typed text = the answer,
// input source 2, key code 0, and a caller capsule whose cell has id 1 (the
// mark of a dialog's answer). Cancel, Escape and the destruction of the
// opening control drop it. Enter clicks OK while it is enabled. Create the
// derived dialog with new: it is deleted with its form.
class cuiCellDialog {
public:
    virtual ~cuiCellDialog();
    cuiCellDialog(const cuiCellDialog&) = delete;
    cuiCellDialog& operator=(const cuiCellDialog&) = delete;

    cuiPopupForm* Form() const { return form_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    bool IsCommitted() const { return committed_; }
    bool IsCancelled() const { return cancelled_; }

    // Hands the answer over (once) and releases the form.
    void Commit();
    void OnCancelClick();
    void OnFormDeactivate();

protected:
    // The form at the capsule's control, with the dialog font; not shown yet.
    explicit cuiCellDialog(const cmcCellCapsule& capsule);
    // The text to hand over; nullopt hands nothing.
    virtual std::optional<std::string> Answer() const = 0;
    // OK and Cancel on `parent`, captioned from the catalog; OK is the default
    // button (its click is for the derived dialog to connect).
    void MakeButtons(QWidget* parent);
    // Places the form at the cell and shows it with the focus on `focus`.
    void Show(const cmcCellCapsule& capsule, QWidget* focus);
    void Release();

    cuiPopupForm* form_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;

private:
    bool OnKeyPreview(QKeyEvent* event);
    void OnBusEvent(const stEvent& event);

    int ownerHandle_;
    std::unique_ptr<cmcCellCapsule> opener_;
    bool cancelled_ = false;
    bool committed_ = false;
};
