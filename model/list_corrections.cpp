/*
 * Keeps what the radio stores beside its lists in step after a row command edited a list.
 * CorrectAfterListEdit decides by the edited list's kind. Depending on the case it resets current
 * channels or DR selections to the default image's, marks bands whose current call channel lies in
 * the edited rows, or walks a corrector. RunCorrector sets each field of a clCorrectedObject in
 * turn and asks whether that field's index is set, inside the edited block, or the neighbour the
 * block swapped with. Both correctors here reset any index that moves.
 */
#include "model/list_corrections.h"

#include "catalog/cellnames.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"

using namespace cell;  // the row commands' cell ids

namespace {

bool Within(int v, const cmcRange<int>& r) { return r.low <= v && v <= r.high; }

// Every call channel of rows low..high: a band standing on one is marked changed.
void MarkCallChannels(const std::uint8_t* image, int low, int high)
{
    // Each row from low to high is checked, so a band whose current call channel is any of them
    // gets its changed mark; low > high marks none.
    for (int i = low; i <= high; ++i)
        MarkBandDirtyIfCurrentCallCh(image, i);
}

}  // namespace

// ---- clCorrectedDrUrSel ------------------------------------------------------------------

int clCorrectedDrUrSel::Value() const { return GetDrToUr(image_, field_); }
// Negative values and values from layout::kUrCount up mean no selection, and RunCorrector skips
// them.
bool clCorrectedDrUrSel::IsSet() const { return Value() >= 0 && Value() < layout::kUrCount; }
bool clCorrectedDrUrSel::IsIndexInRange(const cmcRange<int>& range) const { return Within(Value(), range); }

// The direction and block size are ignored: any nonzero shift resets the selection instead of
// following the moved entry.
void clCorrectedDrUrSel::Shift(bool, int delta)
{
    if (delta != 0)
        ResetToDefault();
}

void clCorrectedDrUrSel::ResetToDefault() { ResetDrToUr(image_, field_); }

// ---- clCorrectedDrRptSel -----------------------------------------------------------------

int clCorrectedDrRptSel::Value() const
{
    // Fields 0 and 1 are record 0's FROM and TO repeater, fields 2 and 3 are record 1's; field 3
    // reads GetDrToRpt(image_, 1, 0).
    const int band = field_ / 2;
    return field_ % 2 == 0 ? GetDrFromRpt(image_, band) : GetDrToRpt(image_, band, 0);
}

// The list index is split into its repeater-list group and its slot, the terms the walk compares
// with the edited rows.
int clCorrectedDrRptSel::GetGroup() const { return GetRptGroupOfIndex(image_, Value()); }
int clCorrectedDrRptSel::GetIndex() const { return GetRptSlotInGroup(image_, Value()); }
bool clCorrectedDrRptSel::IsSet() const { return Value() >= 0 && Value() < layout::kRptCount; }
bool clCorrectedDrRptSel::IsValidGroup(int group) const { return group >= 0 && group < layout::kRptGroupCount; }
bool clCorrectedDrRptSel::IsGroupInRange(const cmcRange<int>& range) const { return Within(GetGroup(), range); }
bool clCorrectedDrRptSel::IsIndexInRange(const cmcRange<int>& range) const { return Within(GetIndex(), range); }

void clCorrectedDrRptSel::Shift(bool, int delta)
{
    if (delta != 0)
        ResetToDefault();
}

void clCorrectedDrRptSel::ResetToDefault()
{
    const int band = field_ / 2;
    if (field_ % 2 == 0)
        ResetDrFromRpt(image_, band);
    else
        ResetDrToRpt(image_, band);
}

// ---- the walk ------------------------------------------------------------------------------

bool IsRefInEditedBlock(const clCorrectedObject& corrector, const clOpeInfo& op, const stChAddress& address)
{
    // For whole groups only the group counts; otherwise the index must be in the edited group and
    // rows. The your-call corrector claims every group, so only its index is compared.
    if (op.groupFlag)
        return corrector.IsGroupInRange(op.rows);
    return corrector.IsInGroup(address.group) && corrector.IsIndexInRange(op.rows);
}

