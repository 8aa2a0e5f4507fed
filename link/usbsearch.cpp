/*
 * Finds USB serial ports. Entry points read sysfs, and cuiUsbComSrch binds them, runs searches and
 * serves the dialog's handlers. The sysfs open does the whole scan and keeps the device list in
 * its handle; search returns the count, get copies records and close frees the handle. results_
 * and resultPorts_ are filled in step, so an entry index gives a COM number. ShowSearchDialog
 * resets the choice and has the installed UI run the dialog. The first show triggers a search, and
 * only OK sets the chosen port.
 */
#include "link/usbsearch.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "catalog/gtex.h"
#include "platform/comports.h"

namespace fs = std::filesystem;

namespace {

// Longer product strings are cut to 255 bytes.
constexpr std::size_t kMaxNameLength = 255;

std::string& SysfsRoot()
{
    // Changed only through SetUsbSysfsRoot.
    static std::string root = "/sys";
    return root;
}

std::function<void()>& DialogShowHook()
{
    static std::function<void()> hook;
    return hook;
}

cmcUsbSearchUi* g_searchUi = nullptr;

bool IsFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// First line of a sysfs attribute, without its line end.
std::string ReadAttribute(const fs::path& p)
{
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    // getline already drops the '\n'; this also strips a trailing '\r'.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.size() > kMaxNameLength)
        line.resize(kMaxNameLength);
    return line;
}

// The USB product string of the device a tty belongs to: the nearest
// ancestor of the tty's device folder that is a USB device (it has
// "idVendor" and "product"). Empty when the tty is not on USB.
bool FindUsbProduct(const std::string& ttyName, std::string& product)
{
    std::error_code ec;
    // The root is resolved too, so the prefix test below compares two resolved paths.
    const fs::path root = fs::canonical(SysfsRoot(), ec);
    if (ec)
        return false;
    fs::path dev = fs::canonical(root / "class" / "tty" / ttyName / "device", ec);
    if (ec)
        return false;
    // Walks up from the tty's device folder while the path still begins with the root, stopping at
    // the first folder with both attributes. A USB interface folder lacks idVendor, so its parent
    // device supplies the product.
    for (; dev != dev.root_path() && dev.native().rfind(root.native(), 0) == 0; dev = dev.parent_path()) {
        if (IsFile(dev / "idVendor") && IsFile(dev / "product")) {
            product = ReadAttribute(dev / "product");
            return true;
        }
    }
    return false;
}

struct SysfsScan {
    std::vector<stUsbDevRecord> devices;
};

void* SysfsOpen()
{
    std::error_code ec;
    // Without a tty class folder the open fails, and SearchDevices returns -1.
    if (!fs::is_directory(fs::path(SysfsRoot()) / "class" / "tty", ec))
        return nullptr;
    auto* scan = new SysfsScan;
    for (const platform::ComPortEntry& port : platform::ListComPorts()) {
        // Resolves any link to the real tty node, whose file name is its entry under class/tty.
        // Ports that cannot be resolved or are not on USB are skipped.
        const fs::path device = fs::canonical(port.path, ec);
        if (ec)
            continue;
        std::string product;
        if (FindUsbProduct(device.filename().string(), product))
            scan->devices.push_back({port.number, product});
    }
    return scan;
}

// The scan already happened in SysfsOpen; this only reports the count.
int SysfsSearch(void* handle) { return static_cast<int>(static_cast<SysfsScan*>(handle)->devices.size()); }

void SysfsGet(void* handle, int index, stUsbDevRecord* record)
{
    const auto& devices = static_cast<SysfsScan*>(handle)->devices;
    // An index out of range leaves the record as it was.
    if (record && index >= 0 && index < static_cast<int>(devices.size()))
        *record = devices[static_cast<size_t>(index)];
}

void SysfsClose(void* handle) { delete static_cast<SysfsScan*>(handle); }

}  // namespace

const UsbSearchEntries& SysfsUsbSearchEntries()
{
    static const UsbSearchEntries entries{SysfsOpen, SysfsSearch, SysfsGet, SysfsClose};
    return entries;
}

// An empty root restores "/sys".
void SetUsbSysfsRoot(const std::string& root) { SysfsRoot() = root.empty() ? "/sys" : root; }

void cuiUsbComSrch::SetDialogShowHook(std::function<void()> hook) { DialogShowHook() = std::move(hook); }

