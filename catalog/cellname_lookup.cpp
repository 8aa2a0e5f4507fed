// Look-ups of the cell and category names. The names, their ids and the name
// tables are generated from data/cells/names.txt (tools/cellnames).
#include "catalog/cellnames.h"

#include "base/hashtab.h"
#include "platform/fatal.h"

namespace {

// One table per kind of name, so that a category name never passes for a
// cell name; each is filled on its first look-up.
int LookUp(const std::string& name, const char* const* table, int count, cmcHash& hash, bool& filled,
           const char* message)
{
    if (!filled) {
        filled = true;
        for (int i = 0; i < count; ++i)
            hash.Add(table[i], i);
    }
    const cmcHash::Entry* e = hash.Find(name);
    if (!e)
        platform::Fatal(std::string(message) + "\n'" + name + "'");
    return e->value;
}

cmcHash& CellHash()
{
    static cmcHash hash;
    return hash;
}

cmcHash& CategoryHash()
{
    static cmcHash hash;
    return hash;
}

bool g_cellsFilled = false;
bool g_categoriesFilled = false;

}  // namespace

int GetCellIdByName(const std::string& name)
{
    if (name.empty())
        return kNoCell;
    return LookUp(name, CellNameTb, kCellCount, CellHash(), g_cellsFilled, "Cannot use the specified cell.");
}

int GetCategoryIdByName(const std::string& name)
{
    if (name.empty())
        return kNoCategory;
    return LookUp(name, CategoryNameTb, kCategoryCount, CategoryHash(), g_categoriesFilled, "Cannot use the specified category.");
}

std::string GetCellName(int id)
{
    if (id < 0 || id >= kCellCount)
        return {};
    return CellNameTb[id];
}
