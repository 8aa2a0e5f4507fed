#pragma once
// The CSV commands of the File menu and the tree's pop-up menus, after their
// file dialog (csv/gui/csv_dialogs.h asks for the file), and the states of
// their menu cells.
#include <string>

// Imports `path` into the selected sheet's range (all groups with `all`)
// after the question; the correction pass runs in every case. True when
// nothing was imported.
bool ImportCsvFromFile(const std::string& path, bool all);
// Exports the selected sheet's list (all groups with `all`) to `path`. True
// when no file was written completely.
bool ExportCsvToFile(const std::string& path, bool all);

// The folder of the last file imported or exported ("" at first); the CSV
// dialogs start there.
const std::string& GetLastCsvFolder();

// State of one of the ten CSV menu cells for the selected tree node: a
// grouped list shows the "Import" and "Export" sub-menus with "Group" and
// "All", an ungrouped one the plain items; the "Bank" items never show.
// Any other cell: both false.
struct stCsvMenuState {
    bool disabled = false;
    bool hidden = false;
};
stCsvMenuState GetCsvMenuState(int cellId);
