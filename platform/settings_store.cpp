/*
 * Wraps one QSettings INI file that is only read, collecting writes in pending_ and group removals
 * in removedGroups_ until Commit. Reads look first at pending_, then treat keys under a removed
 * group as absent, then ask the file. Commit merges those changes into a fresh reading of the
 * file, writes the result to a side file, checks it through a hard link, renames it over the
 * original and clears both change sets. Writes are ignored in the system scope.
 */
#include "platform/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSettings>
#include <QString>

#include <cstdio>

#include <unistd.h>

namespace platform {
namespace {

// Joins group and name with '/', the QSettings separator: group "Port" and name "Baud" give
// "Port/Baud"; an empty group gives the bare name at the top level.
QString Key(const std::string& group, const std::string& name)
{
    const QString n = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (group.empty())
        return n;
    return QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())) + u'/' + n;
}

QString Group(const std::string& group) { return QString::fromUtf8(group.c_str()); }

// Round-trips the bytes through QString; invalid UTF-8 turns into replacement characters and so no
// longer compares equal.
bool IsValidUtf8(const std::string& s)
{
    const QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The trailing '/' keeps group "Port" from matching the key "Port2/Baud".
bool InGroup(const QString& key, const QString& group)
{
    return key.startsWith(group + u'/');
}

std::map<QString, QVariant> AllValues(QSettings& s)
{
    std::map<QString, QVariant> values;
    for (const QString& k : s.allKeys())
        values[k] = s.value(k);
    return values;
}

}  // namespace

SettingsStore::SettingsStore(Scope scope)
    : scope_(scope),
      settings_(std::make_unique<QSettings>(QSettings::IniFormat,
                                            scope == Scope::User ? QSettings::UserScope : QSettings::SystemScope,
                                            QStringLiteral("Vexa"), QStringLiteral("PG-7700AX")))
{
    // Only the given scope: no fallback from the user file to the system one.
    settings_->setFallbacksEnabled(false);
}

SettingsStore::~SettingsStore() = default;

std::optional<QVariant> SettingsStore::Value(const QString& key) const
{
    // A pending value wins even inside a removed group, so a write made after RemoveGroup is seen.
    if (auto it = pending_.find(key); it != pending_.end())
        return it->second;
    for (const QString& g : removedGroups_)
        if (InGroup(key, g))
            return std::nullopt;
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    return v;
}

bool SettingsStore::HasGroup(const std::string& group) const
{
    if (group.empty())
        return true;
    const QString g = Group(group);
    for (const auto& [key, value] : pending_)
        if (InGroup(key, g))
            return true;
    if (removedGroups_.count(g))
        return false;
    // Only top-level groups are listed, so a nested name such as "A/B" is never found here.
    return settings_->childGroups().contains(g);
}

