#pragma once
// The About box: the program's icon, name, version and year, and an OK
// button. It is modeless, but the main form stays disabled while it is up;
// closing it enables the form again and gives it the focus.
//
// Its keys go first to a little word watcher: typing a certain word shows a
// short greeting.
#include <QPointer>
#include <QWidget>

#include <string>

class QLabel;
class QPushButton;
class cuiImageList;

// The last characters typed in any About box, lower-cased; true when they
// end with the word.
class cuiAboutWordWatch {
public:
    static constexpr std::size_t kCapacity = 32;
    bool Type(char ch);
    static const std::string& Word();

private:
    std::string typed_;
};

class cuiAboutBox : public QWidget {
public:
    // The texts come from the catalog; the version and year texts fill its
    // label. `mainForm` is disabled until the box closes.
    cuiAboutBox(QWidget* mainForm, const cuiImageList* largeImages, const std::string& version,
                const std::string& year);
    ~cuiAboutBox() override;

    QLabel* Label() const { return label_; }
    QPushButton* OkButton() const { return ok_; }
    // The greeting of the word (a message box captioned with the program's
    // file name).
    void ShowGreeting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnKeyPress(const QString& text);

    QPointer<QWidget> mainForm_;
    QLabel* label_;
    QPushButton* ok_;
    std::string version_;
    std::string year_;
};

// Opens the box (deleted when it closes).
cuiAboutBox* ShowAboutBox(QWidget* mainForm, const cuiImageList* largeImages, const std::string& version,
                          const std::string& year);
