// Look-ups of the cell and category names. The names, their ids and the name
// tables are generated from data/cells/names.txt (tools/cellnames).
#include "catalog/cellnames.h"

#include "base/hashtab.h"
#include "platform/fatal.h"

namespace {

// The ids of one name table by name.
struct NameIds {
    NameIds(const char* const* table, int count)
    {
        for (int i = 0; i < count; ++i)
            hash.Add(table[i], i);
    }
    cmcHash hash;
};

int LookUp(const std::string& name, const NameIds& ids, const char* message)
{
    const cmcHash::Entry* e = ids.hash.Find(name);
    if (!e)
        platform::Fatal(std::string(message) + "\n'" + name + "'");
    return e->value;
}

}  // namespace

// One table per kind of name, so that a category name never passes for a
// cell name; each is filled on its first look-up.
int GetCellIdByName(const std::string& name)
{
    if (name.empty())
        return kNoCell;
    static const NameIds cells(CellNameTb, kCellCount);
    return LookUp(name, cells, "Cannot use the specified cell.");
}

int GetCategoryIdByName(const std::string& name)
{
    if (name.empty())
        return kNoCategory;
    static const NameIds categories(CategoryNameTb, kCategoryCount);
    return LookUp(name, categories, "Cannot use the specified category.");
}

std::string GetCellName(int id)
{
    if (id < 0 || id >= kCellCount)
        return {};
    return CellNameTb[id];
}
