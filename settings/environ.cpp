#include "settings/environ.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

#include "base/textutil.h"
#include "catalog/colorfont.h"
#include "platform/comports.h"
#include "platform/instance_lock.h"
#include "platform/settings_store.h"
#include "settings/language.h"
#include "settings/placement.h"

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kRecentList = "Recent File List";
constexpr const char* kViewOption = "View Option";
constexpr const char* kDisplay = "Display";
constexpr const char* kWindowPosition = "Window Position";
constexpr const char* kSetup = "Setup";

// A registry-style key path ("Software\Vexa\PG-7700AX\Display\x") as a group
// of the settings file ("Display/x"; "" for the program key itself).
std::string GroupOf(const std::string& keyPath)
{
    const std::string prefix = indEnviron::kProgramKey;
    std::string p = keyPath;
    if (p == prefix)
        return {};
    if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 && p[prefix.size()] == '\\')
        p = p.substr(prefix.size() + 1);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

platform::SettingsStore::Scope ScopeOf(RegRoot root)
{
    return root == RegRoot::CurrentUser ? platform::SettingsStore::Scope::User
                                        : platform::SettingsStore::Scope::System;
}

bool IsDigestKey(const std::string& s)
{
    return s.size() == 12 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// Raised inside Load when a stored integer is missing or not an integer.
struct MissingValue {};

class Reader {
public:
    explicit Reader(const platform::SettingsStore& store) : store_(store) {}

    int Int(const char* group, const char* name) const
    {
        const std::optional<int> v = store_.ReadInt(group, name);
        if (!v)
            throw MissingValue{};
        return *v;
    }
    int Clamped(const char* group, const char* name, int low, int high) const
    {
        return std::clamp(Int(group, name), low, high);
    }
    std::string Text(const char* group, const char* name) const
    {
        return store_.ReadString(group, name).value_or(std::string());
    }

private:
    const platform::SettingsStore& store_;
};

indEnviron*& Installed()
{
    static indEnviron* env = nullptr;
    return env;
}

}  // namespace

indEnviron::indEnviron()
{
    destination = stDestInfo{};
    SetDefaults();
}

indEnviron::indEnviron(const std::string& mutex, const std::string& user, const std::string& machine,
                       std::vector<std::string> args)
    : mutexName(mutex), userKey(user), machineKey(machine), args_(std::move(args))
{
    destination = stDestInfo{};
    SetDefaults();
    settingsMarker = 0;
    languageOption = 0;
    installerLanguage = 0;
    lock_ = std::make_unique<platform::InstanceLock>(mutexName);
    if (lock_->IsHeld()) {
        firstInstance = 1;
        Load();
        if (settingsMarker != kSettingsMarker)
            SetDefaults();
    } else {
        firstInstance = 0;
    }
}

indEnviron::~indEnviron()
{
    if (lock_ && lock_->IsHeld()) {
        if (settingsMarker == kSettingsMarker)
            Save();
        lock_.reset();
    }
    if (Installed() == this)
        Installed() = nullptr;
}

void indEnviron::SetDefaults()
{
    // The installer's choice is the default language; it is machine-wide and
    // stays as loaded.
    languageOption = installerLanguage;
    recent.Clear();
    settingsMarker = kSettingsMarker;
    fontSizePercentage = 100;
    toolbarVisible = 1;
    printerFontSize = 10;
    comPort = 0;
    linkSettingsIndex = 0;
    currentDirectory.clear();
    repeaterImport = 0;
    repeaterDialog = 1;
    autoCorrect = 1;
    const stRect screen = GetPrimaryScreen(GetMonitors());
    const int w = screen.Width();
    const int h = screen.Height();
    windowWidth = std::min(static_cast<int>(0.9 * w), 800);
    windowHeight = std::min(static_cast<int>(0.9 * h), 600);
    windowLeft = (w - windowWidth) / 2;
    windowTop = static_cast<int>(0.3 * (h - windowHeight));
    splitter = 200;
    fixation = 1;
    colcut = 0xFFFFFFFFu;
    drDetail = 0;
    vqdDigestKey = kDefaultVqdDigestKey;
    setupDone = 0;
}

