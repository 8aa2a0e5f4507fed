/*
 * Registers the cells of the picker list items and the bit-field dialog with the case table. Plain
 * items show their caption. Mode, step and RF-gain items also read the record of the row the
 * picker was opened for, and warn when that row may not take the item's value. Address items are
 * drawn as masked text when a canvas is present. Registration also hands the hub the call-sign
 * commit, then adds the memory and repeater picker cells.
 */
#include "model_ui/cells/picker_cells.h"

#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/memgroup.h"
#include "model/indmain.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_groups.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/hub_links.h"
#include "model_ui/pickers/memory_pickers.h"
#include "model_ui/pickers/repeater_pickers.h"
#include "ui/grid/canvas.h"

using namespace cell;

namespace {

constexpr int kMarkAfterText = 3;

void ShowCaption(stCellRun& run) { run.capsule.displayText = run.cell.GetCaption(); }

// The record of the row the picker was opened on: the owner capsule's cell
// in its sheet's group (memory-group slots by the sheet's tree node).
bool ReadOwnerRecord(const cmcCellCapsule& owner, bool scanEdge, datCh& record)
{
    // An owner with no cell, or whose category maps to no channel type (kind 0), gives no record,
    // so the item shows its caption with no mark.
    if (!owner.cell)
        return false;
    const int kind = CategoryToChType(owner.cell->category);
    if (kind == 0)
        return false;
    int index = owner.cell->index;
    // Outside scan edges the cell index is a slot within a memory group; the group comes from the
    // tree id in the first comma field of paramText.
    if (!scanEdge) {
        const int treeId = owner.paramText ? LeadingInt(GetFieldString(owner.paramText, ',', 0)) : -1;
        const stGroupId group = MakeGroupIdOfTreeId(treeId, false);
        if (group.group < 0)
            return false;
        index = MemGroupSlotToIndex(group.group, index);
    }
    record.Read(kind, index);
    return true;
}

// A mark item: its caption, and the warning mark when the owner row may not
// take the item's value.
template <bool (*CanSet)(int, const datCh&), bool ScanEdge>
void MarkItem(stCellRun& run)
{
    ShowCaption(run);
    const cmcCellCapsule* owner = run.capsule.callerCapsule;
    if (!owner)
        return;
    datCh record(run.image);
    if (!ReadOwnerRecord(*owner, ScanEdge, record))
        return;
    // The mark position is set only once a record was read; run.index is the item's own value,
    // tested against the owner row.
    run.capsule.markPosition = kMarkAfterText;
    if (!CanSet(run.index, record))
        run.capsule.stateFlags |= cmcCellCapsule::kStateWarning;
}

void AddressItem(stCellRun& run)
{
    if (run.capsule.canvas)
        DrawMaskCellText(run.capsule, run.cell.GetCaption());
    else
        ShowCaption(run);
}

// The lower three tenths of the cell in grey.
void QuarterPillar(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    if (!c.canvas || !c.drawRect)
        return;
    const cmcCellCapsule::Rect& r = *c.drawRect;
    c.canvas->SetBrushColor(RgbColor(128, 128, 128));
    // For top 0 and bottom 20 the fill starts at 20 - 20*3/10 = 14.
    c.canvas->FillRect({r.left, r.bottom - (r.bottom - r.top) * 3 / 10, r.right, r.bottom});
}

}  // namespace

void RegisterPickerCells(cmcCellCaseTable& cases, stHubServices& services)
{
    for (int id : {static_cast<int>(Flex0), static_cast<int>(CL_FlexMarking), static_cast<int>(FlexMark_RptMode),
                   static_cast<int>(FlexMark_RptDup)})
        cases.Register(id, &ShowCaption);
    cases.Register(FlexSMask, &AddressItem);
    cases.Register(CL_FlexMark_Mode, &MarkItem<&CanSetChMode, false>);
    cases.Register(CL_FlexMark_Ts, &MarkItem<&CanSetChTs, false>);
    // The scan-edge items (true) read the owner's index directly, with no memory-group slot
    // mapping.
    cases.Register(CL_FlexMark_PgMode, &MarkItem<&CanSetScanEdgeMode, true>);
    cases.Register(CL_FlexMark_PgTs, &MarkItem<&CanSetScanEdgeTs, true>);
    cases.Register(CL_FlexMark_PgRfGain, &MarkItem<&CanSetRfGain, true>);
    cases.Register(CL_Misc_QuarterPillar, CL_Misc_QuarterPillarSpecial, &QuarterPillar);
    services.commitDvCallSignCell = &CommitDvCallSignCell;
    RegisterMemoryPickerCells(cases, services);
    RegisterRepeaterPickerCells(cases, services);
}
