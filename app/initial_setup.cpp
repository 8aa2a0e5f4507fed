/*
 * Implements the Initial Setup dialog TForm2, where the user picks either a COM port or a clone
 * file as the source. ShowInitialSetupDialog keeps one dialog at a time in a QPointer, fills its
 * texts from the catalog and shows it above the main form. OK either hands the file to the
 * controller or stores the port and sends IdentifyRadio. The dialog then follows the clone and
 * setup events on the bus and closes itself when setup ends, and FormClose then restores the main
 * form or sends the start-up events.
 */
#include "app/initial_setup.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "app/comport_dialog.h"
#include "app/file_dialog.h"
#include "bus/evman.h"
#include "catalog/cellobj.h"
#include "catalog/colorfont.h"
#include "catalog/gtex.h"
#include "catalog/gui/colorfont_qt.h"
#include "link/usbsearch.h"
#include "model/indmain.h"
#include "platform/codepage.h"
#include "platform/comports.h"
#include "platform/gui/msgbox_qt.h"
#include "platform/msgbox.h"
#include "settings/dialog_folder.h"
#include "settings/environ.h"
#include "settings/gui/comport_combo.h"
#include "settings/gui/placement_qt.h"
#include "settings/msgbox.h"
#include "ui/menus/flector.h"

namespace {

// The QPointer becomes null when the dialog is deleted, which WA_DeleteOnClose does after it
// closes.
QPointer<TForm2>& Current()
{
    static QPointer<TForm2> dialog;
    return dialog;
}

// Reads one line of a catalog entry and decodes it for display.
QString CatalogLine(const char* key, int line)
{
    return platform::DecodeDisplayText(cmcGTex::Instance().GetLine(key, line));
}

// Coordinates are relative to the parent, which owns the frame and deletes it with itself.
QFrame* MakePanel(QWidget* parent, int x, int y, int w, int h, QFrame::Shadow shadow)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setGeometry(x, y, w, h);
    return panel;
}

// The form's picture: a handheld radio beside the model name, 77 x 43.
QPixmap SetupPicture()
{
    // The picture is drawn on every call, at fixed coordinates inside the 77 x 43 pixmap; Image1
    // is given the same size.
    QPixmap picture(77, 43);
    picture.fill(QColor(0xE8, 0xEC, 0xF2));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.setBrush(QColor(0x40, 0x44, 0x4C));
    p.drawRoundedRect(8, 9, 15, 30, 3, 3);    // body
    p.drawRect(11, 2, 2, 8);                   // antenna
    p.setBrush(QColor(0x9C, 0xD0, 0x9C));
    p.drawRect(10, 12, 11, 7);                 // display
    p.setBrush(QColor(0xB0, 0xB4, 0xBC));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(10 + 4 * col, 22 + 5 * row, 2, 2);  // keys
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x30, 0x60));
    p.drawText(QRect(26, 4, 50, 36), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("HT-\n7700AX"));
    return picture;
}

// The dialog's font, from line 0 of its cell model section.
stFont InitialDialogFont()
{
    cmcCellObj layout;
    layout.Parse(cmcGTex::Instance().GetLine("CellModel_InitialDialog", 0), nullptr, nullptr);
    // If the line names no font, a default stFont is used.
    return layout.GetFont() ? *layout.GetFont() : stFont();
}

}  // namespace

