#pragma once
// The cell definition cache: which text the cell with a given cell id and
// index shows in a sheet's cell section ("<section>_Cells"). Value pickers
// read option texts and step through options from the markup this way.
#include <memory>
#include <string>
#include <vector>

#include "base/hashtab.h"

class cmcGTex;

class cmcFCache {
public:
    // Reads from `catalog`, or from the main catalog when null.
    explicit cmcFCache(cmcGTex* catalog = nullptr);
    ~cmcFCache();
    cmcFCache(const cmcFCache&) = delete;
    cmcFCache& operator=(const cmcFCache&) = delete;

    // The text of the cell (its key text, else its caption) with this id and
    // index; loads the table on first use. "error" when no cell has the
    // index (the first in markup order when several have it); "" for an
    // empty section name.
    std::string GetText(const std::string& section, int cellId, int index);

    // Moves `step` places from the first cell (in position order: column,
    // then row) with this index; past the end wraps to the first cell, below
    // the start to the last; an index not in the table counts as past the
    // end. Writes the index found and returns 1; 0 when the table is not
    // loaded (or has no cells), leaving `out` unchanged.
    int StepIndex(const std::string& section, int cellId, int index, int step, int& out);

private:
    struct Entry {
        int row;
        int column;
        int index;
        std::string text;
    };
    struct Table {
        int lineCount = 0;
        int widestLine = 0;
        std::vector<Entry> byIndex;
        std::vector<Entry> byPosition;
    };

    Table* Find(const std::string& section, int cellId);
    Table& LoadSection(const std::string& section, int cellId);

    cmcGTex* catalog_;
    cmcHash2 hash_;
    std::vector<std::unique_ptr<Table>> tables_;
};
