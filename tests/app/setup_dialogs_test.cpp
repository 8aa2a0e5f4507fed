// The COM-port dialog and the Initial Setup dialog: the port box, its
// checks, and both roads to the destination (the radio and a clone file).
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/comport_dialog.h"
#include "app/initial_setup.h"
#include "app_fixture.h"
#include "image/default_image.h"
#include "image/versions.h"
#include "link/usbsearch.h"
#include "link/vqdfile.h"
#include "platform/gui/msgbox_qt.h"
#include "settings/gui/comport_combo.h"

namespace {

// Records the ids of the events sent on the bus; runs an action on one.
class EventLog {
public:
    EventLog() { cmcEvMan::Instance().Listen(&EventLog::Entry, this); }
    ~EventLog() { cmcEvMan::Instance().Unlisten(&EventLog::Entry, this); }
    int Count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
    std::function<void(const stEvent&)> action;

private:
    static void Entry(void* self, const stEvent& e)
    {
        auto* log = static_cast<EventLog*>(self);
        log->ids.push_back(e.id);
        if (log->action)
            log->action(e);
    }
};

// The search dialog stand-in: runs one search and picks its first entry.
class PickFirstSearch : public cmcUsbSearchUi, public cmcUsbSearchView {
public:
    PickFirstSearch() : previous_(cuiUsbComSrch::SetSearchUi(this)) {}
    ~PickFirstSearch() override { cuiUsbComSrch::SetSearchUi(previous_); }
    void RunSearchDialog(cuiUsbComSrch& search, QWidget*) override
    {
        search.AttachView(this);
        search.OnSearchClick();
        search.OnOkClick();
        search.AttachView(nullptr);
    }
    void SetEntries(const std::vector<std::string>&, int) override {}
    int CurrentEntry() const override { return 0; }
    void Close() override {}

private:
    cmcUsbSearchUi* previous_;
};

// A clone file of the current format with the default data of a destination.
std::string WriteCloneFile(const std::string& path, int destination)
{
    cmcEeprom image;
    LoadBuiltInDefaultImage(image, destination);
    cmcVqdFile writer;
    writer.SetImage(&image);
    writer.SetModelWord(indMain::kModelCode);
    writer.SetVersionWord(kModelCurrent);
    writer.SetMapRev(kMapRevCurrent);
    writer.SetEtcData(static_cast<int>(indEnviron::EncodeEtcData(stDestInfo{destination, 0, 0})));
    EXPECT_EQ(writer.Write(path, GetMapFileRanges(kModelCurrent, kMapRevCurrent)), VqdResult::Ok);
    return path;
}

TEST(ComPortText, TrimmedDecimalNumbersOnly)
{
    struct Case {
        const char* text;
        int port;
    } cases[] = {{" 12 ", 12}, {"3", 3}, {"", 0}, {"abc", 0}, {"-1", 0}, {"1a", 0}, {"0300", 300}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseComPortText(QString::fromLatin1(c.text)), c.port) << c.text;
}

TEST(ComPortDialog, OnlyOkStoresAPortInRange)
{
    AppRig rig;
    Environ().comPort = 300;  // not shown
    {
        cuiComPortDialog dialog(rig.main->UsbSearch(), nullptr);
        EXPECT_EQ(dialog.Combo()->currentText(), QString());
        EXPECT_EQ(dialog.Combo()->lineEdit()->maxLength(), 4);
        EXPECT_EQ(dialog.windowTitle().toStdString(), cmcGTex::Instance().GetText("GI_AppInd_Opt_ComSel_Caption"));
        for (const char* refused : {"0", "257", "x", ""}) {
            dialog.Combo()->setEditText(QString::fromLatin1(refused));
            dialog.OkButton()->click();
            EXPECT_EQ(rig.boxes.Last().Text(), CatalogText("GI_AppInd_Opt_ComSel_OutofRange")) << refused;
            EXPECT_EQ(rig.boxes.Last().owner, &dialog);
            EXPECT_EQ(dialog.result(), 0);
            EXPECT_EQ(Environ().comPort, 300);
        }
        dialog.Combo()->setEditText(QStringLiteral("7"));
        dialog.CancelButton()->click();
        EXPECT_EQ(Environ().comPort, 300);
    }
    Environ().comPort = 3;
    const std::string device = rig.Path("ttyUSB7");
    std::ofstream(device).put('\0');
    testsupport::MapComPort(5, device);
    cuiComPortDialog dialog(rig.main->UsbSearch(), nullptr);
    EXPECT_EQ(dialog.Combo()->currentText(), QStringLiteral("3"));
    // The list names each port with the device it maps to.
    const int at = dialog.Combo()->findText(QStringLiteral("5"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(dialog.Combo()->itemData(at, kComPortTextRole).toString().toStdString(), "COM5  " + device);
    dialog.Combo()->setEditText(QStringLiteral(" 12 "));
    dialog.OkButton()->click();
    EXPECT_EQ(Environ().comPort, 12);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ComPortDialog, TheSearchFillsTheBoxButStoresNothing)
{
    AppRig rig;
    PickFirstSearch search;
    cuiUsbComSrch usb(UsbSearchEntries{
        [] { return static_cast<void*>(new int(0)); }, [](void*) { return 1; },
        [](void*, int, stUsbDevRecord* r) {
            r->port = 9;
            r->name = "HT-7700AX";
        },
        [](void* h) { delete static_cast<int*>(h); }});
    usb.LoadSearchLibrary();
    cuiComPortDialog dialog(usb, nullptr);
    dialog.SearchButton()->click();
    EXPECT_EQ(dialog.Combo()->currentText(), QStringLiteral("9"));
    EXPECT_EQ(Environ().comPort, 3);
}

// The Initial Setup dialog at a first start (no destination stored: the
// dialog comes before the main form) or from the menu.
class InitialSetup : public ::testing::Test {
protected:
    static testsupport::SimRadioOptions Radio(int destination, testsupport::RadioFault fault = {})
    {
        testsupport::SimRadioOptions o;
        o.destination = destination;
        o.fault = fault;
        return o;
    }
    // The program starting; the dialog that came up.
    TForm2& FirstStart(testsupport::RadioFault fault = {})
    {
        rig = std::make_unique<AppRig>(0, Radio(1, fault), false);
        EXPECT_FALSE(rig->form->isVisible());
        EXPECT_NE(InitialSetupDialog(), nullptr);
        return *InitialSetupDialog();
    }

    std::unique_ptr<AppRig> rig;
    EventLog events;
};

TEST_F(InitialSetup, FromTheRadioAtAFirstStart)
{
    TForm2& dialog = FirstStart();
    EXPECT_TRUE(rig->main->setupDialogOpen);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), cmcGTex::Instance().GetText("GI_App_InitialSetup_Form_Caption"));
    EXPECT_FALSE(dialog.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.rbCom->isChecked());
    EXPECT_FALSE(dialog.btVqdSel->isEnabled());
    EXPECT_EQ(dialog.cbComm->currentText(), QStringLiteral("3"));

    // An empty box: the notice, nothing sent.
    dialog.cbComm->setEditText(QString());
    dialog.Button1->click();
    EXPECT_EQ(rig->boxes.Last().Text(), CatalogText("GI_AppInd_Opt_ComSel_Notice"));
    EXPECT_EQ(events.Count(ev::IdentifyRadio), 0);

    dialog.cbComm->setEditText(QStringLiteral(" 3 "));
    dialog.Button1->click();
    EXPECT_EQ(events.Count(ev::IdentifyRadio), 1);
    EXPECT_FALSE(dialog.isEnabled());  // an identify runs
    rig->Settle();
    // The radio's destination is taken without a question; the dialog
    // stores the setup and closes; the main form shows with the new
    // destination's default data.
    EXPECT_EQ(Environ().destination.GetCode(), 1);
    EXPECT_EQ(Environ().setupDone, 1);
    EXPECT_EQ(events.Count(ev::SetupFromRadioDone), 1);
    EXPECT_EQ(events.Count(ev::MakeImageCurrent), 1);
    EXPECT_EQ(events.Count(ev::InitialSetupClosed), 1);
    EXPECT_FALSE(rig->main->setupDialogOpen);
    EXPECT_TRUE(rig->form->isVisible());
    EXPECT_EQ(rig->main->IsModified(), 0);
    EXPECT_EQ(std::memcmp(rig->main->CurrentBytes(), rig->main->DefaultImage().Bytes(), layout::kRadioMemorySize), 0);
    EXPECT_EQ(rig->boxes.Count(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(InitialSetupDialog(), nullptr);
}

TEST_F(InitialSetup, AFailedIdentifyLeavesItOpenForAnotherTry)
{
    TForm2& dialog = FirstStart(testsupport::RadioFault::NoReply);
    dialog.Button1->click();
    rig->Settle();
    const std::string noAnswer = cmcGTex::Instance().GetLine("GI_Mess_CloneErr_Head", 5);
    EXPECT_EQ(rig->boxes.Last().Text().substr(0, noAnswer.size()), noAnswer);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(Environ().destination.IsUnset());
    EXPECT_EQ(events.Count(ev::InitialSetupClosed), 0);
    EXPECT_FALSE(rig->form->isVisible());

    // Clone events while the dialog is hidden change nothing.
    dialog.hide();
    cmcEvMan::Instance().Send(ev::CloneStarts, 0, 0);
    EXPECT_TRUE(dialog.isEnabled());
    dialog.show();
    cmcEvMan::Instance().Send(ev::CloneStarts, 0, 0);
    EXPECT_FALSE(dialog.isEnabled());
    dialog.hide();
    cmcEvMan::Instance().Send(ev::CloneEnded, 0, 0);
    EXPECT_FALSE(dialog.isEnabled());
}

TEST_F(InitialSetup, FromAFileChosenFromTheMenu)
{
    rig = std::make_unique<AppRig>(0, Radio(1));
    indMain& main = *rig->main;
    ASSERT_TRUE(rig->form->isVisible());
    main.SetSaveFormat(kModelOld, 3);  // a document of the older model
    main.MarkModified();
    rig->boxes.Answer(platform::kIdNo);  // its changes are not saved
    rig->Menu(cell::CL_Menu_InitialSetup);
    // Both parts of the format start afresh, as New has them.
    EXPECT_EQ(main.GetSaveModel(), kModelCurrent);
    EXPECT_EQ(main.GetSaveMapRev(), kMapRevCurrent);
    EXPECT_EQ(main.ComposeTitle().find(cmcGTex::Instance().GetLine("GI_Sys_AppTitle_OldModel", 0)), std::string::npos);
    EXPECT_EQ(main.IsModified(), 0);
    EXPECT_TRUE(main.IsUntitled());
    TForm2* dialog = InitialSetupDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(rig->form->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());

    // The file source with no file chosen: it says so and stays open.
    dialog->rbVqd->click();
    EXPECT_EQ(dialog->Source(), TForm2::kSourceVqdFile);
    EXPECT_FALSE(dialog->cbComm->isEnabled());
    rig->boxes.Clear();
    dialog->Button1->click();
    ASSERT_EQ(rig->boxes.Count(), 1u);
    EXPECT_EQ(rig->boxes.Last().Text(), CatalogText("GI_App_InitialSetup_Vqd_NoFile"));
    EXPECT_EQ(rig->boxes.Last().owner, dialog);
    EXPECT_TRUE(dialog->isVisible());

    const std::string path = WriteCloneFile(rig->Path("radio.vqd"), 3);
    rig->files.Pick(path);
    dialog->btVqdSel->click();
    EXPECT_EQ(dialog->lbVqdName->text(), QStringLiteral("radio.vqd"));
    EXPECT_EQ(rig->files.opens.back().owner, dialog);
    dialog->Button1->click();
    EXPECT_EQ(Environ().destination.GetCode(), 3);
    EXPECT_EQ(Environ().setupDone, 1);
    EXPECT_EQ(events.Count(ev::SetupFromFileDone), 1);
    EXPECT_EQ(events.Count(ev::InitialSetupClosed), 0);  // the main form shows already
    EXPECT_TRUE(rig->form->isEnabled());
    EXPECT_FALSE(main.setupDialogOpen);
}

// At a first start the dialog is the only window: the boxes of a refused
// file and of a failed identify belong to it, also while the user works in
// another program, and closing them leaves the program running.
TEST_F(InitialSetup, ItsBoxesBelongToItAndClosingThemEndsNothing)
{
    TForm2& dialog = FirstStart(testsupport::RadioFault::NoReply);
    platform::QtMessageBoxService widgets;
    platform::MessageBoxService* scripted = platform::SetMessageBoxService(&widgets);
    QApplication& app = testsupport::EnsureQApp();
    ASSERT_TRUE(app.quitOnLastWindowClosed());
    bool lastWindowClosed = false;
    QMetaObject::Connection closedNote =
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, [&] { lastWindowClosed = true; });

    // Each box that shows: its owner noted, then closed by its button.
    std::vector<QWidget*> owners;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->defaultButton()) {
                owners.push_back(box->parentWidget());
                box->defaultButton()->click();
            }
    });
    closer.start(0);
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(nullptr);  // the user works in another program
        dialog.rbVqd->click();
        dialog.Button1->click();  // no file chosen
        dialog.rbCom->click();
        dialog.Button1->click();  // no radio answers
        rig->Settle();
        QCoreApplication::exit(7);
    });
    const int code = app.exec();
    closer.stop();
    QObject::disconnect(closedNote);
    platform::SetMessageBoxService(scripted);

    EXPECT_EQ(code, 7);
    EXPECT_FALSE(lastWindowClosed);
    EXPECT_EQ(owners, (std::vector<QWidget*>{&dialog, &dialog}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_FALSE(rig->form->isVisible());
}

TEST_F(InitialSetup, CancelShowsTheMainFormAndLeavesTheSetupAsItWas)
{
    rig = std::make_unique<AppRig>(0, Radio(1), false);
    Environ().comPort = 300;  // not shown
    ShowInitialSetupDialog(*rig->main, rig->form.get(), false);
    TForm2& dialog = *InitialSetupDialog();
    EXPECT_EQ(dialog.cbComm->currentText(), QString());
    dialog.Button2->click();
    EXPECT_EQ(Environ().setupDone, 0);
    EXPECT_TRUE(Environ().destination.IsUnset());
    EXPECT_EQ(events.Count(ev::InitialSetupClosed), 1);
    EXPECT_EQ(events.Count(ev::MakeImageCurrent), 0);
    EXPECT_FALSE(rig->main->setupDialogOpen);
    EXPECT_TRUE(rig->form->isVisible());
}

}  // namespace
