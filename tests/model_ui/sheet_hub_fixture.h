#pragma once
// Model sheets over the real cell hub and a test controller: a private
// catalog of small sheets, an owner widget, grids that measure with
// recording canvases, and the settings file in a temporary folder.
#include <QWidget>

#include <memory>
#include <string>

#include "catalog/gtex.h"
#include "hub_fixture.h"
#include "settings/settings_fixture.h"
#include "ui/grid/canvas.h"
#include "ui/grid/recording_canvas.h"

class SheetHubTest : public HubTest {
protected:
    SheetHubTest(const char* const* lines, std::size_t count)
    {
        catalog_.SetSource(lines, count);
        previousFactory_ = SetScreenCanvasFactory([] { return std::make_unique<cuiRecordingCanvas>(); });
        Environ().fontSizePercentage = 100;
        owner_.resize(600, 300);
    }
    ~SheetHubTest() override { SetScreenCanvasFactory(previousFactory_); }

    // A sheet of class Sheet for a call "[style]name,param", built in the shown owner.
    template <class Sheet>
    std::unique_ptr<Sheet> Make(const std::string& name, const std::string& param, bool build = true)
    {
        auto sheet = std::make_unique<Sheet>(&owner_, nullptr, 0, 0, &catalog_, name, nullptr);
        sheet->SetCallText(name + "," + param);
        sheet->SetParam(param);
        if (build) {
            owner_.show();
            sheet->Build();
        }
        return sheet;
    }

    // A memory channel of group g in `mode` at a two-metre frequency.
    void AddChannel(int g, int slot, std::uint8_t mode)
    {
        AddMemoryChannelTo(t.img(), g, slot, 145000000, mode);
    }

    SettingsFolder settings_;
    cmcGTex catalog_;
    QWidget owner_;

private:
    cuiCanvasFactory previousFactory_;
};
