#pragma once
// Finds the serial port of the radio's USB cable. The search goes through
// four entry points (open, search, get entry, close); the program's own
// implementation scans sysfs for USB serial devices and reports each with
// its COM number and its USB product string. Devices whose product string
// begins with the radio's model name (catalog "GI_Sys_USBDeviceName") are
// listed as "<name>  COM=<n>".
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class cuiUsbComSrch;

// One device as the search reports it.
struct stUsbDevRecord {
    int port = 0;      // COM number
    std::string name;  // USB product string
};

// The search's four entry points. open returns a handle (null on failure)
// that the other three take; get fills the record of index 0 .. count - 1.
struct UsbSearchEntries {
    void* (*open)() = nullptr;
    int (*search)(void* handle) = nullptr;
    void (*get)(void* handle, int index, stUsbDevRecord* record) = nullptr;
    void (*close)(void* handle) = nullptr;
};

// The sysfs scan: every numbered serial port whose tty belongs to a USB
// device, in COM-number order.
const UsbSearchEntries& SysfsUsbSearchEntries();
// Where sysfs is mounted ("/sys"; tests point it at a fake tree).
void SetUsbSysfsRoot(const std::string& root);

// The shown search dialog as its handlers see it (link/gui has the widgets).
class cmcUsbSearchView {
public:
    virtual ~cmcUsbSearchView() = default;
    // Refills the device list with texts and selects entry current (none for -1).
    virtual void SetEntries(const std::vector<std::string>& texts, int current) = 0;
    // The selected entry, -1 when none.
    virtual int CurrentEntry() const = 0;
    virtual void Close() = 0;
};

// What the search needs from the widget layer, installed at start-up.
class cmcUsbSearchUi {
public:
    virtual ~cmcUsbSearchUi() = default;
    // Runs the modal dialog of `search` until it closes; while it shows, the
    // dialog is attached to the search (cuiUsbComSrch::AttachView).
    virtual void RunSearchDialog(cuiUsbComSrch& search, QWidget* owner) = 0;
};

class cuiUsbComSrch {
public:
    cuiUsbComSrch();  // the sysfs scan
    explicit cuiUsbComSrch(const UsbSearchEntries& entries);
    ~cuiUsbComSrch();
    cuiUsbComSrch(const cuiUsbComSrch&) = delete;
    cuiUsbComSrch& operator=(const cuiUsbComSrch&) = delete;

    // Binds the entry points; usable only when all four are there.
    void LoadSearchLibrary();
    void UnloadSearchLibrary();
    bool IsUsable() const { return usable_; }

    // Runs one search and refills the result list; the index of the entry
    // to preselect (the last one on the preferred port, else the first), or
    // -1 when nothing matched.
    int SearchDevices(int preferredPort);
    // COM number of result entry index (kept as the chosen port); -1 when
    // there is no such entry.
    int GetEntryPort(int index);
    // COM number of the first matching device, or -1.
    int FindPort();
    // The modal search dialog (through the installed cmcUsbSearchUi): the
    // chosen COM number, -1 when the user cancels or chooses nothing, or
    // when no dialog is installed.
    int ShowSearchDialog(QWidget* owner, int preferredPort);
    // Installs the widget layer's dialog (null: none); returns the previous one.
    static cmcUsbSearchUi* SetSearchUi(cmcUsbSearchUi* ui);
    // The dialog that shows now (null: none).
    void AttachView(cmcUsbSearchView* view) { view_ = view; }

    // Display texts of the last search ("<name>  COM=<n>"); null before the
    // first search and after a search that could not run.
    const std::vector<std::string>* GetResults() const { return results_.get(); }
    int GetChosenPort() const { return chosenPort_; }

    // Run when the dialog shows (re-enables the help windows beside it).
    static void SetDialogShowHook(std::function<void()> hook);

    // Dialog handlers. OnDialogKeyPress closes the dialog on kKeyEscape.
    static constexpr int kKeyEscape = 27;
    void OnDialogShow();
    void OnSearchClick();
    void OnOkClick();
    void OnDialogKeyPress(int key);
    void OnDialogClose();

private:
    void ClearResults();

    UsbSearchEntries library_;
    UsbSearchEntries entries_;  // bound by LoadSearchLibrary
    std::unique_ptr<std::vector<std::string>> results_;
    std::vector<int> resultPorts_;  // the COM number of each result entry
    cmcUsbSearchView* view_ = nullptr;
    int chosenPort_ = -1;
    int preferredPort_ = -1;
    bool usable_ = false;
};
