#pragma once
// The COM-port dialog: the number of the serial port the radio's USB cable
// provides, typed, picked from the ports present (each shown with its
// device) or found by the USB port search. Only OK stores it.
#include <QComboBox>
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class cuiMain;
class cuiUsbComSrch;

// A COM port number typed in a port box: the trimmed text as a decimal
// number; 0 when it is not one (also for an empty box).
int ParseComPortText(const QString& text);
// The stored COM port as the port boxes show it: its number when it is
// 1..256, else empty.
QString StoredComPortText();

// The port box of both dialogs: at most 4 characters, no input method, and
// its list refilled from the ports present each time it drops down.
class cuiPortComboBox : public QComboBox {
public:
    explicit cuiPortComboBox(QWidget* parent);
    void showPopup() override;
    std::function<void()> onDropDown;  // before the list opens
};

class cuiComPortDialog : public QDialog {
public:
    cuiComPortDialog(cuiUsbComSrch& search, QWidget* mainForm);

    // The handlers of the buttons and the port list.
    void OnComDialogOk();
    void OnComDialogCancel();
    void OnComDialogSearch();
    void OnComListDropDown();

    cuiPortComboBox* Combo() const { return combo_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* SearchButton() const { return search_; }
    QLabel* Notice() const { return notice_; }

private:
    cuiUsbComSrch& usb_;
    cuiPortComboBox* combo_;
    QPushButton* search_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* notice_;
};

// Shows the dialog modally over the main form.
void ShowComPortDialog(cuiMain& main, QWidget* mainForm);
