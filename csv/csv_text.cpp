#include "csv/csv_text.h"

#include <algorithm>

#include "base/textutil.h"
#include "model/indmain.h"

char CsvListSeparator() { return indMain::Instance().GetListSeparator(); }

char CsvDecimalSeparator() { return indMain::Instance().GetDecimalSeparator(); }

namespace {

// The quoted field at `i` (on its opening quote), quotes undoubled: its end
// is just past the closing quote. False when it is no quoted field: the
// quotes are not closed, or the closing quote does not end the field.
bool ReadQuotedField(std::string_view line, char sep, std::size_t i, std::string& field, std::size_t& end)
{
    field.clear();
    for (++i; i < line.size(); ++i) {
        if (line[i] != '"') {
            field.push_back(line[i]);
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            field.push_back('"');
            ++i;
        } else {
            end = i + 1;
            return end == line.size() || line[end] == sep;
        }
    }
    return false;
}

}  // namespace

// Byte by byte: the separators and the quote (0x2C, 0x3B, 0x22) lie below
// the second-byte range (0x40..0xFC), so no double-byte character holds one.
void SplitCsvLine(std::string_view line, char sep, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t i = 0;
    while (true) {
        std::string field;
        std::size_t end = 0;
        if (i >= line.size() || line[i] != '"' || !ReadQuotedField(line, sep, i, field, end)) {
            // Read as it stands, up to the next separator: also a field that
            // only begins with a quote, as a writer that never quotes leaves
            // a name such as "Q" 4.
            end = std::min(line.find(sep, i), line.size());
            field.assign(line.substr(i, end - i));
        }
        fields.push_back(std::move(field));
        if (end >= line.size())
            return;
        i = end + 1;  // past the separator; a field follows it, empty at the line end
    }
}

void AppendCsvField(std::string& line, std::string_view text, char sep)
{
    if (text.find('"') == std::string_view::npos && text.find(sep) == std::string_view::npos) {
        line += text;
        return;
    }
    line.push_back('"');
    for (char c : text) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

std::string JoinCsvLine(const std::vector<std::string>& fields, char sep)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line.push_back(sep);
        AppendCsvField(line, fields[i], sep);
    }
    line += "\r\n";
    return line;
}

namespace {

// The text up to its first zero byte, with every control byte (and, for a
// name, every separator) as a blank and trailing blanks removed: a field
// never holds a line end.
std::string BlankCsvFieldText(std::string_view text, bool separators)
{
    std::string s(text.substr(0, text.find('\0')));
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || (separators && (c == ',' || c == ';')))
            c = ' ';
    return TrimRightBlanks(s);
}

}  // namespace

std::string MakeCsvName(const char* bytes, int n) { return MakeCsvName(DupStringN(bytes, n)); }

std::string MakeCsvName(std::string_view text) { return BlankCsvFieldText(text, true); }

std::string MakeCsvCallText(const char* bytes, int n) { return BlankCsvFieldText(DupStringN(bytes, n), false); }

std::string_view SkipUtf8Bom(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

std::string CsvLowerCase(std::string_view text)
{
    std::string s(text);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (IsSjisLeadByte(c) && i + 1 < s.size()) {
            // Full-width A..Z (0x82 0x60..0x79) -> a..z (0x82 0x81..0x9A).
            const auto t = static_cast<unsigned char>(s[i + 1]);
            if (c == 0x82 && t >= 0x60 && t <= 0x79)
                s[i + 1] = static_cast<char>(t + 0x21);
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return s;
}

std::string CsvTrim(std::string_view text)
{
    std::string s(text);
    return TrimBlanks(s);
}