void indEnviron::Load()
{
    {
        const platform::SettingsStore machine(platform::SettingsStore::Scope::System);
        const std::optional<int> lang = machine.ReadInt(GroupOf(machineKey.empty() ? kProgramKey : machineKey),
                                                        "Language");
        installerLanguage = lang ? std::clamp(*lang, 0, 1) : 0;
    }
    const platform::SettingsStore store(platform::SettingsStore::Scope::User);
    const Reader r(store);
    try {
        settingsMarker = r.Int(kGlobal, "BBT");
        comPort = r.Clamped(kGlobal, "ComPort", 0, 256);
        currentDirectory = r.Text(kGlobal, "Current Directory");
        repeaterDialog = r.Clamped(kGlobal, "Repeater Dialog", 0, 1);
        autoCorrect = r.Clamped(kGlobal, "Auto Correct", 0, 1);
        repeaterImport = r.Clamped(kGlobal, "Repeater Import", 0, 2);
        // Settings written before the key was a setting do not have it.
        const std::string key = r.Text(kGlobal, "Digest Key");
        vqdDigestKey = IsDigestKey(key) ? key : kDefaultVqdDigestKey;

        recent.Clear();
        for (int i = 0; i < recent.GetCapacity(); ++i) {
            // Entries that are missing or empty are no files: skip them.
            const std::optional<std::string> path = store.ReadString(kRecentList, "Recent" + std::to_string(i));
            if (path && !path->empty())
                recent.AddLast(*path);
        }

        fontSizePercentage = r.Clamped(kViewOption, "FontSize Percentage", 25, 1000);
        languageOption = r.Clamped(kViewOption, "Language", 0, 1);
        toolbarVisible = r.Int(kViewOption, "Toolbar Visible") != 0 ? 1 : 0;
        printerFontSize = r.Clamped(kViewOption, "FontSize Printer", 8, 12);

        drDetail = r.Clamped(kDisplay, "DrDetail", 0, 1);
        fixation = r.Clamped(kDisplay, "Fixation", 0, 1);
        colcut = static_cast<std::uint32_t>(r.Int(kDisplay, "colcut"));

        windowLeft = r.Int(kWindowPosition, "Left");
        windowTop = r.Int(kWindowPosition, "Top");
        windowWidth = r.Int(kWindowPosition, "Width");
        windowHeight = r.Int(kWindowPosition, "Height");
        splitter = r.Int(kWindowPosition, "SplitterV");

        stDestInfo dest;
        if (!DecodeEtcData(static_cast<std::uint32_t>(r.Int(kSetup, "Etc Data")), dest))
            dest.code = stDestInfo::kUnset;
        SetDestination(dest);

        setupDone = destination.IsUnset() ? 0 : 1;
        for (const std::string& arg : args_)
            if (EqualsIgnoringAsciiCase(arg, "/setup"))
                setupDone = 0;
    } catch (const MissingValue&) {
        SetDefaults();
    }
}

