/*
 * Adds the closing markup of generated line tables and builds private catalogs whose source is an
 * array of pointers into their own lines. A hold makes its own copy of such a catalog, so the
 * reader keeps it after the maker frees the original.
 */
#include "ui/sheet/private_catalog.h"

void AppendEditMenuAndEnd(std::vector<std::string>& lines)
{
    // The lines go after whatever the caller already put in: the Edit menu group, then
    // "#End_Of_Ovl" and a final empty line.
    lines.insert(lines.end(), {
                                  "#GI_PMenu_Edit_BasicCell",
                                  "{($Basic)(%CT_PopupMenu.)}",
                                  "#GI_PMenu_Edit_Body",
                                  "+Edit...\t{(%CT_PopupMenu.CL_PMenu_Edit:Enter)}",
                                  "#",
                                  "#End_Of_Ovl",
                                  "",
                              });
}

cuiPrivateCatalog::cuiPrivateCatalog(std::vector<std::string> lines) : lines_(std::move(lines))
{
    // The pointers stay valid because nothing changes lines_ after this point, and Clone builds a
    // new catalog whose pointers point into its own copy.
    pointers_.reserve(lines_.size());
    for (const std::string& line : lines_)
        pointers_.push_back(line.c_str());
    SetSource(pointers_.data(), pointers_.size());
}

cuiCatalogHold::cuiCatalogHold(cmcGTex* catalog) : catalog_(catalog)
{
    if (const auto* own = dynamic_cast<const cuiPrivateCatalog*>(catalog)) {
        copy_ = own->Clone();
        catalog_ = copy_.get();
    }
}
