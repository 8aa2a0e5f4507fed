#pragma once
// The text form of CSV files: the separators of this system, lines split into
// fields and fields joined into lines, and the texts that go into a field.
//
// Files are CP932 bytes, one record a line, fields joined by the list
// separator. A field that holds a double quote (or, which the writers never
// produce, the separator) is written quoted, with its quotes doubled, as
// spreadsheets write it; every other field is written as it is. A separator
// or quote byte always counts as itself: neither is ever a valid second byte
// of a double-byte character, so a stray first byte before one cannot hide it.
#include <string>
#include <string_view>
#include <vector>

// The separators of CSV files: taken once at start-up from the locale by the
// controller (list ',' or ';', decimal '.' or ','; never equal).
char CsvListSeparator();
char CsvDecimalSeparator();

// Splits a line into fields at `sep`. A field is quoted only when it begins
// with a quote and its closing quote ends it (a separator or the line end
// follows); any other field, such as "Q" 4 or "open, is read as it stands.
void SplitCsvLine(std::string_view line, char sep, std::vector<std::string>& fields);

// Appends one field (quoted when it holds a quote or the separator).
void AppendCsvField(std::string& line, std::string_view text, char sep);
// Fields joined by the separator, ended with CR LF.
std::string JoinCsvLine(const std::vector<std::string>& fields, char sep);

// At most n bytes of the text up to the first zero byte; every ',', ';' and
// byte below 0x20 becomes a blank (so a field never holds a separator or a
// line end); trailing blanks removed.
std::string MakeCsvName(const char* bytes, int n);
std::string MakeCsvName(std::string_view text);
// The same for a call sign: only the bytes below 0x20 become blanks (a
// separator in one is written quoted).
std::string MakeCsvCallText(const char* bytes, int n);

// A UTF-8 byte-order mark at the start of the text is dropped.
std::string_view SkipUtf8Bom(std::string_view text);

// Lower case of ASCII and of full-width Latin letters, for the case-blind
// matches of titles and keywords.
std::string CsvLowerCase(std::string_view text);

// Blanks at both ends removed.
std::string CsvTrim(std::string_view text);
