/*
 * Keeps the program's settings. A single table drives SetDefaults, Load and Save, each of which
 * walks it in the same order; the recent-file list and the destination word are handled after the
 * table. The constructor takes the instance lock, and only the holder loads the settings and later
 * saves them when destroyed with a valid marker. Load reads the machine-wide language first and
 * then the user values; the first missing integer abandons the pass and sends the table back to
 * its defaults. The destination is stored as one word guarded by check bits and is also read from
 * the radio's identify reply. Environ hands out the installed object, or a detached one holding
 * defaults.
 */
#include "settings/environ.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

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
    // For example, the program key followed by "\Display\x" becomes "Display/x". A path that
    // merely begins with the same characters, without a backslash right after them, is not
    // stripped; any other path keeps its text, with slashes in place of backslashes.
    if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0 && p[prefix.size()] == '\\')
        p = p.substr(prefix.size() + 1);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

platform::SettingsStore::Scope ScopeOf(RegRoot root)
{
    // Only CurrentUser maps to the user store; every other root reads the machine-wide one.
    return root == RegRoot::CurrentUser ? platform::SettingsStore::Scope::User
                                        : platform::SettingsStore::Scope::System;
}

bool IsDigestKey(const std::string& s)
{
    // Exactly 12 characters, each of them a hex digit in either letter case.
    return s.size() == 12 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

// Raised inside Load when a stored integer is missing or not an integer.
struct MissingValue {};

// Turns a missing integer into MissingValue, so Load can abandon the whole pass at the first gap.
int StoredInt(const platform::SettingsStore& store, const char* group, const char* name)
{
    const std::optional<int> stored = store.ReadInt(group, name);
    if (!stored)
        throw MissingValue{};
    return *stored;
}

// How a stored value loads.
enum class Load {
    AsStored,
    Clamped,       // clamped to low..high
    NotZeroIsOne,  // any value but 0 loads as 1
    DigestKey,     // a text of 12 hex digits; anything else loads as the default
};

using Field = std::variant<int indEnviron::*, std::uint32_t indEnviron::*, std::string indEnviron::*>;

// A number default that SetDefaults works out instead (the language and the
// window placement).
constexpr long long kComputed = std::numeric_limits<long long>::min();

// One row of the table: where the value lives, which field it fills, its default and how it loads.
// low and high are read only for Load::Clamped.
struct StoredValue {
    const char* group;
    const char* name;
    Field field;
    long long number;    // default of a number (kComputed: worked out by SetDefaults)
    const char* text;    // default of a text
    Load load;
    int low, high;       // Load::Clamped
};

// The field must be an int member; a uint32 field needs a braced row of its own, as colcut has.
constexpr StoredValue Number(const char* group, const char* name, int indEnviron::*field, long long def,
                             Load load = Load::AsStored, int low = 0, int high = 0)
{
    return {group, name, field, def, nullptr, load, low, high};
}

constexpr StoredValue Clamped(const char* group, const char* name, int indEnviron::*field, long long def, int low,
                              int high)
{
    return Number(group, name, field, def, Load::Clamped, low, high);
}

constexpr StoredValue Text(const char* group, const char* name, std::string indEnviron::*field, const char* def,
                           Load load = Load::AsStored)
{
    return {group, name, field, 0, def, load, 0, 0};
}

// The settings file's values, in the order they are read and written; the
// recent-file list and the destination word ("Setup", "Etc Data", read last)
// have forms of their own in Load and Save.
constexpr StoredValue kStoredValues[] = {
    Number(kGlobal, "BBT", &indEnviron::settingsMarker, indEnviron::kSettingsMarker),
    Clamped(kGlobal, "ComPort", &indEnviron::comPort, 0, 0, 256),
    Text(kGlobal, "Current Directory", &indEnviron::currentDirectory, ""),
    Clamped(kGlobal, "Repeater Dialog", &indEnviron::repeaterDialog, 1, 0, 1),
    Clamped(kGlobal, "Auto Correct", &indEnviron::autoCorrect, 1, 0, 1),
    Clamped(kGlobal, "Repeater Import", &indEnviron::repeaterImport, 0, 0, 2),
    // Settings written before the key was a setting do not have it.
    Text(kGlobal, "Digest Key", &indEnviron::vqdDigestKey, indEnviron::kDefaultVqdDigestKey, Load::DigestKey),
    Clamped(kViewOption, "FontSize Percentage", &indEnviron::fontSizePercentage, 100, 25, 1000),
    Clamped(kViewOption, "Language", &indEnviron::languageOption, kComputed, 0, 1),
    Number(kViewOption, "Toolbar Visible", &indEnviron::toolbarVisible, 1, Load::NotZeroIsOne),
    Clamped(kViewOption, "FontSize Printer", &indEnviron::printerFontSize, 10, 8, 12),
    Clamped(kDisplay, "DrDetail", &indEnviron::drDetail, 0, 0, 1),
    Clamped(kDisplay, "Fixation", &indEnviron::fixation, 1, 0, 1),
    {kDisplay, "colcut", &indEnviron::colcut, 0xFFFFFFFFLL, nullptr, Load::AsStored, 0, 0},
    Number(kWindowPosition, "Left", &indEnviron::windowLeft, kComputed),
    Number(kWindowPosition, "Top", &indEnviron::windowTop, kComputed),
    Number(kWindowPosition, "Width", &indEnviron::windowWidth, kComputed),
    Number(kWindowPosition, "Height", &indEnviron::windowHeight, kComputed),
    Number(kWindowPosition, "SplitterV", &indEnviron::splitter, 200),
};

// Texts always take their default. A number marked kComputed is skipped here and filled in by
// SetDefaults afterwards. colcut's default 0xFFFFFFFF becomes the uint32 with all 32 bits set.
void SetDefault(indEnviron& env, const StoredValue& v)
{
    if (auto* f = std::get_if<std::string indEnviron::*>(&v.field))
        env.*(*f) = v.text;
    else if (v.number == kComputed)
        return;
    else if (auto* i = std::get_if<int indEnviron::*>(&v.field))
        env.*(*i) = static_cast<int>(v.number);
    else
        env.*std::get<std::uint32_t indEnviron::*>(v.field) = static_cast<std::uint32_t>(v.number);
}

// Loads one value; a missing integer throws MissingValue, a missing text reads "".
void LoadValue(indEnviron& env, const platform::SettingsStore& store, const StoredValue& v)
{
    if (auto* f = std::get_if<std::string indEnviron::*>(&v.field)) {
        std::string text = store.ReadString(v.group, v.name).value_or(std::string());
        // A missing digest key reads "" and so also falls back to the default.
        if (v.load == Load::DigestKey && !IsDigestKey(text))
            text = v.text;
        env.*(*f) = std::move(text);
        return;
    }
    // This throws before any field is written, so the field keeps its value; Load then resets
    // every table value anyway.
    int n = StoredInt(store, v.group, v.name);
    // Examples: a stored font percentage of 5 loads as 25, and a stored toolbar flag of 7 loads as
    // 1.
    if (v.load == Load::Clamped)
        n = std::clamp(n, v.low, v.high);
    else if (v.load == Load::NotZeroIsOne)
        n = n != 0 ? 1 : 0;
    // Reverses the conversion in SaveValue, so a stored -1 comes back as 0xFFFFFFFF.
    if (auto* i = std::get_if<int indEnviron::*>(&v.field))
        env.*(*i) = n;
    else
        env.*std::get<std::uint32_t indEnviron::*>(v.field) = static_cast<std::uint32_t>(n);
}

// uint32 values are written as int, so colcut with all bits set is stored as -1.
void SaveValue(const indEnviron& env, platform::SettingsStore& store, const StoredValue& v)
{
    if (auto* f = std::get_if<std::string indEnviron::*>(&v.field))
        store.WriteString(v.group, v.name, env.*(*f));
    else if (auto* i = std::get_if<int indEnviron::*>(&v.field))
        store.WriteInt(v.group, v.name, env.*(*i));
    else
        store.WriteInt(v.group, v.name, static_cast<int>(env.*std::get<std::uint32_t indEnviron::*>(v.field)));
}

// The value names are Recent0, Recent1 and so on, one for each slot of the list.
std::string RecentValueName(int i) { return "Recent" + std::to_string(i); }

// The installed object, shared by Environ and InstallEnviron; it is nullptr while none is
// installed.
indEnviron*& Installed()
{
    static indEnviron* env = nullptr;
    return env;
}

}  // namespace

