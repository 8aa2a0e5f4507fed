// The compiled-in catalogs: structure, language choice, and every catalog key
// that the program's sources ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"

namespace {

// A key line starts with '#' and has at least one more character, so the lone "#" that ends a help
// list is not a key. Keys are returned without the '#'.
std::vector<std::string> KeysOf(const CatalogTable& t)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < t.count; ++i)
        if (t.lines[i][0] == '#' && t.lines[i][1] != '\0')
            keys.push_back(t.lines[i] + 1);
    return keys;
}

// The three language tables that share one key set. The help table has keys of its own and is
// checked separately.
const CatalogTableId kLanguageTables[] = {CatalogTableId::Japanese, CatalogTableId::JapaneseEnglishMenus,
                                          CatalogTableId::English};

// The source folders: the first word of each line of cmake/layers.txt that
// is not a comment.
std::vector<std::string> SourceFolders(const std::filesystem::path& root)
{
    // A missing file yields an empty list, which the size check in the caller then reports.
    std::ifstream f(root / "cmake" / "layers.txt");
    std::vector<std::string> folders;
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream words(line);
        std::string folder;
        // Blank lines yield no word, and lines whose first word starts with '#' are comments.
        if (words >> folder && folder[0] != '#')
            folders.push_back(folder);
    }
    return folders;
}

// Keys asked for by the sources: string literals that are a whole key.
std::set<std::string> KeysAskedForBySources()
{
    namespace fs = std::filesystem;
    // PG_SOURCE_ROOT names the root of the source tree that is scanned.
    const fs::path root = PG_SOURCE_ROOT;
    // The literal must be a whole key starting with GI_ or CellModel_ and ending in a letter or
    // digit. So "GI_Menu_Main" counts, while a prefix such as "GI_Sheet_" that code completes
    // later does not.
    const std::regex literal("\"((GI_|CellModel_)[A-Za-z0-9_]*[A-Za-z0-9])\"");
    std::set<std::string> keys;
    const std::vector<std::string> folders = SourceFolders(root);
    // Fewer than six folders means the layers file was missing or nearly empty, which would make
    // the scan prove nothing.
    EXPECT_GT(folders.size(), 5u) << "no source folders in cmake/layers.txt";
    for (const std::string& dir : folders) {
        // Folders listed but not present are skipped rather than failing the scan.
        if (!fs::exists(root / dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::ifstream f(entry.path());
            std::stringstream buf;
            buf << f.rdbuf();
            const std::string text = buf.str();
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                keys.insert((*it)[1].str());
        }
    }
    return keys;
}

}  // namespace

TEST(Catalog, LanguageTablesHaveTheSameKeysInTheSameOrderAndEndMarker)
{
    const auto a = KeysOf(BuiltinCatalog(CatalogTableId::Japanese));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.back(), "End_Of_Ovl");
    // The first line of a table is empty; it comes before the first key.
    EXPECT_STREQ(BuiltinCatalog(CatalogTableId::Japanese).lines[0], "");
    EXPECT_EQ(KeysOf(BuiltinCatalog(CatalogTableId::JapaneseEnglishMenus)), a);
    EXPECT_EQ(KeysOf(BuiltinCatalog(CatalogTableId::English)), a);
    EXPECT_EQ(KeysOf(BuiltinCatalog(CatalogTableId::HelpTopics)).back(), "End_Of_Ovl");
}

TEST(Catalog, EveryKeyTheSourcesAskForIsInEveryTable)
{
    const std::set<std::string> asked = KeysAskedForBySources();
    // A key known to appear in the sources guards against a scan that silently found nothing.
    EXPECT_TRUE(asked.count("GI_AppItem_CellName_to_ContextID")) << "the source scan found nothing";
    const auto helpKeys = KeysOf(BuiltinCatalog(CatalogTableId::HelpTopics));
    for (CatalogTableId id : kLanguageTables) {
        const auto keys = KeysOf(BuiltinCatalog(id));
        const std::set<std::string> have(keys.begin(), keys.end());
        // A sheet or menu name counts when its sections exist.
        auto exists = [&](const std::string& k) {
            for (const char* suffix : {"", "_Style", "_BasicCell", "_Cells", "_Body"})
                if (have.count(k + suffix))
                    return true;
            return std::count(helpKeys.begin(), helpKeys.end(), k) > 0;
        };
        for (const std::string& k : asked)
            EXPECT_TRUE(exists(k)) << "catalog key " << k << " missing from table " << static_cast<int>(id);
    }
}

