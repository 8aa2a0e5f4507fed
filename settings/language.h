#pragma once
// Whether the program speaks Japanese.
#include <string>
#include <string_view>

// 1 when the system's default language is Japanese.
int IsJapaneseSystem();
// 1 when the settings' language option is Japanese; it chooses the catalog.
int IsJapaneseLanguageOption();
// 1 when either of the two; it chooses the default font face, the degree
// sign and some display forms.
int IsJapaneseEnvironment();
// Whether double-byte and half-width katakana characters may be kept in input.
int AllowsJapaneseText();

// FilterJapaneseText(text, AllowsJapaneseText()).
std::string FilterJapaneseText(std::string_view text);
