/*
 * Builds the request of the selected sheet, picks the handler row of its list kind and runs an
 * export or an import through that handler's function pointers, then reports the outcome in
 * message boxes. A command fills an stCsvInfo with BuildCsvInfo, gets the row from
 * GetCsvHandlerRow and passes both to ExportCsvFile or RunCsvImport. An import parses the title
 * line into the shared column table, reads the data lines with a cmcCsvReader and restores the
 * saved image when a line is malformed. The record helpers at the end map list positions to record
 * indexes and store or empty records for the handlers' readers.
 */
#include "csv/csv_frame.h"

#include <algorithm>

#include "bus/evman.h"
#include "catalog/gtex.h"
#include "csv/csv_lists.h"
#include "csv/csv_text.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/memgroup.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "platform/msgbox.h"
#include "settings/msgbox.h"
#include "settings/recent.h"

namespace {

indMain& Main() { return indMain::Instance(); }

QWidget* BoxOwner()
{
    cuiMainUi* ui = Main().GetUi();
    // Null when there is no UI, so a box then has no owner window.
    return ui ? ui->ActiveWindow() : nullptr;
}

constexpr unsigned kNoticeBox = platform::kMbOk | platform::kMbIconExclamation;

void ShowNotice(const std::string& text) { ShowAppMessageBox(BoxOwner(), text, kNoticeBox); }

std::string CatalogText(const char* key) { return GetCatalogText(cmcGTex::Instance(), key); }

// "%s\n\n%s" of the file-error headline and the cause.
void ShowFileError(const char* causeKey)
{
    cmcGTex& catalog = cmcGTex::Instance();
    ShowNotice(catalog.GetText("GI_Mess_FileErr_Headline") + "\n\n" + catalog.GetText(causeKey));
}

// The list kind a node's kind stands for in a CSV command: an overview node
// stands for its groups.
int CsvKindOf(int kind)
{
    switch (kind) {
    case kChMemGroup: return kChMemory;
    case kChRadioGroup: return kChRadio;
    case kChGpsGroup: return kChGps;
    case kChRptGroup: return kChRepeater;
    default: return kind;
    }
}

// List kind -> handler row, searched in this order; other kinds use row 1.
constexpr struct {
    int kind;
    int row;
} CsvKindRowTb[] = {
    {1, 0}, {2, 0}, {3, 1}, {4, 1}, {8, 2}, {7, 2}, {9, 3}, {10, 3}, {12, 4},
    {11, 4}, {13, 5}, {5, 6}, {18, 7}, {14, 8}, {15, 9}, {16, 10}, {17, 11},
};

}  // namespace

bool stCsvReadResult::Stop(const stCsvLine& line)
{
    // A line without a fault leaves the result untouched, so badLine stays 0 and the import goes
    // on.
    if (line.fault == CsvLineFault::None)
        return false;
    badLine = line.number;
    fault = line.fault;
    return true;
}

const stCsvHandler& GetCsvHandler(int row)
{
    static const stCsvHandler none;
    switch (row) {
    // Rows 0 and 1 both use the channel handler, one with true and one with false.
    case 0: return ChannelCsvHandler(true);
    case 1: return ChannelCsvHandler(false);
    case 2: return RadioCsvHandler();
    case 3: return GpsCsvHandler();
    case 4: return RepeaterCsvHandler();
    case 5: return YourCallCsvHandler();
    case 6: return ScanEdgeCsvHandler();
    case 7: return RxHistoryCsvHandler();
    case 8: return TxHistoryCsvHandler(kChTxHisFromDv);
    case 9: return TxHistoryCsvHandler(kChTxHisFromFm);
    case 10: return TxHistoryCsvHandler(kChTxHisTo);
    case 11: return TxHistoryCsvHandler(kChTxHisReflector);
    // Any other row gets an empty handler whose CanExport and CanImport are false, so the runs
    // show their file or title error instead of calling a null pointer.
    default: return none;
    }
}

