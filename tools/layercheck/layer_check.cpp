// Checks the includes of the source folders against the layer order.
//
//   pg_layer_check <layers file> <source root>
//
// The layers file lists the source folders from the bottom up, one a line
// (the first word; "#" starts a comment line); a second word "widgets" marks a
// layer that is widget code as a whole. Every .cpp and .h file below a listed
// folder of the root is read, and each #include "<folder>/..." whose first
// path part is a listed folder must name the file's own layer or one below
// it. A core file (outside a gui/ subfolder, in a layer that is not widget
// code) may include no gui/ subfolder and no widget layer either.
// Each violation is printed as "<file>:<line>: ..." (the file relative to the
// root). Exit status: 0 clean, 1 violations, 2 the arguments or the layers
// file cannot be used.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    int rank;
    bool widgets;
};

bool ReadLayers(const fs::path& file, std::map<std::string, Layer>& layers)
{
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, kind;
        if (!(words >> name) || name[0] == '#')
            continue;
        words >> kind;
        if (layers.count(name)) {
            std::cerr << file.string() << ": layer " << name << " listed twice\n";
            return false;
        }
        const int rank = static_cast<int>(layers.size());
        layers[name] = Layer{rank, kind == "widgets"};
    }
    return !layers.empty();
}

// The quoted name of an #include "..." line, or "" for any other line.
std::string IncludedName(const std::string& line)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"')
        return {};
    const std::size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

std::string FirstPart(const std::string& path)
{
    return path.substr(0, path.find('/'));
}

bool IsGuiPath(const std::string& path)
{
    const std::size_t slash = path.find('/');
    return slash != std::string::npos && path.compare(slash + 1, 4, "gui/") == 0;
}

int CheckFile(const fs::path& root, const fs::path& file, const std::map<std::string, Layer>& layers)
{
    const std::string rel = fs::relative(file, root).generic_string();
    const std::string folder = FirstPart(rel);
    const Layer& own = layers.at(folder);
    const bool core = !own.widgets && !IsGuiPath(rel);
    std::ifstream in(file);
    std::string line;
    int lineNumber = 0, violations = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string name = IncludedName(line);
        const auto target = layers.find(FirstPart(name));
        if (name.find('/') == std::string::npos || target == layers.end())
            continue;
        std::string why;
        if (target->second.rank > own.rank)
            why = target->first + " is above " + folder;
        else if (core && (target->second.widgets || IsGuiPath(name)))
            why = "a core file includes widget code";
        if (!why.empty()) {
            std::cout << rel << ':' << lineNumber << ": includes \"" << name << "\": " << why << '\n';
            ++violations;
        }
    }
    return violations;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: pg_layer_check <layers file> <source root>\n";
        return 2;
    }
    std::map<std::string, Layer> layers;
    if (!ReadLayers(argv[1], layers)) {
        std::cerr << argv[1] << ": no layers could be read\n";
        return 2;
    }
    const fs::path root = argv[2];
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::cerr << root.string() << ": not a folder\n";
        return 2;
    }

    std::vector<fs::path> files;
    for (const auto& [name, layer] : layers) {
        if (!fs::is_directory(root / name, ec))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / name, ec)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file(ec) && (ext == ".cpp" || ext == ".h"))
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());

    int violations = 0;
    for (const fs::path& file : files)
        violations += CheckFile(root, file, layers);
    std::cout << files.size() << " files checked; includes that break the layer order: " << violations << '\n';
    return violations == 0 ? 0 : 1;
}
