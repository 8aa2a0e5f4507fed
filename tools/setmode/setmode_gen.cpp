// Build-time generator of the set-mode cell table.
//
//   setmode_gen <setmode.txt> <out.cpp>
//
// Reads the compact description of the set-mode cells (its format is written
// at the top of data/cells/setmode.txt) and writes the rows of
// model_ui/setmode/setmode_table.h. Cell names are checked by the compiler (they are
// written as cell::NAME); everything else is checked here, and a fault stops
// the build with the file and line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr long kImageSize = 0x3EA40;

struct Row {
    std::string cell;
    int sheet = 0;
    std::string field = "Own";
    long address = -1;
    long count = 1;
    long bit = -1;
    std::string editor = "None";
    std::string listKey;
    long low = 0, high = 0, offset = 0;
    std::string variant = "None";
    long altAddress = -1;
    std::string altListKey;
    std::string filter = "None";
    std::string after = "None";
    long greyAddress = -1;
    bool greyIndexed = false;
    long greyValue = 0;
};

std::string g_where;

[[noreturn]] void Fail(const std::string& what)
{
    std::cerr << g_where << ": error: " << what << "\n";
    std::exit(1);
}

long Number(const std::string& text)
{
    if (text.empty())
        Fail("a number is missing");
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0')
        Fail("not a number: " + text);
    return v;
}

long Address(const std::string& text)
{
    const long a = Number(text);
    if (a < 0 || a >= kImageSize)
        Fail("address outside the image: " + text);
    return a;
}

void Range(const std::string& text, long& low, long& high)
{
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos)
        Fail("expected LO..HI: " + text);
    low = Number(text.substr(0, dots));
    high = Number(text.substr(dots + 2));
    if (low > high)
        Fail("empty range: " + text);
}

bool IsKey(const std::string& text)
{
    return text.rfind("GI_", 0) == 0 && text.find_first_of("\" \\") == std::string::npos;
}

std::string Key(const std::string& text)
{
    if (!IsKey(text))
        Fail("not a catalog key: " + text);
    return text;
}

void ParseField(const std::string& text, Row& row)
{
    const std::size_t plus = text.find('+');
    const std::size_t dot = text.find('.');
    row.field = dot == std::string::npos ? "Byte" : "Bit";
    if (plus != std::string::npos) {
        row.address = Address(text.substr(0, plus));
        row.count = Number(text.substr(plus + 1));
        if (row.count < 2 || row.address + row.count > kImageSize)
            Fail("bad byte count: " + text);
    } else if (dot != std::string::npos) {
        row.address = Address(text.substr(0, dot));
        row.bit = Number(text.substr(dot + 1));
        if (row.bit < 0 || row.bit > 7)
            Fail("bad bit: " + text);
    } else {
        row.address = Address(text);
    }
}

void SetVariant(Row& row, const std::string& variant, const std::string& key)
{
    if (row.variant != "None")
        Fail("two alternatives");
    row.variant = variant;
    row.altListKey = Key(key);
}

void ParseRule(const std::string& rule, Row& row)
{
    const std::size_t eq = rule.find('=');
    if (eq == std::string::npos)
        Fail("expected NAME=VALUE: " + rule);
    const std::string name = rule.substr(0, eq);
    const std::string value = rule.substr(eq + 1);
    if (name == "jsys") {
        SetVariant(row, "JapaneseSystem", value);
    } else if (name == "jenv") {
        SetVariant(row, "JapaneseEnvironment", value);
    } else if (name == "feet") {
        SetVariant(row, "FeetUnits", value);
    } else if (name == "dest38") {
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos)
            Fail("expected dest38=ADDR:KEY");
        SetVariant(row, "Destination", value.substr(colon + 1));
        row.altAddress = Address(value.substr(0, colon));
    } else if (name == "offset") {
        row.offset = Number(value);
    } else if (name == "filter") {
        if (value != "gps-autotx")
            Fail("unknown filter: " + value);
        row.filter = "GpsAutoTx";
    } else if (name == "grey") {
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos)
            Fail("expected grey=ADDR:V");
        std::string address = value.substr(0, colon);
        row.greyIndexed = !address.empty() && address.back() == '+';
        if (row.greyIndexed)
            address.pop_back();
        row.greyAddress = Address(address);
        row.greyValue = Number(value.substr(colon + 1));
    } else if (name == "then") {
        if (value == "redraw")
            row.after = "RedrawAll";
        else if (value == "picture")
            row.after = "PictureChanged";
        else if (value == "gps-sentences")
            row.after = "GpsSentences";
        else
            Fail("unknown follow-up: " + value);
    } else {
        Fail("unknown rule: " + rule);
    }
}