void BuildCsvInfo(stCsvInfo& request, bool all)
{
    // Reset first, so no field of a previous command carries over.
    request = stCsvInfo{};
    request.sheetId = Main().GetCurrentGroupNumber();
    const int kind = CsvKindOf(TreeIdToChType(request.sheetId));
    request.kind = kind;
    request.packed = kind == kChRadio || kind == kChGps || kind == kChRepeater || kind == kChYourCall;
    request.listFlag = static_cast<std::uint8_t>(GetChTypeFlag(kind));
    request.numberBase = kind >= kChYourCall && kind <= kChRxHis ? 1 : 0;
    request.all = all;
    // With All the range is the kind's whole list from its first to its last index, and group -1
    // marks all groups.
    if (all) {
        request.group = -1;
        request.firstIndex = GetChTypeFirstIndex(kind);
        request.lastIndex = GetChTypeLastIndex(kind);
        request.groupCapacity = request.rangeCount = request.lastIndex + 1;
    } else {
        const stGroupId group = BuildGroupIdOfTreeId(Main().CurrentBytes(), request.sheetId, 0, false, true);
        // For a radio group the request keeps the tree's group number halved.
        request.group = kind == kChRadio ? group.group / 2 : group.group;
        request.firstIndex = group.first;
        request.lastIndex = group.last;
        request.groupCapacity = request.rangeCount = group.last - group.first + 1;
    }
    // The your-call list is replaced as a whole: its range is its capacity.
    if (kind == kChYourCall)
        request.rangeCount = GetChTypeCount(kind);
}

void GetCsvHandlerRow(int& row, std::string* confirmKey, const stCsvInfo& request)
{
    // Row 1 is the default; the table is searched in order and the first matching kind wins.
    row = 1;
    for (const auto& pair : CsvKindRowTb)
        if (pair.kind == request.kind) {
            row = pair.row;
            break;
        }
    if (!confirmKey)
        return;
    *confirmKey = "GI_Mess_Confirm_ImportFile";
    // Only the All commands of memory, radio and GPS lists get their own question; every other
    // command uses the general one.
    if (request.all && request.kind == kChMemory)
        *confirmKey = "GI_Mess_Confirm_ImportFile_All_Mch";
    else if (request.all && request.kind == kChRadio)
        *confirmKey = "GI_Mess_Confirm_ImportFile_All_Radio";
    else if (request.all && request.kind == kChGps)
        *confirmKey = "GI_Mess_Confirm_ImportFile_All_Gps";
}

bool ExportCsvFile(const std::string& path, stCsvInfo& request, int row)
{
    const stCsvHandler& handler = GetCsvHandler(row);
    cmcCsvWriter file;
    // The file is opened before prepare runs, so an open failure leaves the request as it was.
    if (!file.Open(path)) {
        ShowFileError("GI_Mess_FileErr_FileOpen");
        return false;
    }
    if (handler.prepare)
        handler.prepare(request, nullptr, request.all);
    // Stops at the first failing step; a handler that cannot export counts as a failed write, and
    // the writer's destructor then cancels the temporary file.
    const bool written = handler.CanExport() && file.Write(handler.makeHeader(request)) &&
                         handler.writeLines(file, request) && file.Commit();
    if (!written) {
        ShowFileError("GI_Mess_FileErr_FileAccess");
        return false;
    }
    return true;
}

