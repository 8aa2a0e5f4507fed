#pragma once
// The cell hub of the program (model_ui/) with the main form as its window:
// while an object of this class lives, every sheet, menu, tool bar and tree
// runs its cells through the hub, and the hub's commands reach the form
// (its enabled state and closing, the tree's label editor, the open sheet,
// the main menu).
#include <QPointer>

#include "model_ui/hub/hub_links.h"

class TForm1;
class cuiCellServices;

class cuiMainHubWindow : public iuiHubWindow {
public:
    // Installs the hub and this window.
    cuiMainHubWindow();
    // Puts back the window and the cell services that were there before.
    ~cuiMainHubWindow() override;
    cuiMainHubWindow(const cuiMainHubWindow&) = delete;
    cuiMainHubWindow& operator=(const cuiMainHubWindow&) = delete;

    // The form the commands act on (null: none yet, neutral answers).
    void SetForm(TForm1* form) { form_ = form; }

    bool IsMainFormEnabled() override;
    void CloseMainForm() override;
    void EditSelectedNodeLabel() override;
    cuiSheet* CurrentSheet() override;
    int MainMenuHandle() override;
    int CountMainMenuSubItems(int cellId) override;

private:
    QPointer<TForm1> form_;
    iuiHubWindow* previousWindow_;
    cuiCellServices* previousServices_;
};