Row ParseRow(const std::vector<std::string>& words, int sheet)
{
    Row row;
    row.cell = words[0];
    row.sheet = sheet;
    if (row.cell.rfind("CL_", 0) != 0)
        Fail("not a cell name: " + row.cell);
    if (words.size() == 2 && words[1] == "own")
        return row;
    if (words.size() < 4)
        Fail("expected CELL FIELD EDITOR ARGUMENT");
    ParseField(words[1], row);
    const std::string& editor = words[2];
    if (editor == "list") {
        row.editor = "List";
        row.listKey = Key(words[3]);
    } else if (editor == "number" || editor == "hex" || editor == "picker") {
        row.editor = editor == "number" ? "Number" : editor == "hex" ? "Hex" : "Picker";
        Range(words[3], row.low, row.high);
        if (row.low < 0 || row.high > 255)
            Fail("a byte holds 0..255: " + words[3]);
    } else {
        Fail("unknown editor: " + editor);
    }
    for (std::size_t i = 4; i < words.size(); ++i)
        ParseRule(words[i], row);
    if (row.variant != "None" && row.editor != "List")
        Fail("an alternative list needs a list");
    return row;
}

std::string Quoted(const std::string& s) { return s.empty() ? "nullptr" : "\"" + s + "\""; }

void Write(const std::string& path, const std::vector<std::string>& sheets, const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "// Generated by tools/setmode from data/cells/setmode.txt. Do not edit.\n"
           "#include \"catalog/cellnames.h\"\n"
           "#include \"model_ui/setmode/setmode_table.h\"\n\n"
           "namespace {\n\n"
           "constexpr const char* kSheets[] = {\n";
    for (const std::string& s : sheets)
        out << "    \"" << s << "\",\n";
    out << "};\n\n"
           "constexpr stSetModeRow kRows[] = {\n";
    for (const Row& r : rows) {
        out << "    {cell::" << r.cell << ", " << r.sheet << ", SetModeField::" << r.field << ", " << r.address << ", "
            << r.count << ", " << r.bit << ", SetModeEditor::" << r.editor << ", " << Quoted(r.listKey) << ", " << r.low
            << ", " << r.high << ", " << r.offset << ", SetModeVariant::" << r.variant << ", " << r.altAddress << ", "
            << Quoted(r.altListKey) << ", SetModeFilter::" << r.filter << ", SetModeAfter::" << r.after << ", "
            << r.greyAddress << ", " << (r.greyIndexed ? "true" : "false") << ", " << r.greyValue << "},\n";
    }
    out << "};\n\n"
           "}  // namespace\n\n"
           "std::span<const stSetModeRow> SetModeTable() { return kRows; }\n"
           "std::span<const char* const> SetModeSheetKeys() { return kSheets; }\n";
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    if (!file) {
        g_where = path;
        Fail("cannot write");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: setmode_gen setmode.txt out.cpp\n";
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path);
    if (!in) {
        g_where = path;
        Fail("cannot open");
    }
    std::vector<std::string> sheets;
    std::vector<Row> rows;
    std::set<std::string> cells;
    bool unplaced = false;  // after [-]: rows of cells no sheet places
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        g_where = path + ":" + std::to_string(number);
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty())
            continue;
        if (w[0].front() == '[') {
            if (w.size() != 1 || w[0].back() != ']')
                Fail("expected [SHEET KEY] or [-]");
            const std::string key = w[0].substr(1, w[0].size() - 2);
            if (key == "-") {
                unplaced = true;
            } else if (unplaced || !IsKey(key)) {
                Fail(unplaced ? "a sheet after [-]" : "expected [SHEET KEY] or [-]");
            } else {
                sheets.push_back(key);
            }
            continue;
        }
        if (sheets.empty() && !unplaced)
            Fail("a row before the first [SHEET]");
        Row row = ParseRow(w, unplaced ? -1 : static_cast<int>(sheets.size()) - 1);
        if (!cells.insert(row.cell).second)
            Fail("cell given twice: " + row.cell);
        rows.push_back(std::move(row));
    }
    Write(argv[2], sheets, rows);
    return 0;
}