bool RunCsvImport(const std::string& path, stCsvInfo& request, int row)
{
    const stCsvHandler& handler = GetCsvHandler(row);
    cmcLoadFile load;
    if (!load.Load(path)) {
        ShowNotice(CatalogText("GI_Mess_Import_OpenErr"));
        return false;
    }
    const std::string title(SkipUtf8Bom(load.GetLineAt(0)));
    std::vector<std::string> titles;
    // The field count of the title line becomes the reader's limit: a data line with more fields
    // is malformed.
    SplitCsvLine(title, CsvListSeparator(), titles);
    // parseHeader also fills the column table that the line readers look their fields up in.
    if (!handler.CanImport() || !handler.parseHeader(title)) {
        ShowNotice(CatalogText("GI_Mess_Import_TitleErr"));
        return false;
    }

    cmcCsvReader lines(load, CsvListSeparator(), static_cast<int>(titles.size()));
    if (handler.prepare)
        handler.prepare(request, &lines, request.all);
    // A copy of the whole image, taken after prepare, so a malformed line can undo everything
    // readLines stored.
    const cmcEeprom before = Main().CurrentImage();
    stCsvReadResult result;
    handler.readLines(result, lines, request);
    if (result.badLine != 0) {
        Main().CurrentImage().Assign(before);
        const std::string reason =
            cmcGTex::Instance().GetLine("GI_Mess_Import_LineErr_Reason", static_cast<int>(result.fault) - 1);
        ShowNotice(FormatCatalogText(CatalogText("GI_Mess_Import_LineErr"), {result.badLine, reason}));
        return false;
    }

    // Only a successful import gets here: the warning check, the reselect event and closing the
    // sheet all come before the result boxes.
    Main().RunWarningCheck(nullptr, nullptr);
    cmcEvMan::Instance().Send(ev::ReselectCell, 1, 0);
    Main().CloseSheet();
    // Lists kept without gaps get the packed message set.
    ShowCsvImportResult(!request.packed, result, request);
    return true;
}

void ShowCsvImportResult(bool general, const stCsvReadResult& result, const stCsvInfo& request)
{
    struct Keys {
        const char* noData;
        const char* noSpace;
        const char* rangeOver;
        const char* groupOver;
        const char* discard;
        const char* correct;
    };
    static constexpr Keys kGeneral = {"GI_Mess_Import_NoData",   "GI_Mess_Import_NoChSpace", "GI_Mess_Import_ChOver",
                                      "GI_Mess_Import_GrpChOver", "GI_Mess_Import_Discard",   "GI_Mess_Import_Correct"};
    static constexpr Keys kPacked = {"GI_Mess_ImportGps_NoData",   "GI_Mess_ImportGps_NoChSpace",
                                     "GI_Mess_ImportGps_ChOver",   "GI_Mess_Import_GrpChOver",
                                     "GI_Mess_ImportGps_Discard",  "GI_Mess_ImportGps_Correct"};
    const Keys& keys = general ? kGeneral : kPacked;
    // Nothing stored shows only the no-data box; otherwise an overflow box, a discard box and a
    // correction box can follow one another.
    if (result.stored == 0) {
        ShowNotice(CatalogText(keys.noData));
        return;
    }
    switch (result.overflow) {
    case 1: ShowNotice(CatalogText(keys.noSpace)); break;
    // The range and group messages show the request's own counts, rangeCount and groupCapacity.
    case 2: ShowNotice(FormatCatalogText(CatalogText(keys.rangeOver), {request.rangeCount})); break;
    case 3: ShowNotice(FormatCatalogText(CatalogText(keys.groupOver), {request.groupCapacity})); break;
    default: break;
    }
    if (result.discarded != 0)
        ShowNotice(CatalogText(keys.discard));
    if (result.corrected != 0)
        ShowNotice(CatalogText(keys.correct));
}

int FindCsvColumn(const std::string& titleLine, const std::string& title)
{
    std::vector<std::string> fields;
    if (titleLine.empty())
        return -1;
    SplitCsvLine(titleLine, CsvListSeparator(), fields);
    // Both sides are trimmed and lower-cased, so a title " Name " matches "name"; with duplicate
    // titles the first column wins.
    const std::string wanted = CsvLowerCase(CsvTrim(title));
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (CsvLowerCase(CsvTrim(fields[k])) == wanted)
            return static_cast<int>(k);
    return -1;
}

