#pragma once
// Cell objects: the parsed attributes of one cell of the catalog's cell
// markup (which cell it is, its index and key text, caption, alignment and
// flag bits, colour, font, image index, pop-up menu keys), and the capsule
// that carries a cell's state while it is executed or drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalog/cellnames.h"
#include "catalog/colorfont.h"

class QObject;
class cmcGTex;
class cuiSheet;
class cuiCanvas;

class cmcCellObj {
public:
    // Layout flags.
    static constexpr std::uint8_t kHAlignMask = 0x03;  // 0 left, 1 centre, 2 right
    static constexpr std::uint8_t kVAlignMask = 0x0C;  // 0 top, 1 middle, 2 bottom (<< 2)
    static constexpr std::uint8_t kWiden = 0x10;
    static constexpr std::uint8_t kHeighten = 0x20;
    static constexpr std::uint8_t kWrap = 0x40;
    static constexpr std::uint8_t kJoinLeft = 0x80;
    // Cell flags.
    static constexpr std::uint8_t kBottomLine = 0x01;
    static constexpr std::uint8_t kRightLineMask = 0x06;  // 1 full height, 2 lower part (<< 1)
    static constexpr std::uint8_t kRightLineFull = 0x02;
    static constexpr std::uint8_t kRightLineLower = 0x04;
    static constexpr std::uint8_t kSelectable = 0x08;
    static constexpr std::uint8_t kShown = 0x10;
    static constexpr std::uint8_t kImeAllowed = 0x20;
    static constexpr std::uint8_t kTrails = 0x40;
    static constexpr std::uint8_t kUserFlag0 = 0x80;

    static constexpr int kCounterCount = 10;

    cmcCellObj();
    ~cmcCellObj();
    cmcCellObj(const cmcCellObj& other) { Assign(other); }
    cmcCellObj& operator=(const cmcCellObj& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    // Defaults (no cell, no texts, no font, shown), then the parent's
    // attributes when there is a parent (texts copied; font and pop-up menu
    // keys are not inherited).
    void Reset();
    // Deep copy of every field.
    void Assign(const cmcCellObj& source);

    // Parses the first cell of a markup line and returns the rest of the line
    // after its "|" ("" when there is none). `counters` (10 integers, owned
    // by the caller) may be null. With splitOnly the cell is only reset from
    // the parent. Faults of the markup (bad counter, unknown cell name,
    // missing cell model) are fatal.
    std::string Parse(const std::string& line, int* counters, cmcCellObj* parent, bool splitOnly = false);

    void SetCaption(const std::string& text) { caption_ = text; }
    void ClearCaption() { caption_.reset(); }
    bool HasCaption() const { return caption_.has_value(); }
    const std::string& GetCaption() const;  // "" when there is none

    bool HasKeyText() const { return keyText_.has_value(); }
    const std::string& GetKeyText() const;  // "" when there is none
    void SetKeyText(std::optional<std::string> text) { keyText_ = std::move(text); }

    // which 0: the pop-up menu key, 1: the column-cut one; the parent
    // chain's when this cell has none; "" when no cell has one.
    std::string GetPopupMenuName(int which) const;

    struct Ids {
        int category;
        int cellId;
        int index;
    };
    Ids GetIds() const { return {category, cellId, index}; }

    // The cell's font, or null (consumers then use the basic cell's).
    stFont* GetFont() const { return font_.get(); }
    void SetFont(const stFont* font) { font_ = font ? std::make_unique<stFont>(*font) : nullptr; }

    int HAlign() const { return layoutFlags & kHAlignMask; }
    int VAlign() const { return (layoutFlags & kVAlignMask) >> 2; }
    int RightLine() const { return (cellFlags & kRightLineMask) >> 1; }
    bool IsSelectable() const { return cellFlags & kSelectable; }
    bool IsShown() const { return cellFlags & kShown; }
    // User flags 0..7 (0 lives in the cell flags, 1..7 in the user flags).
    bool UserFlag(int n) const;
    void SetUserFlag(int n, bool on);

    // The catalog that "$" cell models are read from (default: the main one).
    static void SetModelCatalog(cmcGTex* catalog);

    cmcCellObj* parent = nullptr;  // not owned
    int* counters = nullptr;       // set only while Parse runs
    int category = kNoCategory;
    int cellId = kNoCell;
    int index = 0;
    int imageIndex = -1;
    std::uint8_t layoutFlags = 0;
    std::uint8_t cellFlags = kShown;
    std::uint8_t userFlags = 0;
    ColorValue color = kClWindow;
    // The resolution the cell's font is for: a height or size that the
    // markup fixes is a screen one and is scaled to it (printing).
    int fontPixelsPerInch = stFont::kPixelsPerInch;
    std::uint8_t combSet = 0;
    int comb[3] = {0, 0, 0};

private:
    friend class MarkupParser;

    std::optional<std::string> keyText_;
    std::unique_ptr<stFont> font_;
    std::optional<std::string> popupMenu_;
    std::optional<std::string> colCutPopupMenu_;
    std::optional<std::string> caption_;
};

// The state of one cell while it is executed or drawn. It owns none of the
// objects it points to.
class cmcCellCapsule {
public:
    struct Rect {
        int left, top, right, bottom;
    };
    // Called for each typed byte: (byte, second-byte flag, first byte) ->
    // the byte to insert, 0 to reject it.
    using KeyFilter = int (*)(int byte, int secondByte, int firstByte);
    using TextValidator = int (*)(const std::string& text);
    using RedrawClosure = std::function<void(cmcCellCapsule& capsule, int flags)>;
    using EditClosure = std::function<void(cmcCellCapsule& capsule)>;

    // Key codes.
    static constexpr int kKeyReport = 0;
    static constexpr int kKeyExecute = 13;
    static constexpr int kKeyClick = 0x100;
    static constexpr int kKeyImeStart = 0x10007;
    // State flags.
    static constexpr std::uint8_t kStateCurrent = 0x01;
    static constexpr std::uint8_t kStatePrinting = 0x02;
    static constexpr std::uint8_t kStateWarning = 0x04;
    static constexpr std::uint8_t kStateError = 0x08;

    cmcCellCapsule() { Clear(); }
    // Pointers, closures and numbers 0, except column and row -1,
    // normal-colour length -1, editor text limit 1024, drawing scale 1.0.
    void Clear();
    void Assign(const cmcCellCapsule& source) { *this = source; }

    cmcCellCapsule* callerCapsule;
    QObject* ownerControl;
    QObject* targetControl;
    cmcCellObj* cell;
    cuiCanvas* canvas;
    int sheetWord;
    const Rect* drawRect;
    const Rect* cellRect;
    int column;
    int row;
    int editorCaret;
    int editorSelLength;
    int editorTextLimit;
    std::uint8_t escapeClears;
    KeyFilter keyFilter;
    TextValidator textValidator;
    int keyCode;
    int popupCommand;
    std::string typedText;
    std::string displayText;
    int normalColorLength;
    const char* callText;
    const char* paramText;
    std::uint8_t stateFlags;
    int markPosition;
    int inputSource;
    double drawScale;
    int moveRequest;
    int moveCategory;
    int moveCellId;
    int moveIndex;
    int repeatKey;
    cuiSheet* sheet;
    std::uint8_t rangeFlags;
    int firstIndex;
    int lastIndex;
    RedrawClosure redraw;
    EditClosure edit;
};
