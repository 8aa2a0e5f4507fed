/*
 * Keeps the COM number table in the settings store and fills it from a scan of the device tree
 * below a root that can be changed. RefreshComPorts loads the table and collects the paths it
 * maps, plus their resolved forms. It then scans ttyS ports that sysfs reports as real, then
 * /dev/serial/by-id links, then ttyUSB and ttyACM devices no by-id link reaches, giving each
 * unknown device the lowest free number. It saves only when something was added and never removes
 * a number. ComPortPath scans only on a miss, while ListComPorts always scans.
 */
#include "platform/comports.h"

#include "platform/settings_store.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string& ScanRoot()
{
    static std::string root = "/";
    return root;
}

// relative_path drops the leading slash; otherwise the absolute right-hand side would replace the
// root. Root "/tmp/t" with "/dev" gives "/tmp/t/dev".
fs::path UnderRoot(const std::string& p) { return fs::path(ScanRoot()) / fs::path(p).relative_path(); }

using Table = std::map<int, std::string>;

Table LoadTable()
{
    Table table;
    const SettingsStore s;
    for (const std::string& name : s.ValueNames("Ports")) {
        const QString key = QString::fromStdString(name);
        if (!key.startsWith("COM", Qt::CaseInsensitive))
            continue;
        bool ok = false;
        // "COM12" gives 12. Names with no number, numbers outside 1..256 and empty paths are left
        // out of the table.
        const int n = key.mid(3).toInt(&ok);
        const std::string path = s.ReadString("Ports", name).value_or("");
        if (ok && n >= 1 && n <= kMaxComPort && !path.empty())
            table[n] = path;
    }
    return table;
}

void SaveTable(const Table& table)
{
    SettingsStore s;
    // The group is cleared first so that afterwards it holds exactly the entries of the table.
    s.RemoveGroup("Ports");
    for (const auto& [n, path] : table)
        s.WriteString("Ports", "COM" + std::to_string(n), path);
    s.Commit();
}

std::string Canonical(const std::string& path)
{
    std::error_code ec;
    const fs::path c = fs::canonical(path, ec);
    // When resolving fails, for example because the device is gone, the literal path is returned,
    // so comparisons fall back to it.
    return ec ? path : c.string();
}

// Trailing number of a device name, for natural order (ttyUSB2 < ttyUSB10).
long TrailingNumber(const std::string& name)
{
    size_t i = name.size();
    // Steps back over the trailing digits: "ttyUSB10" stops at 6 and yields 10, and a name with no
    // trailing digits yields -1.
    while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])))
        --i;
    long n = -1;
    if (i < name.size() && std::from_chars(name.data() + i, name.data() + name.size(), n).ec != std::errc())
        n = LONG_MAX;  // more digits than a long holds: after every other name
    return n;
}

std::vector<std::string> DevicesWithPrefix(const std::string& prefix)
{
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(UnderRoot("/dev"), ec)) {
        const std::string name = e.path().filename().string();
        // Only the prefix followed by digits alone passes: "ttyUSB3" is kept, while "ttyUSB" and
        // "ttyUSBx1" are not. Sorting the (number, path) pairs puts ttyUSB2 before ttyUSB10.
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
            TrailingNumber(name) >= 0 && name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            found.emplace_back(TrailingNumber(name), e.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

// The kernel creates ttyS0..ttyS31 whether or not a UART is there; only
// those whose sysfs type is not 0 (unknown) are real ports.
bool IsRealUartPort(const std::string& devicePath)
{
    const std::string name = fs::path(devicePath).filename().string();
    // A missing or unreadable type file counts as not a real port.
    std::ifstream in(UnderRoot("/sys/class/tty/" + name + "/type"));
    int type = 0;
    return in && (in >> type) && type != 0;
}

// Device paths in the order they are numbered.
std::vector<std::string> ScanDevices()
{
    std::vector<std::string> devices;
    for (const std::string& p : DevicesWithPrefix("ttyS"))
        if (IsRealUartPort(p))
            devices.push_back(p);
    // A USB device known by its stable id is numbered by that name, not by
    // the ttyUSB/ttyACM name that may change on the next plug-in.
    std::set<std::string> byIdTargets;
    std::vector<std::string> byId;
    std::error_code ec;
    // With the error_code overload, a missing by-id folder yields no entries instead of throwing.
    for (const auto& e : fs::directory_iterator(UnderRoot("/dev/serial/by-id"), ec))
        byId.push_back(e.path().string());
    // Directory order is unspecified, so the links are sorted to keep the numbering stable between
    // scans.
    std::sort(byId.begin(), byId.end());
    for (const std::string& p : byId) {
        devices.push_back(p);
        byIdTargets.insert(Canonical(p));
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& p : DevicesWithPrefix(prefix))
            if (!byIdTargets.count(Canonical(p)))
                devices.push_back(p);
    return devices;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

void SetComPortScanRoot(const std::string& root) { ScanRoot() = root.empty() ? "/" : root; }

void RefreshComPorts()
{
    Table table = LoadTable();
    std::set<std::string> known;
    for (const auto& [n, path] : table) {
        known.insert(path);
        if (Exists(path))
            known.insert(Canonical(path));
    }
    bool changed = false;
    int next = 1;
    for (const std::string& dev : ScanDevices()) {
        // A device counts as known when either its literal or its resolved path is already in the
        // table.
        if (known.count(dev) || known.count(Canonical(dev)))
            continue;
        // next carries over between devices. With numbers 1, 2 and 4 taken, two new devices get 3
        // and then 5.
        while (next <= kMaxComPort && table.count(next))
            ++next;
        // Once all 256 numbers are taken, the remaining devices stay unnumbered.
        if (next > kMaxComPort)
            break;
        table[next] = dev;
        known.insert(dev);
        known.insert(Canonical(dev));
        changed = true;
    }
    if (changed)
        SaveTable(table);
}

std::string ComPortPath(int number)
{
    if (number < 1 || number > kMaxComPort)
        return {};
    Table table = LoadTable();
    auto it = table.find(number);
    // A missing number triggers one scan and a reload; if it is still missing, an empty path is
    // returned.
    if (it == table.end()) {
        RefreshComPorts();
        table = LoadTable();
        it = table.find(number);
        if (it == table.end())
            return {};
    }
    return it->second;
}

std::vector<ComPortEntry> ListComPorts()
{
    RefreshComPorts();
    std::vector<ComPortEntry> out;
    // The map is ordered, so the entries come out by ascending number; those whose device is
    // absent are left out but stay in the table.
    for (const auto& [n, path] : LoadTable())
        if (Exists(path))
            out.push_back({n, path});
    return out;
}

std::string ComPortDisplayText(const ComPortEntry& entry)
{
    return "COM" + std::to_string(entry.number) + "  " + entry.path;
}

}  // namespace platform
