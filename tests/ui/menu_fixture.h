#pragma once
// Menus, tool bars and trees built from a small catalog of their own, with a
// cell hub that records every execution and lets a test act inside it.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "support/gui/qapp.h"
#include "ui/sheet/cell_services.h"

// The colour of test image i.
inline QRgb ImageColor(int i) { return QColor::fromHsv(i * 40, 255, 200).rgb(); }

// A 16 x 16 image of colour i: filled, or transparent but for its top-left
// 4 x 4 corner (an overlay mark).
inline QImage TestImage(int i, bool cornerOnly = false)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int size = cornerOnly ? 4 : 16;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, ImageColor(i));
    return image;
}

class RecordingCellHub : public cuiCellServices {
public:
    struct Run {
        int cellId;
        int keyCode;
        int notify;
        QObject* owner;
        int inputSource;
        std::string typedText;
        int callerCellId;  // -1 without a caller capsule
        int callerIndex;
        std::string param;
        std::string call;
    };

    std::vector<Run> runs;
    // Runs inside every execution, after it is recorded.
    std::function<void(cmcCellCapsule&)> act;

    std::unique_ptr<cuiCellExecutor> NewExecutor(cuiSheet*) override
    {
        struct Executor : cuiCellExecutor {
            RecordingCellHub* hub;
            explicit Executor(RecordingCellHub* h) : hub(h) {}
            int Execute(cmcCellCapsule& capsule, int notify) override
            {
                const cmcCellCapsule* caller = capsule.callerCapsule;
                hub->runs.push_back({capsule.cell ? capsule.cell->cellId : -1, capsule.keyCode, notify,
                                     capsule.ownerControl, capsule.inputSource, capsule.typedText,
                                     caller && caller->cell ? caller->cell->cellId : -1,
                                     caller && caller->cell ? caller->cell->index : -1,
                                     caller && caller->paramText ? caller->paramText : "",
                                     caller && caller->callText ? caller->callText : ""});
                if (hub->act)
                    hub->act(capsule);
                return 0;
            }
        };
        return std::make_unique<Executor>(this);
    }

    std::string GetCellText(cmcCellObj*, int, const std::string&) override { return {}; }

    // The runs of a cell id with a key code.
    std::vector<Run> RunsOf(int cellId, int keyCode) const
    {
        std::vector<Run> out;
        for (const Run& run : runs)
            if (run.cellId == cellId && run.keyCode == keyCode)
                out.push_back(run);
        return out;
    }
};

class MenuFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }

    MenuFixture(const char* const* lines, std::size_t count)
    {
        catalog_.SetSource(lines, count);
        previous_ = InstallCellServices(&hub_);
    }

    ~MenuFixture() override
    {
        QCoreApplication::processEvents();  // what commands left to delete
        InstallCellServices(previous_);
    }

    cmcGTex catalog_;
    RecordingCellHub hub_;

private:
    cuiCellServices* previous_;
};
