#pragma once
// Half-width forms of CP932 text, standing in for the Japanese locale mapping
// of the original platform (half-width plus katakana): the full-width space,
// letters, digits and symbols become their single bytes; hiragana and
// full-width katakana become half-width katakana, a voiced or semi-voiced
// sound mark becoming a byte of its own (ガ -> ｶﾞ); the Japanese comma, full
// stop, corner brackets, middle dot and prolonged-sound mark take their
// half-width forms. Every other byte and double-byte character stays.
#include <string>
#include <string_view>

namespace platform {

std::string ToHalfWidthCp932(std::string_view bytes);

// The half-width bytes of one double-byte character, empty when it has none.
std::string_view HalfWidthOf(unsigned char lead, unsigned char trail);

}  // namespace platform
