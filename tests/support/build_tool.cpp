/*
 * Helpers for tests of build-time tools. BuiltTool locates a tool from this test program's own
 * path, RunTool runs it through QProcess and collects its exit code and error output, and
 * ReadWholeFile reads back a file it wrote.
 */
#include "support/build_tool.h"

#include <QProcess>
#include <QStringList>

#include <fstream>
#include <sstream>

namespace testsupport {

std::filesystem::path BuiltTool(const std::string& folder, const std::string& name)
{
    // The two parent_path steps go from the running binary to its folder and then one level up to
    // the build root.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / folder / name;
}

ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    QProcess p;
    p.start(QString::fromStdString(tool.string()), list);
    if (!p.waitForStarted() || !p.waitForFinished(30000))
        return {-1, "cannot run " + tool.string()};
    // A crash gives -1, the same as a failure to start, so it cannot pass as an exit code of the
    // tool's own.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError().toStdString()};
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream buf;
    buf << f.rdbuf();
    return buf.str();
}

}  // namespace testsupport
