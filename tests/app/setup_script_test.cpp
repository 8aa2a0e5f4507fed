// The set-up script as a user with sudo runs it: the packages install
// without questions. sudo clears the environment of the command it runs, so
// the setting has to reach apt-get through sudo, not around it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

void WriteScript(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(("#!/bin/sh\n" + text + "\n").toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeUser);
}

TEST(SetupScript, PackagesInstallWithoutQuestionsThroughSudo)
{
    for (const char* uid : {"1000", "0"}) {  // a user with sudo, and root without it
        SCOPED_TRACE(std::string("uid ") + uid);
        QTemporaryDir dir;
        const QString script = dir.filePath("setup.sh");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PG_SOURCE_ROOT "/setup.sh"), script));
        // Stand-ins for the system: the user, a sudo that clears the
        // environment as sudo does, none of the packages; apt-get notes how
        // it was called; no build follows.
        const QString bin = dir.filePath("bin");
        const QString log = dir.filePath("apt.log");
        ASSERT_TRUE(QDir().mkpath(bin));
        WriteScript(bin + "/id", QStringLiteral("[ \"$1\" = -u ] && echo %1 || echo user").arg(uid));
        WriteScript(bin + "/sudo", "exec env -i PATH=\"$PATH\" \"$@\"");
        WriteScript(bin + "/dpkg-query", "exit 1");
        WriteScript(bin + "/apt-get", "echo \"${DEBIAN_FRONTEND:-(unset)} $1\" >> '" + log + "'");
        WriteScript(bin + "/cmake", "exit 3");

        QProcess bash;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":/usr/bin:/bin");
        env.remove("DEBIAN_FRONTEND");
        bash.setProcessEnvironment(env);
        bash.start("bash", {script, "run"});
        ASSERT_TRUE(bash.waitForFinished(60000));

        QFile calls(log);
        ASSERT_TRUE(calls.open(QIODevice::ReadOnly)) << bash.readAllStandardError().toStdString();
        EXPECT_EQ(calls.readAll().toStdString(), "noninteractive update\nnoninteractive install\n");
    }
}

}  // namespace