indEnviron::indEnviron()
{
    // Starts from an unset destination, because SetDefaults leaves the destination alone.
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
    // The lock is taken once the defaults are in place. Only its holder loads the settings and
    // later saves them.
    lock_ = std::make_unique<platform::InstanceLock>(mutexName);
    if (lock_->IsHeld()) {
        firstInstance = 1;
        Load();
        // A file whose marker differs is not taken: every value returns to its default. Because
        // that also restores the marker, the destructor will still save.
        if (settingsMarker != kSettingsMarker)
            SetDefaults();
    } else {
        // A second instance keeps the defaults and never saves.
        firstInstance = 0;
    }
}

indEnviron::~indEnviron()
{
    // Only the lock holder saves, and only while the marker is valid. The lock object is destroyed
    // after the save.
    if (lock_ && lock_->IsHeld()) {
        if (settingsMarker == kSettingsMarker)
            Save();
        lock_.reset();
    }
    // Uninstalls itself, so Environ never returns a destroyed object.
    if (Installed() == this)
        Installed() = nullptr;
}

void indEnviron::SetDefaults()
{
    for (const StoredValue& v : kStoredValues)
        SetDefault(*this, v);
    // The installer's choice is the default language; it is machine-wide and
    // stays as loaded.
    languageOption = installerLanguage;
    recent.Clear();
    linkSettingsIndex = 0;
    // Example on a 1920x1080 primary screen: width min(1728, 800) = 800, height min(972, 600) =
    // 600, left (1920 - 800) / 2 = 560, top 0.3 * 480 = 144.
    const stRect screen = GetPrimaryScreen(GetMonitors());
    const int w = screen.Width();
    const int h = screen.Height();
    windowWidth = std::min(static_cast<int>(0.9 * w), 800);
    windowHeight = std::min(static_cast<int>(0.9 * h), 600);
    windowLeft = (w - windowWidth) / 2;
    windowTop = static_cast<int>(0.3 * (h - windowHeight));
    // The setup step stays due until Load finds a stored destination.
    setupDone = 0;
}

