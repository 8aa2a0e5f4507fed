/*
 * Matches a section-skip directive against the named conditions. Each predicate reads the
 * environment when it is called, so the answer follows the current destination and band settings.
 * CheckSectionSkip tries the rows in table order and stops at the first one that both matches and
 * yields a count.
 */
#include "model_ui/sheets/section_skip.h"

#include "base/textutil.h"
#include "settings/environ.h"

namespace {

bool SkipUnlessJpUsKr()
{
    const indEnviron& env = Environ();
    return !(env.IsDestination0() || env.IsDestination3() || env.IsDestination8());
}
bool SkipUnlessUsa() { return !Environ().IsDestination0(); }
bool SkipIfJapan() { return Environ().IsDestination8(); }
bool SkipUnlessAirBand() { return !Environ().IsBand1Allowed(); }
bool SkipIfAirBand() { return Environ().IsBand1Allowed(); }
bool SkipUnless220MHz() { return !Environ().IsBand6Or7Allowed(); }

}  // namespace

const stScrGridSectionCheckSkipFunc kSectionSkipTable[7] = {
    {"", nullptr},
    {"Only_JPUSKR", &SkipUnlessJpUsKr},
    {"Only_USA", &SkipUnlessUsa},
    {"Hide_IsJPN", &SkipIfJapan},
    {"Only_AIR_Enable", &SkipUnlessAirBand},
    {"!Only_AIR_Enable", &SkipIfAirBand},
    {"Only_220M_Enable", &SkipUnless220MHz},
};

std::optional<int> CheckSectionSkip(std::string_view directive)
{
    for (const stScrGridSectionCheckSkipFunc& row : kSectionSkipTable) {
        const std::string_view name = row.name;
        // A row matches only when the directive starts with its name; "!Only_AIR_Enable 3" starts
        // with '!', so the "Only_AIR_Enable" row does not match it.
        if (name.empty() || !row.skip || directive.substr(0, name.size()) != name)
            continue;
        if (!row.skip())
            continue;
        // For "Only_USA 7" the first blank is at 8 and LeadingInt reads "7". With no blank, or a
        // blank as the last character, the loop moves on to the later rows.
        const std::size_t blank = directive.find(' ');
        if (blank != std::string_view::npos && blank + 1 < directive.size())
            return LeadingInt(directive.substr(blank + 1));
    }
    return std::nullopt;
}