std::optional<int> SettingsStore::ReadInt(const std::string& group, const std::string& name) const
{
    const std::optional<QVariant> v = Value(Key(group, name));
    if (!v)
        return std::nullopt;
    bool ok = false;
    // The value is parsed from its trimmed text, so a pending int and a number read from the file
    // both work; "12x" or an empty value gives nothing.
    const int n = v->toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<std::string> SettingsStore::ReadString(const std::string& group, const std::string& name) const
{
    const std::optional<QVariant> v = Value(Key(group, name));
    if (!v)
        return std::nullopt;
    // Values that WriteString stored as bytes come back as a QByteArray and are returned
    // unchanged.
    if (v->typeId() == QMetaType::QByteArray)
        return v->toByteArray().toStdString();
    if (v->typeId() == QMetaType::QStringList)  // an unquoted text with commas
        return v->toStringList().join(u',').toUtf8().toStdString();
    return v->toString().toUtf8().toStdString();
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& group) const
{
    const QString g = Group(group);
    std::set<QString> names;
    // For a removed group only pending_ supplies names; the file's keys in it no longer count.
    if (group.empty() || !removedGroups_.count(g)) {
        if (!group.empty())
            settings_->beginGroup(g);
        for (const QString& k : settings_->childKeys())
            names.insert(k);
        if (!group.empty())
            settings_->endGroup();
    }
    for (const auto& [key, value] : pending_) {
        if (group.empty()) {
            if (!key.contains(u'/'))
                names.insert(key);
        } else if (InGroup(key, g) && !key.mid(g.size() + 1).contains(u'/')) {
            names.insert(key.mid(g.size() + 1));
        }
    }
    std::vector<std::string> out;
    for (const QString& k : names)
        out.push_back(k.toUtf8().toStdString());
    return out;
}

void SettingsStore::WriteInt(const std::string& group, const std::string& name, int value)
{
    if (scope_ == Scope::User)
        pending_[Key(group, name)] = value;
}

void SettingsStore::WriteString(const std::string& group, const std::string& name, const std::string& value)
{
    if (scope_ != Scope::User)
        return;
    // Texts that are not UTF-8 (code-page bytes) are kept as bytes so that
    // they read back unchanged.
    if (IsValidUtf8(value))
        pending_[Key(group, name)] = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    else
        pending_[Key(group, name)] = QByteArray(value.data(), static_cast<qsizetype>(value.size()));
}

void SettingsStore::RemoveGroup(const std::string& group)
{
    if (scope_ != Scope::User || group.empty())
        return;
    const QString g = Group(group);
    // The removal hides the file's keys of the group until Commit, and its pending keys are
    // dropped now, so later writes into it start fresh.
    removedGroups_.insert(g);
    for (auto it = pending_.begin(); it != pending_.end();)
        it = InGroup(it->first, g) ? pending_.erase(it) : std::next(it);
}

bool SettingsStore::Commit()
{
    if (scope_ != Scope::User)
        return true;
    if (pending_.empty() && removedGroups_.empty())
        return true;

    // What the file must hold: what it holds now (others may have written
    // since we opened it) with our changes applied.
    const QString target = settings_->fileName();
    std::map<QString, QVariant> expected;
    {
        QSettings current(target, QSettings::IniFormat);
        expected = AllValues(current);
    }
    // Removed groups are applied before pending values, so a key written after RemoveGroup
    // survives the merge.
    for (const QString& g : removedGroups_)
        for (auto it = expected.begin(); it != expected.end();)
            it = InGroup(it->first, g) ? expected.erase(it) : std::next(it);
    for (const auto& [key, value] : pending_)
        expected[key] = value;

    // Written beside the file, read back and compared, and only then renamed
    // over it: a write that fails part-way (disk full) leaves the old file.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    {
        QSettings out(temp, QSettings::IniFormat);
        for (const auto& [key, value] : expected)
            out.setValue(key, value);
        out.sync();
        if (out.status() != QSettings::NoError) {
            QFile::remove(temp);
            return false;
        }
    }
    // With no keys the side file may not exist, so it is opened for writing here to create it for
    // the rename below.
    if (expected.empty()) {  // nothing left: an empty file
        QFile empty(temp);
        if (!empty.open(QIODevice::WriteOnly))
            return false;
    }
    // Read back from the disk under a name that no settings object of this
    // process has used, so that nothing comes from Qt's cache of parsed files.
    static unsigned serial = 0;
    const QString probe = target + QStringLiteral(".check-%1-%2").arg(::getpid()).arg(++serial);
    bool same = false;
    // The hard link shows the side file's bytes under the new name; if linking fails, same stays
    // false and the commit is given up.
    if (::link(QFile::encodeName(temp).constData(), QFile::encodeName(probe).constData()) == 0) {
        {
            QSettings check(probe, QSettings::IniFormat);
            same = AllValues(check) == expected;
        }
        ::unlink(QFile::encodeName(probe).constData());
    }
    if (!same) {
        QFile::remove(temp);
        return false;
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    // The changes are cleared only after a successful rename; each failure above keeps them for
    // another Commit.
    pending_.clear();
    removedGroups_.clear();
    settings_->sync();  // nothing pending in it: only re-reads the new file
    return true;
}

std::string SettingsStore::FileName() const { return settings_->fileName().toStdString(); }

}  // namespace platform
