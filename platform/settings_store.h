#pragma once
// The settings file: INI format, organisation "Vexa", application
// "PG-7700AX". The user scope holds the user's settings, one group per key;
// the system scope is read only. Changes are kept until Commit, which writes
// the whole file to a temporary file in the same folder, reads it back, and
// only then renames it over the file, so a failed write never destroys the
// previous settings.
// Tests point both scopes at a temporary folder with QSettings::setPath.
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QSettings;

namespace platform {

class SettingsStore {
public:
    enum class Scope { User, System };

    explicit SettingsStore(Scope scope = Scope::User);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // "" names the file's top level.
    bool HasGroup(const std::string& group) const;
    // The integer, or nothing when the value is missing or not an integer.
    std::optional<int> ReadInt(const std::string& group, const std::string& name) const;
    // The text (bytes as written), or nothing when the value is missing.
    std::optional<std::string> ReadString(const std::string& group, const std::string& name) const;
    std::vector<std::string> ValueNames(const std::string& group) const;

    // Changes are kept until Commit. The system scope is never written.
    void WriteInt(const std::string& group, const std::string& name, int value);
    void WriteString(const std::string& group, const std::string& name, const std::string& value);
    void RemoveGroup(const std::string& group);
    // Writes the file; false when it could not be written (the old file stays).
    bool Commit();

    std::string FileName() const;

private:
    std::optional<QVariant> Value(const QString& key) const;

    Scope scope_;
    std::unique_ptr<QSettings> settings_;  // the file as read; never written through
    std::map<QString, QVariant> pending_;  // changes not yet committed
    std::set<QString> removedGroups_;
};

}  // namespace platform
