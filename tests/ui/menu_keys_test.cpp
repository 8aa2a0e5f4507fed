// Access keys of the menus and pop-up menus of every built-in catalog table:
// the items of one menu level, shown together, never share a key (a shared key
// only moves the highlight between them). A command item and a sub-menu of the
// same label ("&Import..." and "&Import") are alternatives: the CSV commands
// hide the one or the other by the selected sheet, never both, so they count
// as one item.
#include <QKeySequence>
#include <QMenu>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "menu_fixture.h"
#include "platform/codepage.h"
#include "ui/menus/menu.h"

namespace {

// The names of the menus a table describes ("GI_Menu_Main", "GI_PMenu_...").
std::vector<std::string> MenuNames(const CatalogTable& table)
{
    const std::string body = "_Body";
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.count; ++i) {
        const std::string line = table.lines[i];
        const bool menu = line.rfind("#GI_Menu_", 0) == 0 || line.rfind("#GI_PMenu_", 0) == 0;
        if (menu && line.size() > body.size() && line.compare(line.size() - body.size(), body.size(), body) == 0)
            names.push_back(line.substr(1, line.size() - 1 - body.size()));
    }
    return names;
}

// An item's label as the screen shows it, without the blanks around it.
QString Label(const QAction* item, bool japanese)
{
    const cmcCellObj* cell = cuiMenu::ItemCell(item);
    return cell ? platform::DecodeDisplayText(cell->GetCaption(), japanese).trimmed() : QString();
}

QString WithoutEllipsis(QString label)
{
    if (label.endsWith(QStringLiteral("...")))
        label.chop(3);
    return label;
}

class MenuKeys {
public:
    MenuKeys(cmcGTex& catalog, bool japanese) : catalog_(catalog), japanese_(japanese) {}

    // "menu > item path: Alt+X "a" and "b"" for each key two items of one
    // level of the menu share.
    std::vector<std::string> Clashes(const std::string& name)
    {
        QMenu root;
        cuiMenu menu(nullptr, &root, &catalog_, name);
        menu.Build();
        std::vector<std::string> out;
        Collect(menu, nullptr, name, out);
        return out;
    }

private:
    // A command item whose sibling sub-menu has its label.
    bool IsAlternativeOfSubMenu(const cuiMenu& menu, const QList<QAction*>& level, QAction* item) const
    {
        if (!menu.SubItems(item).isEmpty())
            return false;
        const QString label = WithoutEllipsis(Label(item, japanese_));
        for (QAction* other : level)
            if (other != item && !menu.SubItems(other).isEmpty() && WithoutEllipsis(Label(other, japanese_)) == label)
                return true;
        return false;
    }

    void Collect(const cuiMenu& menu, QAction* parent, const std::string& where, std::vector<std::string>& out) const
    {
        const QList<QAction*> level = menu.SubItems(parent);
        std::map<int, QString> owners;  // key -> the label of the first item with it
        for (QAction* item : level) {
            const QString label = Label(item, japanese_);
            if (!menu.SubItems(item).isEmpty())
                Collect(menu, item, where + " > " + label.toStdString(), out);
            if (item->isSeparator() || IsAlternativeOfSubMenu(menu, level, item))
                continue;
            const QKeySequence key = QKeySequence::mnemonic(label);
            if (key.isEmpty())
                continue;
            const auto [first, added] = owners.emplace(key[0].toCombined(), label);
            if (!added)
                out.push_back(where + ": " + key.toString().toStdString() + " \"" + first->second.toStdString() +
                              "\" and \"" + label.toStdString() + "\"");
        }
    }

    cmcGTex& catalog_;
    bool japanese_;
};

class MenuKeysTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQApp(); }
};

TEST_F(MenuKeysTest, ItemsShownTogetherNeverShareAnAccessKeyInAnyTable)
{
    const struct {
        CatalogTableId id;
        const char* name;
        bool japanese;
    } tables[] = {{CatalogTableId::Japanese, "Japanese", true},
                  {CatalogTableId::JapaneseEnglishMenus, "Japanese with English menus", true},
                  {CatalogTableId::English, "English", false}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        cmcGTex catalog;
        catalog.SetSource(BuiltinCatalog(t.id));
        const std::vector<std::string> names = MenuNames(BuiltinCatalog(t.id));
        EXPECT_GE(names.size(), 19u);
        MenuKeys keys(catalog, t.japanese);
        for (const std::string& name : names)
            for (const std::string& clash : keys.Clashes(name))
                ADD_FAILURE() << clash;
    }
}

// The check itself on a small menu: a clash on one level is found; the
// alternatives of one label, a key used again one level down, "&&" and items
// without a key are not clashes.
TEST_F(MenuKeysTest, TheCheckFindsAClashOfOneLevelOnly)
{
    const char* const lines[] = {
        "#GI_PMenu_K_BasicCell",
        "{(%CL_Null)}",
        "#GI_PMenu_K_Body",
        "+&Insert\t{(%CL_TMenu_Mch_Insert)}",
        "+Salt && &Pepper\t{(%CL_TMenu_Mch_Add)}",
        "+Recent File\t{(%CL_Menu_File_Recent[0])}",
        "+-",
        "+&Import...\t{(%CL_Menu_File_Import)}",
        "+&Import\t{(%CL_Menu_File_Import_SubMenu)}",
        " +&Group...\t{(%CL_Menu_File_Import_SubMenu_Grp)}",
        " +&Insert\t{(%CL_Menu_File_Import_SubMenu_All)}",
        "+&Print\t{(%CL_Menu_File_Print_Current)}",
        "#",
        "#END",
    };
    cmcGTex catalog;
    catalog.SetSource(lines, std::size(lines));
    const std::vector<std::string> clashes = MenuKeys(catalog, false).Clashes("GI_PMenu_K");
    ASSERT_EQ(clashes.size(), 2u);
    EXPECT_EQ(clashes[0], "GI_PMenu_K: Alt+I \"&Insert\" and \"&Import\"");
    EXPECT_EQ(clashes[1], "GI_PMenu_K: Alt+P \"Salt && &Pepper\" and \"&Print\"");
}

}  // namespace