void indEnviron::Load()
{
    {
        const platform::SettingsStore machine(platform::SettingsStore::Scope::System);
        // The machine-wide language is read first and outside the try, so the SetDefaults in the
        // catch already uses it. An empty machineKey means the program key.
        const std::optional<int> lang = machine.ReadInt(GroupOf(machineKey.empty() ? kProgramKey : machineKey),
                                                        "Language");
        // A missing value reads as 0; a stored 3 clamps to 1.
        installerLanguage = lang ? std::clamp(*lang, 0, 1) : 0;
    }
    const platform::SettingsStore store(platform::SettingsStore::Scope::User);
    try {
        // Values are read in table order; the first missing integer jumps to the catch.
        for (const StoredValue& v : kStoredValues)
            LoadValue(*this, store, v);

        // The list is cleared before it is refilled, so entries do not pile up on a second Load.
        recent.Clear();
        for (int i = 0; i < recent.GetCapacity(); ++i) {
            // Entries that are missing or empty are no files: skip them.
            const std::optional<std::string> path = store.ReadString(kRecentList, RecentValueName(i));
            if (path && !path->empty())
                recent.AddLast(*path);
        }

        stDestInfo dest;
        // A missing word throws like any other integer. A word whose check bits do not match keeps
        // its decoded flags but marks the code unset.
        if (!DecodeEtcData(static_cast<std::uint32_t>(StoredInt(store, kSetup, "Etc Data")), dest))
            dest.code = stDestInfo::kUnset;
        SetDestination(dest);

        // "/setup" in any letter case makes the setup step due even when a destination is stored.
        setupDone = destination.IsUnset() ? 0 : 1;
        for (const std::string& arg : args_)
            if (EqualsIgnoringAsciiCase(arg, "/setup"))
                setupDone = 0;
    } catch (const MissingValue&) {
        // The table values, the language, the window placement and the recent list all return to
        // their defaults. The destination keeps whatever it held before.
        SetDefaults();
    }
}

