#include "model_ui/cells/radio_cells.h"

#include <string>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/validators.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "model/radio_groups.h"
#include "model_ui/editors/name_field.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/editor_keys.h"
#include "platform/msgbox.h"
#include "settings/msgbox.h"

using namespace cell;

namespace {

// Radio groups are tree nodes 119 (A) .. 144 (Z).
constexpr int kFirstRadioGroupNode = 119;
// Destination 6 keeps broadcast frequencies on a 50 kHz grid, the others on 100 kHz.
constexpr std::uint32_t kRadioGridDest6 = 50000;
constexpr std::uint32_t kRadioGrid = 100000;

// The DTMF sheet: row 0 is the T-CALL entry, rows 1..16 the memories d0..d#.
constexpr int kDtmfRows = 1 + layout::kDtmfMemCount;
// Set-mode bytes of the DTMF channel.
constexpr int kDtmfSpeed = 0x3C9D9;           // 0 100ms .. 3 500ms
constexpr int kDtmfTcallSelected = 0x3CC98;   // 1: the T-CALL entry is selected
constexpr int kDtmfSelectedMemory = 0x3CC99;  // the selected memory's row - 1

// ---- radio memories ------------------------------------------------------------------------

// The radio group and the position in it of the row's list index.
int RadioGroup(const stCellRun& run)
{
    int g = 0;
    SplitRadioIndex(run.image, run.index, &g, nullptr);
    return g;
}
int Position(const stCellRun& run)
{
    int position = 0;
    SplitRadioIndex(run.image, run.index, nullptr, &position);
    return position;
}

// CL_Radio_ChNo: the position in the group; "New" on the empty row after the
// group's last memory.
void RadioNumber(stCellRun& run)
{
    const bool newRow = Position(run) == CountRadioGroupEntries(run.image, RadioGroup(run));
    run.capsule.displayText = newRow ? cmcGTex::Instance().GetLine("GI_NewChTitle", 0) : std::to_string(Position(run));
}

void RadioName(stCellRun& run)
{
    if (!EditNameField(run.capsule, run.record.name, run.result))
        return;
    run.record.WriteAndReread();
    run.radioChanged = true;
}

void RadioSkip(stCellRun& run)
{
    std::uint32_t value = run.record.skip;
    if (!EditSelectionCell(run.capsule, "GI_Sheet_Sel_Radio_Scan_Skip", value, run.result))
        return;
    run.record.skip = static_cast<std::uint8_t>(value);
    run.record.WriteAndReread();
    run.radioChanged = true;
}

bool MakesNewMemory(int key)
{
    return key == editor::kKeySpace || key == editor::kKeyBackSpace || key == '.' || editor::IsDigitKey(key) ||
           key == editor::kKeyEnter || key == editor::kKeyF2;
}

// A new memory at the empty row; false, after the limit message, when the
// group or all radio memories are full.
bool AddRadioMemory(stCellRun& run)
{
    const int g = RadioGroup(run);
    if (CountRadioMemories(run.image) >= layout::kRadioMemCount ||
        CountRadioGroupMemories(run.image, g) >= layout::kRadioMemPerGroup) {
        cuiMainUi* ui = indMain::Instance().GetUi();
        ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr,
                          cmcGTex::Instance().GetLine("GI_AppMess_ChErr_Overflow", 0),
                          platform::kMbOk | platform::kMbIconStop);
        return false;
    }
    InsertRadioMemoryAndNotify(run.index);
    ResetRadioCurrentChIfGroup(run.image, g);
    run.radioChanged = true;
    return true;
}

void RadioFrequency(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    if (run.rowEmpty && editor::HasGrid(c) && MakesNewMemory(c.keyCode) && !AddRadioMemory(run))
        return;
    const bool dest6 = run.dest6;
    const FreqRange band = CurrentBandTables().broadcastRange;
    std::uint32_t value = record.freq;
    if (EditFreqCell(c, value, 6, dest6 ? 2 : 1, 3, band.low / 1e6, band.high / 1e6, !record.IsInUse(), run.result)) {
        const std::uint32_t grid = dest6 ? kRadioGridDest6 : kRadioGrid;
        record.freq = (value + grid / 2) / grid * grid;
        record.WriteAndReread();
        run.radioChanged = true;
    }
    if (run.rowEmpty) {
        if (run.result != kResultOpenEditor)
            c.displayText.clear();
    } else if (IsRadioMemFreqInvalid(record)) {
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    }
}

