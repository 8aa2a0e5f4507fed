/*
 * Builds, copies and clears the cell objects and capsules. Reset gives a cell the defaults and
 * then inherits from its parent, and Assign copies another cell field by field. The text getters
 * hand out a shared empty string when a text is absent. Pop-up menu keys resolve up the parent
 * chain, and user flags 0..7 are spread over two bytes.
 */
#include "catalog/cellobj.h"

namespace {
// Returned by reference from the text getters when a text is absent, so callers get a reference
// that outlives the call.
const std::string kEmpty;
}

cmcCellObj::cmcCellObj() { Reset(); }

cmcCellObj::~cmcCellObj() = default;

void cmcCellObj::Reset()
{
    keyText_.reset();
    caption_.reset();
    font_.reset();
    popupMenu_.reset();
    colCutPopupMenu_.reset();
    category = kNoCategory;
    cellId = kNoCell;
    index = 0;
    imageIndex = -1;
    layoutFlags = 0;
    cellFlags = kShown;
    userFlags = 0;
    color = kClWindow;
    fontPixelsPerInch = stFont::kPixelsPerInch;
    combSet = 0;
    comb[0] = comb[1] = comb[2] = 0;
    if (!parent)
        return;
    category = parent->category;
    cellId = parent->cellId;
    index = parent->index;
    imageIndex = parent->imageIndex;
    layoutFlags = parent->layoutFlags;
    cellFlags = parent->cellFlags;
    userFlags = parent->userFlags;
    color = parent->color;
    fontPixelsPerInch = parent->fontPixelsPerInch;
    combSet = parent->combSet;
    for (int i = 0; i < 3; ++i)
        comb[i] = parent->comb[i];
    keyText_ = parent->keyText_;
    caption_ = parent->caption_;
}

void cmcCellObj::Assign(const cmcCellObj& s)
{
    // The parent and counters pointers are copied as they are, so both cells then refer to the
    // same parent and the same counter array.
    parent = s.parent;
    counters = s.counters;
    category = s.category;
    cellId = s.cellId;
    index = s.index;
    imageIndex = s.imageIndex;
    layoutFlags = s.layoutFlags;
    cellFlags = s.cellFlags;
    userFlags = s.userFlags;
    color = s.color;
    fontPixelsPerInch = s.fontPixelsPerInch;
    combSet = s.combSet;
    for (int i = 0; i < 3; ++i)
        comb[i] = s.comb[i];
    keyText_ = s.keyText_;
    // SetFont makes a fresh copy, so the two cells never share one font object; a source without a
    // font leaves this cell without one.
    SetFont(s.font_.get());
    popupMenu_ = s.popupMenu_;
    colCutPopupMenu_ = s.colCutPopupMenu_;
    caption_ = s.caption_;
}

const std::string& cmcCellObj::GetCaption() const { return caption_ ? *caption_ : kEmpty; }

const std::string& cmcCellObj::GetKeyText() const { return keyText_ ? *keyText_ : kEmpty; }

std::string cmcCellObj::GetPopupMenuName(int which) const
{
    // Bounded walk: a parent chain is a few cells deep.
    const cmcCellObj* c = this;
    // Each level's own key wins and an empty key counts as none; for example, a child with an
    // empty key and a parent with "Edit" gives "Edit".
    for (int depth = 0; c && depth < 64; ++depth, c = c->parent) {
        const std::optional<std::string>& key = which == 0 ? c->popupMenu_ : c->colCutPopupMenu_;
        if (key && !key->empty())
            return *key;
    }
    return {};
}

bool cmcCellObj::UserFlag(int n) const
{
    // Flag 0 is the top bit (kUserFlag0) of the cell flags.
    if (n == 0)
        return cellFlags & kUserFlag0;
    if (n < 1 || n > 7)
        return false;
    // Flags 1..7 use bits 0..6 of the user flags, so n = 3 tests mask 0x04.
    return userFlags & (1u << (n - 1));
}

void cmcCellObj::SetUserFlag(int n, bool on)
{
    std::uint8_t* bits = &userFlags;
    std::uint8_t mask = 0;
    if (n == 0) {
        bits = &cellFlags;
        mask = kUserFlag0;
    } else if (n >= 1 && n <= 7) {
        mask = static_cast<std::uint8_t>(1u << (n - 1));
    } else {
        // Numbers outside 0..7 change nothing.
        return;
    }
    *bits = on ? (*bits | mask) : (*bits & ~mask);
}

void cmcCellCapsule::Clear()
{
    callerCapsule = nullptr;
    ownerControl = nullptr;
    targetControl = nullptr;
    cell = nullptr;
    canvas = nullptr;
    sheetWord = 0;
    drawRect = nullptr;
    cellRect = nullptr;
    column = -1;
    row = -1;
    editorCaret = 0;
    editorSelLength = 0;
    editorTextLimit = 1024;
    escapeClears = 0;
    keyFilter = nullptr;
    textValidator = nullptr;
    keyCode = 0;
    popupCommand = 0;
    typedText.clear();
    displayText.clear();
    normalColorLength = -1;
    callText = nullptr;
    paramText = nullptr;
    stateFlags = 0;
    markPosition = 0;
    inputSource = 0;
    drawScale = 1.0;
    moveRequest = 0;
    moveCategory = 0;
    moveCellId = 0;
    moveIndex = 0;
    repeatKey = 0;
    sheet = nullptr;
    rangeFlags = 0;
    firstIndex = 0;
    lastIndex = 0;
    redraw = nullptr;
    edit = nullptr;
}
