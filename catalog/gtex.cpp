/*
 * Implements the catalog engine and its helpers. The index is built lazily: each IndexNextLine
 * call reads one table line, and FindKey calls it only until the wanted key turns up. Found
 * entries deep in the list move to its front, and each entry remembers where its last read ended,
 * which GetLine reuses. GetCatalogText joins a section's lines, SelectCatalog picks a built-in
 * table, and FormatCatalogText fills "%" directives from typed arguments without printf.
 */
#include "catalog/gtex.h"

#include <cstring>

#include "platform/fatal.h"

namespace {

// A lone "#" is not a key line; at least one character must follow it.
bool IsKeyLine(const char* line) { return line[0] == '#' && line[1] != '\0'; }

// Indexing stops at this key, so no key line after it is ever found.
const char kEndKey[] = "End_Of_Ovl";

}  // namespace

cmcGTex& cmcGTex::Instance()
{
    // A function-local static, built on first use; cmcHelpGTex below gets its own instance the
    // same way.
    static cmcGTex catalog;
    return catalog;
}

cmcHelpGTex& cmcHelpGTex::Instance()
{
    static cmcHelpGTex catalog;
    return catalog;
}

bool cmcGTex::SetSource(const CatalogTable& table)
{
    // Only Reset clears hasSource_, so a second table cannot replace the first without it.
    if (hasSource_)
        return false;
    table_ = table;
    hasSource_ = true;
    return true;
}

void cmcGTex::Reset()
{
    table_ = {};
    hasSource_ = false;
    open_ = false;
    scan_ = 0;
    moreToIndex_ = true;
    index_.clear();
}

void cmcGTex::NotFound(const std::string& key)
{
    platform::Fatal("GTEX Error !\nThe index '" + key + "' was not found.");
}

void cmcGTex::IndexNextLine()
{
    // The first call only opens the table and reads no line; without a source it ends indexing, so
    // every later FindKey returns null.
    if (!open_) {
        if (!hasSource_) {
            moreToIndex_ = false;
            return;
        }
        open_ = true;
        scan_ = 0;
        return;
    }
    if (scan_ >= table_.count) {
        moreToIndex_ = false;
        return;
    }
    const char* line = table_.lines[scan_];
    ++scan_;
    if (IsKeyLine(line)) {
        index_.push_back({std::string(line + 1), scan_, 0, scan_});
        if (std::strcmp(line + 1, kEndKey) == 0)
            moreToIndex_ = false;
    }
}

cmcGTex::Entry* cmcGTex::FindKey(const std::string& key)
{
    int step = 0;
    for (auto it = index_.begin(); it != index_.end(); ++it, ++step) {
        if (it->key == key) {
            // Only entries found at place 11 or later move to the front; splice keeps the entry
            // itself, so the returned pointer stays valid.
            if (step > 10)
                index_.splice(index_.begin(), index_, it);
            return &*it;
        }
    }
    // Keys passed over while indexing are appended in table order, so a later search for them is a
    // list walk rather than a table scan.
    while (moreToIndex_) {
        const std::size_t before = index_.size();
        IndexNextLine();
        // The back is checked only when this call added an entry, because IndexNextLine adds at
        // most one.
        if (index_.size() != before && index_.back().key == key)
            return &index_.back();
    }
    return nullptr;
}

// open_ is false when no source was ever set, so HasKey answers false there instead of calling
// NotFound.
bool cmcGTex::HasKey(const std::string& key) { return FindKey(key) != nullptr && open_; }

std::string cmcGTex::GetLine(const std::string& key, int index)
{
    Entry* e = FindKey(key);
    if (!e || !open_ || index < 0)
        NotFound(key);
    int line = 0;
    std::size_t pos = e->start;
    // Both branches reach start + index; the cached position is only a shortcut for forward reads,
    // and a read behind it starts again from `start`.
    if (e->cachedLine <= index) {
        line = e->cachedLine;
        pos = e->cachedPos;
    }
    pos += static_cast<std::size_t>(index - line);
    if (pos >= table_.count)
        NotFound(key);
    e->cachedLine = index + 1;
    e->cachedPos = pos + 1;
    const char* text = table_.lines[pos];
    // A line is cut at kMaxLine bytes even when its terminator lies further on.
    return std::string(text, strnlen(text, kMaxLine));
}

std::list<std::string> cmcGTex::IndexKeys() const
{
    std::list<std::string> keys;
    for (const Entry& e : index_)
        keys.push_back(e.key);
    return keys;
}

std::string GetCatalogText(cmcGTex& catalog, const std::string& key)
{
    std::string text;
    // Only a line beginning with "#" ends the loop, so the last section before the table's end
    // must be followed by a key line or GetLine becomes fatal.
    for (int i = 0;; ++i) {
        std::string line = catalog.GetLine(key, i);
        if (!line.empty() && line[0] == '#')
            break;
        if (i > 0)
            text += '\n';
        text += line;
    }
    return text;
}

void SelectCatalog(cmcGTex& catalog, bool japaneseOption, bool japaneseSystem)
{
    // Japanese option on a Japanese system -> A; on any other system -> B; English option -> C,
    // whatever the system.
    const CatalogTableId id = !japaneseOption ? CatalogTableId::English
                              : japaneseSystem ? CatalogTableId::Japanese
                                               : CatalogTableId::JapaneseEnglishMenus;
    catalog.SetSource(BuiltinCatalog(id));
}

namespace {

// The number of decimal digits in format from position i.
std::size_t WidthDigits(const std::string& format, std::size_t i)
{
    std::size_t n = 0;
    while (i + n < format.size() && format[i + n] >= '0' && format[i + n] <= '9')
        ++n;
    return n;
}

}  // namespace

std::string FormatCatalogText(const std::string& format, std::initializer_list<CatalogArg> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "%" at the very end of the format is copied as it is.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char d = format[i + 1];
        if (d == '%') {
            out += '%';
            ++i;
        } else if (const std::size_t width = WidthDigits(format, i + 1);
                   width > 0 && i + 1 + width < format.size() && format[i + 1 + width] == 'd' && next != args.end()
                   && std::holds_alternative<long long>(*next)) {
            // "%4d": the number right-aligned in at least that many characters.
            const std::string number = std::to_string(std::get<long long>(*next));
            // For "%4d" and 42 this pads two blanks: "  42"; a number longer than the width gets
            // no padding and is not cut.
            const std::size_t least = std::stoul(format.substr(i + 1, width));
            out += std::string(least > number.size() ? least - number.size() : 0, ' ') + number;
            ++next;
            i += width + 1;
        } else if ((d == 's' || d == 'd') && next != args.end()) {
            // A text argument fills "%d" as it is, and a number fills "%s" in decimal, so the
            // directive letter does not check the type.
            if (const auto* text = std::get_if<std::string>(&*next))
                out += *text;
            else
                out += std::to_string(std::get<long long>(*next));
            ++next;
            ++i;
        } else {
            // Only the "%" is copied here; the characters after it go through the loop as plain
            // text, so "%4d" with a text argument stays "%4d".
            out += c;
        }
    }
    return out;
}
