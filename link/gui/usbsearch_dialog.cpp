// The USB port search dialog: a list of the matching devices, Search and OK.
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>

#include <memory>

#include "app/colorfont.h"
#include "app/gtex.h"
#include "app/gui/colorfont_qt.h"
#include "app/gui/placement_qt.h"
#include "link/usbsearch.h"
#include "platform/codepage.h"

namespace {

constexpr int kKeyEscape = 27;
constexpr int kButtonWidth = 75;

QString CatalogLine(const char* key, int line)
{
    return platform::DecodeDisplayText(cmcGTex::Instance().GetLine(key, line));
}

// The font of a dialog layout line "{(Font=<fields>)}": the font fields
// between "Font=" and the closing parenthesis.
stFont DialogFont(const std::string& layout)
{
    stFont font;
    const size_t at = layout.find("Font=");
    if (at != std::string::npos) {
        const size_t end = layout.find(')', at);
        ApplyFontSpec(layout.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5), font);
    }
    return font;
}

class cuiUsbSearchDialog : public QDialog {
public:
    cuiUsbSearchDialog(cuiUsbComSrch& search, QWidget* owner) : QDialog(owner), search_(search) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        if (!shown_) {
            shown_ = true;
            search_.OnDialogShow();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            search_.OnDialogKeyPress(kKeyEscape);
            return;
        }
        QDialog::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        search_.OnDialogClose();
        QDialog::closeEvent(event);
    }

private:
    cuiUsbComSrch& search_;
    bool shown_ = false;
};

}  // namespace

int cuiUsbComSrch::ShowSearchDialog(QWidget* owner, int preferredPort)
{
    auto dialog = std::make_unique<cuiUsbSearchDialog>(*this, owner);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(CatalogLine("GI_App_UsbComSearch_Caption", 0));
    dialog->setFont(ToQFont(DialogFont(cmcGTex::Instance().GetLine("CellModel_BasicDialog", 0))));
    const QFontMetrics metrics(dialog->font());
    const int h = metrics.height();
    const int m = 3 * h / 4;

    auto* combo = new QComboBox(dialog.get());
    combo->setEditable(false);
    const int comboWidth = metrics.horizontalAdvance(QString(26, QChar('W')));
    // At least the style's own height, so the entry stays readable.
    const int comboHeight = std::max(h, combo->sizeHint().height());
    combo->setGeometry(m, m, comboWidth, comboHeight);

    const int buttonHeight = 2 * h;
    const int buttonTop = m + comboHeight + 2 * h;
    auto* ok = new QPushButton(CatalogLine("GI_AppInd_Opt_ComSel_Buttons", 0), dialog.get());
    ok->setGeometry(m + comboWidth - kButtonWidth, buttonTop, kButtonWidth, buttonHeight);
    ok->setDefault(true);
    auto* find = new QPushButton(CatalogLine("GI_App_UsbComSearch_Button", 0), dialog.get());
    find->setGeometry(ok->x() - buttonHeight / 2 - kButtonWidth, buttonTop, kButtonWidth, buttonHeight);
    QWidget::setTabOrder(combo, find);
    QWidget::setTabOrder(find, ok);
    QObject::connect(ok, &QPushButton::clicked, [this] { OnOkClick(); });
    QObject::connect(find, &QPushButton::clicked, [this] { OnSearchClick(); });

    dialog->setFixedSize(2 * m + comboWidth, buttonTop + buttonHeight * 3 / 2);
    if (owner)
        CenterFormOver(dialog.get(), owner);

    preferredPort_ = preferredPort;
    chosenPort_ = -1;
    dialog_ = dialog.get();
    combo_ = combo;
    dialog->exec();
    dialog_ = nullptr;
    combo_ = nullptr;
    return chosenPort_;
}

void cuiUsbComSrch::OnSearchClick()
{
    if (!combo_)
        return;
    combo_->clear();
    const int index = SearchDevices(preferredPort_);
    if (results_)
        for (const std::string& text : *results_)
            combo_->addItem(platform::DecodeDisplayText(text));
    if (index != -1)
        combo_->setCurrentIndex(index);
}

void cuiUsbComSrch::OnOkClick()
{
    chosenPort_ = -1;
    if (combo_ && combo_->currentIndex() >= 0)
        chosenPort_ = GetEntryPort(combo_->currentIndex());
    if (dialog_)
        dialog_->close();
}

void cuiUsbComSrch::OnDialogKeyPress(int key)
{
    if (key == kKeyEscape && dialog_)
        dialog_->close();
}

void cuiUsbComSrch::OnDialogClose()
{
    // The dialog is released when ShowSearchDialog returns.
}
