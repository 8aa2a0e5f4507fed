#pragma once
// The cell hub on a test controller: its own indMain over a destination's
// default image (installed as the program's controller), a stand-in window
// for the hub and the controller, a scripted message box, and a bus listener
// that answers the sheet's questions (list group 64, selected range 14) and
// records the events delivered.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "model/model_fixture.h"
#include "model_ui/cell_hub_install.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/hub_links.h"
#include "settings/environ.h"
#include "support/gui/qapp.h"

class FakeHubWindow : public iuiHubWindow {
public:
    bool IsMainFormEnabled() override { return enabled; }
    void CloseMainForm() override { ++closes; }
    void EditSelectedNodeLabel() override { ++labelEdits; }
    cuiSheet* CurrentSheet() override { return sheet; }
    int MainMenuHandle() override { return 7; }
    int CountMainMenuSubItems(int) override { return editTopItems; }

    bool enabled = true;
    int closes = 0;
    int labelEdits = 0;
    cuiSheet* sheet = nullptr;
    int editTopItems = -1;
};

class HubTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }

    HubTest()
    {
        t.Attach();
        previousMain_ = indMain::Install(&t.main());
        previousWindow_ = InstallHubWindow(&window);
        InstallCellHub();
        cmcEvMan::Instance().Listen(&HubTest::OnEvent, this);
        indEnviron& env = Environ();
        saved_ = {env.languageOption, env.fixation, env.fontSizePercentage, env.toolbarVisible, env.repeaterDialog,
                  env.autoCorrect};
        savedColCut_ = env.colcut;
    }
    ~HubTest() override
    {
        cmcEvMan::Instance().Unlisten(&HubTest::OnEvent, this);
        UninstallCellHub();
        InstallHubWindow(previousWindow_);
        indMain::Install(previousMain_);
        indEnviron& env = Environ();
        env.languageOption = saved_[0];
        env.fixation = saved_[1];
        env.fontSizePercentage = saved_[2];
        env.toolbarVisible = saved_[3];
        env.repeaterDialog = saved_[4];
        env.autoCorrect = saved_[5];
        env.colcut = savedColCut_;
        env.recent.Clear();
    }

    // A cell as the markup gives it.
    static cmcCellObj Cell(int category, int cellId, int index = 0)
    {
        cmcCellObj cell;
        cell.category = category;
        cell.cellId = cellId;
        cell.index = index;
        return cell;
    }

    // One run of the cell with the capsule as the test leaves it.
    int Run(cmcCellCapsule& capsule, int notify = 1) { return indActiveCell().Execute(capsule, notify); }
    cmcCellCapsule Capsule(cmcCellObj& cell, int key, const char* param = nullptr)
    {
        cmcCellCapsule c;
        c.cell = &cell;
        c.keyCode = key;
        c.paramText = param;
        return c;
    }
    // A state query (key 0) of a menu or tool-bar cell; its state bits.
    cmcCellObj Query(int cellId, int index = 0)
    {
        cmcCellObj cell = Cell(cell::CT_Null, cellId, index);
        cmcCellCapsule c = Capsule(cell, 0);
        Run(c, 0);
        return cell;
    }

    // Delivers what is queued on the bus.
    void DeliverPosted() { cmcEvMan::Instance().DeliverQueue(); }
    int CountEvents(int id) const
    {
        int n = 0;
        for (const stEvent& e : events)
            n += e.id == id;
        return n;
    }

    TestController t;
    FakeHubWindow window;
    // The open list sheet's answers; none: no sheet answers.
    std::optional<std::pair<int, int>> listGroup;
    std::optional<std::pair<int, int>> selectedRange;
    std::vector<stEvent> events;

private:
    static void OnEvent(void* context, const stEvent& event)
    {
        auto* self = static_cast<HubTest*>(context);
        if (event.mode == stEvent::Asked) {
            if (event.id == ev::AskListGroup && self->listGroup)
                cmcEvMan::Instance().AnswerPair(self->listGroup->first, self->listGroup->second);
            if (event.id == ev::AskSelectedRange && self->selectedRange)
                cmcEvMan::Instance().AnswerPair(self->selectedRange->first, self->selectedRange->second);
            return;
        }
        self->events.push_back(event);
    }

    indMain* previousMain_;
    iuiHubWindow* previousWindow_;
    std::vector<int> saved_;
    std::uint32_t savedColCut_;
};
