#pragma once
// Text catalogs: line tables divided into sections, each opened by a key line
// ("#" and the key). Look-ups index the table lazily, move keys that are
// found far down the index to its front, and remember per key where the last
// read ended, so that a forward walk through a section is linear.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <string>
#include <variant>

// A line table: CP932 zero-terminated lines without line ends.
struct CatalogTable {
    const char* const* lines = nullptr;
    std::size_t count = 0;
};

// The compiled-in tables (generated from data/catalog at build time).
enum class CatalogTableId {
    Japanese,              // A
    JapaneseEnglishMenus,  // B: Japanese with English menus, tool bars and dialogs
    English,               // C
    HelpTopics,            // H: "GI_AppItem_CellName_to_ContextID"
};
const CatalogTable& BuiltinCatalog(CatalogTableId id);

class cmcGTex {
public:
    static constexpr std::size_t kMaxLine = 8191;

    cmcGTex() = default;
    virtual ~cmcGTex() = default;
    cmcGTex(const cmcGTex&) = delete;
    cmcGTex& operator=(const cmcGTex&) = delete;

    // The process-wide main catalog.
    static cmcGTex& Instance();

    // Takes the source once: false (and no change) when one is set already.
    bool SetSource(const CatalogTable& table);
    bool SetSource(const char* const* lines, std::size_t count) { return SetSource(CatalogTable{lines, count}); }

    // Line `index` (from 0) of the section of `key`. No check against the
    // section's end: past it comes the following line of the table. A missing
    // key, no source, or a read past the table's end is fatal.
    std::string GetLine(const std::string& key, int index);
    std::string GetText(const std::string& key) { return GetLine(key, 0); }

    // Back to the freshly constructed state, without a source.
    void Reset();

    // Whether the key exists (indexes as far as needed; never fatal).
    bool HasKey(const std::string& key);

    // The keys in index order (front first): for tests and diagnostics.
    std::list<std::string> IndexKeys() const;

private:
    struct Entry {
        std::string key;
        std::size_t start;       // table index of the section's line 0
        int cachedLine;          // the line after the last one read
        std::size_t cachedPos;   // table index where that line starts
    };

    Entry* FindKey(const std::string& key);
    void IndexNextLine();
    [[noreturn]] static void NotFound(const std::string& key);

    CatalogTable table_;
    bool hasSource_ = false;
    bool open_ = false;
    std::size_t scan_ = 0;
    bool moreToIndex_ = true;
    std::list<Entry> index_;
};

// The help-topic table: the same engine as its own type.
class cmcHelpGTex : private cmcGTex {
public:
    static cmcHelpGTex& Instance();
    using cmcGTex::GetLine;
    using cmcGTex::HasKey;
    using cmcGTex::SetSource;
};

// Lines 0, 1, 2, ... of the catalog section `key` joined with "\n", up to but
// not including the first line that begins with "#". A missing key is fatal.
std::string GetCatalogText(cmcGTex& catalog, const std::string& key);

// Gives the catalog its table by the language option and the system's default
// language: Japanese option -> A on a Japanese system, else B; English -> C.
void SelectCatalog(cmcGTex& catalog, bool japaneseOption, bool japaneseSystem);

// Fills a catalog text used as a format: each "%s" or "%d" takes the next
// argument (texts as they are, numbers in decimal), "%%" is "%", and "%4d"
// right-aligns a number argument in at least 4 characters. A directive
// without an argument left, or any other "%" sequence, stays as it is; extra
// arguments are ignored. Never hands outside data to printf.
using CatalogArg = std::variant<std::string, long long>;
std::string FormatCatalogText(const std::string& format, std::initializer_list<CatalogArg> args);
