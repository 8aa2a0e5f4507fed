/*
 * Keeps a capped list of recent paths, most recent first, and reads a text file whole into lines
 * with a cursor that skips empty ones. cmcRecent removes equal entries before each insertion and
 * trims after it and in GetCount, so a path appears at most once. cmcLoadFile::Load resets every
 * field, so the cursor and mark only ever refer to lines of the last load.
 */
#include "settings/recent.h"

#include <QFile>

namespace {

// A folder without its trailing separators; the root folder stays "/".
std::string StripTrailingSeparators(std::string folder)
{
    // The size > 1 test keeps a lone "/" as the root, and "//" becomes "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

cmcRecent::cmcRecent(int capacity) : capacity_(capacity) {}

cmcRecent::~cmcRecent() = default;

void cmcRecent::Clear() { paths_.clear(); }

void cmcRecent::AddFront(const std::string& path)
{
    // Removing first means adding a path again moves it to the new place instead of duplicating
    // it.
    RemoveAll(path);
    paths_.insert(paths_.begin(), path);
    Trim();
}

void cmcRecent::AddLast(const std::string& path)
{
    RemoveAll(path);
    paths_.push_back(path);
    Trim();
}

void cmcRecent::RemoveAll(const std::string& path)
{
    std::erase(paths_, path);
}

int cmcRecent::GetCount()
{
    // Trimming before counting keeps the count within the capacity even if entries were added past
    // it.
    Trim();
    return static_cast<int>(paths_.size());
}

std::string cmcRecent::GetEntry(int i)
{
    if (i < 0 || i >= GetCount())
        return {};
    return paths_[static_cast<std::size_t>(i)];
}

std::string cmcRecent::GetEntryText(int i, const std::string& folder)
{
    std::string path = GetEntry(i);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    // The path's folder, including its slash, is compared with `folder`, both without trailing
    // slashes. For example, "/home/a/x.vqd" with folder "/home/a/" gives "x.vqd", and "/x.vqd"
    // matches folder "/".
    if (StripTrailingSeparators(path.substr(0, slash + 1)) == StripTrailingSeparators(folder))
        return path.substr(slash + 1);
    return path;
}

void cmcRecent::Trim()
{
    // A zero or negative capacity keeps no entries at all.
    const std::size_t cap = capacity_ > 0 ? static_cast<std::size_t>(capacity_) : 0;
    if (paths_.size() > cap)
        paths_.resize(cap);
}

cmcLoadFile::cmcLoadFile() = default;

cmcLoadFile::~cmcLoadFile() = default;

int cmcLoadFile::Load(const std::string& path)
{
    lines_.clear();
    fileName_ = path;
    count_ = 0;
    index_ = 0;
    mark_ = 0;
    // QFile::decodeName turns the byte path into a QString using the local 8-bit file-name
    // encoding.
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        // A failed load clears the name as well as the lines, so GetFileName reports no file.
        fileName_.clear();
        return 0;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fileName_.clear();
        return 0;
    }
    const std::string data = bytes.toStdString();
    std::string line;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(std::move(line));
            line.clear();
            // CR LF counts as one line end, while each further CR or LF ends another line. For
            // example, "a\r\n\r\nb" gives "a", "" and "b".
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    // A last line without a terminator is kept, and a trailing terminator adds no empty last line.
    if (!line.empty())
        lines_.push_back(std::move(line));
    count_ = static_cast<int>(lines_.size());
    return 1;
}

std::string cmcLoadFile::GetLineAt(int i) const
{
    if (i < 0 || i >= count_)
        return {};
    return lines_[static_cast<std::size_t>(i)];
}

int cmcLoadFile::NextLine()
{
    for (int i = index_ + 1; i < count_; ++i) {
        if (!lines_[static_cast<std::size_t>(i)].empty()) {
            index_ = i;
            return 1;
        }
    }
    index_ = 0;
    return 0;
}