// These fixed settings must be the same in every language table; index picks the line after the
// key, so index 1 is the second line.
TEST(Catalog, FixedSettings)
{
    struct Case {
        const char* key;
        int index;
        const char* value;
    };
    const Case cases[] = {
        {"GI_Sys_AppTitle", 0, "PG-7700AX"},
        {"GI_Version_Default", 0, "1.10"},
        {"GI_Version_File", 0, "PG7700AX.dat"},
        {"GI_Sys_MyHelpFile", 0, "PG7700AX_ENG.chm"},
        {"GI_Sys_MyHelpFile", 1, "PG7700AX_JPN.chm"},
        {"GI_Sys_SrchDllFile", 0, "PortSeek.dll"},
        {"GI_Sys_USBDeviceName", 0, "HT-7700AX"},
        {"GI_Sys_TreeChangeDelay", 0, "200"},
        {"GI_Sys_Printer_Margins", 0, "15,10,5,5"},
        {"GI_Sys_Printer_FrameFont", 0, "14"},
        {"GI_Sys_HtmlHelp_Popup_Width", 0, "300"},
        {"GI_Sys_HtmlHelp_Popup_Height", 0, "300"},
        {"GI_Sys_Dialog_FOpen", 0, "vqd"},
        {"GI_Sys_Dialog_FSave", 0, "vqd"},
        {"GI_Sys_Dialog_FExport", 0, "csv"},
    };
    for (CatalogTableId id : kLanguageTables) {
        cmcGTex cat;
        cat.SetSource(BuiltinCatalog(id));
        for (const Case& c : cases)
            EXPECT_EQ(cat.GetLine(c.key, c.index), c.value) << c.key;
        // Formatting the title-with-revision text with one argument must leave no "%" placeholder
        // behind.
        EXPECT_EQ(FormatCatalogText(cat.GetText("GI_Sys_AppTitleRev"), {std::string("1.10")}).find("%"),
                  std::string::npos);
    }
}

// With the option on, the system language picks between Japanese and Japanese with English menus.
// With the option off, English is chosen whatever the system language.
TEST(Catalog, SelectCatalogChoosesByOptionAndSystemLanguage)
{
    struct Case {
        bool option, system;
        CatalogTableId table;
    };
    const Case cases[] = {
        {true, true, CatalogTableId::Japanese},
        {true, false, CatalogTableId::JapaneseEnglishMenus},
        {false, true, CatalogTableId::English},
        {false, false, CatalogTableId::English},
    };
    for (const Case& c : cases) {
        cmcGTex cat;
        SelectCatalog(cat, c.option, c.system);
        cmcGTex expected;
        expected.SetSource(BuiltinCatalog(c.table));
        // A filter text tells Japanese from English, a caption table B from A.
        EXPECT_EQ(cat.GetLine("GI_Sys_Dialog_FOpen", 1), expected.GetLine("GI_Sys_Dialog_FOpen", 1));
        EXPECT_EQ(cat.GetText("GI_ProgressForm_Caption"), expected.GetText("GI_ProgressForm_Caption"))
            << static_cast<int>(c.table);
    }
    // Japanese texts are CP932 bytes.
    cmcGTex ja;
    ja.SetSource(BuiltinCatalog(CatalogTableId::Japanese));
    const std::string filter = ja.GetLine("GI_Sys_Dialog_FOpen", 1);
    EXPECT_NE(filter.find("\x83\x4e\x83\x8d\x81\x5b\x83\x93"), std::string::npos);  // "クローン"
}

// Each of the 376 entries is a cell name, a tab and a number followed by ".htm", and every name
// must be a known cell. The entry at index 376 is the lone "#" that ends the list.
TEST(Catalog, HelpTopicTableHas376CellEntriesEndedByALoneHash)
{
    cmcHelpGTex help;
    help.SetSource(BuiltinCatalog(CatalogTableId::HelpTopics));
    const std::regex entry("(CL_[A-Za-z0-9_]+)\t[0-9]+\\.htm");
    for (int i = 0; i < 376; ++i) {
        const std::string line = help.GetLine("GI_AppItem_CellName_to_ContextID", i);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << i << ": " << line;
        // GetCellIdByName gives kNoCell or above only for names it does not know.
        EXPECT_LT(GetCellIdByName(m[1].str()), kNoCell);  // a known cell name
    }
    EXPECT_EQ(help.GetLine("GI_AppItem_CellName_to_ContextID", 376), "#");
}