TForm2::TForm2(indMain& main, QWidget* mainForm, bool fromMenu)
    : QDialog(nullptr), main_(main), mainForm_(mainForm), fromMenu_(fromMenu)
{
    // A window of its own: a child of the main form would be disabled with it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog deletes itself when closed, so Current() is null afterwards and a raw pointer to
    // it becomes invalid.
    setAttribute(Qt::WA_DeleteOnClose);
    // At start-up it is the only window; the main window shows as it closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = MakePanel(this, 8, 8, 568, 265, QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel2 = MakePanel(Panel1, 16, 16, 433, 226, QFrame::Sunken);
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setGeometry(8, 8, 417, 210);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Panel3 = MakePanel(Panel1, 474, 16, 81, 47, QFrame::Sunken);
    Image1 = new QLabel(Panel3);
    Image1->setPixmap(SetupPicture());
    Image1->setGeometry(2, 2, 77, 43);
    rbCom = new QRadioButton(Panel1);
    rbCom->move(455, 108);
    Group1 = new QGroupBox(Panel1);
    Group1->setGeometry(470, 120, 90, 73);
    cbComm = new cuiPortComboBox(Group1);
    cbComm->setGeometry(9, 16, 75, cbComm->sizeHint().height());
    ButtonSrch = new QPushButton(Group1);
    ButtonSrch->setGeometry(9, 42, 74, 25);
    rbVqd = new QRadioButton(Panel1);
    rbVqd->move(455, 199);
    btVqdSel = new QPushButton(Panel1);
    btVqdSel->setGeometry(479, 217, 74, 25);
    lbVqdName = new QLabel(Panel1);
    lbVqdName->setGeometry(16, 246, 536, lbVqdName->sizeHint().height());
    lbVqdName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Button1 = new QPushButton(this);
    Button1->setGeometry(400, 280, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setGeometry(488, 280, 75, 25);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ButtonSrch, &QPushButton::clicked, this, [this] { ButtonSrchClick(); });
    connect(btVqdSel, &QPushButton::clicked, this, [this] { btVqdSelClick(); });
    connect(rbCom, &QRadioButton::clicked, this, [this] { rbComClick(); });
    connect(rbVqd, &QRadioButton::clicked, this, [this] { rbVqdClick(); });
    // The port list is refreshed each time the drop-down opens, so newly attached ports appear in
    // it.
    cbComm->onDropDown = [this] { ButtonListDropDown(); };

    RefreshComPortCombo(cbComm);
    cbComm->setEditText(StoredComPortText());
    rbCom->setChecked(true);
    // Initial state: the COM source is checked, its controls are enabled and the file controls are
    // disabled.
    ApplySource(kSourceComPort);

    // Width is Panel1's width plus its margin on both sides: 568 + 2 * 8 = 584. Height is
    // Button1's bottom plus the same margin: 280 + 25 + 8 = 313.
    setFixedSize(Panel1->width() + 2 * Panel1->x(), Button1->y() + Button1->height() + Panel1->x());
    const stRect area = GetWorkAreaOfWindow(mainForm);
    stFormBounds bounds = GetFormBounds(this);
    // Centred in the work area that holds the main form, then kept on the monitors and inside the
    // work area in the same way as the main form.
    bounds.left = area.left + (area.Width() - bounds.width) / 2;
    bounds.top = area.top + (area.Height() - bounds.height) / 2;
    SetFormBounds(this, bounds);
    FitFormToMonitors(this);
    ShrinkFormToWorkArea(this, nullptr);

    // When opened from the menu, the main form stays disabled while the dialog is up; FormClose
    // enables it again.
    if (fromMenu && mainForm)
        mainForm->setEnabled(false);
    // The listener is removed both in FormClose and in the destructor.
    cmcEvMan::Instance().Listen(&TForm2::OnEventEntry, this);
    main_.setupDialogOpen = true;
    // While it is up, boxes that no active window can own belong to it: at
    // a first start it is the only window of the program.
    platform::SetFallbackBoxOwner(this);
}

TForm2::~TForm2() { cmcEvMan::Instance().Unlisten(&TForm2::OnEventEntry, this); }

// Button1Click reads source_, not the radio buttons, to decide what OK does.
void TForm2::ApplySource(int source)
{
    source_ = source;
    const bool com = source == kSourceComPort;
    cbComm->setEnabled(com);
    ButtonSrch->setEnabled(com);
    btVqdSel->setEnabled(!com);
    lbVqdName->setEnabled(!com);
}

void TForm2::rbComClick() { ApplySource(kSourceComPort); }
void TForm2::rbVqdClick() { ApplySource(kSourceVqdFile); }

void TForm2::ButtonSrchClick()
{
    // The stored port seeds the search. The list is refreshed whatever the result, and only a
    // positive port replaces the edit text.
    const int port = main_.UsbSearch().ShowSearchDialog(this, Environ().comPort);
    RefreshComPortCombo(cbComm);
    if (port > 0)
        cbComm->setEditText(QString::number(port));
}

void TForm2::ButtonListDropDown() { RefreshComPortCombo(cbComm); }

void TForm2::btVqdSelClick()
{
    cmcGTex& catalog = cmcGTex::Instance();
    stFileDialogRequest request;
    // Owned by this dialog: the main form may be disabled meanwhile.
    request.owner = this;
    request.defaultExtension = catalog.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = catalog.GetLine("GI_Sys_Dialog_FOpen", 1);
    request.folder = FileDialogFolder();
    std::string path;
    if (!FileDialogs().GetOpenFileName(request, path))
        return;
    path_ = path;
    // Only the part after the last '/' is shown. With no '/', find_last_of gives npos and npos + 1
    // wraps to 0, so the whole path is shown.
    lbVqdName->setText(QFile::decodeName(path.substr(path.find_last_of('/') + 1).c_str()));
}

void TForm2::Button1Click()
{
    if (source_ == kSourceVqdFile) {
        // With the file source but no file chosen, a warning appears and the dialog stays open.
        if (path_.empty()) {
            ShowMessageBoxOwned(this, this, GetCatalogText(cmcGTex::Instance(), "GI_App_InitialSetup_Vqd_NoFile"),
                                cmcGTex::Instance().GetText("GI_Sys_AppTitle"),
                                platform::kMbOk | platform::kMbIconExclamation);
            return;
        }
        // Shows the file's error itself; on success event 73 closes the dialog.
        main_.TakeDestinationFromFile(path_);
        return;
    }
    const int port = ParseComPortText(cbComm->currentText());
    // A port outside 1..kMaxComPort, such as 0, is refused and the dialog stays open.
    if (port < 1 || port > platform::kMaxComPort) {
        ShowAppMessageBox(this, GetCatalogText(cmcGTex::Instance(), "GI_AppInd_Opt_ComSel_Notice"),
                          platform::kMbOk | platform::kMbIconStop);
        return;
    }
    // The port goes into the settings before IdentifyRadio is sent with zero parameters.
    Environ().comPort = port;
    cmcEvMan::Instance().Send(ev::IdentifyRadio, 0, 0);
}

