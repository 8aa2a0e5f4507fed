// The File commands end to end: New, Save, Save As in the three formats
// with their questions, Open, the save-changes question, a save that fails,
// and the folder every file dialog starts in.
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>

#include "app/file_commands.h"
#include "app/initial_setup.h"
#include "app_fixture.h"
#include "csv/gui/csv_dialogs.h"
#include "image/memgroup.h"
#include "image/versions.h"
#include "support/file_size_limit.h"
#include "ui/grid/grid.h"
#include "ui/menus/tree.h"
#include "ui/sheet/sheet.h"

namespace {

constexpr int kComment = filecmd::kCloneCommentAddress;

void SetComment(indMain& main, const char* text16) { std::memcpy(main.CurrentBytes() + kComment, text16, 16); }

std::string FirstLine(const std::string& file) { return file.substr(0, file.find("\r\n")); }
bool HasDigest(const std::string& file) { return file.find("\r\n#CD=") != std::string::npos; }

// The radio's part of an image as a file keeps it: with the list order
// tables written into it.
std::vector<std::uint8_t> Saved(indMain& main, const cmcEeprom& image)
{
    cmcEeprom copy(image);
    main.BuildOrderTables(copy);
    return std::vector<std::uint8_t>(copy.Bytes(), copy.Bytes() + layout::kRadioMemorySize);
}

// A record the warning check marks: skip channel 0 outside every band (an
// error), or call channel 1 above the band it belongs to (a warning).
void MakeMark(indMain& main, bool error)
{
    datCh ch(main.CurrentBytes());
    const int kind = error ? kChSkip : kChCall;
    const int index = error ? 0 : 1;
    ch.Read(kind, index);
    ch.freq = error ? 500000000 : 440000000;
    ch.SetInUse(true);
    ch.Write(kind, index);
}

TEST(FileCommands, NewSaveOpenGivesTheSameImage)
{
    AppRig rig;
    indMain& main = *rig.main;
    main.NewFile();
    SetComment(main, "SAVED AND BACK  ");
    ASSERT_EQ(main.IsModified(), 1);
    const std::vector<std::uint8_t> before = Saved(main, main.CurrentImage());

    // Save of an untitled document goes through Save As, preset with the
    // untitled name, the current format and the initial folder.
    const std::string path = rig.Path("roundtrip.vqd");
    rig.files.Pick(path, 1);
    rig.Menu(cell::CL_Menu_File_Save);
    ASSERT_EQ(rig.files.saves.size(), 1u);
    EXPECT_EQ(rig.files.saves[0].fileName, "Untitled.vqd");
    EXPECT_EQ(rig.files.saves[0].filterIndex, 1);
    EXPECT_EQ(rig.files.saves[0].folder, main.GetInitialFolder());
    EXPECT_EQ(rig.boxes.Count(), 0u);  // the default data has no marks
    EXPECT_EQ(main.GetFileName(), path);
    EXPECT_EQ(main.IsModified(), 0);
    EXPECT_EQ(Environ().recent.GetEntry(0), path);
    const std::string file = ReadWholeFile(path);
    EXPECT_EQ(FirstLine(file), "38670002");
    EXPECT_NE(file.find("#Comment=SAVED AND BACK\r\n"), std::string::npos);
    EXPECT_TRUE(HasDigest(file));

    // New (nothing to save: no question), then Open.
    main.NewFile();
    EXPECT_EQ(rig.boxes.Count(), 0u);
    EXPECT_TRUE(main.IsUntitled());
    EXPECT_NE(Saved(main, main.CurrentImage()), before);
    rig.files.Pick(path);
    rig.Menu(cell::CL_Menu_File_Open);
    EXPECT_EQ(Saved(main, main.CurrentImage()), before);
    EXPECT_EQ(main.GetFileName(), path);
    EXPECT_EQ(main.IsModified(), 0);
    EXPECT_NE(main.ComposeTitle().find("roundtrip.vqd"), std::string::npos);

    // A cancelled open dialog changes nothing.
    rig.files.Cancel();
    EXPECT_EQ(main.ShowOpenDialog(), 1);
    EXPECT_EQ(main.GetFileName(), path);
}

// After Open the keys go to the tree, or to the sheet the user worked in.
TEST(FileCommands, OpenLeavesTheKeyboardInTheTreeOrTheSheet)
{
    AppRig rig;
    cuiMainWindow& window = *rig.form->MainWindow();
    const std::string path = rig.Path("focus.vqd");
    rig.files.Pick(path);
    ASSERT_EQ(rig.main->SaveFile(true), 0);
    QApplication::setActiveWindow(rig.form.get());
    // On the top page with the keys nowhere in the form (as a tree built
    // anew leaves them): the tree takes them.
    rig.form->setFocus();
    rig.files.Pick(path);
    rig.Menu(cell::CL_Menu_File_Open);
    rig.Settle();
    EXPECT_EQ(window.Sheet()->GetCallText(), "GI_Sheet_TopPage");
    EXPECT_EQ(rig.form->focusWidget(), window.Tree()->View());

    const std::string callChannels = "[St_ColCut_Simplex]GI_Sheet_CallCh,104,0";
    window.Tree()->View()->setCurrentItem(window.Tree()->FindNodeByCall(callChannels));
    window.Tree()->NotifySelectionChanged();
    window.Sheet()->Grid()->setFocus();
    rig.files.Pick(path);
    rig.Menu(cell::CL_Menu_File_Open);
    rig.Settle();
    ASSERT_EQ(window.Sheet()->GetCallText(), callChannels);
    EXPECT_EQ(rig.form->focusWidget(), window.Sheet()->Grid());
}

// The first n memory groups named, the others blank: n groups in use.
void NameGroups(indMain& main, int n)
{
    for (int g = 0; g < layout::kMemGroupCount; ++g)
        SetMemGroupName(main.CurrentBytes(), g, g < n ? "GROUP" : "");
    cmcEvMan::Instance().Send(ev::RecountGroups, 0, 0);
}

// Open rebuilds the memory group nodes above the other pages: the page the
// user was on stays selected, whether the file has more groups or fewer, and
// so does a memory group the file has too.
TEST(FileCommands, OpenKeepsThePageSelectedInTheTree)
{
    const char* skip = "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0";
    const char* call = "[St_ColCut_Simplex]GI_Sheet_CallCh,104,0";
    const struct Case {
        int before, inFile;
        const char* page;  // null: the node of memory group 1
    } cases[] = {{1, 5, skip}, {5, 1, skip}, {5, 0, call}, {0, 3, call}, {5, 2, nullptr}};
    for (const Case& c : cases) {
        AppRig rig;
        cuiMainWindow& window = *rig.form->MainWindow();
        const std::string page = c.page ? c.page : rig.main->FormatGroupNodeCall(1);
        SCOPED_TRACE(testing::Message() << page << " " << c.before << " -> " << c.inFile);
        const std::string path = rig.Path("groups.vqd");
        NameGroups(*rig.main, c.inFile);
        rig.files.Pick(path);
        ASSERT_EQ(rig.main->SaveFile(true), 0);
        NameGroups(*rig.main, c.before);
        ASSERT_EQ(GetMemGroupCount(rig.main->CurrentBytes()), c.before);
        rig.main->MarkSaved();

        window.Tree()->View()->setCurrentItem(window.Tree()->FindNodeByCall(page));
        window.Tree()->NotifySelectionChanged();
        rig.files.Pick(path);
        rig.Menu(cell::CL_Menu_File_Open);
        rig.Settle();
        ASSERT_EQ(GetMemGroupCount(rig.main->CurrentBytes()), c.inFile);
        EXPECT_EQ(window.Tree()->CallText(window.Tree()->View()->currentItem()), page);
        EXPECT_EQ(window.Sheet()->GetCallText(), page);
    }
}

TEST(FileCommands, OlderFormatsAskFirstAndKeepOnlyWhatTheyHold)
{
    struct Case {
        int filter;
        int model, mapRev;
        const char* key;
        const char* caption;
        const char* firstLine;
        const char* mapRevLine;
        const char* titleKey;
    } cases[] = {
        {2, 2, 1, "GI_Mess_SaveOldMapRev", "1.00", "38670002", "#MapRev=1\r\n", "GI_Sys_AppTitle_OldVer"},
        {3, 1, 3, "GI_Mess_SaveOldModel", "HT-77", "38670001", "#MapRev=3\r\n", "GI_Sys_AppTitle_OldModel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        AppRig rig;
        indMain& main = *rig.main;
        SetComment(main, "OLDER FORMAT    ");
        const std::string path = rig.Path("old.vqd");
        const std::string question = FormatCatalogText(CatalogText(c.key), {std::string(c.caption)});

        // No: the Save As dialog comes again; Cancel there stops.
        rig.files.Pick(path, c.filter);
        rig.files.Cancel();
        rig.boxes.Answer(platform::kIdNo);
        EXPECT_EQ(main.SaveFile(true), 1);
        ASSERT_EQ(rig.boxes.Count(), 1u);
        EXPECT_EQ(rig.boxes.Last().Text(), question);
        EXPECT_EQ(rig.boxes.Last().flags,
                  platform::kMbYesNoCancel | platform::kMbIconExclamation | platform::kMbDefButton2);
        EXPECT_EQ(rig.files.saves.size(), 2u);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));

        // Cancel at the question stops without writing.
        rig.files.Pick(path, c.filter);
        rig.boxes.Answer(platform::kIdCancel);
        EXPECT_EQ(main.SaveFile(true), 1);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
        EXPECT_TRUE(main.IsUntitled());

        // Yes writes the older format and the document follows it: a value
        // only the current format has is gone from it too.
        main.CurrentBytes()[layout::kSetModeRev2Only] = 2;
        rig.files.Pick(path, c.filter);
        rig.boxes.Answer(platform::kIdYes);
        EXPECT_EQ(main.SaveFile(true), 0);
        EXPECT_EQ(main.CurrentBytes()[layout::kSetModeRev2Only], 1);
        const std::string file = ReadWholeFile(path);
        EXPECT_EQ(FirstLine(file), c.firstLine);
        EXPECT_NE(file.find(c.mapRevLine), std::string::npos);
        EXPECT_EQ(main.GetSaveModel(), c.model);
        EXPECT_EQ(main.GetSaveMapRev(), c.mapRev);
        EXPECT_NE(main.ComposeTitle().find(cmcGTex::Instance().GetLine(c.titleKey, 0)), std::string::npos);
        EXPECT_EQ(main.IsModified(), 0);

        // The document holds what the format keeps: reduced and back.
        cmcEeprom down, up;
        ConvertMapVersion(down, main.CurrentImage(), c.model, c.mapRev, kModelCurrent, kMapRevCurrent,
                          main.DefaultImage());
        ConvertMapVersion(up, down, kModelCurrent, kMapRevCurrent, c.model, c.mapRev, main.DefaultImage());
        EXPECT_EQ(std::memcmp(up.Bytes(), main.CurrentBytes(), layout::kRadioMemorySize), 0);

        // Save asks again for this format and the dialog preselects it.
        rig.boxes.Clear();
        rig.boxes.Answer(platform::kIdYes);
        EXPECT_EQ(main.SaveFile(false), 0);
        EXPECT_EQ(rig.boxes.Last().Text(), question);
        rig.files.Cancel();
        EXPECT_EQ(main.SaveFile(true), 1);
        EXPECT_EQ(rig.files.saves.back().filterIndex, c.filter);
        EXPECT_EQ(rig.files.saves.back().fileName, "old.vqd");
    }
}

