/*
 * Runs the CSV import and export menu commands and decides which of those menu items the selected
 * sheet offers. Both commands build a request with BuildCsvInfo, let GetCsvHandlerRow pick the
 * handler row, and then run that row's import or export. After a success, the file's folder goes
 * into a shared static and the environment's current directory. Menu state combines what the sheet
 * holds with what its handler can read or write.
 */
#include "csv/csv_commands.h"

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "csv/csv_frame.h"
#include "csv/rpt_import_mode.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model/radio_groups.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/msgbox.h"

namespace {

using namespace cell;

indMain& Main() { return indMain::Instance(); }

// The import compares the chosen handler row with this value to decide whether to ask for a
// repeater import method.
constexpr int kRepeaterRow = 4;  // the handler row of the repeater list

std::string& LastFolder()
{
    // RememberFolder and GetLastCsvFolder share this static; it stays empty until the first
    // successful import or export.
    static std::string folder;
    return folder;
}

// The folder of a path: its text up to and including the last '/'.
void RememberFolder(const std::string& path)
{
    // For example, "data/list.csv" gives "data/", and a path without '/' gives an empty folder.
    const std::size_t slash = path.rfind('/');
    LastFolder() = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    Environ().currentDirectory = LastFolder();
}

bool AnyScanEdgeInUse(std::uint8_t* image)
{
    datCh record(image);
    for (int i = 0; i < layout::kScanEdgeCount; ++i)
        if (record.Read(kChScanEdge, i).IsInUse())
            return true;
    return false;
}

// What the selected sheet allows.
struct stCsvConditions {
    bool sheetImport = false;
    bool sheetExport = false;
    bool allCommands = false;
    bool wholeList = false;  // the whole list has data
    // This is set only for the four lists that have group sheets, and it selects which form of the
    // menu items GetCsvMenuState offers.
    bool grouped = false;
};

stCsvConditions GetConditions()
{
    std::uint8_t* image = Main().CurrentBytes();
    const int sheetId = Main().GetCurrentGroupNumber();
    const int kind = TreeIdToChType(sheetId);
    const stGroupId group = BuildGroupIdOfTreeId(image, sheetId, 0, false, true);
    stCsvConditions c;
    switch (kind) {
    // For each grouped list, the sheet commands need the list's own kind rather than its group
    // kind, and export also needs its group to hold an entry. The whole-list commands need only
    // some entry in the list.
    case kChMemGroup:
    case kChMemory:
        c = {kind == kChMemory, kind == kChMemory && GetMemGroupChCount(image, group.group) > 0, true,
             GetMemChTotal(image) > 0, true};
        break;
    case kChSkip: c = {true, CountUsedSkipChs(image) > 0, false, false, false}; break;
    case kChCall: c = {true, CountUsedCallChs(image) > 0, false, false, false}; break;
    case kChScanEdge: c = {true, AnyScanEdgeInUse(image), false, false, false}; break;
    case kChRadioGroup:
    case kChRadio:
        c = {kind == kChRadio, kind == kChRadio && CountRadioGroupMemories(image, group.group / 2) > 0, true,
             CountRadioMemories(image) > 0, true};
        break;
    case kChGpsGroup:
    case kChGps:
        c = {kind == kChGps, kind == kChGps && GetGpsGroupCount(image, group.group) > 0, true,
             GetGpsMemCount(image) > 0, true};
        break;
    case kChRptGroup:
    case kChRepeater:
        c = {kind == kChRepeater, kind == kChRepeater && GetRptGroupCount(image, group.group) > 0, true,
             GetRptListCount(image) > 0, true};
        break;
    case kChYourCall: c = {true, GetUrListCount(image) > 0, false, false, false}; break;
    case kChTxHisFromDv:
    case kChTxHisFromFm:
    case kChTxHisTo:
    case kChTxHisReflector:
    // History lists can only be exported, whether or not they hold entries.
    case kChRxHis: c = {false, true, false, false, false}; break;
    // Any other kind leaves every flag false, so no command is offered.
    default: break;
    }
    // A list whose reader or writer is not there offers no command for it.
    stCsvInfo request;
    request.kind = kind;
    int row = 1;
    // Only the kind is set in the request. The row that GetCsvHandlerRow fills in names the
    // handler whose abilities cap the flags.
    GetCsvHandlerRow(row, nullptr, request);
    const stCsvHandler& handler = GetCsvHandler(row);
    c.sheetImport &= handler.CanImport();
    c.allCommands &= handler.CanImport();
    c.sheetExport &= handler.CanExport();
    c.wholeList &= handler.CanExport();
    return c;
}

}  // namespace

