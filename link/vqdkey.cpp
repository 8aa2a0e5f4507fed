/*
 * Reads the clone-file digest key from the current user's settings, under the program key plus the
 * "Setup" group. Any value that is not exactly 12 hex digits, in either case, gives the built-in
 * default.
 */
#include "link/vqdkey.h"

#include <algorithm>

#include "app/environ.h"

std::string GetVqdDigestKey()
{
    const std::string stored = RegReadString(RegRoot::CurrentUser,
                                             std::string(indEnviron::kProgramKey) + "\\" + kVqdDigestKeyGroup,
                                             kVqdDigestKeyName);
    const bool valid = stored.size() == 12 && std::all_of(stored.begin(), stored.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
                       });
    return valid ? stored : kVqdDigestKeyDefault;
}
