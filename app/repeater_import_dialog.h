#pragma once
// The question before a repeater list is imported from a CSV file: how the
// file's entries join the list. The three choices, in the order of the
// setting "Repeater Import":
//   0 keep the repeater order and the USE (FROM) settings (merge the file
//     into the list),
//   1 keep the USE (FROM) settings (replace the entries, the USE (FROM) of a
//     repeater that was there before stays),
//   2 rewrite everything.
// OK stores the choice in the setting; the import then reads it there.
#include <QDialog>

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

class cuiRepeaterImportDialog : public QDialog {
public:
    static constexpr int kChoices = 3;

    // The stored choice is checked (any value outside 0..2 checks the first).
    explicit cuiRepeaterImportDialog(QWidget* mainForm);

    // OK: the checked choice becomes the setting, and the dialog answers 1.
    void OnImportDialogOk();
    void OnImportDialogCancel();

    QGroupBox* Group() const { return group_; }
    QRadioButton* Choice(int n) const { return choices_[static_cast<std::size_t>(n)]; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // 1 after OK, else 0.
    int ResultByte() const { return resultByte_; }

private:
    QGroupBox* group_;
    std::array<QRadioButton*, kChoices> choices_{};
    QPushButton* ok_;
    QPushButton* cancel_;
    int resultByte_ = 0;
};

// Asks modally over the main form: 1 when the user pressed OK (the choice is
// then the "Repeater Import" setting), 0 otherwise.
int AskRepeaterImportMode(QWidget* mainForm);