void indEnviron::Save()
{
    platform::SettingsStore store(platform::SettingsStore::Scope::User);
    for (const StoredValue& v : kStoredValues)
        SaveValue(*this, store, v);
    // Every slot of the list, "" where it holds no file, as other versions
    // of the program write them.
    store.RemoveGroup(kRecentList);
    for (int i = 0; i < recent.GetCapacity(); ++i)
        store.WriteString(kRecentList, RecentValueName(i), recent.GetEntry(i));
    // The destination goes last, as one word with check bits.
    store.WriteInt(kSetup, "Etc Data", static_cast<int>(EncodeEtcData()));
    store.Commit();  // a failed write leaves the previous file as it was
}

void indEnviron::ToggleColCut(int i)
{
    // An index outside 0..31 changes nothing; the guard also keeps the shift inside the 32-bit
    // word.
    if (i >= 0 && i < 32)
        colcut ^= 1u << i;
}

bool indEnviron::IsColCut(int i) const { return i >= 0 && i < 32 && (colcut & (1u << i)) != 0; }

void indEnviron::SetDestination(const stDestInfo& record)
{
    // The stored code is always 0..8 or 16. An override clears the option, so the radio counts as
    // destination 0 without the option.
    destination.code = stDestInfo::NormalizeCode(record.code);
    destination.option = record.overrideFlag ? 0 : record.option;
    destination.overrideFlag = record.overrideFlag;
}

// All three fields must match as stored; 2 means different.
int indEnviron::CompareDestination(const stDestInfo& record) const { return record == destination ? 0 : 2; }

void indEnviron::ReadInfoDestination(stDestInfo& record, std::span<const std::uint8_t> info)
{
    record = stDestInfo{};
    // The flags byte is at index 22, so a reply shorter than 23 bytes leaves the record unset with
    // no flags.
    if (info.size() <= static_cast<std::size_t>(kInfoFlagsByte))
        return;
    // The raw byte, 0..255, without normalizing.
    record.code = info[kInfoDestinationByte];
    const std::uint8_t flags = info[kInfoFlagsByte];
    // The override wins: the option bit is ignored while it is set.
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
    stDestInfo record;
    ReadInfoDestination(record, info);
    // SetDestination normalizes the code, so a code above 8 is stored as unset.
    SetDestination(record);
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
    // A reply too short to hold the flags byte has no long wake-up.
    return info.size() > static_cast<std::size_t>(kInfoFlagsByte) && (info[kInfoFlagsByte] & kInfoFlagLongWakeUp);
}

std::uint32_t indEnviron::EncodeEtcData() const { return EncodeEtcData(destination); }

