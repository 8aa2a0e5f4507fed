// The nine built-in default images against the set-mode table: every field
// the table edits holds a value of its list (each list the field may be shown
// with) or of its number range, so a new data set never starts with "error".
#include <gtest/gtest.h>

#include <string>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/default_image.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/setmode/setmode_table.h"

namespace {

bool IsListValue(const char* listKey, int value)
{
    return !GetCatalogListItemText(listKey, cell::Flex0, value, cmcGTex::Instance()).empty();
}

TEST(SetModeDefaults, EveryFieldOfTheNineImagesHoldsAValueItsCellOffers)
{
    SelectCatalog(cmcGTex::Instance(), false, false);
    int checked = 0;
    for (int dest = 0; dest < kBuiltInImageCount; ++dest) {
        const std::span<const std::uint8_t> image = GetBuiltInDefaultImage(dest);
        for (const stSetModeRow& row : SetModeTable()) {
            if (row.field == SetModeField::Own)
                continue;
            int address = row.address;
            const char* lists[2] = {row.listKey, nullptr};
            switch (row.variant) {
            case SetModeVariant::None: break;
            case SetModeVariant::Destination:
                if (dest == 3 || dest == 8) {
                    address = row.altAddress;
                    lists[0] = row.altListKey;
                } else if (dest != 0) {
                    continue;  // the destination has no such setting
                }
                break;
            default: lists[1] = row.altListKey; break;
            }
            for (int i = 0; i < row.count; ++i) {
                const std::uint8_t byte = image[static_cast<std::size_t>(address + i)];
                const int value = row.field == SetModeField::Bit ? (byte >> row.bit) & 1 : byte;
                const std::string where = "destination " + std::to_string(dest) + ", " + GetCellName(row.cellId) + "[" +
                                          std::to_string(i) + "] = " + std::to_string(value);
                if (row.editor == SetModeEditor::List) {
                    for (const char* list : lists) {
                        if (list) {
                            EXPECT_TRUE(IsListValue(list, value)) << where << " is not in " << list;
                        }
                    }
                } else {
                    EXPECT_TRUE(value >= row.low && value <= row.high) << where;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 9 * 190);
}

}  // namespace
