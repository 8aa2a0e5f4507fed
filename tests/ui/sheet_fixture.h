#pragma once
// Sheets built from a small catalog of their own, on grids that measure and
// draw with recording canvases, with a fake cell hub and the settings file in
// a temporary folder.
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/gtex.h"
#include "settings/environ.h"
#include "settings/settings_fixture.h"
#include "support/gui/qapp.h"
#include "ui/grid/recording_canvas.h"
#include "ui/sheet/cell_services.h"
#include "ui/sheet/sheet.h"

// The cell hub of the tests: every cell shows "V" and its index unless the
// test's report function says otherwise. `act`, when set, answers every
// execution with its result; actions (a key, a typed text, a pop-up command
// or a pick) are listed in `calls`.
class FakeCellServices : public cuiCellServices {
public:
    struct Call {
        int key;
        int source;
        std::string text;
        int popup;
        int cellId;
        int index;
    };
    std::function<void(cmcCellCapsule&)> report;
    std::function<int(cmcCellCapsule&)> act;
    std::vector<int> executedKeys;
    std::vector<Call> calls;

    std::unique_ptr<cuiCellExecutor> NewExecutor(cuiSheet*) override
    {
        struct Executor : cuiCellExecutor {
            FakeCellServices* hub;
            explicit Executor(FakeCellServices* h) : hub(h) {}
            int Execute(cmcCellCapsule& capsule, int) override
            {
                hub->executedKeys.push_back(capsule.keyCode);
                if (capsule.keyCode != 0 || capsule.inputSource != 0 || capsule.popupCommand != 0)
                    hub->calls.push_back({capsule.keyCode, capsule.inputSource, capsule.typedText,
                                          capsule.popupCommand, capsule.cell ? capsule.cell->cellId : -1,
                                          capsule.cell ? capsule.cell->index : -1});
                if (capsule.cell)
                    capsule.displayText = "V" + std::to_string(capsule.cell->index);
                if (hub->report)
                    hub->report(capsule);
                return hub->act ? hub->act(capsule) : 0;
            }
        };
        return std::make_unique<Executor>(this);
    }

    std::string GetCellText(cmcCellObj* cell, int, const std::string&) override
    {
        return cell ? "V" + std::to_string(cell->index) : std::string();
    }
};

class SheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }

    explicit SheetTest(const char* const* lines, std::size_t count)
    {
        catalog_.SetSource(lines, count);
        previousServices_ = InstallCellServices(&hub_);
        previousFactory_ = SetScreenCanvasFactory([] { return std::make_unique<cuiRecordingCanvas>(); });
        savedPercent_ = Environ().fontSizePercentage;
        Environ().fontSizePercentage = 100;
        owner_.resize(400, 300);
    }

    ~SheetTest() override
    {
        Environ().fontSizePercentage = savedPercent_;
        SetScreenCanvasFactory(previousFactory_);
        InstallCellServices(previousServices_);
    }

    // A sheet of `name`, built (unless told not to) in a shown owner.
    std::unique_ptr<cuiSheet> Make(const std::string& name, bool build = true)
    {
        auto sheet = std::make_unique<cuiSheet>(&owner_, nullptr, 0, 0, &catalog_, name, markImages_);
        if (build)
            BuildShown(*sheet);
        return sheet;
    }

    void BuildShown(cuiSheet& sheet)
    {
        owner_.show();
        sheet.Build();
    }

    static cuiRecordingCanvas& CanvasOf(cuiSheet& sheet)
    {
        return static_cast<cuiRecordingCanvas&>(sheet.Grid()->Canvas());
    }

    SettingsFolder settings_;
    cmcGTex catalog_;
    FakeCellServices hub_;
    QWidget owner_;
    const cuiImageList* markImages_ = nullptr;

private:
    cuiCellServices* previousServices_;
    cuiCanvasFactory previousFactory_;
    int savedPercent_;
};
