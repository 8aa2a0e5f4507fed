#include "platform/instance_lock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

std::string InstanceLock::RuntimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QFile::encodeName(dir).toStdString();
}

InstanceLock::InstanceLock(const std::string& name)
{
    const QDir dir(QFile::decodeName(RuntimeFolder().c_str()));
    path_ = QFile::encodeName(dir.filePath(QString::fromUtf8(name.c_str()) + QStringLiteral(".lock"))).toStdString();
    lock_ = std::make_unique<QLockFile>(QFile::decodeName(path_.c_str()));
    // Only a lock whose process is gone counts as stale, however long the
    // first instance has been running.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
}

InstanceLock::~InstanceLock()
{
    if (held_)
        lock_->unlock();
}

}  // namespace platform
