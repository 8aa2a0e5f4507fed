/*
 * Answers whether Japanese applies by combining the system locale with the settings' language
 * option. Each query returns 1 or 0 and is read anew on every call, with nothing cached.
 */
#include "settings/language.h"

#include "base/textutil.h"
#include "platform/locale.h"
#include "settings/environ.h"

int IsJapaneseSystem() { return platform::GetSystemLocale().japanese ? 1 : 0; }

int IsJapaneseLanguageOption() { return Environ().languageOption == 1 ? 1 : 0; }

int IsJapaneseEnvironment() { return IsJapaneseLanguageOption() || IsJapaneseSystem() ? 1 : 0; }

int AllowsJapaneseText() { return IsJapaneseEnvironment(); }

std::string FilterJapaneseText(std::string_view text) { return FilterJapaneseText(text, AllowsJapaneseText() != 0); }