void TForm2::Button2Click() { close(); }

void TForm2::OnEventEntry(void* context, const stEvent& event) { static_cast<TForm2*>(context)->OnEvent(event); }

void TForm2::OnEvent(const stEvent& event)
{
    switch (event.id) {
    case ev::CloneStarts:
        // Only a visible dialog is disabled while a clone runs.
        if (isVisible())
            setEnabled(false);
        break;
    case ev::CloneEnded:
        // After a success the dialog stays disabled until it closes.
        if (isVisible() && event.p1 == 0)
            setEnabled(true);
        break;
    case ev::SetupFromRadioDone:
    case ev::SetupFromFileDone:
        // A finished setup with no destination sets setupDone to 0, so TForm1's constructor opens
        // this dialog again on the next start.
        if (!Environ().destination.IsUnset()) {
            Environ().setupDone = 1;
            // MakeImageCurrent is sent only when a destination was set.
            cmcEvMan::Instance().Send(ev::MakeImageCurrent, 0, 0);
        } else {
            Environ().setupDone = 0;
        }
        close();
        break;
    default: break;
    }
}

// Routes accept and reject, including the Esc key, through close, so closeEvent and FormClose run
// instead of the dialog only hiding.
void TForm2::done(int /*result*/) { close(); }

void TForm2::closeEvent(QCloseEvent* event)
{
    // closed_ makes FormClose run only once, even if several close events arrive.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    event->accept();
}

void TForm2::FormClose()
{
    main_.setupDialogOpen = false;
    QWidget* form = mainForm_;
    // From the menu, the main form is re-enabled and given focus. At start-up, the main form's
    // placement is corrected against this dialog, and then InitialSetupClosed and UpdateToolBar
    // are sent.
    if (fromMenu_) {
        if (form) {
            form->setEnabled(true);
            form->activateWindow();
            form->setFocus();
        }
    } else {
        if (form) {
            KeepFormInWorkArea(form, this);
            ShrinkFormToWorkArea(form, this);
        }
        cmcEvMan::Instance().Send(ev::InitialSetupClosed, 0, 0);
        cmcEvMan::Instance().Send(ev::UpdateToolBar, 0, 0);
    }
    cmcEvMan::Instance().Unlisten(&TForm2::OnEventEntry, this);
}

TForm2* ShowInitialSetupDialog(indMain& main, QWidget* mainForm, bool fromMenu)
{
    // An earlier dialog is deleted only while the controller's flag says one is open and the
    // QPointer still points to it.
    if (main.setupDialogOpen && Current())
        delete Current().data();
    auto* dialog = new TForm2(main, mainForm, fromMenu);
    Current() = dialog;

    // Texts and font are set after construction; each radio button is then resized to fit its new
    // caption.
    dialog->setFont(ToQFont(InitialDialogFont()));
    dialog->setWindowTitle(CatalogLine("GI_App_InitialSetup_Form_Caption", 0));
    dialog->Group1->setTitle(QString());
    dialog->rbCom->setText(CatalogLine("GI_App_InitialSetup_ComPort_Caption", 0));
    dialog->ButtonSrch->setText(CatalogLine("GI_App_Opt_ComSel_Search", 0));
    dialog->rbVqd->setText(CatalogLine("GI_App_InitialSetup_Vqd_Caption", 0));
    dialog->btVqdSel->setText(CatalogLine("GI_App_InitialSetup_Vqd_Btn_Caption", 0));
    dialog->lbVqdName->setText(QString());
    ApplyDialogFont(dialog->lbVqdName);
    dialog->Button1->setText(CatalogLine("GI_AppInd_Opt_ComSel_Buttons", 0));
    dialog->Button2->setText(CatalogLine("GI_AppInd_Opt_ComSel_Buttons", 1));
    for (QRadioButton* radio : {dialog->rbCom, dialog->rbVqd})
        radio->adjustSize();
    dialog->Memo1->setPlainText(
        platform::DecodeDisplayText(GetCatalogText(cmcGTex::Instance(), "GI_App_InitialSetup_Memo_Caption")));

    if (fromMenu && mainForm)
        CenterFormOver(dialog, mainForm);
    // Above the main form, though not its child.
    dialog->winId();
    if (mainForm && mainForm->windowHandle() && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(mainForm->windowHandle());
    dialog->show();
    return dialog;
}

// Null before any dialog exists and after the last one has been deleted.
TForm2* InitialSetupDialog() { return Current(); }