bool ImportCsvFromFile(const std::string& path, bool all)
{
    stCsvInfo request;
    BuildCsvInfo(request, all);
    int row = 1;
    std::string question;
    GetCsvHandlerRow(row, &question, request);
    // A repeater list is imported by the method the user chooses first.
    bool go = true;
    // The chosen mode is read back from the environment, and the merge mode swaps the confirmation
    // text.
    if (row == kRepeaterRow) {
        go = AskRepeaterImportMode();
        request.repeaterImportMode = Environ().repeaterImport;
        if (request.repeaterImportMode == kRptImportMerge)
            question = "GI_Mess_Confirm_ImportFile_Merge";
    }
    cuiMainUi* ui = Main().GetUi();
    // The confirmation appears only if the mode question was not declined, and only OK runs the
    // import.
    go = go && ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr, GetCatalogText(cmcGTex::Instance(), question),
                                 platform::kMbOkCancel | platform::kMbIconExclamation) == platform::kIdOk;
    bool nothingImported = true;
    if (go && RunCsvImport(path, request, row)) {
        RememberFolder(path);
        nothingImported = false;
    }
    // This runs after a success, a failure or a cancel alike; the result is true when nothing was
    // imported.
    Main().CorrectChannels(Main().CurrentImage());
    return nothingImported;
}

bool ExportCsvToFile(const std::string& path, bool all)
{
    // The channels are corrected before the request is built and the file is written.
    Main().CorrectChannels(Main().CurrentImage());
    stCsvInfo request;
    BuildCsvInfo(request, all);
    int row = 1;
    GetCsvHandlerRow(row, nullptr, request);
    if (!ExportCsvFile(path, request, row))
        return true;
    RememberFolder(path);
    return false;
}

const std::string& GetLastCsvFolder() { return LastFolder(); }

stCsvMenuState GetCsvMenuState(int cellId)
{
    // Ids outside the range from Import to the export Bank item get the default state. The test
    // relies on those ids lying contiguously in that order.
    if (cellId < CL_Menu_File_Import || cellId > CL_Menu_File_Export_SubMenu_Bank)
        return {};
    const stCsvConditions c = GetConditions();
    // The first member negates the matching permission. The second is `grouped` for the plain
    // Import and Export items, its negation for the submenu items, and always true for the Bank
    // items.
    switch (cellId) {
    case CL_Menu_File_Import: return {!c.sheetImport, c.grouped};
    case CL_Menu_File_Import_SubMenu:
    case CL_Menu_File_Import_SubMenu_All: return {!c.allCommands, !c.grouped};
    case CL_Menu_File_Import_SubMenu_Grp: return {!c.sheetImport, !c.grouped};
    case CL_Menu_File_Import_SubMenu_Bank: return {!c.sheetImport, true};
    case CL_Menu_File_Export: return {!c.sheetExport, c.grouped};
    case CL_Menu_File_Export_SubMenu:
    case CL_Menu_File_Export_SubMenu_All: return {!c.wholeList, !c.grouped};
    case CL_Menu_File_Export_SubMenu_Grp: return {!c.sheetExport, !c.grouped};
    default: return {!c.sheetExport, true};  // the export "Bank" item
    }
}
