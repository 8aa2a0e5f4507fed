#include "platform/settings_store.h"

#include <QSettings>
#include <QString>

namespace platform {
namespace {

QString Key(const std::string& group, const std::string& name)
{
    const QString n = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (group.empty())
        return n;
    return QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size())) + u'/' + n;
}

bool IsValidUtf8(const std::string& s)
{
    const QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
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
    settings_->setAtomicSyncRequired(true);
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::HasGroup(const std::string& group) const
{
    if (group.empty())
        return true;
    return settings_->childGroups().contains(QString::fromUtf8(group.c_str()));
}

std::optional<int> SettingsStore::ReadInt(const std::string& group, const std::string& name) const
{
    const QVariant v = settings_->value(Key(group, name));
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<std::string> SettingsStore::ReadString(const std::string& group, const std::string& name) const
{
    const QVariant v = settings_->value(Key(group, name));
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().toStdString();
    if (v.typeId() == QMetaType::QStringList)  // an unquoted text with commas
        return v.toStringList().join(u',').toUtf8().toStdString();
    return v.toString().toUtf8().toStdString();
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& group) const
{
    std::vector<std::string> names;
    if (!group.empty())
        settings_->beginGroup(QString::fromUtf8(group.c_str()));
    for (const QString& k : settings_->childKeys())
        names.push_back(k.toUtf8().toStdString());
    if (!group.empty())
        settings_->endGroup();
    return names;
}

void SettingsStore::WriteInt(const std::string& group, const std::string& name, int value)
{
    if (scope_ == Scope::User)
        settings_->setValue(Key(group, name), value);
}

void SettingsStore::WriteString(const std::string& group, const std::string& name, const std::string& value)
{
    if (scope_ != Scope::User)
        return;
    // Texts that are not UTF-8 (code-page bytes) are kept as bytes so that
    // they read back unchanged.
    if (IsValidUtf8(value))
        settings_->setValue(Key(group, name), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    else
        settings_->setValue(Key(group, name), QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}

void SettingsStore::RemoveGroup(const std::string& group)
{
    if (scope_ == Scope::User && !group.empty())
        settings_->remove(QString::fromUtf8(group.c_str()));
}

bool SettingsStore::Commit()
{
    if (scope_ != Scope::User)
        return true;
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

std::string SettingsStore::FileName() const { return settings_->fileName().toStdString(); }

}  // namespace platform
