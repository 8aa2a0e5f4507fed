/*
 * Sends the "which import method" question to an installed question object, or to a plain
 * OK/Cancel box when none is installed. The installed pointer lives in one function-local slot,
 * which SetRptImportModeQuestion swaps and AskRepeaterImportMode reads at each call.
 */
#include "csv/rpt_import_mode.h"

#include <algorithm>

#include "catalog/gtex.h"
#include "model/indmain.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/msgbox.h"

namespace {

// Returns a reference, not a copy, so that assigning through it replaces the one installed
// pointer.
cmcRptImportModeQuestion*& Installed()
{
    static cmcRptImportModeQuestion* question = nullptr;
    return question;
}

// Line n of the catalog section is the question for method n; the stored
// method is kept.
class PlainQuestion : public cmcRptImportModeQuestion {
public:
    bool AskRepeaterImportMode() override
    {
        const int mode = std::clamp(Environ().repeaterImport, kRptImportMerge, kRptImportRewrite);
        cuiMainUi* ui = indMain::Instance().GetUi();
        const std::string text = cmcGTex::Instance().GetLine("GI_Mess_Confirm_RptImportMode", mode);
        // Only OK gives true; Cancel or closing the box goes back to the caller as false.
        return ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr, text,
                                 platform::kMbOkCancel | platform::kMbIconExclamation) == platform::kIdOk;
    }
};

}  // namespace

cmcRptImportModeQuestion* SetRptImportModeQuestion(cmcRptImportModeQuestion* question)
{
    cmcRptImportModeQuestion* previous = Installed();
    Installed() = question;
    // Handing back the previous question lets a caller restore it later.
    return previous;
}

bool AskRepeaterImportMode()
{
    static PlainQuestion plain;
    // A null installed pointer falls back to the plain box, which never changes the setting.
    return (Installed() ? Installed() : &plain)->AskRepeaterImportMode();
}