std::string MakeCsvTitleLine(std::initializer_list<const char*> titles)
{
    std::vector<std::string> fields;
    for (const char* title : titles)
        fields.emplace_back(title);
    return JoinCsvLine(fields, CsvListSeparator());
}

// ---- records ---------------------------------------------------------------------------

bool GetCsvRecordIndex(int& index, const stCsvInfo& request, int n)
{
    if (request.kind == kChNone)
        return false;
    // Memory lists address a slot of the request's group through MemGroupSlotToIndex; every other
    // kind uses n itself as the index.
    index = request.kind == kChMemory ? MemGroupSlotToIndex(request.group, n) : n;
    return true;
}

void ReadCsvRecord(datCh& record, const stCsvInfo& request, int n)
{
    int index = 0;
    if (GetCsvRecordIndex(index, request, n)) {
        record.Read(request.kind, index);
    } else {
        // Kind none yields an empty record marked not in use, so the position reads as free.
        record.Clear();
        record.SetInUse(false);
    }
}

datCh NewTemplateChannel(std::uint32_t freq)
{
    // Read over a copy of the default image, so the template comes from the defaults and not from
    // the current data.
    datCh channel(GetDefaultChannelImage());
    channel.Read(kChTemplate, GetBandIndex(freq));
    return channel;
}

int StoreCsvRecord(datCh& record, int index, const stCsvInfo& request)
{
    constexpr int kStored = 2;
    if (request.kind == kChRadio) {
        // At the end of the group's own slots, whatever the mode: the radio
        // keeps no mode with a radio memory, and a group has no other slots.
        const int group = request.all ? record.radioGroup : request.group;
        // The slot just after the group's last entry; when InsertRadioMemory refuses it, 0 reports
        // that nothing was stored.
        index = GetRadioGroupFirstIndex(record.image, group, 0) + CountRadioGroupEntries(record.image, group);
        if (!InsertRadioMemory(record.image, index))
            return 0;
    }
    if (request.kind == kChYourCall)
        InsertYourCallEntry(record.image, index);
    // A repeater or GPS memory: with "All" at the end of its own group, else
    // at the index within the request's group. The readers stop before the
    // list is full; a refused insert writes nothing.
    if (request.kind == kChRepeater || request.kind == kChGps) {
        const bool rpt = request.kind == kChRepeater;
        const int g = request.all ? (rpt ? record.rptGroup : record.gpsGroup) : request.group;
        const int first = rpt ? GetRptGroupFirst(record.image, g) : GetGpsGroupFirst(record.image, g);
        const int count = rpt ? GetRptGroupCount(record.image, g) : GetGpsGroupCount(record.image, g);
        // Without All, index is clamped into the group's occupied span or just past it: with first
        // 10 and count 3, index 4 becomes 10 and index 20 becomes 13, the append position.
        index = request.all ? first + count : std::clamp(index, first, first + count);
        if (!(rpt ? InsertRepeaterEntry(record.image, g, index) : InsertGpsMemory(record.image, g, index)))
            return kStored;
    }
    record.Write(request.kind, index);
    return kStored;
}

void ClearCsvTargetRange(const stCsvInfo& request)
{
    datCh record(Main().CurrentBytes());
    // The n >= 0 test keeps a negative firstIndex from reading any record.
    for (int n = request.firstIndex; n >= 0 && n <= request.lastIndex; ++n) {
        ReadCsvRecord(record, request, n);
        // Flagged lists only mark used records free, writing back just those that change; other
        // lists get each record's contents copied from the default image at the same kind and
        // index.
        if (request.listFlag) {
            if (record.IsInUse()) {
                record.SetInUse(false);
                record.WriteBack();
            }
        } else {
            datCh fresh(GetDefaultChannelImage());
            fresh.Read(record.kind, record.index);
            record.CopyContents(fresh);
            record.WriteBack();
        }
    }
}
