#pragma once
// The File and Clone commands as the user reaches them: the main form over a
// model controller, scripted message boxes and file dialogs, and a simulated
// radio on an in-process COM3, all on a hand-driven clock.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../model/model_fixture.h"
#include "app/file_dialog.h"
#include "app/frm_main.h"
#include "app/hub_window.h"
#include "app/initial_setup.h"
#include "app/main_window.h"
#include "bus/task.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/layout.h"
#include "link/cloneman.h"
#include "support/fake_port.h"
#include "support/gui/qapp.h"
#include "support/sim_radio.h"
#include "ui/menus/menu.h"

// File dialogs answered from a script; every request is kept.
class ScriptedFileDialogs : public cuiFileDialogService {
public:
    struct Answer {
        bool ok;
        std::string path;
        int filterIndex;
    };
    ScriptedFileDialogs() : previous_(SetFileDialogService(this)) {}
    ~ScriptedFileDialogs() override { SetFileDialogService(previous_); }

    void Pick(const std::string& path, int filterIndex = 1) { answers.push_back({true, path, filterIndex}); }
    void Cancel() { answers.push_back({false, {}, 0}); }

    bool GetOpenFileName(const stFileDialogRequest& request, std::string& path) override
    {
        opens.push_back(request);
        return Next(path, nullptr);
    }
    bool GetSaveFileName(const stFileDialogRequest& request, std::string& path, int& filterIndex) override
    {
        saves.push_back(request);
        return Next(path, &filterIndex);
    }

    std::deque<Answer> answers;
    std::vector<stFileDialogRequest> opens, saves;

private:
    bool Next(std::string& path, int* filterIndex)
    {
        EXPECT_FALSE(answers.empty()) << "a file dialog nobody expected";
        if (answers.empty())
            return false;
        const Answer a = answers.front();
        answers.pop_front();
        path = a.path;
        if (filterIndex)
            *filterIndex = a.filterIndex;
        return a.ok;
    }
    cuiFileDialogService* previous_;
};

// The program's main form over a controller of its own, with the cell hub,
// scripted boxes and dialogs, and a radio on COM3 mapped in a
// private settings file. The form shows at once when the setup is done;
// otherwise the Initial Setup dialog comes first, as at a first start.
class AppRig {
public:
    explicit AppRig(int destination = 0, testsupport::SimRadioOptions radioOptions = {}, bool setupDone = true)
        : app_(testsupport::EnsureQApp()), destination_(destination), radio(std::move(radioOptions)),
          line(radio, false, 0), port(line, 3)
    {
        indEnviron& env = Environ();
        if (!setupDone)
            env.destination = stDestInfo{};  // none stored yet
        env.setupDone = setupDone ? 1 : 0;
        env.comPort = 3;
        env.recent.Clear();
        cmcGTex::Instance().Reset();
        SelectCatalog(cmcGTex::Instance(), false, false);
        main = std::make_unique<indMain>();
        previousMain_ = indMain::Install(main.get());
        hub_ = std::make_unique<cuiMainHubWindow>();
        main->SetInitialFolder(dir.path().toStdString() + "/");
        main->CloneManager().Driver().SetWaitFunction([this](unsigned ms) { clock.Advance(ms); });
        form = std::make_unique<TForm1>(*main);
        hub_->SetForm(form.get());
    }
    ~AppRig()
    {
        if (TForm2* setup = InitialSetupDialog())
            delete setup;
        form.reset();
        hub_.reset();
        indMain::Install(previousMain_);
        main.reset();
        cmcEvMan::Destroy();
        Environ().comPort = 0;
        Environ().setupDone = 0;
    }

    // Chooses the main-menu item of a command cell, as a click does.
    void Menu(int cellId)
    {
        cuiMenu* menu = form->MainWindow()->Menu();
        QAction* item = menu ? menu->FindItemByCellId(nullptr, cellId) : nullptr;
        ASSERT_NE(item, nullptr) << cellId;
        item->trigger();
    }

    // Runs the timers until the clone manager is idle and the bus is quiet.
    void Settle(std::uint32_t limitMs = 600000)
    {
        const std::uint32_t begin = clock.Now();
        int quiet = 0;
        while (clock.Now() - begin < limitMs && quiet < 50) {
            clock.Advance(10);
            cmcTask::FireDueTasks();
            quiet = main->CloneManager().IsBusy() ? 0 : quiet + 1;
        }
    }

    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::vector<std::uint8_t> RadioPart() const
    {
        const std::uint8_t* b = main->CurrentImage().Bytes();
        return std::vector<std::uint8_t>(b, b + layout::kRadioMemorySize);
    }
    // The radio's memory as this program leaves the default data of a
    // destination, with a comment of its own.
    std::vector<std::uint8_t> DefaultData(int destination, const char* comment16)
    {
        const stDestInfo saved = Environ().destination;
        Environ().destination = stDestInfo{destination, 0, 0};
        main->LoadDefaultImage();
        const std::uint8_t* b = main->DefaultImage().Bytes();
        std::vector<std::uint8_t> memory(b, b + layout::kRadioMemorySize);
        std::memcpy(memory.data() + 0xDFC0, comment16, 16);
        Environ().destination = saved;
        main->LoadDefaultImage();
        return memory;
    }

    QTemporaryDir dir;
    platform::ManualClock clock{1000};

private:
    QApplication& app_;
    ScopedDestination destination_;
    std::unique_ptr<cuiMainHubWindow> hub_;
    indMain* previousMain_ = nullptr;

public:
    testsupport::SimRadio radio;
    testsupport::SimLine line;
    testsupport::FakePortEnv port;
    testsupport::ScriptedMessageBox boxes;
    ScriptedFileDialogs files;
    std::unique_ptr<indMain> main;
    std::unique_ptr<TForm1> form;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The catalog's text of a key, as a box shows it.
inline std::string CatalogText(const char* key)
{
    return GetCatalogText(cmcGTex::Instance(), key);
}
