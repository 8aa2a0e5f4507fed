// The main window's data: in every language table the tree, the menus and the
// tool bar parse, every tree node opens a sheet whose sections exist, the node
// ids are those the model relies on, the main menu carries every command, and
// the 28 icons load at their sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/form_icons.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "ui/sheet/sheet.h"

namespace {

// One line of a "_Body" section, as ReadBody splits it. For example "  +Foo" gives depth 2 and
// markup "Foo", while a line of three spaces and no "+" gives depth 3 and empty markup.
struct BodyLine {
    int depth;
    std::string markup;
};

// A "_Body" section up to its first "#" line: depth = characters before the
// first "+", markup = the text after it.
std::vector<BodyLine> ReadBody(cmcGTex& catalog, const std::string& name)
{
    std::vector<BodyLine> body;
    // The loop has no upper bound and stops only on a line starting with "#". An empty line does
    // not stop it; it becomes an entry of depth 0 with empty markup.
    for (int i = 0;; ++i) {
        const std::string line = catalog.GetLine(name + "_Body", i);
        if (!line.empty() && line[0] == '#')
            break;
        const std::size_t plus = line.find('+');
        if (plus == std::string::npos)
            body.push_back({static_cast<int>(line.size()), ""});
        else
            body.push_back({static_cast<int>(plus), line.substr(plus + 1)});
    }
    return body;
}

// A sheet name counts as existing only when all three of its sections are keys in the catalog.
bool HasSheetSections(cmcGTex& catalog, const std::string& sheet)
{
    return catalog.HasKey(sheet + "_Style") && catalog.HasKey(sheet + "_BasicCell")
           && catalog.HasKey(sheet + "_Cells");
}

// The node id of a call text: its field 1 as a number, -1 when there is none.
int NodeId(const std::string& call)
{
    // For "[St_UrList]GI_Sheet_You_Callsign,146,UrCH" field 1 is "146", which gives 146.
    // "GI_Sheet_TopPage" has no field 1, and a field such as " 3" holds a non-digit, so both give
    // -1.
    const std::optional<std::string> field = GetField(call, ',', 1);
    if (!field || field->empty() || field->find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(*field);
}

// Runs once per built-in catalog table. SetUp loads that table into catalog_, which every helper
// below reads.
class MainWindowData : public ::testing::TestWithParam<CatalogTableId> {
protected:
    void SetUp() override { catalog_.SetSource(BuiltinCatalog(GetParam())); }

    struct Node {
        int depth;
        cmcCellObj cell;
    };

    std::vector<Node> TreeNodes()
    {
        cmcCellObj basic;
        // The basic cell is passed to each line's Parse as its defaults, so every node is parsed
        // against the same BasicCell section.
        basic.Parse(catalog_.GetText("GI_Tree_Main_BasicCell"), nullptr, nullptr);
        std::vector<Node> nodes;
        for (const BodyLine& line : ReadBody(catalog_, "GI_Tree_Main")) {
            Node node{line.depth, {}};
            node.cell.Parse(line.markup, nullptr, &basic);
            node.cell.parent = nullptr;
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

    // The cell ids of a menu's items, sub-items included; every line parses.
    std::vector<int> MenuCells(const std::string& name)
    {
        cmcCellObj basic;
        basic.Parse(catalog_.GetText(name + "_BasicCell"), nullptr, nullptr);
        std::vector<int> ids;
        // The EXPECT inside runs for every line, so calling this only for its checks (as the tree
        // test does for pop-up menus) still verifies the menu.
        for (const BodyLine& line : ReadBody(catalog_, name)) {
            cmcCellObj cell;
            cell.Parse(line.markup, nullptr, &basic);
            EXPECT_FALSE(cell.GetCaption().empty()) << name << ": " << line.markup;
            ids.push_back(cell.cellId);
        }
        return ids;
    }

    cmcGTex catalog_;
};

TEST_P(MainWindowData, EveryTreeNodeOpensAnExistingSheetAndCarriesItsNodeId)
{
    const std::vector<Node> nodes = TreeNodes();
    ASSERT_FALSE(nodes.empty());
    // The top page must be the first node and sit at depth 0.
    EXPECT_EQ(nodes.front().depth, 0);
    EXPECT_EQ(nodes.front().cell.GetKeyText(), "GI_Sheet_TopPage");

    std::set<int> expected = {1,   102, 103, 104, 105, 106, 117, 118, 145, 146, 147, 148, 200, 201,
                              210, 211, 213, 215, 216, 218, 220, 223, 250, 251, 300, 310, 320};
    // Each pair is an inclusive range; for example 107..116 adds ten ids.
    for (const auto& [first, last] : {std::pair{107, 116}, {119, 144}, {149, 198}, {252, 278}})
        for (int id = first; id <= last; ++id)
            expected.insert(id);

    std::set<int> ids;
    std::set<std::string> calls;
    int previousDepth = 0;
    for (const Node& node : nodes) {
        const std::string& call = node.cell.GetKeyText();
        SCOPED_TRACE(call);
        EXPECT_EQ(node.cell.cellId, cell::CallSheet);
        // A node may be at most one level deeper than the node above it, so every child follows
        // its parent; depth may drop by any amount.
        EXPECT_LE(node.depth, previousDepth + 1) << "a node deeper than one level below the one above it";
        previousDepth = node.depth;
        // insert().second is false when the call text was already seen.
        EXPECT_TRUE(calls.insert(call).second) << "two nodes with one call text";
        EXPECT_TRUE(HasSheetSections(catalog_, SplitSheetCall(call).name));
        const std::string popup = node.cell.GetPopupMenuName(0);
        if (!popup.empty()) {
            EXPECT_TRUE(catalog_.HasKey(popup + "_BasicCell") && catalog_.HasKey(popup + "_Body")) << popup;
            // The returned ids are not needed; the call checks that every item of the pop-up menu
            // has a caption.
            MenuCells(popup);
        }
        // Nodes without a numeric field 1 take no part in the id check. Other ids are compared
        // exactly against `expected`, so a missing, extra or repeated id fails.
        if (const int id = NodeId(call); id >= 0) {
            EXPECT_TRUE(ids.insert(id).second) << "node id " << id << " twice";
        }
        EXPECT_GE(node.cell.imageIndex, 0);
        EXPECT_LT(node.cell.imageIndex, static_cast<int>(kTreeImageHolders.size()));
    }
    EXPECT_EQ(ids, expected);

    // The memory groups are added at run time under the node the model
    // names, with the model's group-node markup.
    EXPECT_TRUE(calls.count(catalog_.GetLine("GI_MemoryGrpOpe_SearchTreeNode", 0)));
    cmcCellObj group;
    // The first three characters of the formatted text are dropped before parsing. The result must
    // be a sheet call whose sheet sections and pop-up menu exist.
    group.Parse(FormatCatalogText(catalog_.GetText("GI_MemoryGrpOpe_AddTreeNode"), {"00:", 2, 2, 0}).substr(3),
                nullptr, nullptr);
    EXPECT_EQ(group.cellId, cell::CallSheet);
    EXPECT_TRUE(HasSheetSections(catalog_, SplitSheetCall(group.GetKeyText()).name));
    EXPECT_TRUE(catalog_.HasKey(group.GetPopupMenuName(0) + "_Body"));

    // The warning check marks the nodes by their call texts.
    for (int i = 0;; ++i) {
        const std::string line = catalog_.GetLine("GI_WarningCheckList", i);
        if (!line.empty() && line[0] == '#')
            break;
        cmcCellObj check;
        check.Parse(line, nullptr, nullptr);
        EXPECT_TRUE(calls.count(check.GetKeyText())) << line;
    }
}

TEST_P(MainWindowData, MainMenuCarriesEveryMainCommandAndToolBarUsesItsImages)
{
    std::vector<int> cells = MenuCells("GI_Menu_Main");
    std::set<int> commands;
    // CL_Null items are left out before comparing, so only real commands count.
    for (int id : cells)
        if (id != cell::CL_Null)
            commands.insert(id);
    std::set<int> expected;
    // This takes every id from File_New to Help_Contents inclusive, so the main menu must carry
    // exactly that contiguous run of ids, apart from Edit_Top.
    for (int id = cell::CL_Menu_File_New; id <= cell::CL_Help_Contents; ++id)
        if (id != cell::CL_Menu_Edit_Top)  // filled by a sheet's pop-up menu; no catalog uses it
            expected.insert(id);
    EXPECT_EQ(commands, expected);

    cmcCellObj basic;
    basic.Parse(catalog_.GetText("GI_ToolBar_Main_BasicCell"), nullptr, nullptr);
    int buttons = 0;
    for (int i = 0;; ++i) {
        const std::string line = catalog_.GetLine("GI_ToolBar_Main_Body", i);
        if (!line.empty() && line[0] == '#')
            break;
        cmcCellObj button;
        button.Parse(line, nullptr, &basic);
        // Captions "-" and "/" are skipped and not counted as buttons.
        if (button.GetCaption() == "-" || button.GetCaption() == "/")
            continue;
        ++buttons;
        // Each button must be one of the main-menu commands and must use an image index inside the
        // tool-bar holder list.
        EXPECT_TRUE(expected.count(button.cellId)) << line;
        EXPECT_GE(button.imageIndex, 0) << line;
        EXPECT_LT(button.imageIndex, static_cast<int>(kToolBarImageHolders.size())) << line;
    }
    EXPECT_GE(buttons, 5);
}

// Each list sheet's rows open their pop-up menu, which offers the row
// commands of that list and no other.
TEST_P(MainWindowData, EveryListSheetOffersItsRowCommands)
{
    using namespace cell;
    // `all` also filters the menu, so pop-up items that are not row commands are ignored. The
    // remaining items must match the sheet's set exactly, with nothing missing and nothing extra.
    const std::set<int> all = {CL_PMenu_Copy,  CL_PMenu_Paste,  CL_PMenu_CarryUp, CL_PMenu_CarryDown,
                               CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_Insert};
    std::set<int> noClear = all;
    noClear.erase(CL_PMenu_Clear);
    const std::set<int> callList = {CL_PMenu_Copy, CL_PMenu_Paste, CL_PMenu_CarryUp, CL_PMenu_CarryDown, CL_PMenu_Clear};
    const std::set<int> groups = {CL_PMenu_CarryUp, CL_PMenu_CarryDown, CL_PMenu_Clear, CL_PMenu_Delete, CL_PMenu_Insert};
    const std::set<int> deleteOnly = {CL_PMenu_Delete};
    const std::vector<std::pair<std::string, const std::set<int>*>> sheets = {
        {"GI_Sheet_MemoryCH", &all},          {"GI_Sheet_SkipCH", &all},
        {"GI_Sheet_CallCh", &callList},       {"GI_Sheet_MemoryGrpOpe", &groups},
        {"GI_Sheet_ScanEdge", &all},          {"GI_Sheet_ScanLink", &deleteOnly},
        {"GI_Sheet_Radio_Fm", &noClear},      {"GI_Sheet_GPS_BankCH", &all},
        {"GI_Sheet_RepeaterList", &noClear},  {"GI_Sheet_You_Callsign", &noClear},
        {"GI_Sheet_TxHisFromDv", &deleteOnly}, {"GI_Sheet_TxHisFromFm", &deleteOnly},
        {"GI_Sheet_TxHisToDv", &deleteOnly},  {"GI_Sheet_TxHisRef", &deleteOnly},
        {"GI_Sheet_RxHis", &deleteOnly},
    };
    for (const auto& [sheet, commands] : sheets) {
        SCOPED_TRACE(sheet);
        cmcCellObj basic;
        basic.Parse(catalog_.GetText(sheet + "_BasicCell"), nullptr, nullptr);
        // The menu name comes from the sheet's BasicCell. Every sheet listed here must name a menu
        // there, or the ASSERT ends that case.
        const std::string menu = basic.GetPopupMenuName(0);
        ASSERT_FALSE(menu.empty());
        std::set<int> offered;
        for (int id : MenuCells(menu))
            if (all.count(id))
                offered.insert(id);
        EXPECT_EQ(offered, *commands) << menu;
    }
}

// The integer value of the parameter selects one letter of "ABC" as the instance name, so only
// values 0 to 2 give a one-letter name.
INSTANTIATE_TEST_SUITE_P(Tables, MainWindowData,
                         ::testing::Values(CatalogTableId::Japanese, CatalogTableId::JapaneseEnglishMenus,
                                           CatalogTableId::English),
                         [](const auto& info) { return std::string("ABC").substr(static_cast<int>(info.param), 1); });

TEST(MainWindowData, TreeHasTheSameNodesInEveryLanguage)
{
    // Lines are parsed without a basic cell. Each entry joins depth and call text, so the three
    // languages must match in order and in nesting, not only as a set.
    auto calls = [](CatalogTableId id) {
        cmcGTex catalog;
        catalog.SetSource(BuiltinCatalog(id));
        std::vector<std::string> list;
        for (const BodyLine& line : ReadBody(catalog, "GI_Tree_Main")) {
            cmcCellObj cell;
            cell.Parse(line.markup, nullptr, nullptr);
            list.push_back(std::to_string(line.depth) + " " + cell.GetKeyText());
        }
        return list;
    };
    const std::vector<std::string> english = calls(CatalogTableId::English);
    EXPECT_EQ(calls(CatalogTableId::Japanese), english);
    EXPECT_EQ(calls(CatalogTableId::JapaneseEnglishMenus), english);
}

TEST(FormIcons, EveryHolderLoadsAtItsSizeAndEveryListNamesHolders)
{
    std::set<std::string> holders;
    for (const stFormIcon& icon : FormIcons()) {
        // Holder names must be unique, and each icon's XPM must load as an image with an alpha
        // channel.
        EXPECT_TRUE(holders.insert(icon.holder).second) << icon.holder;
        const QImage image(icon.xpm);
        ASSERT_FALSE(image.isNull()) << icon.holder;
        EXPECT_TRUE(image.hasAlphaChannel()) << icon.holder;
    }
    // Every name in the list must be a loaded holder, and FormIconImage must return it at size x
    // size pixels.
    auto check = [&](const auto& list, int size) {
        for (const char* holder : list) {
            EXPECT_TRUE(holders.count(holder)) << holder;
            EXPECT_EQ(FormIconImage(holder).size(), QSize(size, size)) << holder;
        }
    };
    check(kTreeImageHolders, 16);
    check(kToolBarImageHolders, 16);
    check(kLargeImageHolders, 32);
    // Every listed name is a holder, and the list lengths add up to the holder count. So no holder
    // is left out of the lists unless some name appears in two of them.
    EXPECT_EQ(holders.size(), kTreeImageHolders.size() + kToolBarImageHolders.size() + kLargeImageHolders.size());
    // These two positions are the warning and error marks that the tree images use as images 5 and
    // 6.
    EXPECT_STREQ(kTreeImageHolders[5], "imgIcon_Tree_Warn_W_RB");
    EXPECT_STREQ(kTreeImageHolders[6], "imgIcon_Tree_Warn_E_RB");
    // A name that is not a holder yields a null image.
    EXPECT_TRUE(FormIconImage("imgIcon_None").isNull());
}

}  // namespace
