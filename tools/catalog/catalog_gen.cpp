// Build-time generator of the built-in catalogs.
//
//   catalog_gen <en.cat> <ja.cat> <help.cat> <out.cpp>
//
// Reads the UTF-8 catalog sources, checks that the English and Japanese files
// have the same keys in the same order, converts every line to CP932 and
// writes C++ line tables: A Japanese, B Japanese with the English menus, tool
// bars and dialog captions, C English, and H the help-topic table. Each table
// ends with "#End_Of_Ovl". Identical lines are emitted once and shared.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kEnd[] = "#End_Of_Ovl";

// What table B takes from the English catalog: the menus, pop-up menus and
// tool bars (key families) and the dialog captions (keys ending in
// "_Caption"). Everything else stays Japanese, the cell models and dialog
// layouts too: they carry the fonts and arrangement of texts that remain
// Japanese.
const char* const kEnglishFamiliesInB[] = {"GI_Menu_", "GI_PMenu_", "GI_ToolBar_"};
const char kCaptionSuffix[] = "_Caption";

struct Line {
    std::string text;  // CP932
    int number;        // 1-based line number in the source file
};

struct Source {
    std::string path;
    std::vector<Line> lines;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    std::cerr << where << ": error: " << what << "\n";
    std::exit(1);
}

bool IsKeyLine(const std::string& s) { return s.size() >= 2 && s[0] == '#'; }

std::string ToCp932(iconv_t cd, const std::string& utf8, const std::string& where)
{
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<std::size_t>(-1)) {
        const std::size_t at = utf8.size() - inLeft;
        Fail(where, std::string(errno == EILSEQ ? "character not in CP932 or bad UTF-8" : "bad UTF-8") +
                        " at byte " + std::to_string(at + 1));
    }
    out.resize(out.size() - outLeft);
    return out;
}

Source Read(const std::string& path, iconv_t cd)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        Fail(path, "cannot open");
    Source src{path, {}};
    std::string raw;
    int number = 0;
    while (std::getline(f, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
            raw.erase(0, 3);
        const std::string where = path + ":" + std::to_string(number);
        std::string text = ToCp932(cd, raw, where);
        if (text.find('\0') != std::string::npos)
            Fail(where, "zero byte in line");
        if (text.size() > 8191)
            Fail(where, "line longer than 8191 bytes");
        if (text == kEnd)
            Fail(where, "\"#End_Of_Ovl\" is added by the build; remove it");
        src.lines.push_back({std::move(text), number});
    }
    // Keys must be unique: a repeated key would never be found.
    std::map<std::string, int> seen;
    for (const Line& l : src.lines) {
        if (!IsKeyLine(l.text))
            continue;
        auto [it, added] = seen.emplace(l.text, l.number);
        if (!added)
            Fail(path + ":" + std::to_string(l.number),
                 "key " + l.text + " already at line " + std::to_string(it->second));
    }
    return src;
}

std::vector<const Line*> Keys(const Source& s)
{
    std::vector<const Line*> keys;
    for (const Line& l : s.lines)
        if (IsKeyLine(l.text))
            keys.push_back(&l);
    return keys;
}

void CheckSameKeys(const Source& en, const Source& ja)
{
    const auto ke = Keys(en), kj = Keys(ja);
    for (std::size_t i = 0; i < ke.size() && i < kj.size(); ++i)
        if (ke[i]->text != kj[i]->text)
            Fail(ja.path + ":" + std::to_string(kj[i]->number),
                 "key " + kj[i]->text + " where " + en.path + ":" + std::to_string(ke[i]->number) + " has " +
                     ke[i]->text + " (same keys in the same order required)");
    if (ke.size() != kj.size()) {
        const Source& longer = ke.size() > kj.size() ? en : ja;
        const Line* extra = ke.size() > kj.size() ? ke[kj.size()] : kj[ke.size()];
        Fail(longer.path + ":" + std::to_string(extra->number), "key " + extra->text + " missing from the other file");
    }
}

bool TakenFromEnglish(const std::string& keyLine)
{
    const std::string key = keyLine.substr(1);
    for (const char* prefix : kEnglishFamiliesInB)
        if (key.rfind(prefix, 0) == 0)
            return true;
    const std::size_t n = sizeof(kCaptionSuffix) - 1;
    return key.size() >= n && key.compare(key.size() - n, n, kCaptionSuffix) == 0;
}

// Sections as [begin, end) line ranges. The first range holds the lines
// before the first key (possibly none), so that range i + 1 is key i's
// section in both languages even when only one file has such lines.
std::vector<std::pair<std::size_t, std::size_t>> Sections(const Source& s)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        if (IsKeyLine(s.lines[i].text)) {
            out.push_back({begin, i});
            begin = i;
        }
    out.push_back({begin, s.lines.size()});
    return out;
}

std::vector<std::string> Texts(const Source& s)
{
    std::vector<std::string> out;
    for (const Line& l : s.lines)
        out.push_back(l.text);
    return out;
}

std::vector<std::string> MixedTable(const Source& en, const Source& ja)
{
    const auto se = Sections(en), sj = Sections(ja);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sj.size(); ++i) {
        const bool english = i > 0 && TakenFromEnglish(ja.lines[sj[i].first].text);
        const Source& from = english ? en : ja;
        const auto& range = english ? se[i] : sj[i];
        for (std::size_t k = range.first; k < range.second; ++k)
            out.push_back(from.lines[k].text);
    }
    return out;
}

std::string Literal(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: catalog_gen en.cat ja.cat help.cat out.cpp\n";
        return 2;
    }
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::cerr << "catalog_gen: iconv has no CP932\n";
        return 1;
    }
    const Source en = Read(argv[1], cd);
    const Source ja = Read(argv[2], cd);
    const Source help = Read(argv[3], cd);
    iconv_close(cd);
    CheckSameKeys(en, ja);

    struct Table {
        const char* name;
        std::vector<std::string> lines;
    };
    std::vector<Table> tables = {
        {"A", Texts(ja)}, {"B", MixedTable(en, ja)}, {"C", Texts(en)}, {"H", Texts(help)}};
    for (Table& t : tables)
        t.lines.push_back(kEnd);

    std::map<std::string, std::size_t> pool;
    std::vector<const std::string*> order;
    for (const Table& t : tables)
        for (const std::string& l : t.lines)
            if (pool.emplace(l, order.size()).second)
                order.push_back(&l);

    std::ostringstream o;
    o << "// Generated by catalog_gen from data/catalog; do not edit.\n"
      << "#include \"catalog/gtex.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < order.size(); ++i)
        o << "const char s" << i << "[] = " << Literal(*order[i]) << ";\n";
    for (const Table& t : tables) {
        o << "const char* const lines" << t.name << "[] = {\n";
        for (const std::string& l : t.lines)
            o << "    s" << pool[l] << ",\n";
        o << "};\n";
    }
    o << "}  // namespace\n\n"
      << "const CatalogTable& BuiltinCatalog(CatalogTableId id)\n{\n";
    for (const Table& t : tables)
        o << "    static const CatalogTable table" << t.name << "{lines" << t.name << ", sizeof lines" << t.name
          << " / sizeof lines" << t.name << "[0]};\n";
    o << "    switch (id) {\n"
      << "    case CatalogTableId::Japanese: return tableA;\n"
      << "    case CatalogTableId::JapaneseEnglishMenus: return tableB;\n"
      << "    case CatalogTableId::English: return tableC;\n"
      << "    case CatalogTableId::HelpTopics: break;\n"
      << "    }\n    return tableH;\n}\n";

    const std::string text = o.str();
    std::ofstream out(argv[4], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
