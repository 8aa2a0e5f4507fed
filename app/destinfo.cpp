/*
 * A set code is returned as normalized; an unset one becomes 8 on a Japanese system, else 0.
 */
#include "app/destinfo.h"

#include "app/language.h"

int stDestInfo::ResolveCode(int code)
{
    const int c = NormalizeCode(code);
    if (c != kUnset)
        return c;
    return IsJapaneseSystem() ? 8 : 0;
}
