/*
 * Carries out the main window's help, About and repeater-import commands, and opens the developer
 * windows when their bus events arrive. The constructor listens on the event bus and filters every
 * application event; the destructor removes both, then deletes an About box that is still up. All
 * help goes through one cuiHtmlHelp placed over the host form. The open sheet and the tree panel
 * are fetched through the host's callbacks at each use, so either may have changed or be null.
 */
#include "app/main_dialogs.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/about_dialog.h"
#include "app/debug_compare.h"
#include "app/repeater_import_dialog.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "model/indmain.h"
#include "settings/language.h"
#include "ui/dialogs/debug_windows.h"
#include "ui/grid/grid.h"
#include "ui/help/help.h"
#include "ui/sheet/sheet.h"

namespace {

void OnEventEntry(void* context, const stEvent& event) { static_cast<cuiMainDialogs*>(context)->OnEvent(event); }

// Callers must check that the event is a key event first, since the cast is unchecked. Only the
// keypad modifier is masked off, so Shift, Ctrl or Alt with F1 is not plain.
bool IsPlainF1(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

cuiMainDialogs::cuiMainDialogs(indMain& main, Host host)
    : main_(main), host_(std::move(host)), help_(std::make_unique<cuiHtmlHelp>())
{
    cmcEvMan::Instance().Listen(&OnEventEntry, this);
    qApp->installEventFilter(this);
    help_->SetPlaceOver(host_.form);
}

cuiMainDialogs::~cuiMainDialogs()
{
    qApp->removeEventFilter(this);
    cmcEvMan::Instance().Unlisten(&OnEventEntry, this);
    delete about_.data();
}

bool cuiMainDialogs::RunCommand(MainCommand command, int argument, int& result)
{
    result = 0;
    switch (command) {
    case MainCommand::Help: ShowHelp(argument); return true;
    case MainCommand::AboutDialog: ShowAbout(); return true;
    case MainCommand::AskRepeaterImport: result = AskRepeaterImportMode(host_.form); return true;
    default: return false;
    }
}

void cuiMainDialogs::ShowHelp(int topic)
{
    const QString folder = help::LanguageFolder(IsJapaneseLanguageOption() ? 1 : 0);
    // Topic -1 opens the contents; any other number becomes its page name, e.g. 42 gives "42.htm".
    if (topic == -1)
        help_->ShowContents(folder);
    else
        help_->ShowContext(folder, std::to_string(topic) + ".htm");
}

cuiAboutBox* cuiMainDialogs::AboutBox() const { return about_.data(); }

void cuiMainDialogs::ShowAbout()
{
    // A second request raises the box already up. The QPointer turns null once the box is deleted,
    // so a closed box is created anew.
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    about_ = ShowAboutBox(host_.form, host_.largeImages, main_.GetVersionText(), main_.GetYearText());
}

void cuiMainDialogs::ShowCellHelp()
{
    // With no sheet callback, no sheet or no grid, F1 does nothing.
    cuiSheet* sheet = host_.sheet ? host_.sheet() : nullptr;
    if (sheet && sheet->Grid())
        sheet->ExecuteCell(sheet->GetCol(), sheet->GetRow(), 0, cell::CL_PMenu_Help);
}

bool cuiMainDialogs::IsSheetGrid(QObject* object) const
{
    cuiSheet* sheet = host_.sheet ? host_.sheet() : nullptr;
    cuiGrid* grid = sheet ? sheet->Grid() : nullptr;
    // Both the grid and its viewport match, so the key is caught whichever of the two receives it.
    return grid && (object == grid || object == grid->viewport());
}

bool cuiMainDialogs::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && IsPlainF1(event) && IsSheetGrid(watched)) {
        // Taken from the menu's shortcut, the key reaches the grid, and here.
        event->accept();
        // Help opens only on the KeyPress; the ShortcutOverride is only accepted, which keeps the
        // menu's F1 from firing. Both are consumed.
        if (type == QEvent::KeyPress)
            ShowCellHelp();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void cuiMainDialogs::OnEvent(const stEvent& event)
{
    switch (event.id) {
    // No pointer to a new debug window is kept here; each is created with the form as its parent.
    case ev::OpenDebugWindow: new cuiDebugWin(host_.form); break;
    case ev::OpenImageDebugWindow:
        new cuiEeDebugWin(host_.form, cmcGTex::Instance().GetLine("GI_Sys_AppTitle", 0), &cmcGTex::Instance(), nullptr,
                          host_.treeImages);
        break;
    case ev::ShowDebugCompare:
        // Without a treePanel callback a null panel is passed.
        ShowDebugCompareWindow(main_, host_.form, host_.treePanel ? host_.treePanel() : nullptr);
        break;
    default: break;
    }
}
