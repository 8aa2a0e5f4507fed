#pragma once
// The program's settings object: the user's settings, kept in memory while
// the program runs (other parts read and change the fields directly), loaded
// from the settings file at start and written back at exit by the first
// instance only. It also keeps the current destination of the radio.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "settings/destinfo.h"
#include "settings/recent.h"

namespace platform {
class InstanceLock;
}

// Where a settings value lives: the user's settings file, or the read-only
// machine-wide one.
enum class RegRoot { CurrentUser, LocalMachine };

class indEnviron {
public:
    static constexpr int kSettingsMarker = 753951;
    static constexpr int kRecentCapacity = 10;
    static constexpr const char* kMutexName = "Vexa PG-7700AX APP Exclusive Mutex";
    static constexpr const char* kProgramKey = "Software\\Vexa\\PG-7700AX";
    // The key that starts the digest of saved clone files: 12 hex digits.
    static constexpr const char* kDefaultVqdDigestKey = "5A3C96E1B74D";

    // Defaults only: no instance lock, nothing loaded, nothing saved.
    indEnviron();
    // Takes the single-instance lock named `mutexName`; the first instance
    // loads the settings (`args` are the command-line arguments, checked for
    // "/setup") and saves them when destroyed.
    indEnviron(const std::string& mutexName, const std::string& userKey, const std::string& machineKey,
               std::vector<std::string> args = {});
    ~indEnviron();
    indEnviron(const indEnviron&) = delete;
    indEnviron& operator=(const indEnviron&) = delete;

    int IsFirstInstance() const { return firstInstance; }
    void SetDefaults();
    void Load();
    void Save();

    void ToggleColCut(int i);
    bool IsColCut(int i) const;

    // Destination. The stored one holds a code 0..8 or 16 (unset); a record
    // read from an identify reply or a clone file's extra data keeps the code
    // as it came, so that a code without a built-in image compares as
    // different from unset and can be refused.
    void SetDestination(const stDestInfo& record);
    int CompareDestination(const stDestInfo& record) const;
    static void ReadInfoDestination(stDestInfo& record, std::span<const std::uint8_t> info);
    void TakeDestinationFromInfo(std::span<const std::uint8_t> info);
    static int CompareInfoDestination(std::span<const std::uint8_t> info, const stDestInfo& record);
    int CompareInfoWithDestination(std::span<const std::uint8_t> info) const;
    static bool IsInfoLongWakeUp(std::span<const std::uint8_t> info);
    std::uint32_t EncodeEtcData() const;
    static std::uint32_t EncodeEtcData(const stDestInfo& record);
    static bool DecodeEtcData(std::uint32_t word, stDestInfo& record);
    bool IsDestination0() const { return destination.GetCode() == 0; }
    bool IsDestination3() const { return destination.GetCode() == 3; }
    bool IsDestination6() const { return destination.GetCode() == 6; }
    bool IsDestination8() const;
    // Band permissions of the current destination (band 1 is the air band).
    bool IsBand1Allowed() const;
    bool IsBand6Or7Allowed() const;

    // Settings-file routines. A key path is "Software\Vexa\PG-7700AX\<key>";
    // each key is a group of the settings file.
    static int ReadRegInteger(RegRoot root, const std::string& keyPath, const std::string& valueName);
    static void WriteRegInteger(RegRoot root, const std::string& keyPath, int value, const std::string& valueName);
    static void DeleteRegKey(RegRoot root, const std::string& keyPath, const std::string& subKey);

    // Fields.
    int languageOption = 0;      // 1 Japanese, 0 English
    int installerLanguage = 0;   // machine-wide "Language", 0 or 1
    cmcRecent recent{kRecentCapacity};
    int settingsMarker = kSettingsMarker;
    int fontSizePercentage = 100;
    int toolbarVisible = 1;
    int printerFontSize = 10;
    int comPort = 0;             // 1..256; 0 = none chosen
    int linkSettingsIndex = 0;   // not stored
    std::string currentDirectory;
    int repeaterImport = 0;
    int repeaterDialog = 1;
    int autoCorrect = 1;
    int windowLeft = 0;
    int windowTop = 0;
    int windowWidth = 800;
    int windowHeight = 600;
    int splitter = 200;
    int fixation = 1;
    std::uint32_t colcut = 0xFFFFFFFFu;
    int drDetail = 0;
    std::string vqdDigestKey = kDefaultVqdDigestKey;  // "Global" "Digest Key"; a bad value reads as the default
    std::uint8_t setupDone = 0;
    stDestInfo destination;
    std::string mutexName, userKey, machineKey;
    int firstInstance = 0;

private:
    std::vector<std::string> args_;
    std::unique_ptr<platform::InstanceLock> lock_;
};

// The list of the numbers of the serial ports present now, ascending, as
// decimal texts.
void FillComPortList(std::vector<std::string>& list);

// Value names of a settings group (nothing when it does not exist).
void RegGetValueNames(RegRoot root, const std::string& keyPath, std::vector<std::string>& list);
// A text value, or "" when it does not exist.
std::string RegReadString(RegRoot root, const std::string& keyPath, const std::string& valueName);

// The program's one settings object. Until one is installed, a detached
// object with the defaults stands in (tests change its fields directly or
// install their own).
indEnviron& Environ();
// Installs `env` (nullptr: back to the detached one); returns the previous one.
indEnviron* InstallEnviron(indEnviron* env);
