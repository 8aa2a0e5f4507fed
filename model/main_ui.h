#pragma once
// What the main controller needs of the main window and of the layers above
// it. The controller holds the document and its rules; the window (tree,
// sheet, dialogs, commands with dialogs) sits in higher layers, which install
// one implementation of this interface at start-up (cuiMain::SetUi). Without
// one the controller works on its data alone: window operations do nothing
// and questions get their neutral answer.
#include <string>
#include <vector>

class QWidget;

// A sheet's remembered place: its current cell and its scroll position.
struct stSheetPosition {
    std::string call;  // the sheet call text (the key)
    int column = 0;
    int row = 0;
    int leftColumn = 0;
    int topRow = 0;
};

// Commands whose work is done by the window layers (dialogs, printing,
// clone chains). The argument and the result per command are on each value.
enum class MainCommand {
    AskSaveChanges,      // arg: flag; 6 yes or nothing to save, 7 no, 2 cancel
    OpenDialog,          // the result of the open, or 1 when cancelled
    SaveFile,            // arg: save-as flag; 0 written, 1 not
    PrintSheet,          // -
    PrintAllSheets,      // -
    ComPortDialog,       // -
    CloneRead,           // -
    CloneWrite,          // -
    CloneInfo,           // 1 when busy (nothing started), else 1 when the identify started
    CloneInfoDialog,     // shows the radio's information (modal)
    AboutDialog,         // -
    Help,                // arg: topic number, -1 the contents
    ToggleToolBar,       // -
    InitialSetupDialog,  // arg: 1 opened from the menu
    AskRepeaterImport,   // 1 after OK (the choice is then the "Repeater Import" setting), else 0
};

class cuiMainUi {
public:
    virtual ~cuiMainUi() = default;

    // ---- main window
    virtual void SetTitle(const std::string& title) = 0;
    virtual QWidget* ActiveWindow() = 0;  // owner of message boxes
    virtual bool IsMainFormVisible() = 0;
    virtual int RunCommand(MainCommand command, int argument) = 0;

    // ---- tree
    virtual bool HasTree() = 0;
    // The tree from its catalog markup (replacing the old one), hidden.
    virtual void CreateTree() = 0;
    // Shows the tree and selects its first node.
    virtual void ShowTree() = 0;
    // The first node's caption and image, the application icon and the
    // model's label-edit and double-click closures.
    virtual void SetupModelTree(const std::string& rootCaption) = 0;
    // Clears every node's mark, then marks the nodes whose call texts are
    // listed (warning overlay, then error overlay over it).
    virtual void ApplyCheckMarks(const std::vector<std::string>& warnings, const std::vector<std::string>& errors) = 0;
    // Absolute index of the first node with that node id; -1 when none.
    virtual int FindNodeIndex(int nodeId) = 0;
    virtual int GetNodeOverlay(int index) = 0;
    virtual void SetNodeOverlay(int index, int overlay) = 0;
    // Image and selected image, when they differ.
    virtual void SetNodeImage(int index, int image) = 0;
    virtual void SetNodeCaption(int index, const std::string& caption) = 0;
    // Appends one child per markup line under the node whose call text is
    // parentCall, with the tree's redrawing held meanwhile.
    virtual void AddTreeNodes(const std::string& parentCall, const std::vector<std::string>& lines) = 0;
    // Deletes the first node of each call text (those that exist).
    virtual void DeleteTreeNodes(const std::vector<std::string>& calls) = 0;
    // The selected node's call text; false when nothing is selected.
    virtual bool GetSelectedCall(std::string& call) = 0;
    virtual void NotifyTreeSelectionChanged() = 0;
    // The selection steps with a memory group moved one place (up or down)
    // and the open sheet takes the newly selected node's call.
    virtual void FollowMovedGroup(bool up) = 0;

    // ---- sheet
    // The open sheet's call text; false when no sheet is open.
    virtual bool GetSheetCall(std::string& call) = 0;
    // The open sheet's place; false when no sheet shows.
    virtual bool GetSheetPosition(stSheetPosition& position) = 0;
    virtual void CloseSheet() = 0;
    // Opens the sheet of a call; start: its remembered place or null;
    // relayout: the sheet drops its stored column widths.
    virtual void OpenSheet(const std::string& call, const stSheetPosition* start, bool relayout) = 0;
    // Moves the open sheet to a place (null: its default start cell).
    virtual void RestoreSheetPosition(const stSheetPosition* position) = 0;
    // Runs the selected tree node's cell, which opens the node's sheet.
    virtual void RunSelectedNode() = 0;
    // With the focused sheet's current cell at (category, row, cell id):
    // selects the frequency cell of the row and opens its editor; false
    // when the sheet is not there.
    virtual bool EditPendingFrequency(int category, int row, int cellId) = 0;

    // ---- memory-group operations of the cell hub
    // The number of groups deleted.
    virtual int DeleteMemoryGroups(int first, int count, bool refresh) = 0;
    // True when the groups moved.
    virtual bool MoveMemoryGroups(int first, int count, bool down) = 0;
    virtual bool AddChannelToGroup(int group, int slot) = 0;
};
