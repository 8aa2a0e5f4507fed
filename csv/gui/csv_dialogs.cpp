/*
 * Supplies the CSV import and export commands with a file-dialog service that can be swapped out.
 * ImportCsv and ExportCsv build a request from the catalog's export entry, the active window and
 * the remembered folder. They ask the installed service for a path and fall back to a Qt file
 * dialog when none is installed. A cancelled dialog returns true without touching any file;
 * otherwise the path goes to the file import or export routine.
 */
#include "csv/gui/csv_dialogs.h"

#include <QFile>
#include <QFileDialog>

#include "base/textutil.h"
#include "catalog/gtex.h"
#include "csv/csv_commands.h"
#include "model/indmain.h"
#include "platform/codepage.h"
#include "settings/dialog_folder.h"

namespace {

// "description (patterns)" per pair of the catalog filter; a description
// that names its patterns already keeps them once.
QStringList NameFilters(const std::string& filter)
{
    QStringList filters;
    // Descriptions sit at even fields and patterns at the odd field after them; the loop ends when
    // a pattern field is missing, so a trailing description alone is dropped. Example:
    // "CSV|*.csv;*.txt" gives "CSV (*.csv *.txt)".
    for (int n = 0; const auto pattern = GetField(filter, '|', n + 1); n += 2) {
        // Qt name filters separate patterns with spaces, so semicolons become spaces.
        const QString patterns = platform::DecodeDisplayText(*pattern).replace(';', ' ');
        QString text = platform::DecodeDisplayText(GetFieldString(filter, '|', n));
        if (!text.endsWith('(' + patterns + ')'))
            text += " (" + patterns + ')';
        filters.push_back(text);
    }
    return filters;
}

class QtCsvFileDialogs : public cuiCsvFileDialogs {
public:
    bool GetImportPath(const stCsvFileRequest& request, std::string& path) override
    {
        return Run(request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, path);
    }

    bool GetExportPath(const stCsvFileRequest& request, std::string& path) override
    {
        return Run(request, QFileDialog::AcceptSave, QFileDialog::AnyFile, path);
    }

private:
    // The save dialog asks before it replaces a file and takes only a file
    // in an existing folder.
    static bool Run(const stCsvFileRequest& request, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
                    std::string& path)
    {
        QFileDialog dialog(request.owner);
        dialog.setAcceptMode(accept);
        dialog.setFileMode(mode);
        dialog.setNameFilters(NameFilters(request.filter));
        dialog.setDefaultSuffix(platform::DecodeDisplayText(request.defaultExtension));
        dialog.setDirectory(QFile::decodeName(request.folder.c_str()));
        // Clearing CaseSensitive lets the patterns match names in any letter case.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        dialog.setSizeGripEnabled(true);
        // On cancel or an empty selection the path argument is left as it was.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
        return true;
    }
};

// Returns a reference to the static pointer so SetCsvFileDialogs can assign through it; it stays
// null until a service is installed.
cuiCsvFileDialogs*& Installed()
{
    static cuiCsvFileDialogs* dialogs = nullptr;
    return dialogs;
}

cuiCsvFileDialogs& Dialogs()
{
    static QtCsvFileDialogs qt;
    // The Qt service is built on the first call even when another one is installed.
    return Installed() ? *Installed() : qt;
}

stCsvFileRequest MakeRequest()
{
    cmcGTex& catalog = cmcGTex::Instance();
    cuiMainUi* ui = indMain::Instance().GetUi();
    stCsvFileRequest request;
    request.owner = ui ? ui->ActiveWindow() : nullptr;
    request.defaultExtension = catalog.GetLine("GI_Sys_Dialog_FExport", 0);
    request.filter = catalog.GetLine("GI_Sys_Dialog_FExport", 1);
    request.folder = FileDialogFolder();
    return request;
}

}  // namespace

cuiCsvFileDialogs* SetCsvFileDialogs(cuiCsvFileDialogs* dialogs)
{
    cuiCsvFileDialogs* previous = Installed();
    Installed() = dialogs;
    return previous;
}

bool ImportCsv(bool all)
{
    // Ends any open cell edit before the import starts.
    indMain::Instance().EndCellEditing();
    std::string path;
    // Cancelling counts as nothing imported, so the command returns true.
    if (!Dialogs().GetImportPath(MakeRequest(), path))
        return true;
    return ImportCsvFromFile(path, all);
}

bool ExportCsv(bool all)
{
    std::string path;
    if (!Dialogs().GetExportPath(MakeRequest(), path))
        return true;
    return ExportCsvToFile(path, all);
}