void RunCorrector(std::unique_ptr<clCorrectedObject> corrector, const clOpeInfo& op, const stChAddress& address,
                  const cmcRange<int>&)
{
    clCorrectedObject& c = *corrector;
    const int n = op.rows.high - op.rows.low + 1;
    // The row just outside the block on the side it moved to: the neighbour
    // that changed places with it.
    const auto isNeighbour = [&](int row) {
        return op.groupFlag ? c.GetGroup() == row : c.IsInGroup(address.group) && c.GetIndex() == row;
    };
    for (int field = 0; field < c.GetFieldCount(); ++field) {
        c.SetField(field);
        if (!c.IsSet())
            continue;
        // Example: rows 4..6 moved up (aux -1). Index 5 shifts by -1, and index 3, the neighbour
        // now at 6, shifts by +3. Moved down, index 7 shifts by -3.
        if (IsRefInEditedBlock(c, op, address))
            c.Shift(op.groupFlag, op.aux);
        else if (op.aux < 0 && isNeighbour(op.rows.low - 1))
            c.Shift(op.groupFlag, n);
        else if (op.aux > 0 && isNeighbour(op.rows.high + 1))
            c.Shift(op.groupFlag, -n);
    }
}

void CorrectAfterListEdit(std::uint8_t* image, const datCh* row, const clOpeInfo& op, const stChAddress& address,
                          const cmcRange<int>& listRange)
{
    // Down is handled as up, with the direction taken from op.aux.
    const int command = op.command == CL_PMenu_CarryDown ? CL_PMenu_CarryUp : op.command;
    const cmcRange<int>& rows = op.rows;
    switch (address.kind) {
    case kChSkip:
        // Any command from paste through insert resets the skip group's current channel.
        if (command >= CL_PMenu_Paste && command <= CL_PMenu_Insert)
            ResetMemGroupCurrentCh(image, kSkipGroup);
        return;
    case kChCall:
        // A move also marks the neighbour on the side the block went: rows 4..6 moved up mark
        // 3..6, and moved down they mark 4..7.
        if (command == CL_PMenu_Paste || command == CL_PMenu_Clear)
            MarkCallChannels(image, rows.low, rows.high);
        else if (command == CL_PMenu_CarryUp)
            MarkCallChannels(image, op.aux < 0 ? rows.low - 1 : rows.low, op.aux > 0 ? rows.high + 1 : rows.high);
        return;
    case kChRadio:
        if (command == CL_PMenu_Paste || command == CL_PMenu_CarryUp || command == CL_PMenu_Delete || command == CL_PMenu_Insert)
            ResetRadioCurrentChIfGroup(image, address.group);
        return;
    case kChRepeater:
        // Pasted records replace the old ones, so the selections into them are reset. A move walks
        // each selection instead; delete and insert change nothing here.
        if (command == CL_PMenu_Paste) {
            ResetDrFromRptInRange(image, rows.low, rows.high);
            ResetDrToRptInRange(image, rows.low, rows.high);
        } else if (command == CL_PMenu_CarryUp) {
            RunCorrector(std::make_unique<clCorrectedDrRptSel>(image, row), op, address, listRange);
        }
        return;
    case kChYourCall:
        if (command == CL_PMenu_Paste)
            ResetDrToUrInRange(image, rows.low, rows.high);
        else if (command == CL_PMenu_CarryUp)
            RunCorrector(std::make_unique<clCorrectedDrUrSel>(image, row), op, address, listRange);
        return;
    case kChMemGroup:
        // Clearing the skip list through the group operation.
        if (command == CL_PMenu_Clear && rows.low == kSkipGroup) {
            ResetMemGroupCurrentCh(image, kSkipGroup);
            ClearBandCurrentGroup(image, kSkipGroup);
        }
        return;
    default: return;
    }
}
