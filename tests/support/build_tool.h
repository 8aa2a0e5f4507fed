#pragma once
// Runs a build-time generator of the build tree on small inputs (tests of
// the generators).
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ToolRun {
    int exitCode = -1;
    std::string errors;  // what the tool wrote to its error output
};

// <build>/tools/<folder>/<name>, found from this test program's place in <build>/tests.
std::filesystem::path BuiltTool(const std::string& folder, const std::string& name);

// Runs the tool with the arguments and waits for it (at most 30 s).
ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& args);

// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace testsupport
