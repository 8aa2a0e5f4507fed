/*
 * Builds a catalog over lines it owns, with an array of pointers into those lines as its source. A
 * reader's hold copies a private catalog and only points at any other.
 */
#include "ui/private_catalog.h"

cuiPrivateCatalog::cuiPrivateCatalog(std::vector<std::string> lines) : lines_(std::move(lines))
{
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