void indEnviron::Save()
{
    platform::SettingsStore store(platform::SettingsStore::Scope::User);
    store.WriteInt(kGlobal, "BBT", settingsMarker);
    store.WriteInt(kGlobal, "ComPort", comPort);
    store.WriteString(kGlobal, "Current Directory", currentDirectory);
    store.WriteInt(kGlobal, "Repeater Dialog", repeaterDialog);
    store.WriteInt(kGlobal, "Auto Correct", autoCorrect);
    store.WriteInt(kGlobal, "Repeater Import", repeaterImport);
    store.WriteString(kGlobal, "Digest Key", vqdDigestKey);

    // Only the entries the list holds: a slot without a file stays absent.
    store.RemoveGroup(kRecentList);
    const int count = recent.GetCount();
    for (int i = 0; i < count; ++i)
        store.WriteString(kRecentList, "Recent" + std::to_string(i), recent.GetEntry(i));

    store.WriteInt(kViewOption, "FontSize Percentage", fontSizePercentage);
    store.WriteInt(kViewOption, "Language", languageOption);
    store.WriteInt(kViewOption, "Toolbar Visible", toolbarVisible);
    store.WriteInt(kViewOption, "FontSize Printer", printerFontSize);

    store.WriteInt(kDisplay, "DrDetail", drDetail);
    store.WriteInt(kDisplay, "Fixation", fixation);
    store.WriteInt(kDisplay, "colcut", static_cast<int>(colcut));

    store.WriteInt(kWindowPosition, "Left", windowLeft);
    store.WriteInt(kWindowPosition, "Top", windowTop);
    store.WriteInt(kWindowPosition, "Width", windowWidth);
    store.WriteInt(kWindowPosition, "Height", windowHeight);
    store.WriteInt(kWindowPosition, "SplitterV", splitter);

    store.WriteInt(kSetup, "Etc Data", static_cast<int>(EncodeEtcData()));
    store.Commit();  // a failed write leaves the previous file as it was
}

void indEnviron::ToggleColCut(int i)
{
    if (i >= 0 && i < 32)
        colcut ^= 1u << i;
}

bool indEnviron::IsColCut(int i) const { return i >= 0 && i < 32 && (colcut & (1u << i)) != 0; }

void indEnviron::SetDestination(const stDestInfo& record)
{
    destination.code = stDestInfo::NormalizeCode(record.code);
    destination.option = record.overrideFlag ? 0 : record.option;
    destination.overrideFlag = record.overrideFlag;
}

int indEnviron::CompareDestination(const stDestInfo& record) const { return record == destination ? 0 : 2; }

void indEnviron::ReadInfoDestination(stDestInfo& record, std::span<const std::uint8_t> info)
{
    record = stDestInfo{};
    if (info.size() <= static_cast<std::size_t>(kInfoFlagsByte))
        return;
    record.code = stDestInfo::NormalizeCode(info[kInfoDestinationByte]);
    const std::uint8_t flags = info[kInfoFlagsByte];
    if (flags & kInfoFlagOverride) {
        record.option = 0;
        record.overrideFlag = 1;
    } else {
        record.option = (flags & kInfoFlagOption) ? 1 : 0;
        record.overrideFlag = 0;
    }
}

void indEnviron::TakeDestinationFromInfo(std::span<const std::uint8_t> info)
{
    ReadInfoDestination(destination, info);
}

int indEnviron::CompareInfoDestination(std::span<const std::uint8_t> info, const stDestInfo& record)
{
    stDestInfo fromInfo;
    ReadInfoDestination(fromInfo, info);
    return fromInfo == record ? 0 : 2;
}

int indEnviron::CompareInfoWithDestination(std::span<const std::uint8_t> info) const
{
    return CompareInfoDestination(info, destination);
}

bool indEnviron::IsInfoLongWakeUp(std::span<const std::uint8_t> info)
{
    return info.size() > static_cast<std::size_t>(kInfoFlagsByte) && (info[kInfoFlagsByte] & kInfoFlagLongWakeUp);
}

std::uint32_t indEnviron::EncodeEtcData() const { return EncodeEtcData(destination); }

namespace {

// Bits of the word that hold the 5-bit count, from count bit 4 down to bit 0.
constexpr int kCountBits[5] = {17, 11, 6, 4, 0};
constexpr std::uint32_t kCountMask = (1u << 17) | (1u << 11) | (1u << 6) | (1u << 4) | (1u << 0);
constexpr int kCodeShift = 18;
constexpr std::uint32_t kOverrideBit = 1u << 15;
constexpr std::uint32_t kOptionBit = 1u << 2;

}  // namespace

