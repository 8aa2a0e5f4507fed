#pragma once
// The radio's destination (market version): a code 0..8, or 16 when none is
// set, with the option and override flags. Kept by the settings object, also
// read from the radio's identify reply and from clone files.
#include <cstdint>

struct stDestInfo {
    static constexpr int kUnset = 16;
    static constexpr int kMaxCode = 8;

    std::int32_t code = kUnset;
    std::uint8_t option = 0;        // 0 or 1
    std::uint8_t overrideFlag = 0;  // 0 or 1: the radio acts as destination 0

    // A code outside 0..8 (from a damaged file or an unknown radio) counts as
    // unset, so that no destination table is ever indexed with it.
    static int NormalizeCode(int code) { return code >= 0 && code <= kMaxCode ? code : kUnset; }

    // The effective code: 16 when unset, 0 when the override flag is set, else the code.
    int GetCode() const
    {
        const int c = NormalizeCode(code);
        if (c == kUnset)
            return kUnset;
        return overrideFlag ? 0 : c;
    }
    bool IsUnset() const { return NormalizeCode(code) == kUnset; }
    bool HasOption() const { return option == 1; }
    bool IsZeroWithoutOption() const { return GetCode() == 0 && (overrideFlag != 0 || option == 0); }

    // The destination whose default image and band tables stand in while none
    // is set: 8 on a Japanese system, else 0.
    static int ResolveCode(int code);

    bool operator==(const stDestInfo&) const = default;
};

// Band permissions of the built-in destination tables (bands 0..10 between
// the band edges): 2 permitted, 1 with the option, 0 never. A destination
// code stands for its resolved code (stDestInfo::ResolveCode).
inline constexpr int kBandEdgeCount = 11;
std::uint8_t GetBandPermission(int dest, int k);
// Whether the destination permits the band (with the option flag as given).
bool IsBandAllowed(int destCode, bool optionFlag, int band);

// Where the identify reply's information block holds the destination.
constexpr int kInfoDestinationByte = 18;
constexpr int kInfoFlagsByte = 22;
constexpr std::uint8_t kInfoFlagOption = 0x01;
constexpr std::uint8_t kInfoFlagOverride = 0x02;
constexpr std::uint8_t kInfoFlagLongWakeUp = 0x04;
