/*
 * Turns byte strings in the environment's code page into a QString and shows message boxes through
 * the platform service. The entry points narrow into each other: ShowMessageBox passes no owner,
 * ShowMessageBoxOwned converts text and caption, and ShowMessageBoxOnMonitor fills one request for
 * platform::ShowMessage and returns its answer.
 */
#include "app/msgbox.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "app/language.h"

QString MessageText(const std::string& text)
{
    // CP932 in a Japanese environment, CP1252 otherwise; when the converter cannot be opened, each
    // byte is taken as a Latin-1 character instead.
    iconv_t cd = iconv_open("UTF-8", IsJapaneseEnvironment() ? "CP932" : "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    std::string out;
    std::vector<char> buf(256);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    // Converts through a 256-byte buffer; E2BIG only means the buffer is full, so the bytes
    // written so far are kept and the loop goes on with the rest of the input.
    while (inLeft > 0) {
        char* o = buf.data();
        std::size_t oLeft = buf.size();
        const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf.data(), buf.size() - oLeft);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: show a replacement character
            // and go on with the next byte.
            out.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

int ShowMessageBoxOnMonitor(QWidget* window, QWidget* owner, const QString& text, const QString& caption,
                            unsigned flags)
{
    platform::MessageBoxRequest request;
    request.window = window;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    return platform::ShowMessage(request);
}

int ShowMessageBoxOwned(QWidget* window, QWidget* owner, const std::string& text, const std::string& caption,
                        unsigned flags)
{
    return ShowMessageBoxOnMonitor(window, owner, MessageText(text), MessageText(caption), flags);
}

int ShowMessageBox(QWidget* window, const std::string& text, const std::string& caption, unsigned flags)
{
    return ShowMessageBoxOwned(window, nullptr, text, caption, flags);
}
