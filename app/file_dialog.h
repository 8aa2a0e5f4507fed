#pragma once
// The file dialogs of the File commands and of the Initial Setup dialog, as a
// small service: the program installs nothing and gets the Qt dialogs; tests
// install a scripted one.
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

struct stFileDialogRequest {
    QWidget* owner = nullptr;
    std::string defaultExtension;  // without the dot; CP932 catalog text
    std::string filter;            // catalog form: description|pattern|description|pattern...
    int filterIndex = 1;           // from 1
    std::string fileName;          // preset name (save only)
    std::string folder;            // the folder the dialog starts in (local 8-bit path)
};

class cuiFileDialogService {
public:
    virtual ~cuiFileDialogService() = default;
    // An existing file to open; false when cancelled.
    virtual bool GetOpenFileName(const stFileDialogRequest& request, std::string& path) = 0;
    // A file to save to, with the filter chosen (from 1); the user has
    // agreed to overwrite an existing file. False when cancelled.
    virtual bool GetSaveFileName(const stFileDialogRequest& request, std::string& path, int& filterIndex) = 0;
};

// Installs a service (null: the Qt dialogs) and returns the previous one.
cuiFileDialogService* SetFileDialogService(cuiFileDialogService* service);
cuiFileDialogService& FileDialogs();

// The catalog's filter text as Qt name filters, one per description and
// pattern pair ("PG-7700AX clone files (*.vqd)"); patterns separated by
// ";" are listed with blanks.
QStringList ToQtNameFilters(const std::string& filter);