// CL_Radio_Bank_Name (index = radio group), on the group-name sheet and from
// the tree's label editor.
void RadioGroupName(stCellRun& run)
{
    const int g = run.index;
    if (g < 0 || g >= layout::kRadioMemGroupCount)
        return;
    if (!EditNameField(run.capsule, run.image + layout::kRadioMemGroupNames + layout::kNameLen * g, run.result))
        return;
    std::string caption;
    GetRadioGroupLabel(caption, run.image, g, 0);
    cmcEvMan& bus = cmcEvMan::Instance();
    bus.PostText(ev::SetTreeNodeText, 0, kFirstRadioGroupNode + g, caption);
    if (!editor::HasGrid(run.capsule))
        bus.Send(ev::RedisplayLists, 0, 0);
}

// ---- DTMF ----------------------------------------------------------------------------------

bool IsDtmfRow(int row) { return row >= 0 && row < kDtmfRows; }

// T-CALL, then d0..d9, dA..dD, d* and d#.
void DtmfNumber(stCellRun& run)
{
    const int row = run.index;
    if (!IsDtmfRow(row))
        return;
    static constexpr char kMemoryNames[] = "0123456789ABCD*#";
    run.capsule.displayText = row == 0 ? std::string("T-CALL") : std::string("d") + kMemoryNames[row - 1];
}

void DtmfCode(stCellRun& run)
{
    const int row = run.index;
    if (row == 0)
        run.capsule.displayText = "----------------";
    if (row <= 0 || !IsDtmfRow(row))
        return;
    std::uint8_t* memory = run.image + layout::kDtmfMem + layout::kDtmfMemSize * (row - 1);
    EditDtmfCodeCell(run.capsule, memory, layout::kDtmfMemSize, run.result);
}

// CL_Common_DTMF_CH_NO: "S" on the selected DTMF channel; choosing it on
// another row moves the selection there.
void DtmfSelected(stCellRun& run)
{
    const int row = run.index;
    if (!IsDtmfRow(row))
        return;
    std::uint8_t* image = run.image;
    const int tcall = image[kDtmfTcallSelected];
    const bool selected = row == 0 ? tcall == 1 : tcall == 0 && image[kDtmfSelectedMemory] == row - 1;
    std::uint32_t value = selected ? 1 : 0;
    if (!EditSelectionCell(run.capsule, "GI_Sheet_Sel_DTMF_CH_NO_Sel", value, run.result) || value != 1)
        return;
    image[kDtmfTcallSelected] = row == 0 ? 1 : 0;
    image[kDtmfSelectedMemory] = static_cast<std::uint8_t>(row == 0 ? 0 : row - 1);
    run.resultFlags |= kRedrawCellId;
}

void DtmfSpeed(stCellRun& run)
{
    std::uint32_t value = run.image[kDtmfSpeed];
    if (EditSelectionCell(run.capsule, "GI_Sheet_Sel_DTMF_SPEED", value, run.result))
        run.image[kDtmfSpeed] = static_cast<std::uint8_t>(value);
}

}  // namespace

void RegisterRadioMemoryCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_Radio_ChNo, &RadioNumber);
    cases.Register(CL_Radio_Name, &RadioName);
    cases.Register(CL_Radio_Skip, &RadioSkip);
    cases.Register(CL_Radio_Freq, &RadioFrequency);
    cases.Register(CL_Radio_Bank_Name, &RadioGroupName);

    cases.Register(CL_DTMF_ChNo, &DtmfNumber);
    cases.Register(CL_DTMF_Memory_Code, &DtmfCode);
    cases.Register(CL_Common_DTMF_CH_NO, &DtmfSelected);
    cases.Register(CL_Common_DTMF_SPEED, &DtmfSpeed);
}
