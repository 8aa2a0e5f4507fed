#pragma once
// The Initial Setup dialog: sets the program's destination (market version)
// from the radio, by an identify over the chosen COM port, or from a clone
// file the radio wrote. At the first start (or with "/setup", or without a
// valid destination) it comes before the main window, which shows when it
// closes; from the menu it keeps the main form disabled while it is up.
#include <QDialog>
#include <QPointer>

#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class cuiPortComboBox;
class indMain;
struct stEvent;

class TForm2 : public QDialog {
public:
    // Source of the destination.
    enum { kSourceComPort = 0, kSourceVqdFile = 1 };

    TForm2(indMain& main, QWidget* mainForm, bool fromMenu);
    ~TForm2() override;

    // Handlers.
    void Button1Click();  // OK
    void Button2Click();  // Cancel
    void ButtonSrchClick();
    void ButtonListDropDown();
    void btVqdSelClick();
    void rbComClick();
    void rbVqdClick();
    void OnEvent(const stEvent& event);

    int Source() const { return source_; }
    const std::string& VqdPath() const { return path_; }

    // The designer's controls.
    QPushButton* Button1;
    QPushButton* Button2;
    QFrame* Panel1;
    QFrame* Panel2;
    QPlainTextEdit* Memo1;
    QFrame* Panel3;
    QLabel* Image1;
    QPushButton* btVqdSel;
    QLabel* lbVqdName;
    QRadioButton* rbCom;
    QRadioButton* rbVqd;
    QGroupBox* Group1;
    QPushButton* ButtonSrch;
    cuiPortComboBox* cbComm;

protected:
    // Closing (OK's end, Cancel, Escape, the title bar) runs FormClose.
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    static void OnEventEntry(void* context, const stEvent& event);
    void FormClose();
    void ApplySource(int source);

    indMain& main_;
    QPointer<QWidget> mainForm_;
    int source_ = kSourceComPort;
    std::string path_;
    bool fromMenu_;
    bool closed_ = false;
};

// Creates and shows the dialog, modeless (an open one is deleted first).
TForm2* ShowInitialSetupDialog(indMain& main, QWidget* mainForm, bool fromMenu);
// The dialog while it is up; null otherwise.
TForm2* InitialSetupDialog();
