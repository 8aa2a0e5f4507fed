#pragma once
// The CSV commands with their file dialogs: the cell hub runs these for the
// ten CSV menu cells. The dialogs are a small service: the program gets the
// Qt dialogs, tests install a scripted one.
#include <string>

class QWidget;

struct stCsvFileRequest {
    QWidget* owner = nullptr;
    std::string defaultExtension;  // without the dot (catalog text)
    std::string filter;            // catalog form: description|pattern|description|pattern...
    std::string folder;            // where the dialog starts
};

class cuiCsvFileDialogs {
public:
    virtual ~cuiCsvFileDialogs() = default;
    // An existing file to import; false when cancelled.
    virtual bool GetImportPath(const stCsvFileRequest& request, std::string& path) = 0;
    // A file to export to in an existing folder; the user has agreed to
    // replace an existing file. False when cancelled.
    virtual bool GetExportPath(const stCsvFileRequest& request, std::string& path) = 0;
};

// Installs a service (null: the Qt dialogs) and returns the previous one.
cuiCsvFileDialogs* SetCsvFileDialogs(cuiCsvFileDialogs* dialogs);

// The import and export commands: true when nothing was imported, or no
// file was written completely.
bool ImportCsv(bool all);
bool ExportCsv(bool all);
