#pragma once
// The window side of the main controller: the main menu, the tool bar, the
// tree of sheets on the left, the sheet area on the right and the status bar
// of the main form; the one open sheet, made by the sheet factory; the form's
// show and close handling; and the controller's bus events that concern the
// window (tool-bar states, the data set changed, the language switch, the
// Initial Setup and clone operations showing, hiding, enabling the form).
//
// The controller (model/) reaches all of this through cuiMainUi, which this
// class implements and installs when it is made.
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "model/main_ui.h"

class QFrame;
class QLabel;
class QMainWindow;
class QSplitter;
class QStatusBar;
class QTreeWidgetItem;
class QWidget;
class cmcRptImportModeQuestion;
class cuiCloneManUi;
class cuiImageList;
class cuiMainDialogs;
class cuiMenu;
class cuiPrinter;
class cuiSheet;
class cuiToolBar;
class cuiTree;
class iuiTree;
class indMain;
struct stEvent;

class cuiMainWindow : public cuiMainUi {
public:
    // Builds the window in `form` (the controller's CreateMainWindow): the
    // untitled default data of the stored destination, menu, tool bar, tree,
    // panels and status bar, the form's handlers, and the controller's 50 ms
    // timer. The image lists must outlive the window.
    cuiMainWindow(indMain& controller, QMainWindow* form, const cuiImageList* treeImages,
                  const cuiImageList* toolBarImages, const cuiImageList* largeImages);
    // Stops the timer and deletes the sheet, tree, tool bar and menu; the
    // controller is left without a window.
    ~cuiMainWindow() override;
    cuiMainWindow(const cuiMainWindow&) = delete;
    cuiMainWindow& operator=(const cuiMainWindow&) = delete;

    // ---- the form's events
    void OnFormShow();
    // False when closing is refused: the form is disabled (a clone operation
    // or a dialog runs) or the unsaved-changes question was cancelled.
    // Otherwise the placement and the tree's width go to the settings.
    bool OnFormCloseQuery();
    void OnFormClose();

    // ---- window parts (null when there is none)
    cuiMenu* Menu() const { return menu_.get(); }
    cuiToolBar* ToolBar() const { return toolBar_.get(); }
    cuiTree* Tree() const;
    cuiSheet* Sheet() const { return sheet_.get(); }
    QWidget* LeftPanel() const;
    QWidget* RightPanel() const;
    QStatusBar* StatusBar() const;
    cuiPrinter* Printer() const { return printer_.get(); }
    cuiMainDialogs* Dialogs() const { return dialogs_.get(); }
    void RefreshToolBar();
    // Inverts the "Toolbar Visible" setting and shows or hides the bar.
    void ToggleToolBar();
    // The first status panel takes the bar's width but the others' (at least 100).
    void OnStatusBarResize();

    // ---- cuiMainUi
    void SetTitle(const std::string& title) override;
    QWidget* ActiveWindow() override;
    bool IsMainFormVisible() override;
    int RunCommand(MainCommand command, int argument) override;
    bool HasTree() override { return tree_ != nullptr; }
    void CreateTree() override;
    void ShowTree() override;
    void SetupModelTree(const std::string& rootCaption) override;
    void ApplyCheckMarks(const std::vector<std::string>& warnings, const std::vector<std::string>& errors) override;
    int FindNodeIndex(int nodeId) override;
    int GetNodeOverlay(int index) override;
    void SetNodeOverlay(int index, int overlay) override;
    void SetNodeImage(int index, int image) override;
    void SetNodeCaption(int index, const std::string& caption) override;
    void AddTreeNodes(const std::string& parentCall, const std::vector<std::string>& lines) override;
    void DeleteTreeNodes(const std::vector<std::string>& calls) override;
    bool GetSelectedCall(std::string& call) override;
    void NotifyTreeSelectionChanged() override;
    void FollowMovedGroup(bool up) override;
    bool GetSheetCall(std::string& call) override;
    bool GetSheetPosition(stSheetPosition& position) override;
    void CloseSheet() override;
    void OpenSheet(const std::string& call, const stSheetPosition* start, bool relayout) override;
    void RestoreSheetPosition(const stSheetPosition* position) override;
    void RunSelectedNode() override;
    bool EditPendingFrequency(int category, int row, int cellId) override;
    int DeleteMemoryGroups(int first, int count, bool refresh) override;
    bool MoveMemoryGroups(int first, int count, bool down) override;
    bool AddChannelToGroup(int group, int slot) override;

    // ---- the controller's bus events that concern the window
    void OnEvent(const stEvent& event);
    // The question whether to take over the destination of the identified
    // radio; for a write also the unsaved-changes question, and the data
    // becomes untitled and modified. True when the user agreed.
    bool AskChangeModel(bool isRead);

private:
    void BuildMenuAndToolBar();
    void OnDataSetChanged();
    void SwitchLanguage();
    void OnDestinationDiffers(bool isRead);
    void PostGroupLabels();
    void SelectNode(QTreeWidgetItem* node);
    QTreeWidgetItem* NodeAt(int index) const;
    void EnableForm(bool enable);
    // Notes whether the keyboard is in the tree or in the sheet.
    void NoteFocusSide();
    // Gives the keyboard to the tree, or to the open sheet when the user
    // worked in it (as at start-up, after a sheet opens, after a clone).
    void FocusTreeOrSheet();

    indMain& main_;
    QPointer<QMainWindow> form_;
    const cuiImageList* treeImages_;
    const cuiImageList* toolBarImages_;
    const cuiImageList* largeImages_;
    QPointer<QWidget> toolBarHost_;
    QPointer<QSplitter> splitter_;
    QPointer<QFrame> leftPanel_;
    QPointer<QFrame> rightPanel_;
    QPointer<QStatusBar> statusBar_;
    QPointer<QLabel> statusPanels_[2];
    std::unique_ptr<cuiMenu> menu_;
    std::unique_ptr<cuiToolBar> toolBar_;
    std::unique_ptr<iuiTree> tree_;
    std::unique_ptr<cuiSheet> sheet_;
    std::unique_ptr<cuiCloneManUi> cloneUi_;
    std::unique_ptr<cuiPrinter> printer_;
    std::unique_ptr<cuiMainDialogs> dialogs_;
    std::unique_ptr<cmcRptImportModeQuestion> rptQuestion_;
    cmcRptImportModeQuestion* previousRptQuestion_ = nullptr;
    bool focusSheet_ = false;
};
