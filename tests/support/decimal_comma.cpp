/*
 * Puts LC_NUMERIC on a locale whose decimal point is a comma. It tries the system's de_DE names
 * first, then a locale built once with localedef in a temporary folder and reached through
 * LOCPATH. The constructor records the previous LC_NUMERIC name and the destructor sets it back.
 * If every attempt fails, the old setting is restored at once and error_ says why.
 */
#include "support/decimal_comma.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {
namespace {

constexpr const char* kMadeName = "decimal-comma";

bool DecimalPointIsComma()
{
    const std::lconv* conv = std::localeconv();
    // True only when the decimal point is exactly ",", so a locale that loads but keeps "." is
    // rejected.
    return conv && conv->decimal_point && std::strcmp(conv->decimal_point, ",") == 0;
}

// setlocale returns null for a locale the system lacks. A name it does accept must still show a
// comma.
bool TrySetNumeric(const char* name) { return std::setlocale(LC_NUMERIC, name) && DecimalPointIsComma(); }

// Runs a program with its output discarded; true when it could start and ended.
bool RunQuietly(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptors 1 and 2 go to /dev/null, so localedef's messages stay out of the
    // test output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The exit status is not examined; the result only says that the child started and was reaped.
    return started == 0 && waitpid(pid, &status, 0) == pid;
}

// The folder holding a locale whose LC_NUMERIC is de_DE's, made once;
// nullopt when localedef could not make it. (localedef also reports the
// categories the source leaves out, so its exit code does not tell.)
const std::optional<std::string>& MadeLocaleFolder()
{
    static QTemporaryDir dir;
    // Static, so localedef runs on the first call only. The temporary folder lives until the
    // program exits, so later tests reuse the locale.
    static const std::optional<std::string> folder = []() -> std::optional<std::string> {
        if (!dir.isValid())
            return std::nullopt;
        const std::string path = dir.path().toStdString();
        const std::string source = path + "/numeric.src";
        // The source defines only LC_NUMERIC, copied from de_DE.
        std::ofstream(source) << "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n";
        // -c makes localedef write the locale even when it warns. Whether the locale is usable is
        // judged afterwards by TrySetNumeric.
        RunQuietly({"localedef", "-c", "-i", source, "-f", "ISO-8859-1", path + "/" + kMadeName});
        // The path is returned whether or not localedef succeeded.
        return path;
    }();
    return folder;
}

bool TryMadeLocale()
{
    const std::optional<std::string>& folder = MadeLocaleFolder();
    if (!folder)
        return false;
    const char* previous = std::getenv("LOCPATH");
    // The old value is copied, since the pointer from getenv need not survive the setenv below.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("LOCPATH", folder->c_str(), 1);
    const bool ok = TrySetNumeric(kMadeName);
    // LOCPATH is restored whether or not the locale loaded.
    if (saved)
        setenv("LOCPATH", saved->c_str(), 1);
    else
        unsetenv("LOCPATH");
    return ok;
}

}  // namespace

ScopedDecimalComma::ScopedDecimalComma()
{
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale can return null; "C" is then what the destructor restores.
    saved_ = current ? current : "C";
    // Tried in this order, and the first that loads with a comma stays in force.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (TrySetNumeric(name))
            return;
    if (TryMadeLocale())
        return;
    // Nothing worked. A name that loaded but kept "." may still be in force, so the previous
    // locale is put back.
    std::setlocale(LC_NUMERIC, saved_.c_str());
    error_ = "no numeric locale with a decimal comma: the system has no de_DE locale, and localedef could not "
             "make one from the de_DE locale source; install the Debian package \"locales\"";
}

ScopedDecimalComma::~ScopedDecimalComma() { std::setlocale(LC_NUMERIC, saved_.c_str()); }

}  // namespace testsupport
