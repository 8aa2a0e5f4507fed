/*
 * Provides the file dialogs behind cuiFileDialogService. FileDialogs returns the installed service
 * when one is set, and otherwise one static QtFileDialogs object. Both dialog methods go through
 * Prepare, which turns the catalog's filter text into Qt name filters, preselects the requested
 * filter, and sets the default suffix, the start folder and case-insensitive matching. Paths cross
 * as local 8-bit strings through QFile::encodeName and decodeName, while catalog text is decoded
 * for display.
 */
#include "app/file_dialog.h"

#include <QFile>
#include <QFileDialog>

#include <optional>

#include "base/textutil.h"
#include "platform/codepage.h"

namespace {

// Catalog text is decoded into a QString before any widget sees it.
QString Display(const std::string& text) { return platform::DecodeDisplayText(text); }

// The Qt dialogs, case-insensitive in their name filters.
class QtFileDialogs : public cuiFileDialogService {
public:
    bool GetOpenFileName(const stFileDialogRequest& request, std::string& path) override
    {
        QFileDialog dialog(request.owner);
        Prepare(dialog, request);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // A cancel, or an accept with nothing selected, returns false and leaves path untouched.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
        return true;
    }

    bool GetSaveFileName(const stFileDialogRequest& request, std::string& path, int& filterIndex) override
    {
        QFileDialog dialog(request.owner);
        Prepare(dialog, request);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(QFile::decodeName(request.fileName.c_str()));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
        // Qt counts filters from 0 and gives -1 when the selected filter is not in the list.
        // Adding 1 gives the catalog's from-1 index, and a miss becomes 0, which the next line
        // raises to 1.
        filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
        if (filterIndex < 1)
            filterIndex = 1;
        return true;
    }

private:
    static void Prepare(QFileDialog& dialog, const stFileDialogRequest& request)
    {
        const QStringList filters = ToQtNameFilters(request.filter);
        dialog.setNameFilters(filters);
        // An index outside 1..count, such as 0, or 3 with two filters, keeps Qt's default
        // selection.
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
        dialog.setDefaultSuffix(Display(request.defaultExtension));
        dialog.setDirectory(QFile::decodeName(request.folder.c_str()));
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        dialog.setSizeGripEnabled(true);
    }
};

// The pointer is a function-local static, and a reference to it is returned so
// SetFileDialogService can assign through the same accessor.
cuiFileDialogService*& Installed()
{
    static cuiFileDialogService* service = nullptr;
    return service;
}

}  // namespace

cuiFileDialogService* SetFileDialogService(cuiFileDialogService* service)
{
    cuiFileDialogService* previous = Installed();
    Installed() = service;
    return previous;
}

cuiFileDialogService& FileDialogs()
{
    static QtFileDialogs qt;
    // A null installed pointer falls back to the Qt dialogs.
    return Installed() ? *Installed() : qt;
}

QStringList ToQtNameFilters(const std::string& filter)
{
    QStringList filters;
    // Fields are read two at a time, and the loop stops at the first pair that lacks either field,
    // so an odd trailing description is dropped. For example, "A|*.a;*.b" becomes the single
    // filter "A (*.a *.b)".
    for (int n = 0;; n += 2) {
        const std::optional<std::string> description = GetField(filter, '|', n);
        const std::optional<std::string> pattern = GetField(filter, '|', n + 1);
        if (!description || !pattern)
            break;
        QString patterns = Display(*pattern);
        patterns.replace(';', ' ');
        QString text = Display(*description);
        // Qt takes the patterns from the trailing parentheses; a description
        // that already ends with them keeps them once.
        const QString named = QStringLiteral("(") + patterns + QLatin1Char(')');
        if (!text.endsWith(named))
            text += QLatin1Char(' ') + named;
        filters.push_back(text);
    }
    return filters;
}
