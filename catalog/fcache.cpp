/*
 * Builds, for each section and cell id, a table of the cells with that id found in the
 * "<section>_Cells" lines of the catalog, and answers text and stepping queries from it. A hash
 * maps the name from TableName to the table's place in tables_, and the tables are held through
 * unique_ptr so their addresses stay put while the vector grows. GetText loads a missing table on
 * first use, while StepIndex works only on tables already loaded. Each table keeps its entries
 * twice: sorted by index for look-ups and in column-then-row order for stepping.
 */
#include "catalog/fcache.h"

#include <algorithm>

#include "catalog/cellobj.h"
#include "catalog/gtex.h"

namespace {
// For section "Pick" and cell id 3 the hash key is "Pick#3".
std::string TableName(const std::string& section, int cellId) { return section + "#" + std::to_string(cellId); }
}  // namespace

cmcFCache::cmcFCache(cmcGTex* catalog) : catalog_(catalog ? catalog : &cmcGTex::Instance()) {}

cmcFCache::~cmcFCache() = default;

cmcFCache::Table* cmcFCache::Find(const std::string& section, int cellId)
{
    // The hash value is the entry's position in tables_, recorded by LoadSection before its
    // push_back.
    const cmcHash::Entry* e = hash_.Find(TableName(section, cellId));
    return e ? tables_[static_cast<std::size_t>(e->value)].get() : nullptr;
}

cmcFCache::Table& cmcFCache::LoadSection(const std::string& section, int cellId)
{
    // The position is registered before the table is filled, so it equals the vector size before
    // the push_back.
    hash_.Add(TableName(section, cellId), static_cast<std::int32_t>(tables_.size()));
    tables_.push_back(std::make_unique<Table>());
    Table& t = *tables_.back();

    const std::string key = section + "_Cells";
    // The counters start at zero once per load and run across every line, so "@ch" counters carry
    // from one row to the next.
    int counters[cmcCellObj::kCounterCount] = {};
    cmcCellObj cell;
    for (int row = 0;; ++row) {
        // The section ends at the first line that begins with "#", which is the next key line; a
        // section with no such line before the table's end makes GetLine fatal.
        std::string rest = catalog_->GetLine(key, row);
        if (!rest.empty() && rest[0] == '#')
            break;
        // lineCount counts only rows read before the closing key line, empty rows included.
        t.lineCount = row + 1;
        // An empty line is a row without cells.
        int column = 0;
        while (!rest.empty()) {
            // Parse fills `cell` from the first cell and returns the text after its "|", so the
            // loop ends when no text is left.
            rest = cell.Parse(rest, counters, nullptr);
            if (cell.cellId == cellId)
                t.byIndex.push_back({row, column, cell.index, cell.HasKeyText() ? cell.GetKeyText() : cell.GetCaption()});
            ++column;
        }
        t.widestLine = std::max(t.widestLine, column);
    }
    // Stable: cells with equal indexes keep their markup order.
    std::stable_sort(t.byIndex.begin(), t.byIndex.end(), [](const Entry& a, const Entry& b) { return a.index < b.index; });
    t.byPosition = t.byIndex;
    const int lines = t.lineCount;
    // The key is row + column * lines, which is unique because row < lines: with 3 lines, row 2 of
    // column 0 gives 2 and row 0 of column 1 gives 3, so a whole column comes before the next.
    std::stable_sort(t.byPosition.begin(), t.byPosition.end(), [lines](const Entry& a, const Entry& b) {
        return a.row + a.column * lines < b.row + b.column * lines;
    });
    return t;
}

std::string cmcFCache::GetText(const std::string& section, int cellId, int index)
{
    if (section.empty())
        return {};
    Table* t = Find(section, cellId);
    if (!t)
        t = &LoadSection(section, cellId);
    // lower_bound returns the first of several equal indexes, which the stable sort left in markup
    // order.
    const auto it = std::lower_bound(t->byIndex.begin(), t->byIndex.end(), index,
                                     [](const Entry& e, int i) { return e.index < i; });
    if (it == t->byIndex.end() || it->index != index)
        return "error";
    return it->text;
}

int cmcFCache::StepIndex(const std::string& section, int cellId, int index, int step, int& out)
{
    // No table is loaded here, so stepping before any GetText for this section and id returns 0.
    Table* t = Find(section, cellId);
    if (!t || t->byPosition.empty())
        return 0;
    const long long count = static_cast<long long>(t->byPosition.size());
    // Starting at count + 1 gives a fixed result: with 5 cells, step 1 makes 7 and wraps to the
    // first cell, while step -2 makes 5 and also wraps to the first.
    long long pos = count + 1;  // not found: past the end
    for (long long i = 0; i < count; ++i)
        if (t->byPosition[static_cast<std::size_t>(i)].index == index) {
            pos = i;
            break;
        }
    pos += step;
    // The wrap does not use a remainder: from place 0 of 5 cells, step 7 makes 7 and lands on
    // place 0, not place 2.
    if (pos >= count)
        pos = 0;
    else if (pos < 0)
        pos = count - 1;
    out = t->byPosition[static_cast<std::size_t>(pos)].index;
    return 1;
}