std::uint32_t indEnviron::EncodeEtcData(const stDestInfo& record)
{
    std::uint32_t word = (static_cast<std::uint32_t>(record.code) & 0x1F) << kCodeShift;
    if (record.overrideFlag)
        word |= kOverrideBit;
    if (record.option)
        word |= kOptionBit;
    const std::uint32_t n = static_cast<std::uint32_t>(std::popcount(word)) % 32;
    for (int i = 0; i < 5; ++i)
        if (n & (1u << (4 - i)))
            word |= 1u << kCountBits[i];
    return word;
}

bool indEnviron::DecodeEtcData(std::uint32_t word, stDestInfo& record)
{
    std::uint32_t stored = 0;
    for (int i = 0; i < 5; ++i)
        if (word & (1u << kCountBits[i]))
            stored |= 1u << (4 - i);
    const std::uint32_t counted = static_cast<std::uint32_t>(std::popcount(word & ~kCountMask)) % 32;
    record.code = stDestInfo::NormalizeCode(static_cast<int>((word >> kCodeShift) & 0x1F));
    record.overrideFlag = (word & kOverrideBit) ? 1 : 0;
    record.option = (word & kOptionBit) ? 1 : 0;
    return stored == counted;
}

bool indEnviron::IsDestination8() const
{
    const int code = destination.GetCode();
    return code == 8 || (code == stDestInfo::kUnset && IsJapaneseSystem());
}

bool indEnviron::IsBand1Allowed() const
{
    return IsBandAllowed(destination.GetCode(), destination.HasOption(), 1);
}

bool indEnviron::IsBand6Or7Allowed() const
{
    return IsBandAllowed(destination.GetCode(), destination.HasOption(), 6) ||
           IsBandAllowed(destination.GetCode(), destination.HasOption(), 7);
}

int indEnviron::ReadRegInteger(RegRoot root, const std::string& keyPath, const std::string& valueName)
{
    const platform::SettingsStore store(ScopeOf(root));
    return store.ReadInt(GroupOf(keyPath), valueName).value_or(-1);
}

void indEnviron::WriteRegInteger(RegRoot root, const std::string& keyPath, int value, const std::string& valueName)
{
    if (root != RegRoot::CurrentUser)
        return;  // the machine-wide settings are never written
    platform::SettingsStore store(platform::SettingsStore::Scope::User);
    store.WriteInt(GroupOf(keyPath), valueName, value);
    store.Commit();
}

void indEnviron::DeleteRegKey(RegRoot root, const std::string& keyPath, const std::string& subKey)
{
    if (root != RegRoot::CurrentUser)
        return;
    platform::SettingsStore store(platform::SettingsStore::Scope::User);
    const std::string parent = GroupOf(keyPath);
    store.RemoveGroup(parent.empty() ? subKey : parent + "/" + subKey);
    store.Commit();
}

void RegGetValueNames(RegRoot root, const std::string& keyPath, std::vector<std::string>& list)
{
    const platform::SettingsStore store(ScopeOf(root));
    for (std::string& name : store.ValueNames(GroupOf(keyPath)))
        list.push_back(std::move(name));
}

std::string RegReadString(RegRoot root, const std::string& keyPath, const std::string& valueName)
{
    const platform::SettingsStore store(ScopeOf(root));
    return store.ReadString(GroupOf(keyPath), valueName).value_or(std::string());
}

void FillComPortList(std::vector<std::string>& list)
{
    for (const platform::ComPortEntry& port : platform::ListComPorts())
        list.push_back(std::to_string(port.number));
}

indEnviron& Environ()
{
    // From the first use of the settings on, the default font face follows
    // the language option too.
    [[maybe_unused]] static const bool fontsFollowLanguage =
        (SetJapaneseEnvironmentQuery(IsJapaneseEnvironment), true);
    static indEnviron detached;
    indEnviron* env = Installed();
    return env ? *env : detached;
}

indEnviron* InstallEnviron(indEnviron* env)
{
    indEnviron* previous = &Environ();
    Installed() = env;
    return previous;
}
