/*
 * Routes each file, clone and Initial Setup command of the controller to its handler here, and
 * returns false for any other command so the window's dispatch can try the next handler. `result`
 * is zeroed first, so a command that yields nothing, or one not handled here, leaves 0.
 */
#include "app/main_commands.h"

#include "app/clone_commands.h"
#include "app/comport_dialog.h"
#include "app/file_commands.h"
#include "app/initial_setup.h"
#include "model/indmain.h"

bool RunFileAndCloneCommand(indMain& main, QWidget* mainForm, MainCommand command, int argument, int& result)
{
    result = 0;
    switch (command) {
    case MainCommand::AskSaveChanges: result = filecmd::AskSaveChanges(main, argument); return true;
    case MainCommand::OpenDialog: result = filecmd::ShowOpenDialog(main); return true;
    case MainCommand::SaveFile: result = filecmd::SaveFile(main, argument != 0); return true;
    case MainCommand::ComPortDialog: ShowComPortDialog(main, mainForm); return true;
    case MainCommand::CloneRead: clonecmd::BeginCloneRead(main); return true;
    case MainCommand::CloneWrite: clonecmd::BeginCloneWrite(main); return true;
    case MainCommand::CloneInfo: result = clonecmd::BeginCloneInfo(main); return true;
    case MainCommand::CloneInfoDialog: clonecmd::ShowCloneInfoDialog(mainForm); return true;
    // A nonzero argument means the dialog was opened from the menu.
    case MainCommand::InitialSetupDialog: ShowInitialSetupDialog(main, mainForm, argument != 0); return true;
    default: return false;
    }
}
