// Build-time generator of the selection lists of the built-in catalogs.
//
//   sellist_gen <en.cat> <ja.cat> <sellists.txt> <en out> <ja out>
//
// Writes each language file followed by the selection lists described in
// sellists.txt (UTF-8), so that catalog_gen compiles them into the tables.
// Each list KEY becomes three sections in both languages:
//
//   #KEY_Style        the list's style line (default: empty)
//   #KEY_BasicCell    {($Basic)($bMn)}
//   #KEY_Cells        one line per row of items, "#" after the last
//
// An item is "{S(%CELL[value])}text" (or "{S(%CELL[value]:key)}text" when the
// item has a key text, which is then the text its cell shows). With several
// columns the items fill the columns one after the other and the cells of a
// row are separated by "|{($iSp)!S!W}|".
//
// Source lines (leading blanks ignored; ';' starts a comment line):
//   @list KEY [item=CELL] [cols=N] [ansi] [link] [sorted] [style=TEXT]
//   VALUE[:KEY] EN [| JA]        one item; JA "=" or missing: the English text
//   @range FROM TO EN [| JA]     items FROM..TO; in the texts {n}, {n+K}, {n-K}
//                                 is the value (plus or minus K), {02n} the
//                                 value with two digits, {A} the letter A for
//                                 FROM, B for FROM + 1 ...
//   @each FROM TEXT TEXT ...     items FROM, FROM + 1 ... with these texts (both languages)
//   @copy KEY                    the items of an earlier list
// Flags: ansi writes the degree, multiplication and plus-minus signs as the
// single bytes they have on a Western system (the list for non-Japanese
// systems); link gives every item its text as key text too; sorted orders
// the items by value.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Item {
    int value = 0;
    bool hasKey = false;
    std::string key;
    std::string en;
    std::string ja;
};

struct List {
    std::string key;
    std::string cell = "Flex0";
    int cols = 1;
    bool ansi = false;
    bool link = false;
    bool sorted = false;
    std::string style;
    std::vector<Item> items;
    int line = 0;
};

std::string g_path;

[[noreturn]] void Fail(int line, const std::string& what)
{
    std::cerr << g_path << ":" << line << ": error: " << what << "\n";
    std::exit(1);
}

std::string Trim(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

bool ParseInt(const std::string& s, int& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0')
        return false;
    out = static_cast<int>(v);
    return true;
}

// "EN | JA" -> both texts; JA missing or "=" is EN.
void SplitTexts(const std::string& text, std::string& en, std::string& ja)
{
    const std::size_t bar = text.find(" | ");
    en = Trim(bar == std::string::npos ? text : text.substr(0, bar));
    ja = bar == std::string::npos ? en : Trim(text.substr(bar + 3));
    if (ja == "=")
        ja = en;
}

// Expands {n}, {n+K}, {n-K}, {02n} and {A} for value n of a range from `from`.
std::string Expand(const std::string& fmt, int n, int from, int line)
{
    std::string out;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '{') {
            out += fmt[i];
            continue;
        }
        const std::size_t close = fmt.find('}', i);
        if (close == std::string::npos)
            Fail(line, "unclosed { in " + fmt);
        const std::string spec = fmt.substr(i + 1, close - i - 1);
        i = close;
        if (spec == "A") {
            out += static_cast<char>('A' + n - from);
            continue;
        }
        std::size_t p = 0;
        int width = 0;
        if (spec.size() > 2 && spec[0] == '0' && spec[1] >= '1' && spec[1] <= '9') {
            width = spec[1] - '0';
            p = 2;
        }
        if (p >= spec.size() || spec[p] != 'n')
            Fail(line, "bad field {" + spec + "}");
        int v = n;
        if (p + 1 < spec.size()) {
            int k = 0;
            if (!ParseInt(spec.substr(p + 2), k) || (spec[p + 1] != '+' && spec[p + 1] != '-'))
                Fail(line, "bad field {" + spec + "}");
            v += spec[p + 1] == '+' ? k : -k;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
    }
    return out;
}

// A caption for cell markup: the characters that markup reads specially are
// escaped, outer blanks kept as hard blanks. Braces cannot be escaped.
std::string Caption(const std::string& text, int line)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}')
            Fail(line, "braces cannot stand in an item text: " + text);
        if (c == '|' || c == '\\')
            out += '\\';
        if (c == ' ' && (i == 0 || i + 1 == text.size())) {
            out += "\\_";
            continue;
        }
        out += c;
    }
    return out;
}

// A key text for cell markup: the characters that end or split a reference escaped.
std::string KeyText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ')' || c == '.' || c == '\\' || c == '|')
            out += '\\';
        out += c;
    }
    return out;
}

// The degree, multiplication and plus-minus signs as the UTF-8 characters
// whose CP932 byte is the Western one (0xB0, 0xD7, 0xB1).
std::string ToAnsiSigns(const std::string& text)
{
    static const std::pair<const char*, const char*> kSigns[] = {
        {"\xC2\xB0", "\xEF\xBD\xB0"},  // degree -> U+FF70 (0xB0)
        {"\xC3\x97", "\xEF\xBE\x97"},  // multiplication -> U+FF97 (0xD7)
        {"\xC2\xB1", "\xEF\xBD\xB1"},  // plus-minus -> U+FF71 (0xB1)
    };
    std::string out = text;
    for (const auto& [from, to] : kSigns)
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 3))
            out.replace(at, 2, to);
    return out;
}

// A list is complete: it must have items, and a sorted one is put in order
// (before a later list copies it).
void Finish(List& list)
{
    if (list.items.empty())
        Fail(list.line, "list " + list.key + " has no items");
    if (list.sorted)
        std::stable_sort(list.items.begin(), list.items.end(),
                         [](const Item& a, const Item& b) { return a.value < b.value; });
}