namespace {

// Bits of the word that hold the 5-bit count, from count bit 4 down to bit 0.
constexpr int kCountBits[5] = {17, 11, 6, 4, 0};
// The five check bits overlap none of the fields: not the code bits 18..22, the override bit 15 or
// the option bit 2.
constexpr std::uint32_t kCountMask = (1u << 17) | (1u << 11) | (1u << 6) | (1u << 4) | (1u << 0);
constexpr int kCodeShift = 18;
constexpr std::uint32_t kOverrideBit = 1u << 15;
constexpr std::uint32_t kOptionBit = 1u << 2;

}  // namespace

std::uint32_t indEnviron::EncodeEtcData(const stDestInfo& record)
{
    // Only the code's low five bits are kept.
    std::uint32_t word = (static_cast<std::uint32_t>(record.code) & 0x1F) << kCodeShift;
    if (record.overrideFlag)
        word |= kOverrideBit;
    if (record.option)
        word |= kOptionBit;
    // The count of set field bits goes into the check bits, with count bit 4 in bit 17. Example:
    // code 3 with the option sets bits 18, 19 and 2, so n = 3 = 00011, and bits 4 and 0 are added.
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
    // Counts every set bit outside the check bits, so a stray bit in any other position also
    // breaks the match.
    const std::uint32_t counted = static_cast<std::uint32_t>(std::popcount(word & ~kCountMask)) % 32;
    // The fields are decoded even when the check fails; the caller decides what to keep.
    record.code = static_cast<int>((word >> kCodeShift) & 0x1F);
    record.overrideFlag = (word & kOverrideBit) ? 1 : 0;
    record.option = (word & kOptionBit) ? 1 : 0;
    return stored == counted;
}

bool indEnviron::IsDestination8() const
{
    // An unset destination counts as 8 on a Japanese system, as ResolveCode treats it.
    const int code = destination.GetCode();
    return code == 8 || (code == stDestInfo::kUnset && IsJapaneseSystem());
}

bool indEnviron::IsBand1Allowed() const
{
    // GetCode may return 16, and the band table resolves it. Under an override GetCode is 0, and
    // SetDestination has already cleared the option.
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
    // -1 when ReadInt has no value.
    return store.ReadInt(GroupOf(keyPath), valueName).value_or(-1);
}

void indEnviron::WriteRegInteger(RegRoot root, const std::string& keyPath, int value, const std::string& valueName)
{
    if (root != RegRoot::CurrentUser)
        return;  // the machine-wide settings are never written
    platform::SettingsStore store(platform::SettingsStore::Scope::User);
    store.WriteInt(GroupOf(keyPath), valueName, value);
    // Each write is committed on its own.
    store.Commit();
}

void indEnviron::DeleteRegKey(RegRoot root, const std::string& keyPath, const std::string& subKey)
{
    if (root != RegRoot::CurrentUser)
        return;
    platform::SettingsStore store(platform::SettingsStore::Scope::User);
    const std::string parent = GroupOf(keyPath);
    // Under the program key itself, the subkey alone is the group name.
    store.RemoveGroup(parent.empty() ? subKey : parent + "/" + subKey);
    store.Commit();
}

void RegGetValueNames(RegRoot root, const std::string& keyPath, std::vector<std::string>& list)
{
    const platform::SettingsStore store(ScopeOf(root));
    // Appends to the list without clearing it first.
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
    // Appends to the list without clearing it first.
    for (const platform::ComPortEntry& port : platform::ListComPorts())
        list.push_back(std::to_string(port.number));
}

indEnviron& Environ()
{
    // From the first use of the settings on, the default font face follows
    // the language option too.
    [[maybe_unused]] static const bool fontsFollowLanguage =
        (SetJapaneseEnvironmentQuery(IsJapaneseEnvironment), true);
    // Built on first use by the default constructor: defaults only, no lock, never saved.
    static indEnviron detached;
    indEnviron* env = Installed();
    return env ? *env : detached;
}

indEnviron* InstallEnviron(indEnviron* env)
{
    // With none installed, this is the detached object rather than nullptr.
    indEnviron* previous = &Environ();
    Installed() = env;
    return previous;
}
