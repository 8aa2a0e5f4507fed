/*
 * Builds the USB port search dialog and runs it modally for a cuiUsbComSrch. The dialog acts as
 * the search's cmcUsbSearchView, so the search can refill the combo, read the selection and close
 * it. Its first show, Escape and close events and its Search and OK buttons are all forwarded to
 * the search. Every size comes from the line height of the catalog's dialog font. The view is
 * attached only while exec runs.
 */
#include "link/gui/usbsearch_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>

#include <memory>

#include "catalog/colorfont.h"
#include "catalog/gtex.h"
#include "catalog/gui/colorfont_qt.h"
#include "platform/codepage.h"
#include "settings/gui/placement_qt.h"

namespace {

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
        // For a layout "{(Font=Arial,9)}" the fields are "Arial,9". Without a closing parenthesis
        // the rest of the text is taken; without "Font=" the font stays default.
        ApplyFontSpec(layout.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5), font);
    }
    return font;
}

class cuiUsbSearchDialog : public QDialog, public cmcUsbSearchView {
public:
    cuiUsbSearchDialog(cuiUsbComSrch& search, QWidget* owner) : QDialog(owner), search_(search) {}

    // Set by RunSearchDialog before the dialog runs. Every view method uses it unchecked.
    QComboBox* combo = nullptr;

    void SetEntries(const std::vector<std::string>& texts, int current) override
    {
        combo->clear();
        for (const std::string& text : texts)
            combo->addItem(platform::DecodeDisplayText(text));
        // With -1, QComboBox keeps its own choice, which is the first entry when the list is not
        // empty.
        if (current != -1)
            combo->setCurrentIndex(current);
    }
    int CurrentEntry() const override { return combo->currentIndex(); }
    void Close() override { close(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Only the first show starts the search, so showing the dialog again does not search
        // again.
        if (!shown_) {
            shown_ = true;
            search_.OnDialogShow();
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape is not passed to QDialog, which would reject the dialog; the search decides
        // whether to close.
        if (event->key() == Qt::Key_Escape) {
            search_.OnDialogKeyPress(cuiUsbComSrch::kKeyEscape);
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

void cuiUsbSearchUi::RunSearchDialog(cuiUsbComSrch& search, QWidget* owner)
{
    auto dialog = std::make_unique<cuiUsbSearchDialog>(search, owner);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(CatalogLine("GI_App_UsbComSearch_Caption", 0));
    dialog->setFont(ToQFont(DialogFont(cmcGTex::Instance().GetLine("CellModel_BasicDialog", 0))));
    const QFontMetrics metrics(dialog->font());
    const int h = metrics.height();
    // The margin is three quarters of a line: for h = 16, m = 12.
    const int m = 3 * h / 4;

    auto* combo = new QComboBox(dialog.get());
    combo->setEditable(false);
    dialog->combo = combo;
    // Wide enough for 26 'W' characters in the dialog font.
    const int comboWidth = metrics.horizontalAdvance(QString(26, QChar('W')));
    // At least the style's own height, so the entry stays readable.
    const int comboHeight = std::max(h, combo->sizeHint().height());
    combo->setGeometry(m, m, comboWidth, comboHeight);

    const int buttonHeight = 2 * h;
    // For h = 16 and a combo 22 high: buttonTop = 12 + 22 + 32 = 66, and the buttons are 32 high.
    const int buttonTop = m + comboHeight + 2 * h;
    auto* ok = new QPushButton(CatalogLine("GI_AppInd_Opt_ComSel_Buttons", 0), dialog.get());
    // OK's right edge lines up with the combo's. For a combo 400 wide, OK is at x = 337 and Search
    // at 337 - 16 - 75 = 246.
    ok->setGeometry(m + comboWidth - kButtonWidth, buttonTop, kButtonWidth, buttonHeight);
    ok->setDefault(true);
    auto* find = new QPushButton(CatalogLine("GI_App_UsbComSearch_Button", 0), dialog.get());
    find->setGeometry(ok->x() - buttonHeight / 2 - kButtonWidth, buttonTop, kButtonWidth, buttonHeight);
    QWidget::setTabOrder(combo, find);
    QWidget::setTabOrder(find, ok);
    // Capturing search by reference holds because the dialog lives only within this call.
    QObject::connect(ok, &QPushButton::clicked, [&search] { search.OnOkClick(); });
    QObject::connect(find, &QPushButton::clicked, [&search] { search.OnSearchClick(); });

    // With the numbers above the dialog is 424 x 114.
    dialog->setFixedSize(2 * m + comboWidth, buttonTop + buttonHeight * 3 / 2);
    if (owner)
        CenterFormOver(dialog.get(), owner);

    // Attached before exec so the first-show search already has a view.
    search.AttachView(dialog.get());
    dialog->exec();
    // Detached before the unique_ptr destroys the dialog, so the search keeps no pointer to a
    // deleted view.
    search.AttachView(nullptr);
}
