/*
 * Picks the folder where file dialogs start, falling back through folders that exist.
 */
#include "settings/dialog_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/environ.h"

namespace {

// An empty path counts as no folder.
bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

std::string WithSlash(const QString& folder)
{
    // This is the local 8-bit form. The remembered folder is returned as stored, so only the
    // fallbacks get a trailing slash.
    std::string path = QFile::encodeName(folder).toStdString();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

}  // namespace

std::string FileDialogFolder()
{
    const std::string& last = Environ().currentDirectory;
    if (IsFolder(QFile::decodeName(last.c_str())))
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return WithSlash(IsFolder(documents) ? documents : QDir::homePath());
}
