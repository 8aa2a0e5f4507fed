/*
 * Provides the COM-port selection dialog and its editable port box. The dialog lays out a notice,
 * the port box, a search button and OK/Cancel in units of the font height, fills the box from the
 * ports present and shows the stored port. OK stores the typed number in the environment only when
 * it is 1..kMaxComPort; otherwise it warns and keeps the dialog open. Search runs the USB search
 * and puts the port it finds into the box. The box's list is refilled before each drop-down
 * through its onDropDown callback.
 */
#include "app/comport_dialog.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "catalog/gtex.h"
#include "link/usbsearch.h"
#include "model/cuimain.h"
#include "platform/codepage.h"
#include "platform/comports.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/gui/comport_combo.h"
#include "settings/gui/placement_qt.h"
#include "settings/msgbox.h"
#include "ui/menus/flector.h"

namespace {

QString CatalogLine(const char* key, int line)
{
    return platform::DecodeDisplayText(cmcGTex::Instance().GetLine(key, line));
}

}  // namespace

int ParseComPortText(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    // Digits only: a sign or other characters make it no number.
    if (trimmed.isEmpty() || !std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    // A digit string too long for int also fails here and gives 0.
    const int n = trimmed.toInt(&ok);
    return ok ? n : 0;
}

QString StoredComPortText()
{
    const int port = Environ().comPort;
    // An out-of-range stored value shows as an empty box instead of a bad number.
    return port >= 1 && port <= platform::kMaxComPort ? QString::number(port) : QString();
}

cuiPortComboBox::cuiPortComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text stays as edit text and is never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(4);
    // Input methods are off on both the box and its line edit, so keystrokes reach the number
    // field directly.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void cuiPortComboBox::showPopup()
{
    // Runs before the popup opens, so the list shows the ports present at that moment.
    if (onDropDown)
        onDropDown();
    QComboBox::showPopup();
}

cuiComPortDialog::cuiComPortDialog(cuiUsbComSrch& search, QWidget* mainForm) : QDialog(mainForm), usb_(search)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(CatalogLine("GI_AppInd_Opt_ComSel_Caption", 0));
    ApplyDialogFont(this);
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    // The margin is three quarters of the font height; with h = 16 it is 12 pixels.
    const int m = 3 * h / 4;

    auto* group = new QGroupBox(this);
    notice_ = new QLabel(platform::DecodeDisplayText(GetCatalogText(cmcGTex::Instance(), "GI_AppInd_Opt_ComSel_Notice")),
                         group);
    combo_ = new cuiPortComboBox(group);
    combo_->onDropDown = [this] { OnComListDropDown(); };
    RefreshComPortCombo(combo_);
    combo_->setEditText(StoredComPortText());
    search_ = new QPushButton(CatalogLine("GI_App_Opt_ComSel_Search", 0), group);

    const int buttonWidth = metrics.horizontalAdvance(CatalogLine("GI_AppInd_Opt_ComSel_SizeOfButtons", 0));
    const int buttonHeight = 2 * h;
    const QSize noticeSize = notice_->sizeHint();
    // Four digits' width plus three font heights.
    const int comboWidth = metrics.horizontalAdvance(QStringLiteral("0000")) + 3 * h;
    const int comboHeight = std::max(h, combo_->sizeHint().height());
    // The search button is at least the common button width, or wider when its caption plus two
    // font heights needs more.
    const int searchWidth = std::max(buttonWidth, metrics.horizontalAdvance(search_->text()) + 2 * h);
    notice_->setGeometry(m, h, noticeSize.width(), noticeSize.height());
    const int rowTop = h + noticeSize.height() + m;
    combo_->setGeometry(m, rowTop, comboWidth, comboHeight);
    // Centres the button on the combo row; with combo 20 and button 32 it sits 6 pixels above the
    // row top.
    search_->setGeometry(m + comboWidth + m, rowTop + (comboHeight - buttonHeight) / 2, searchWidth, buttonHeight);
    // The group is as wide as the wider of the notice and the combo row, plus a margin on each
    // side.
    const int groupWidth = std::max(noticeSize.width(), comboWidth + m + searchWidth) + 2 * m;
    const int groupHeight = rowTop + std::max(comboHeight, buttonHeight) + m;
    group->setGeometry(m, m, groupWidth, groupHeight);

    ok_ = new QPushButton(CatalogLine("GI_AppInd_Opt_ComSel_Buttons", 0), this);
    cancel_ = new QPushButton(CatalogLine("GI_AppInd_Opt_ComSel_Buttons", 1), this);
    const int buttonTop = m + groupHeight + m;
    const int right = m + groupWidth;
    // Cancel is flush with the group's right edge, and OK sits one margin to its left.
    cancel_->setGeometry(right - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    ok_->setGeometry(right - 2 * buttonWidth - m, buttonTop, buttonWidth, buttonHeight);
    ok_->setDefault(true);
    QWidget::setTabOrder(combo_, search_);
    QWidget::setTabOrder(search_, ok_);
    QWidget::setTabOrder(ok_, cancel_);
    connect(ok_, &QPushButton::clicked, this, [this] { OnComDialogOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnComDialogCancel(); });
    connect(search_, &QPushButton::clicked, this, [this] { OnComDialogSearch(); });

    setFixedSize(right + m, buttonTop + buttonHeight + m);
    if (mainForm)
        CenterFormOver(this, mainForm);
}

void cuiComPortDialog::OnComDialogOk()
{
    const int port = ParseComPortText(combo_->currentText());
    // Parser failures give 0, so bad text fails this range check too.
    if (port >= 1 && port <= platform::kMaxComPort) {
        Environ().comPort = port;
        accept();
        return;
    }
    ShowMessageBoxOwned(this, this, GetCatalogText(cmcGTex::Instance(), "GI_AppInd_Opt_ComSel_OutofRange"),
                        cmcGTex::Instance().GetText("GI_Sys_AppTitle"), platform::kMbOk | platform::kMbIconStop);
    // Focus goes back to the box so the number can be corrected.
    combo_->setFocus();
}

void cuiComPortDialog::OnComDialogCancel() { reject(); }

void cuiComPortDialog::OnComDialogSearch()
{
    // The search starts from the stored port, not the typed one, and the list is refreshed
    // whatever the result.
    const int port = usb_.ShowSearchDialog(this, Environ().comPort);
    RefreshComPortCombo(combo_);
    // A result of 0 or less leaves the box text as it was.
    if (port > 0)
        combo_->setEditText(QString::number(port));
}

void cuiComPortDialog::OnComListDropDown() { RefreshComPortCombo(combo_); }

void ShowComPortDialog(cuiMain& main, QWidget* mainForm)
{
    // The dialog is modal and on the stack, and the port reaches the settings only through OK.
    cuiComPortDialog dialog(main.UsbSearch(), mainForm);
    dialog.exec();
}
