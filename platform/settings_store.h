#pragma once
// The settings file: INI format, organisation "Vexa", application
// "PG-7700AX". The user scope holds the user's settings, one group per key;
// the system scope is read only. Every change is written at once, to a
// temporary file in the same folder that is then renamed over the file, so a
// failed write never destroys the previous settings.
// Tests point both scopes at a temporary folder with QSettings::setPath.
#include <memory>
#include <optional>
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
    Scope scope_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
