#pragma once
// What the cell hub reaches through links rather than includes:
// - the main window (app/ installs it): the form's enabled state and its
//   closing, the tree's label editor, the open sheet, the main menu;
// - the services of cell families that come in their own units (list row
//   edit commands, memory-group operations, CSV commands, the sheets' view
//   commands, the D-STAR call-sign dialogs and commit, the bit-field dialog). A family fills its
//   slots when the hub is installed; an empty slot makes its command do
//   nothing and report no state.
#include <cstdint>
#include <functional>

#include "image/cmc_range.h"
#include "model/group_id.h"

class cmcCellCapsule;
class cmcCellObj;
class cuiSheet;
struct datCh;

class iuiHubWindow {
public:
    virtual ~iuiHubWindow() = default;
    // The main form takes commands (it is disabled during a clone operation
    // and while the Initial Setup dialog opened from the menu is up).
    virtual bool IsMainFormEnabled() { return true; }
    // Closes the main form under its own close rules.
    virtual void CloseMainForm() {}
    // Makes the tree's labels editable and opens the selected node's editor.
    virtual void EditSelectedNodeLabel() {}
    // The sheet shown in the main window, or null.
    virtual cuiSheet* CurrentSheet() { return nullptr; }
    // The main menu's number for bus event 12 (0: no menu).
    virtual int MainMenuHandle() { return 0; }
    // Sub-items of the main-menu item with that cell id; -1 when there is
    // no such item.
    virtual int CountMainMenuSubItems(int cellId) { return -1; }
};

// The installed window, or one with the neutral answers above.
iuiHubWindow& HubWindow();
// Installs `window` (null: the neutral one) and returns the previous one.
iuiHubWindow* InstallHubWindow(iuiHubWindow* window);

struct stHubServices {
    // List row edit commands (pop-up commands 219..226) on the row record,
    // within the list's range {first, last} of group `group`.
    std::function<void(cmcCellCapsule& capsule, datCh& row, cmcRange<int> listRange, int group)> executeListEditCommand;
    // Memory-group operations of the tree's pop-up menu.
    std::function<void(std::uint8_t* image, int first, int count, bool notify)> clearMemoryGroups;
    std::function<int(std::uint8_t* image, int at, int count, bool notify, bool reportOverflow)> insertMemoryGroups;
    std::function<bool(bool notify)> addMemGroupAtEnd;
    // CSV commands (true: nothing done) and the state of their menu cells.
    std::function<bool(bool all)> importCsv;
    std::function<bool(bool all)> exportCsv;
    std::function<void(cmcCellObj& cell)> updateCsvMenuCell;
    // The call-sign setting dialog on the record's call sign `which`
    // (0 your call, 1 RPT1, 2 RPT2); nonzero when confirmed.
    std::function<int(cmcCellCapsule& capsule, datCh& record, int which)> showCallSignSetting;
    // The D-STAR call-sign commit of a row on its your-call field.
    std::function<int(cmcCellCapsule& capsule, datCh& record, char* field, int kind, int index, stGroupId& group,
                      bool greyed, bool repeaterDialog, int& result)>
        commitDvCallSignCell;
    // The repeater-setting dialog of the D-STAR call signs on a channel's
    // record (its names and route filled in); nonzero when confirmed, the
    // record then holding the new call signs.
    std::function<int(cmcCellCapsule& capsule, datCh& record)> showRepeaterSetting;
    // The view commands of the sheets' pop-up menu, which the command cells
    // carry out: USE(FROM) of a repeater group's entries, the name-column
    // freeze, a column cut of the pop-up column.
    std::function<void(int flag, const stGroupId& group)> setRptUseFromAll;
    std::function<void()> toggleNameFixation;
    std::function<void(int cellId)> togglePopupColCut;
    // The bit-field dialog at the cell: items first..last of the work value
    // (bit 26 - k for item k), display style, mark style.
    std::function<void(cmcCellCapsule& capsule, std::uint32_t workValue, int first, int last, int style, int markStyle)>
        openBitsDialog;
};

// The services of the installed families (empty slots before).
stHubServices& HubServices();
