#pragma once
// A catalog over lines of its own: the markup that pickers and dialogs
// generate at the moment they open (a filtered selection list, a numbered bit
// sheet). It owns its lines, so whoever reads it later (a pop-up's sheet,
// which reads its catalog again for menus and redraws) needs no one else to
// keep them alive, and it can be copied for a reader that outlives its maker.
#include <memory>
#include <string>
#include <vector>

#include "catalog/gtex.h"

// The end of a built-in line table: the "Edit..." pop-up menu that the
// cells of generated sheets carry, and the end mark.
void AppendEditMenuAndEnd(std::vector<std::string>& lines);

class cuiPrivateCatalog : public cmcGTex {
public:
    explicit cuiPrivateCatalog(std::vector<std::string> lines);

    const std::vector<std::string>& Lines() const { return lines_; }
    std::unique_ptr<cuiPrivateCatalog> Clone() const { return std::make_unique<cuiPrivateCatalog>(lines_); }

private:
    std::vector<std::string> lines_;
    std::vector<const char*> pointers_;
};

// A reader's own hold on a catalog: a private catalog is copied (its maker
// may free it as soon as the reader is built), any other catalog (the main
// one lives as long as the program) is only pointed at.
class cuiCatalogHold {
public:
    explicit cuiCatalogHold(cmcGTex* catalog);
    cmcGTex* Get() const { return catalog_; }

private:
    std::unique_ptr<cuiPrivateCatalog> copy_;
    cmcGTex* catalog_;
};
