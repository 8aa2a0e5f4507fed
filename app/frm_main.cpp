/*
 * Builds the main window shell. TForm1 decodes all 28 icons once into icons_, fills the three
 * image lists by holder name, and then creates cuiMainWindow with pointers to those lists. Show
 * and close events are forwarded to that window, which can refuse a close. The form shows at once
 * only when the stored setup flag is set; otherwise the Initial Setup dialog opens in its place.
 */
#include "app/frm_main.h"

#include <QCloseEvent>

#include "app/form_icons.h"
#include "app/main_window.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "catalog/gui/colorfont_qt.h"
#include "link/usbsearch.h"
#include "model/indmain.h"
#include "settings/environ.h"
#include "settings/gui/placement_qt.h"
#include "ui/menus/menu_common.h"

TForm1::TForm1(indMain& controller, QWidget* owner) : QMainWindow(owner)
{
    // Uses the same index as FormIcons, which Icon relies on to map a name to a slot.
    for (std::size_t i = 0; i < icons_.size(); ++i)
        icons_[i] = QImage(FormIcons()[i].xpm);
    setMinimumSize(kMinWidth, kMinHeight);

    setWindowTitle(ToDisplayText(cmcGTex::Instance().GetText("GI_Sys_AppTitle")));
    {
        cmcCellObj basic;
        basic.Parse(cmcGTex::Instance().GetText("GI_Form_Main_BasicCell"), nullptr, nullptr);
        if (const stFont* font = basic.GetFont())
            setFont(ToQFont(*font));
    }

    const indEnviron& env = Environ();
    SetFormBounds(this, {env.windowLeft, env.windowTop, env.windowWidth, env.windowHeight});
    FitFormToMonitors(this);
    // The order matters: the stored bounds are applied, then pulled onto the attached monitors,
    // then shrunk to the work area.
    ShrinkFormToWorkArea(this, nullptr);

    for (const char* holder : kTreeImageHolders)
        treeImages_.Add(Icon(holder));
    for (const char* holder : kToolBarImageHolders)
        toolBarImages_.Add(Icon(holder));
    for (const char* holder : kLargeImageHolders)
        largeImages_.Add(Icon(holder));

    mainWindow_ = std::make_unique<cuiMainWindow>(controller, this, &treeImages_, &toolBarImages_, &largeImages_);

    hide();
    if (Environ().setupDone) {
        show();
        return;
    }
    // A stored port of 0 means none. A search result of -1 leaves it at 0.
    if (Environ().comPort == 0) {
        const int port = controller.UsbSearch().FindPort();
        if (port != -1)
            Environ().comPort = port;
    }
    controller.ShowInitialSetupDialog(false);
}

TForm1::~TForm1() { ReleaseMainWindow(); }

const QImage& TForm1::Icon(const std::string& holder) const
{
    // A static null image lets an unknown name return a reference that stays valid.
    static const QImage none;
    for (std::size_t i = 0; i < icons_.size(); ++i)
        if (holder == FormIcons()[i].holder)
            return icons_[i];
    return none;
}

void TForm1::ReleaseMainWindow() { mainWindow_.reset(); }

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events, which come from the window system, are skipped, so OnFormShow runs
    // only for shows the program starts.
    if (mainWindow_ && !event->spontaneous())
        mainWindow_->OnFormShow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // If OnFormCloseQuery answers false, the window stays open. OnFormClose runs only after the
    // close has been accepted.
    if (mainWindow_ && !mainWindow_->OnFormCloseQuery()) {
        event->ignore();
        return;
    }
    if (mainWindow_)
        mainWindow_->OnFormClose();
    event->accept();
}
