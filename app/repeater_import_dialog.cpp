/*
 * Builds the modal question as a group of radio buttons, one per catalog caption line, with OK and
 * Cancel below it. AskRepeaterImportMode makes the dialog on the stack, runs it and reads
 * ResultByte afterwards. Only OK writes the checked index to Environ().repeaterImport and sets the
 * answer to 1; Cancel or closing the window leaves the setting alone and answers 0.
 */
#include "app/repeater_import_dialog.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "catalog/gtex.h"
#include "platform/codepage.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "ui/menus/flector.h"

namespace {

QString Text(const std::string& bytes) { return platform::DecodeDisplayText(bytes); }

}  // namespace

cuiRepeaterImportDialog::cuiRepeaterImportDialog(QWidget* mainForm) : QDialog(mainForm)
{
    // CustomizeWindowHint with only the title and close hints leaves a title bar without minimize
    // or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    cmcGTex& catalog = cmcGTex::Instance();
    setWindowTitle(Text(catalog.GetLine("GI_Sys_AppTitle", 0)));
    ApplyDialogFont(this);
    const QFontMetrics metrics(font());
    // The font's line height is the unit for the margins, the spacing and the button height.
    const int h = metrics.height();

    std::string caption = GetCatalogText(catalog, "GI_AppInd_RPTLImport_GrpBox");
    // Trailing newlines are dropped so the group box title has no empty line.
    while (!caption.empty() && caption.back() == '\n')
        caption.pop_back();
    group_ = new QGroupBox(Text(caption), this);
    auto* choices = new QVBoxLayout(group_);
    for (int n = 0; n < kChoices; ++n) {
        choices_[static_cast<std::size_t>(n)] =
            new QRadioButton(Text(catalog.GetLine("GI_AppInd_RPTLImport_Caption", n)), group_);
        choices->addWidget(choices_[static_cast<std::size_t>(n)]);
    }
    const int stored = Environ().repeaterImport;
    // A stored value outside 0..2, for example -1 or 3, checks choice 0, so the group always opens
    // with one choice checked.
    choices_[static_cast<std::size_t>(stored >= 0 && stored < kChoices ? stored : 0)]->setChecked(true);

    // Both buttons as wide as the Cancel text with "WW", twice the text high.
    ok_ = new QPushButton(Text(catalog.GetLine("GI_AppInd_Button_OkCancel", 0)), this);
    cancel_ = new QPushButton(Text(catalog.GetLine("GI_AppInd_Button_OkCancel", 1)), this);
    const QSize button(metrics.horizontalAdvance(cancel_->text() + QStringLiteral("WW")), 2 * h);
    ok_->setFixedSize(button);
    cancel_->setFixedSize(button);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { OnImportDialogOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnImportDialogCancel(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(h, h, h, h);
    column->setSpacing(h);
    column->addWidget(group_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    // The dialog takes exactly its layout's size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(group_, ok_);
    setTabOrder(ok_, cancel_);
    // adjustSize first, so the centring uses the final size; without a main form the dialog is
    // placed by Qt.
    if (mainForm) {
        adjustSize();
        CenterFormOver(this, mainForm);
    }
}

void cuiRepeaterImportDialog::OnImportDialogOk()
{
    for (int n = 0; n < kChoices; ++n)
        if (choices_[static_cast<std::size_t>(n)]->isChecked())
            Environ().repeaterImport = n;
    // Set before accept, so the value is already 1 when exec returns to AskRepeaterImportMode.
    resultByte_ = 1;
    accept();
}

void cuiRepeaterImportDialog::OnImportDialogCancel() { reject(); }

int AskRepeaterImportMode(QWidget* mainForm)
{
    // The dialog lives on the stack so its answer can still be read after exec returns.
    cuiRepeaterImportDialog dialog(mainForm);
    dialog.exec();
    return dialog.ResultByte();
}
