/*
 * Runs every table-described set-mode cell through one case. FindSetModeRow finds the cell's row
 * by id, and ResolveField picks the address and list from the row's variant and the cell's index.
 * ReadValue takes out the byte or bit, and EditValue hands it to the row's editor. On a change,
 * StoreValue writes it back and FollowUp runs the row's follow-up. IsGrey then greys the cell when
 * its grey byte differs. Rows marked Own are never registered here.
 */
#include "model_ui/setmode/setmode_cells.h"

#include <array>
#include <cstdint>

#include "catalog/cellnames.h"
#include "image/gps.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/setmode/setmode_table.h"
#include "settings/language.h"

namespace {

// Altitude and distance units of the radio: 0 metres, 1 feet and miles.
constexpr int kUnitsByte = 0x3C9FC;
constexpr std::uint8_t kUnitsFeet = 1;

// The field and list a row edits on this run.
struct Field {
    // The image byte the value lives in, after any index offset.
    int address;
    const char* listKey;
};

// False when the cell edits nothing here: a setting the destination does not
// have, or an index outside the row's bytes.
bool ResolveField(const stSetModeRow& row, const stCellRun& run, Field& field)
{
    // The row's own field and list are the default; each variant may replace one or both.
    field = {row.address, row.listKey};
    switch (row.variant) {
    case SetModeVariant::None: break;
    case SetModeVariant::JapaneseSystem:
        // Also wherever texts are shown as Japanese: the other list writes its
        // signs as single bytes, which would show there as katakana.
        if (IsJapaneseSystem() || AllowsJapaneseText())
            field.listKey = row.altListKey;
        break;
    case SetModeVariant::JapaneseEnvironment:
        if (IsJapaneseEnvironment())
            field.listKey = row.altListKey;
        break;
    case SetModeVariant::FeetUnits:
        if (run.image[kUnitsByte] == kUnitsFeet)
            field.listKey = row.altListKey;
        break;
    // Destination 0 keeps the row's own field; 3 and 8 use the alternative field and list. Any
    // other destination edits nothing, so the cell stays blank and ignores keys.
    case SetModeVariant::Destination:
        if (run.dest0)
            break;
        if (!run.dest3 && !run.dest8)
            return false;
        field = {row.altAddress, row.altListKey};
        break;
    }
    // Example: count 4 and index 2 edit address+2; index 4 or -1 edits nothing.
    if (row.count > 1) {
        if (run.index < 0 || run.index >= row.count)
            return false;
        field.address += run.index;
    }
    return true;
}

// Adapts the GPS state test to the editor's filter, which passes the image back as void*.
bool GpsAutoTxFilter(int candidate, const void* image)
{
    return CanSelectGpsState(candidate, static_cast<const std::uint8_t*>(image));
}

std::uint32_t ReadValue(const stSetModeRow& row, const std::uint8_t* image, int address)
{
    // Example: bit 3 of 0x08 reads 1; a Byte row reads the whole byte.
    return row.field == SetModeField::Bit ? (image[address] >> row.bit) & 1u : image[address];
}

void StoreValue(const stSetModeRow& row, std::uint8_t* image, int address, std::uint32_t value)
{
    if (row.field == SetModeField::Bit) {
        // Only the row's bit changes: 0xFF with bit 3 stored as 0 becomes 0xF7.
        const auto mask = static_cast<std::uint8_t>(1u << row.bit);
        image[address] = static_cast<std::uint8_t>((image[address] & ~mask) | ((value & 1u) << row.bit));
    } else {
        // Only the low 8 bits of the edited value are kept.
        image[address] = static_cast<std::uint8_t>(value);
    }
}

// Runs the row's editor on the value; true when it changed.
bool EditValue(const stSetModeRow& row, stCellRun& run, const char* listKey, std::uint32_t& value)
{
    cmcCellCapsule& c = run.capsule;
    switch (row.editor) {
    case SetModeEditor::List:
        // The GPS transmit list hides the intervals CanSelectGpsState refuses for the current
        // image.
        if (row.filter == SetModeFilter::GpsAutoTx)
            return EditFilteredSelectionCell(c, listKey, &GpsAutoTxFilter, value, run.image, cell::Flex0, run.result);
        return EditSelectionCell(c, listKey, value, run.result);
    case SetModeEditor::Number: {
        // The number editor works on int32; it is converted back whether or not it changed.
        auto n = static_cast<std::int32_t>(value);
        const bool changed = EditIntCell(c, n, row.low, row.high, row.displayOffset, 1, false, run.result);
        value = static_cast<std::uint32_t>(n);
        return changed;
    }
    case SetModeEditor::Hex: {
        // The hex editor edits one byte, so any value wider than a byte is cut to its low 8 bits.
        auto byte = static_cast<std::uint8_t>(value);
        const bool changed = EditHexCell(c, &byte, row.low, row.high, 1, run.result);
        value = byte;
        return changed;
    }
    case SetModeEditor::Picker: {
        // Right-aligned numbers with their sign, the highest value on top.
        auto n = static_cast<std::int32_t>(value);
        const bool changed =
            EditIntPickerCell(c, n, row.low, row.high, row.displayOffset, 1, '>', true, true, run.result);
        // A trailing blank is appended on every pass, changed or not, to the picker's
        // right-aligned text.
        c.displayText += ' ';
        value = static_cast<std::uint32_t>(n);
        return changed;
    }
    // Own rows have no editor and so never store.
    case SetModeEditor::None: break;
    }
    return false;
}

void FollowUp(const stSetModeRow& row, stCellRun& run)
{
    switch (row.after) {
    case SetModeAfter::None: break;
    case SetModeAfter::RedrawAll: RedrawWholeSheet(run); break;
    case SetModeAfter::PictureChanged: MarkPictureSettingsChanged(run.image); break;
    // The sentence state is repaired after the store; only a repair that changed something redraws
    // the sheet.
    case SetModeAfter::GpsSentences:
        if (FixGpsSentenceState(run.image))
            RedrawWholeSheet(run);
        break;
    }
}

bool IsGrey(const stSetModeRow& row, const stCellRun& run)
{
    // A negative grey address means the cell is never grey.
    if (row.greyAddress < 0)
        return false;
    const int address = row.greyAddress + (row.greyIndexed ? run.index : 0);
    // Grey whenever the byte differs from greyValue, e.g. greyValue 1 with the byte 0 or 2.
    return run.image[address] != row.greyValue;
}

void SetModeCell(stCellRun& run)
{
    const stSetModeRow* row = FindSetModeRow(run.cellId);
    Field field;
    if (!row || !ResolveField(*row, run, field))
        return;  // no text, keys ignored
    // A value is written back only when its editor reports a change, so an unchanged cell never
    // touches the image or runs the follow-up.
    std::uint32_t value = ReadValue(*row, run.image, field.address);
    if (EditValue(*row, run, field.listKey, value)) {
        StoreValue(*row, run.image, field.address, value);
        FollowUp(*row, run);
    }
    if (IsGrey(*row, run))
        SetCellFontSilver(run.capsule);
}

}  // namespace

const stSetModeRow* FindSetModeRow(int cellId)
{
    // The lookup is built once, on first use, with one slot per id from 0 to kCellCount; when two
    // rows share an id, the later one wins.
    static const auto byId = [] {
        std::array<const stSetModeRow*, kCellCount + 1> rows{};
        for (const stSetModeRow& row : SetModeTable())
            rows[static_cast<std::size_t>(row.cellId)] = &row;
        return rows;
    }();
    return cellId >= 0 && cellId <= kCellCount ? byId[static_cast<std::size_t>(cellId)] : nullptr;
}

// Replaces every flag with kRedrawAll rather than adding to them.
void RedrawWholeSheet(stCellRun& run) { run.resultFlags = kRedrawAll; }

void RegisterSetModeCells(cmcCellCaseTable& cases, stHubServices&)
{
    // Own rows are registered by their own cases, not by this table pass.
    for (const stSetModeRow& row : SetModeTable())
        if (row.field != SetModeField::Own)
            cases.Register(row.cellId, &SetModeCell);
}