std::vector<List> ReadSource(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::cerr << path << ": error: cannot open\n";
        std::exit(1);
    }
    std::vector<List> lists;
    std::map<std::string, std::size_t> byKey;
    std::string raw;
    int number = 0;
    while (std::getline(f, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.rfind("@list ", 0) == 0) {
            if (!lists.empty())
                Finish(lists.back());
            List list;
            list.line = number;
            std::string rest = line.substr(6);
            const std::size_t styleAt = rest.find("style=");
            if (styleAt != std::string::npos) {
                list.style = rest.substr(styleAt + 6);
                rest = rest.substr(0, styleAt);
            }
            const std::vector<std::string> w = Words(rest);
            if (w.empty())
                Fail(number, "@list without a key");
            list.key = w[0];
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (w[i].rfind("item=", 0) == 0)
                    list.cell = w[i].substr(5);
                else if (w[i].rfind("cols=", 0) == 0 && ParseInt(w[i].substr(5), list.cols) && list.cols > 0)
                    continue;
                else if (w[i] == "ansi")
                    list.ansi = true;
                else if (w[i] == "link")
                    list.link = true;
                else if (w[i] == "sorted")
                    list.sorted = true;
                else
                    Fail(number, "unknown list option " + w[i]);
            }
            if (!byKey.emplace(list.key, lists.size()).second)
                Fail(number, "list " + list.key + " defined twice");
            lists.push_back(std::move(list));
            continue;
        }
        if (lists.empty())
            Fail(number, "item before the first @list");
        List& list = lists.back();
        if (line.rfind("@copy ", 0) == 0) {
            const auto it = byKey.find(Trim(line.substr(6)));
            if (it == byKey.end() || it->second == lists.size() - 1)
                Fail(number, "@copy of an unknown list");
            const std::vector<Item> copied = lists[it->second].items;
            list.items.insert(list.items.end(), copied.begin(), copied.end());
        } else if (line.rfind("@range ", 0) == 0) {
            std::istringstream in(line.substr(7));
            int from = 0, to = 0;
            std::string a, b;
            in >> a >> b;
            if (!ParseInt(a, from) || !ParseInt(b, to) || to < from)
                Fail(number, "bad @range bounds");
            std::string rest;
            std::getline(in, rest);
            std::string en, ja;
            SplitTexts(rest, en, ja);
            for (int n = from; n <= to; ++n)
                list.items.push_back({n, false, {}, Expand(en, n, from, number), Expand(ja, n, from, number)});
        } else if (line.rfind("@each ", 0) == 0) {
            const std::vector<std::string> w = Words(line.substr(6));
            int from = 0;
            if (w.empty() || !ParseInt(w[0], from))
                Fail(number, "bad @each start");
            for (std::size_t i = 1; i < w.size(); ++i)
                list.items.push_back({from + static_cast<int>(i) - 1, false, {}, w[i], w[i]});
        } else {
            const std::size_t blank = line.find(' ');
            const std::string head = line.substr(0, blank);
            Item item;
            const std::size_t colon = head.find(':');
            if (!ParseInt(head.substr(0, colon), item.value))
                Fail(number, "an item begins with its value");
            if (colon != std::string::npos) {
                item.hasKey = true;
                item.key = head.substr(colon + 1);
            }
            SplitTexts(blank == std::string::npos ? std::string() : line.substr(blank + 1), item.en, item.ja);
            list.items.push_back(std::move(item));
        }
    }
    if (!lists.empty())
        Finish(lists.back());
    return lists;
}

void WriteList(std::ostream& out, const List& list, bool japanese)
{
    out << "#" << list.key << "_Style\n" << list.style << "\n";
    out << "#" << list.key << "_BasicCell\n{($Basic)($bMn)}\n\n";
    out << "#" << list.key << "_Cells\n";
    const std::size_t n = list.items.size();
    const std::size_t cols = static_cast<std::size_t>(list.cols);
    const std::size_t rows = (n + cols - 1) / cols;
    for (std::size_t r = 0; r < rows; ++r) {
        std::string line;
        for (std::size_t c = 0; c < cols; ++c) {
            const std::size_t i = c * rows + r;
            if (i >= n)
                break;
            const Item& item = list.items[i];
            std::string text = japanese ? item.ja : item.en;
            if (list.ansi)
                text = ToAnsiSigns(text);
            if (c > 0)
                line += "|{($iSp)!S!W}|";
            line += "{S(%" + list.cell + "[" + std::to_string(item.value) + "]";
            if (item.hasKey)
                line += ":" + KeyText(item.key);
            else if (list.link)
                line += ":" + KeyText(text);
            line += ")}" + Caption(text, list.line);
        }
        out << line << "\n";
    }
    out << "#\n\n";
}

// The language file as it is, with a line end after its last line.
void CopyFile(std::ostream& out, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": error: cannot open\n";
        std::exit(1);
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out << text;
    if (!text.empty() && text.back() != '\n')
        out << "\n";
}

bool WriteLanguage(const std::string& base, const std::vector<List>& lists, bool japanese, const std::string& path)
{
    std::ostringstream out;
    CopyFile(out, base);
    for (const List& list : lists)
        WriteList(out, list, japanese);
    std::ofstream f(path, std::ios::binary);
    f << out.str();
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: sellist_gen en.cat ja.cat sellists.txt en.out ja.out\n";
        return 2;
    }
    g_path = argv[3];
    const std::vector<List> lists = ReadSource(argv[3]);
    if (!WriteLanguage(argv[1], lists, false, argv[4]) || !WriteLanguage(argv[2], lists, true, argv[5]))
        return 1;
    return 0;
}
