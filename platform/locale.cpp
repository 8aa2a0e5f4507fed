/*
 * Keeps one process-wide SystemLocale, built with its defaults on first use, which SetSystemLocale
 * overwrites and GetSystemLocale returns by reference. ReadSystemLocale builds a new value from
 * QLocale::system() and changes nothing stored until the caller passes it to SetSystemLocale.
 */
#include "platform/locale.h"

#include <QLocale>

namespace platform {
namespace {

SystemLocale& Current()
{
    static SystemLocale locale;
    return locale;
}

char FirstAsciiOr(const QString& s, char fallback)
{
    // Only a first character below 0x80 fits in one char; an empty or non-ASCII mark gives the
    // fallback.
    if (!s.isEmpty() && s.at(0).unicode() < 0x80)
        return static_cast<char>(s.at(0).unicode());
    return fallback;
}

}  // namespace

const SystemLocale& GetSystemLocale() { return Current(); }

void SetSystemLocale(const SystemLocale& locale) { Current() = locale; }

SystemLocale ReadSystemLocale()
{
    const QLocale sys = QLocale::system();
    SystemLocale result;
    result.japanese = sys.language() == QLocale::Japanese;
    result.decimalSeparator = FirstAsciiOr(sys.decimalPoint(), '.');
    // A locale whose decimal mark is a comma separates lists with ';'.
    result.listSeparator = result.decimalSeparator == ',' ? ';' : ',';
    result.shortDateFormat = sys.dateFormat(QLocale::ShortFormat).toStdString();
    return result;
}

}  // namespace platform