cuiUsbComSrch::cuiUsbComSrch() : cuiUsbComSrch(SysfsUsbSearchEntries()) {}

cuiUsbComSrch::cuiUsbComSrch(const UsbSearchEntries& entries) : library_(entries) { LoadSearchLibrary(); }

cuiUsbComSrch::~cuiUsbComSrch()
{
    UnloadSearchLibrary();
    ClearResults();
}

void cuiUsbComSrch::LoadSearchLibrary()
{
    usable_ = false;
    entries_ = library_;
    // All four entry points must be present; one missing leaves the search unusable.
    usable_ = entries_.open && entries_.search && entries_.get && entries_.close;
}

void cuiUsbComSrch::UnloadSearchLibrary()
{
    entries_ = UsbSearchEntries{};
    usable_ = false;
}

void cuiUsbComSrch::ClearResults()
{
    results_.reset();
    resultPorts_.clear();
}

int cuiUsbComSrch::SearchDevices(int preferredPort)
{
    int result = -1;
    int listed = 0;
    // Cleared first, so an unusable search leaves results_ null. A failed open leaves an empty
    // list, since the list is created before the open.
    ClearResults();
    if (!usable_)
        return -1;
    const std::string prefix = cmcGTex::Instance().GetLine("GI_Sys_USBDeviceName", 0);
    results_ = std::make_unique<std::vector<std::string>>();
    void* handle = entries_.open();
    if (!handle)
        return -1;
    const int count = entries_.search(handle);
    for (int index = 0; index < count; ++index) {
        stUsbDevRecord record;
        entries_.get(handle, index, &record);
        // The product must begin with the catalog prefix, letters matching exactly.
        if (record.name.rfind(prefix, 0) != 0)
            continue;  // case counts
        results_->push_back(record.name + "  COM=" + std::to_string(record.port));
        resultPorts_.push_back(record.port);
        // Example: matches on ports 3, 5, 5 with preferred port 5 give 0, then 1, then 2. With
        // preferred port 7 the result stays 0.
        if (result == -1)
            result = listed;
        if (record.port == preferredPort)
            result = listed;
        // Counts only listed entries, so the index matches results_.
        ++listed;
    }
    entries_.close(handle);
    return result;
}

int cuiUsbComSrch::GetEntryPort(int index)
{
    int port = -1;
    if (results_ && index >= 0 && index < static_cast<int>(resultPorts_.size()))
        port = resultPorts_[static_cast<size_t>(index)];
    // Stored even when -1, so a failed lookup clears an earlier choice.
    chosenPort_ = port;
    return port;
}

// When nothing matches, SearchDevices gives -1, and GetEntryPort turns that into -1.
int cuiUsbComSrch::FindPort() { return GetEntryPort(SearchDevices(-1)); }

void cuiUsbComSrch::OnDialogShow()
{
    // The hook runs before the first search.
    if (DialogShowHook())
        DialogShowHook()();
    OnSearchClick();
}

cmcUsbSearchUi* cuiUsbComSrch::SetSearchUi(cmcUsbSearchUi* ui) { return std::exchange(g_searchUi, ui); }

int cuiUsbComSrch::ShowSearchDialog(QWidget* owner, int preferredPort)
{
    preferredPort_ = preferredPort;
    // Reset so that no installed UI, or a dialog closed without OK, returns -1.
    chosenPort_ = -1;
    if (g_searchUi)
        g_searchUi->RunSearchDialog(*this, owner);
    // Cleared in case the UI did not detach its view.
    view_ = nullptr;
    return chosenPort_;
}

void cuiUsbComSrch::OnSearchClick()
{
    // With no dialog attached nothing is searched.
    if (!view_)
        return;
    const int index = SearchDevices(preferredPort_);
    // Passes an empty list when the search could not run.
    view_->SetEntries(results_ ? *results_ : std::vector<std::string>{}, index);
}

void cuiUsbComSrch::OnOkClick()
{
    chosenPort_ = -1;
    // OK with nothing selected returns -1, and the dialog still closes.
    if (view_ && view_->CurrentEntry() >= 0)
        chosenPort_ = GetEntryPort(view_->CurrentEntry());
    if (view_)
        view_->Close();
}

void cuiUsbComSrch::OnDialogKeyPress(int key)
{
    // Escape closes without touching chosenPort_.
    if (key == kKeyEscape && view_)
        view_->Close();
}

void cuiUsbComSrch::OnDialogClose()
{
    // The dialog is released when ShowSearchDialog returns.
}
