#pragma once
// The row commands of the list sheets: copy, paste, move up and down, clear,
// delete and insert whole rows. ExecuteListEditCommand runs the command of a
// pop-up item (219..226) on the row it was opened on; it chooses one
// executor per command and list kind. This unit holds the rules every
// executor shares and the executors of the fixed-size lists (skip and call
// channels, program scan edges, scan links); the memory groups and their
// slots are in memory_group_commands.h, the packed lists and the call
// histories in packed_rows.h.
//
// The rows of a command are the sheet's selected index range when it has a
// multi-selection, else the current row; they are kept within the list's
// rows (an empty row after the last entry never counts as an entry).
// Questions are OK/Cancel boxes; Cancel leaves the image as it was.
#include <cstdint>

#include "image/cmc_range.h"

class cmcCellCapsule;
struct datCh;

// The capsule's range flags as the sheets and the row commands share them.
constexpr std::uint8_t kRowsMultiSelected = 0x02;  // in: the sheet passes its selected rows
constexpr std::uint8_t kRowsSelectAfter = 0x04;    // out: the sheet selects firstIndex..lastIndex

// first..last of a command.
struct stEditRows {
    int first = 0;
    int last = -1;
    int Count() const { return last - first + 1; }
    bool IsEmpty() const { return last < first; }
};

// The command's rows: the selected range, else the row's own index (a
// memory channel's position in its group).
stEditRows GetEditRows(const cmcCellCapsule& capsule, const datCh& row);
// The rows limited to the list's range.
stEditRows ClampRows(stEditRows rows, const cmcRange<int>& range);

// The capsule after a command: the sheet selects first..last; the sheet
// drops its selection; the current cell goes to the row `index`.
void SelectRowsAfter(cmcCellCapsule& capsule, int first, int last);
void DropSelection(cmcCellCapsule& capsule);
void MoveCurrentRow(cmcCellCapsule& capsule, int index);

// ---- questions and limits ------------------------------------------------------------
// The OK/Cancel question of a catalog key (its whole section); true for OK.
// While it is up the row and group commands refuse to run (a timer or a
// queued event may try to start one).
bool ConfirmListEdit(const char* key);
// A stop box with line 0 of a catalog key; commands refuse to run meanwhile.
void ShowListEditLimit(const char* key);
// True while a row or group command runs (also during its boxes).
bool IsListEditRunning();

// Marks a row or group command as running while it lives.
class cmcListEditScope {
public:
    cmcListEditScope();
    ~cmcListEditScope();
    cmcListEditScope(const cmcListEditScope&) = delete;
    cmcListEditScope& operator=(const cmcListEditScope&) = delete;
};

// ---- shared routines -----------------------------------------------------------------
// No record first..last of the row's kind is in use (also when first > last).
bool AreRecordsUnused(const datCh& row, int first, int last);
// Records first..last become default records of the destination: for the
// radio, GPS, repeater and your-call lists their default entry, for the
// other kinds the default image's record of that index marked unused. Each
// row is redrawn (event 20).
void ClearListRecords(cmcCellCapsule& capsule, std::uint8_t* image, int kind, int first, int last);

// ---- executors of the fixed-size lists ---------------------------------------------------
void CopyListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void PasteListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
// direction -1 up, +1 down: the row beyond the block changes places with it.
void CarryListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int direction);
void ClearListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
// True when the rows were deleted (the rows below close up).
bool DeleteListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
// True when empty rows were inserted (the bottom rows fall off the list).
bool InsertListRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
// Takes the current row's edge out of its scan link.
void DeleteScanLinkRow(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);

// The pop-up command (capsule's popupCommand) on the row, within the list's
// range of group `group`; the row is read again afterwards. Nothing runs
// while another row or group command is running.
void ExecuteListEditCommand(cmcCellCapsule& capsule, datCh& row, cmcRange<int> listRange, int group);
