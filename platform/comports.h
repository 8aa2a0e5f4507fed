#pragma once
// Serial ports by number. The program knows ports as COM1..COM256; a table in
// the settings file (group "Ports", value "COM<n>" = device path) maps each
// number to a device. Devices found that have no number yet get the lowest
// free one, so a number stays with its device.
#include <string>
#include <vector>

namespace platform {

constexpr int kMaxComPort = 256;

struct ComPortEntry {
    int number;        // 1..256
    std::string path;  // device path
};

// Folder below which devices are looked for ("/" unless a test changes it).
void SetComPortScanRoot(const std::string& root);

// Looks for serial devices, numbers the new ones and saves the table.
void RefreshComPorts();

// Device path of COM<number>; empty when the number maps to nothing.
// An unknown number triggers one scan first.
std::string ComPortPath(int number);

// The numbered ports whose device exists now, by ascending number
// (after a scan).
std::vector<ComPortEntry> ListComPorts();

// "COM<n>  <path>" as the port list shows it.
std::string ComPortDisplayText(const ComPortEntry& entry);

}  // namespace platform