TEST(FileCommands, MarksDecideTheDigestLineAndTheCorrection)
{
    struct Case {
        const char* name;
        bool error;
        int answer;  // to the warning question; 0 none asked
        bool digest;
        const char* key;
        std::uint32_t marksAfter;  // errors + warnings left in the document
    } cases[] = {
        {"warning, corrected", false, platform::kIdYes, true, "GI_Mess_Confirm_WarnMark", 0},
        {"warning, kept", false, platform::kIdNo, false, "GI_Mess_Confirm_WarnMark", 1},
        {"error", true, 0, false, "GI_Mess_Confirm_ErrMark", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRig rig;
        indMain& main = *rig.main;
        MakeMark(main, c.error);
        if (c.answer)
            rig.boxes.Answer(c.answer);
        const std::string path = rig.Path("marks.vqd");
        EXPECT_EQ(filecmd::WriteFile(main, path, kModelCurrent, kMapRevCurrent), 0);
        ASSERT_EQ(rig.boxes.Count(), 1u);
        EXPECT_EQ(rig.boxes.Last().Text(), CatalogText(c.key));
        EXPECT_EQ(HasDigest(ReadWholeFile(path)), c.digest);
        std::uint32_t errors = 0, warnings = 0;
        main.RunWarningCheck(&errors, &warnings);
        EXPECT_EQ(errors + warnings, c.marksAfter);
    }
}

TEST(FileCommands, TheSaveQuestionGuardsNewAndAFailedSaveCountsAsCancel)
{
    AppRig rig;
    indMain& main = *rig.main;
    const std::string path = rig.Path("keep.vqd");
    rig.files.Pick(path);
    ASSERT_EQ(main.SaveFile(true), 0);
    const std::string previous = ReadWholeFile(path);
    SetComment(main, "CHANGED AGAIN   ");
    ASSERT_EQ(main.IsModified(), 1);

    // The question names the file; No drops the changes.
    rig.boxes.Answer(platform::kIdNo);
    main.NewFile();
    EXPECT_EQ(rig.boxes.Last().Text(),
              FormatCatalogText(cmcGTex::Instance().GetLine("GI_Mess_Confirm_WriteAnother", 0), {std::string("keep.vqd")}));
    EXPECT_TRUE(main.IsUntitled());

    // Yes with the Save As dialog cancelled: New does not go on.
    SetComment(main, "UNTITLED CHANGE ");
    main.IsModified();
    rig.boxes.Answer(platform::kIdYes);
    rig.files.Cancel();
    const std::vector<std::uint8_t> untitled = rig.RadioPart();
    main.NewFile();
    EXPECT_EQ(rig.RadioPart(), untitled);
    EXPECT_EQ(main.IsModified(), 1);

    // The question with the flag set does not name the file.
    rig.boxes.Answer(platform::kIdNo);
    EXPECT_EQ(filecmd::AskSaveChanges(main, 1), platform::kIdNo);
    EXPECT_EQ(rig.boxes.Last().Text(), cmcGTex::Instance().GetLine("GI_Mess_Confirm_WriteFile", 0));

    // A save that fails half-way (the file-size limit stands in for a full
    // disk) leaves the previous file and the document as they were; the
    // question that started it reports Cancel.
    rig.boxes.Answer(platform::kIdNo);
    ASSERT_EQ(main.OpenFile(path), 0);
    SetComment(main, "NEVER WRITTEN   ");
    ASSERT_EQ(main.IsModified(), 1);
    rig.boxes.Clear();
    rig.boxes.Answer(platform::kIdYes);
    int answer = 0;
    {
        testsupport::ScopedFileSizeLimit diskFull(100000);
        answer = main.AskSaveChanges(0);
    }

    EXPECT_EQ(answer, platform::kIdCancel);
    EXPECT_EQ(ReadWholeFile(path), previous);
    EXPECT_EQ(main.GetFileName(), path);
    EXPECT_EQ(main.IsModified(), 1);
    ASSERT_EQ(rig.boxes.Count(), 2u);
    EXPECT_NE(rig.boxes.Last().Text().find(cmcGTex::Instance().GetText("GI_Mess_FileErr_FileAccess")), std::string::npos);
    EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files), QStringList{"keep.vqd"});
}

