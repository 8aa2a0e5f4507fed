#include "model_ui/cells/scan_cells.h"

#include <cstring>
#include <string>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/steps.h"
#include "image/validators.h"
#include "model_ui/editors/name_field.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/hub/editor_keys.h"

using namespace cell;

namespace {

constexpr std::uint32_t kMaxEdgeFreq = 479000000;
constexpr int kNameWidth = layout::kNameLen;
constexpr int kMarkRight = 2;
constexpr int kNoEdge = 255;
// Bits 1 and 2 of a scan-link row: the linked edge is in use.
constexpr std::uint8_t kLinkedEdgeValid = 0x06;

// ---- scan edges ----------------------------------------------------------------------------

void ShowMark(cmcCellCapsule& c, bool warning, bool error)
{
    if (warning)
        c.stateFlags |= cmcCellCapsule::kStateWarning;
    if (error)
        c.stateFlags |= cmcCellCapsule::kStateError;
}

// An edge changed: the step and the mode that no longer fit both
// frequencies fall back to "---" (mode 15, which no list offers, stays).
void FitStepAndMode(datCh& record)
{
    if (IsScanEdgeTsInvalid(record))
        record.step = kStepNone;
    if (IsScanEdgeModeInvalid(record) && record.mode != kMode15)
        record.mode = kModeNone;
}

// CL_PgSrch_Freq_Low and CL_PgSrch_Freq_High. The first edge typed on an
// unused row creates the scan edge, both edges at that frequency.
void EdgeFrequency(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    const bool low = run.cellId == CL_PgSrch_Freq_Low;
    const bool unused = !record.IsInUse() || record.freq > kMaxEdgeFreq;
    std::uint32_t value = low ? record.freqLow : record.freq;
    if (EditFreqCell(c, value, 6, 6, 4, GetFreqMinMHz(), GetFreqMaxMHz(), unused, run.result)) {
        value = SnapFrequency(value);
        if (!record.IsInUse()) {
            record.freqLow = record.freq = value;
            record.mode = kModeNone;
            record.step = kStepNone;
            std::memset(record.name, ' ', kNameWidth);
        }
        record.SetInUse(true);
        (low ? record.freqLow : record.freq) = value;
        FitStepAndMode(record);
        record.WriteAndReread();
        run.resultFlags |= kRedrawRow;
    }
    const bool error = low ? IsScanEdgeLowFreqOutOfRange(record) : IsScanEdgeHighFreqOutOfRange(record);
    ShowMark(c, low ? IsScanEdgeLowFreqInvalid(record) : IsChFreqInvalidForMode(record), error);
    if (error && c.keyCode == 0)
        c.displayText.clear();
    if (!record.IsInUse() && run.result != kResultOpenEditor)
        c.displayText.clear();
}

void EdgeName(stCellRun& run)
{
    if (EditNameField(run.capsule, run.record.name, run.result))
        run.record.WriteAndReread();
}

bool StepFilter(int step, const void* record) { return CanSetScanEdgeTs(step, *static_cast<const datCh*>(record)); }
bool ModeFilter(int mode, const void* record) { return CanSetScanEdgeMode(mode, *static_cast<const datCh*>(record)); }

// A byte of the edge chosen from a filtered list; the stored code the filter
// refuses keeps showing, with a warning mark.
void PickEdgeCode(stCellRun& run, const char* listKey, SelectionFilter filter, int itemCellId, std::uint8_t& field)
{
    datCh& record = run.record;
    std::uint32_t value = field;
    if (EditFilteredSelectionCell(run.capsule, listKey, filter, value, &record, itemCellId, run.result)) {
        field = static_cast<std::uint8_t>(value);
        record.WriteAndReread();
    }
    run.capsule.markPosition = kMarkRight;
    ShowMark(run.capsule, !filter(field, &record), false);
}

void EdgeStep(stCellRun& run)
{
    PickEdgeCode(run, "GI_Sheet_Sel_Pch_TS", &StepFilter, CL_FlexMark_PgTs, run.record.step);
}

void EdgeMode(stCellRun& run)
{
    PickEdgeCode(run, "GI_Sheet_Sel_PgSrch_Mode", &ModeFilter, CL_FlexMark_PgMode, run.record.mode);
}

// ---- scan links ----------------------------------------------------------------------------

std::uint8_t* LinkName(std::uint8_t* image, int link) { return image + layout::kScanLinkNames + kNameWidth * link; }

// CL_PgLink_Name (index = link), on the link-name sheet and from the tree's
// label editor.
void ScanLinkName(stCellRun& run)
{
    const int link = run.index;
    if (link < 0 || link >= layout::kScanLinkCount)
        return;
    if (!EditNameField(run.capsule, LinkName(run.image, link), run.result))
        return;
    cmcEvMan& bus = cmcEvMan::Instance();
    bus.Send(ev::ScanLinkRenamed, 0, link);
    if (!editor::HasGrid(run.capsule))
        bus.Send(ev::RedisplayLists, 0, 0);
}

// The member rows below a link's own row only show their edge: every key,
// typed text and picker answer is dropped, so that nothing there can put a
// second edge into the link.
void DropInput(cmcCellCapsule& c)
{
    c.keyCode = 0;
    c.inputSource = 0;
    c.callerCapsule = nullptr;
}

bool LinkEdgeFilter(int edge, const void* record)
{
    return CanSetScanLinkEdge(edge, *static_cast<const datCh*>(record));
}

// CL_PgLink_No (index = link x 26 + position): on the link's own row an edge
// not yet in the link is picked and joins it.
void ScanLinkEdge(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    datCh& record = run.record;
    const bool ownRow = GetScanLinkPosition(run.index) == 0;
    std::uint32_t value = kNoEdge;
    if (ownRow) {
        if (c.keyCode == editor::kKeySpace || c.keyCode == editor::kKeyBackSpace)
            c.keyCode = editor::kKeyEnter;  // open the list rather than step
    } else {
        value = static_cast<std::uint32_t>(record.linkEdge);
        SetCellFontOlive(c);
        DropInput(c);
    }
    if (EditFilteredSelectionCell(c, "GI_Sheet_Sel_Pg_Link", &LinkEdgeFilter, value, &record, Flex0, run.result)) {
        record.linkEdge = static_cast<std::int32_t>(value);
        record.linkSet = 1;
        record.Write(kChScanLink, run.index);
        run.resultFlags |= kRedrawAll;
    }
    if (value == kNoEdge)
        c.displayText.clear();
}

bool HasValidEdge(const stCellRun& run)
{
    return GetScanLinkPosition(run.index) != 0 && (run.record.flags & kLinkedEdgeValid) != 0;
}

// CL_Pglink_ScanName: the name of the linked edge, stored in the edge itself
// (a scan-link row holds no name of its own).
void ScanLinkEdgeName(stCellRun& run)
{
    if (!HasValidEdge(run))
        return;
    datCh edge(run.image);
    edge.Read(kChScanEdge, run.record.linkEdge);
    if (EditNameField(run.capsule, edge.name, run.result))
        edge.WriteAndReread();
}

// CL_Pglink_Edge_A and CL_Pglink_Edge_B: the linked edge's frequencies,
// shown only (they are edited on the scan edge sheet).
void ScanLinkEdgeFrequency(stCellRun& run)
{
    if (!HasValidEdge(run))
        return;
    std::uint32_t value = run.cellId == CL_Pglink_Edge_A ? run.record.linkEdgeLow : run.record.linkEdgeHigh;
    DropInput(run.capsule);
    EditFreqCell(run.capsule, value, 6, 6, 3, GetFreqMinMHz(), GetFreqMaxMHz(), false, run.result);
}

}  // namespace

void RegisterScanEdgeCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_PgSrch_Name, &EdgeName);
    cases.Register(CL_PgSrch_Freq_Low, CL_PgSrch_Freq_High, &EdgeFrequency);
    cases.Register(CL_PgSrch_TS, &EdgeStep);
    cases.Register(CL_PgSrch_Mode, &EdgeMode);

    cases.Register(CL_PgLink_Name, &ScanLinkName);
    cases.Register(CL_PgLink_No, &ScanLinkEdge);
    cases.Register(CL_Pglink_ScanName, &ScanLinkEdgeName);
    cases.Register(CL_Pglink_Edge_A, CL_Pglink_Edge_B, &ScanLinkEdgeFrequency);
}
