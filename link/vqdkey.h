#pragma once
// The key that starts the digest of a saved clone file: 12 hex digits (6
// bytes), kept in the settings file, group "Setup", value "VQD Digest Key".
// A missing value, or one that is not 12 hex digits, gives the default.
#include <string>

inline constexpr const char* kVqdDigestKeyDefault = "5A3C96E1B74D";
inline constexpr const char* kVqdDigestKeyGroup = "Setup";
inline constexpr const char* kVqdDigestKeyName = "VQD Digest Key";

std::string GetVqdDigestKey();
