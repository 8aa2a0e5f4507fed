// The CSV commands as the user reaches them: the ten menu cells run through
// the cell hub, with the file dialogs answered by a script.
#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <deque>
#include <fstream>

#include "csv/csv_commands.h"
#include "csv/gui/csv_dialogs.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub_fixture.h"

namespace {

using namespace cell;

// Answers the dialogs from a list of paths ("" cancels) and keeps the requests.
class ScriptedCsvDialogs : public cuiCsvFileDialogs {
public:
    // SetCsvFileDialogs returns the dialogs in place before; the destructor puts them back, so
    // later tests get them again.
    ScriptedCsvDialogs() : previous_(SetCsvFileDialogs(this)) {}
    ~ScriptedCsvDialogs() override { SetCsvFileDialogs(previous_); }

    bool GetImportPath(const stCsvFileRequest& request, std::string& path) override { return Answer(request, path, "import"); }
    bool GetExportPath(const stCsvFileRequest& request, std::string& path) override { return Answer(request, path, "export"); }

    std::deque<std::string> paths;
    std::vector<std::string> asked;  // "import"/"export" and the request's folder
    std::vector<stCsvFileRequest> requests;

private:
    // Each call takes the next scripted path. When none is left or the path is empty, it returns
    // false, which the commands take as a cancel.
    bool Answer(const stCsvFileRequest& request, std::string& path, const char* what)
    {
        asked.push_back(what);
        requests.push_back(request);
        path = paths.empty() ? std::string() : paths.front();
        if (!paths.empty())
            paths.pop_front();
        return !path.empty();
    }
    cuiCsvFileDialogs* previous_;
};

class CsvMenuCells : public HubTest {
public:
    CsvMenuCells()
    {
        // The scan edge sheet is open, so the menu cells act on the scan edge list.
        t.ui.selected = "GI_Sheet_ScanEdge,105,0";
        datCh e(t.img());
        // Edge 2 is made in use with the name 2M and 144 to 146 MHz, so the file has a data line
        // that can come back in.
        e.Read(kChScanEdge, 2);
        std::memcpy(e.name, "2M              ", 16);
        e.freqLow = 144000000;
        e.freq = 146000000;
        e.SetInUse(true);
        e.Write(kChScanEdge, 2);
    }

    void Click(int cellId)
    {
        cmcCellObj cell = Cell(CT_Null, cellId);
        cmcCellCapsule c = Capsule(cell, 13);
        Run(c);
    }

    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    ScriptedCsvDialogs dialogs;
    QTemporaryDir dir;
};

TEST_F(CsvMenuCells, ExportAndImportRunFromTheMenuThroughTheFileDialogs)
{
    dialogs.paths = {Path("edges.csv")};
    Click(CL_Menu_File_Export);
    ASSERT_EQ(dialogs.asked, std::vector<std::string>{"export"});
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "csv");
    EXPECT_EQ(dialogs.requests[0].filter, "CSV files (*.csv)|*.csv|All files (*.*)|*.*");
    // Binary mode keeps the CR, and getline leaves it at the end of the header.
    std::ifstream in(Path("edges.csv"), std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "No,Name,Frequency Low,Frequency High,TS,Mode\r");
    // A successful export shows no box.
    EXPECT_TRUE(t.boxes.Calls().empty());

    // The next dialog starts in the folder of the file.
    datCh e(t.img());
    e.Read(kChScanEdge, 2);
    // The edge is cleared so the import must bring it back.
    e.SetInUse(false);
    e.WriteBack();
    dialogs.paths = {Path("edges.csv")};
    Click(CL_Menu_File_Import);
    // The second request starts in the folder of the exported file, with a trailing slash.
    EXPECT_EQ(dialogs.requests[1].folder, Path("") + "/");
    ASSERT_EQ(t.boxes.Count(), 1u);  // the question; nothing to report afterwards
    EXPECT_TRUE(e.Read(kChScanEdge, 2).IsInUse());
    EXPECT_EQ(std::string(e.name, 2), "2M");
    // The import closes the open sheet once.
    EXPECT_EQ(t.ui.sheetsClosed, 1);

    // A cancelled dialog does nothing more.
    t.boxes.Clear();
    // No path is scripted, so the dialog answers as cancelled and no question is asked.
    Click(CL_Menu_File_Import);
    EXPECT_TRUE(t.boxes.Calls().empty());
}

TEST_F(CsvMenuCells, StateQueriesSetTheHiddenAndDisabledBits)
{
    const cmcCellObj import = Query(CL_Menu_File_Import);
    EXPECT_FALSE(import.UserFlag(kCellDisabled));
    EXPECT_FALSE(import.UserFlag(kCellHidden));
    const cmcCellObj grouped = Query(CL_Menu_File_Import_SubMenu_All);
    // On the scan edge sheet the "All" import sub-menu is both hidden and disabled.
    EXPECT_TRUE(grouped.UserFlag(kCellHidden));
    EXPECT_TRUE(grouped.UserFlag(kCellDisabled));
    EXPECT_TRUE(Query(CL_Menu_File_Export_SubMenu_Bank).UserFlag(kCellHidden));

    t.ui.selected = "GI_Sheet_RxHis,216,0";
    // The RX history sheet allows export but not import.
    EXPECT_TRUE(Query(CL_Menu_File_Import).UserFlag(kCellDisabled));
    EXPECT_FALSE(Query(CL_Menu_File_Export).UserFlag(kCellDisabled));  // also an empty history
}

}  // namespace
