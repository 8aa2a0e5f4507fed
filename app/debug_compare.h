#pragma once
// The debug compare window: the bytes of the current image that changed
// since the debug comparison base, one line "address : old -> new" each;
// then the current image becomes the base, so the next look shows the
// changes from now on. A developer's aid that no command opens (bus event 7).
#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;
class cmcEeprom;
class cuiMain;

// The lines of the window for a base and a current image ("Not match size !"
// when their sizes differ).
std::string DebugCompareText(const cmcEeprom& base, const cmcEeprom& current);

class cuiDebugCompareWindow : public QDialog {
public:
    // The text of the two images; the base becomes a copy of the current
    // image. Placed over `place` (the tree panel) when given.
    cuiDebugCompareWindow(cuiMain& main, QWidget* mainForm, QWidget* place);

    QPlainTextEdit* Memo() const { return memo_; }
    QPushButton* CloseButton() const { return close_; }

private:
    QPlainTextEdit* memo_;
    QPushButton* close_;
};

// Shows the window modally.
void ShowDebugCompareWindow(cuiMain& main, QWidget* mainForm, QWidget* place);
