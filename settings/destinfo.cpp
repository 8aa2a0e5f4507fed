/*
 * Maps a destination code to a row of band permissions and says whether a band may be used. An
 * unset or out-of-range code first resolves to 8 or 0 by the system language.
 */
#include "settings/destinfo.h"

#include <array>

#include "settings/language.h"

namespace {

using Perms = std::array<std::uint8_t, kBandEdgeCount>;

constexpr Perms kPermA = {0, 2, 1, 2, 1, 0, 1, 1, 1, 2, 1};
constexpr Perms kPermB = {0, 1, 1, 2, 1, 0, 1, 1, 1, 2, 1};
constexpr Perms kPermAll = {0, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2};
// One row for each code from 0 to kMaxCode. ResolveCode only returns codes in that range, so
// indexing this array with its result is always in bounds.
constexpr const Perms* kPerms[stDestInfo::kMaxCode + 1] = {&kPermA, &kPermA, &kPermA, &kPermB, &kPermA,
                                                           &kPermA, &kPermB, &kPermA, &kPermAll};

}  // namespace

int stDestInfo::ResolveCode(int code)
{
    const int c = NormalizeCode(code);
    if (c != kUnset)
        return c;
    return IsJapaneseSystem() ? 8 : 0;
}

std::uint8_t GetBandPermission(int dest, int k)
{
    // A band index outside 0..10 gives 0, which means never.
    return k >= 0 && k < kBandEdgeCount ? (*kPerms[stDestInfo::ResolveCode(dest)])[std::size_t(k)] : 0;
}

bool IsBandAllowed(int destCode, bool optionFlag, int band)
{
    if (band < 0 || band >= kBandEdgeCount)
        return false;
    const std::uint8_t p = GetBandPermission(destCode, band);
    return p == 2 || (p == 1 && optionFlag);
}