TEST(FileCommands, CloneCommentIsPrintableAndTrimmed)
{
    cmcEeprom image;
    image.SetSize(0x10000);
    std::memcpy(image.Bytes() + kComment, "AB\nC\x7F" "D           ", 16);
    EXPECT_EQ(filecmd::CloneComment(image), "AB C D");
}

// Sets an environment variable for the object's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray saved_;
    bool had_;
};

// CSV file dialogs that note where they start and are cancelled.
class CancelledCsvDialogs : public cuiCsvFileDialogs {
public:
    CancelledCsvDialogs() : previous_(SetCsvFileDialogs(this)) {}
    ~CancelledCsvDialogs() override { SetCsvFileDialogs(previous_); }
    bool GetImportPath(const stCsvFileRequest& request, std::string&) override { return Note(request); }
    bool GetExportPath(const stCsvFileRequest& request, std::string&) override { return Note(request); }
    std::vector<std::string> folders;

private:
    bool Note(const stCsvFileRequest& request)
    {
        folders.push_back(request.folder);
        return false;
    }
    cuiCsvFileDialogs* previous_;
};

// Open, Save As, the CSV dialogs and the Initial Setup's file choice start in
// one folder: the last one a file was opened, saved, imported or exported
// in, else the documents folder, else the home folder.
TEST(FileCommands, EveryFileDialogStartsInTheLastFolderUsedElseOneFallback)
{
    QTemporaryDir home;  // without a documents folder
    const ScopedEnv homeVariable("HOME", home.path());
    const ScopedEnv configVariable("XDG_CONFIG_HOME", home.filePath(".config"));
    AppRig rig;
    CancelledCsvDialogs csv;
    // Where each file dialog starts.
    const auto startFolders = [&rig, &csv] {
        std::vector<std::string> folders;
        rig.files.Cancel();
        rig.Menu(cell::CL_Menu_File_Open);
        folders.push_back(rig.files.opens.back().folder);
        rig.files.Cancel();
        rig.Menu(cell::CL_Menu_File_SaveAs);
        folders.push_back(rig.files.saves.back().folder);
        ExportCsv(true);
        ImportCsv(true);
        folders.insert(folders.end(), csv.folders.end() - 2, csv.folders.end());
        TForm2* setup = ShowInitialSetupDialog(*rig.main, rig.form.get(), true);
        rig.files.Cancel();
        setup->rbVqd->click();
        setup->btVqdSel->click();
        folders.push_back(rig.files.opens.back().folder);
        setup->Button2->click();
        EXPECT_TRUE(rig.files.answers.empty()) << "a file dialog did not open";
        return folders;
    };
    const std::string homeFolder = home.path().toStdString() + "/";
    const std::string documents = homeFolder + "Documents/";
    const std::string used = rig.dir.path().toStdString() + "/";
    const struct {
        const char* what;
        std::function<void()> before;
        std::string folder;
    } cases[] = {
        {"nothing used yet, no documents folder",
         [&] {
             rig.main->SetInitialFolder(documents);  // as a first start makes it
             Environ().currentDirectory.clear();
         },
         homeFolder},
        {"the documents folder made", [&] { QDir(home.path()).mkdir("Documents"); }, documents},
        {"a file saved",
         [&] {
             rig.files.Pick(rig.Path("saved.vqd"));
             ASSERT_EQ(rig.main->SaveFile(true), 0);
         },
         used},
        {"the folder used last removed", [&] { Environ().currentDirectory = used + "gone/"; }, documents},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        for (const std::string& folder : startFolders())
            EXPECT_EQ(folder, c.folder);
    }
}

TEST(FileCommands, FilterTextsBecomeQtNameFilters)
{
    EXPECT_EQ(ToQtNameFilters("Clone files (*.vqd)|*.vqd|All files|*.*;*.bak"),
              (QStringList{"Clone files (*.vqd)", "All files (*.* *.bak)"}));
    EXPECT_EQ(ToQtNameFilters("Old (HT-77 format)|*.vqd|dangling"), (QStringList{"Old (HT-77 format) (*.vqd)"}));
}

}  // namespace
