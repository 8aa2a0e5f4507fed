#pragma once
// The bit-field dialog: a small drop-down at a cell that edits up to 26 flags
// packed into one integer. A row of labels stands over a row of check cells
// (cell "CL_FBits", index k = 1..n, showing bit 26 - k of the value), with OK
// and Cancel below. A click, Space or BackSpace toggles a bit; OK, or leaving
// the dialog, hands the value back to the calling cell as a decimal text
// (input source 2, caller capsule a cell of id 1); Cancel, Escape and the
// destruction of the calling sheet drop it. A value the validator refuses is
// never handed back: OK is disabled while it stands and leaving the dialog
// then drops it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/grid/canvas.h"
#include "ui/menus/popup_form.h"

class QWidget;
class cmcCellCapsule;
class cmcGTex;
class cuiPrivateCatalog;
class cuiSheet;

// Label styles of the bit row.
enum : int {
    kBitsLabelDecimal = 0,   // "%d" (also 4, 5 and anything above 7)
    kBitsLabelHex = 1,       // "%X"
    kBitsLabelTenAsZero = 2, // "%d", 10 as 0
    kBitsLabelLetter = 3,    // 1 = A .. 26 = Z
    kBitsLabelTwoDigit = 6,  // "%02d"
    kBitsLabelBitNumber = 7, // "B" and last - b
};

// The label of number b of the range first..last in a style.
std::string FBitsRLabel(int style, int b, int last);
// The 32 lines of the dialog's own numbered bit sheet for labels
// first..last (at most 26 of them).
std::vector<std::string> MakeFBitsRLines(int first, int last, int labelStyle);
// The six corners of the check mark drawn in a cell.
std::array<cuiPoint, 6> CheckMarkPoints(const cuiRect& cell);

class cuiFBitsR : public cuiCellDialog {
public:
    // Nonzero when the value is to be refused (value, first label, last label).
    using Validator = int (*)(std::uint32_t value, int first, int last);

    // The bits of the first caller's rows; work value bit 26 - k for item k.
    static constexpr int kMaxBits = 26;

    // Builds and shows the dialog at the capsule's cell. Without a sheet name
    // it generates its own numbered sheet; with one it shows that sheet of
    // `catalog`. Mark style 0 shows "o" on a set bit, 1 a check mark. Create
    // with new: the dialog deletes itself when its form is destroyed.
    cuiFBitsR(const cmcCellCapsule& capsule, cmcGTex* catalog, std::uint32_t value, int firstLabel, int lastLabel,
              int labelStyle, int markStyle, const char* sheetName, Validator validator);
    ~cuiFBitsR() override;

    std::uint32_t Value() const { return value_; }
    cuiSheet* Sheet() const { return sheet_.get(); }

    void OnOkClick();

private:
    // The value as a decimal text; none while the validator refuses it.
    std::optional<std::string> Answer() const override;
    int OnBitCell(cmcCellCapsule& capsule, int notify);
    bool IsRefused() const;

    std::unique_ptr<cuiPrivateCatalog> private_;
    std::uint32_t value_;
    int first_;
    int last_;
    int bits_;
    int labelStyle_;
    int markStyle_;
    Validator validator_;
    std::unique_ptr<cuiSheet> sheet_;
};
