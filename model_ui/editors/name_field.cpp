/*
 * Edits a blank-padded name field of layout::kNameLen bytes in place: the bytes are shown without
 * trailing blanks, and a changed text is written back padded with blanks.
 */
#include "model_ui/editors/name_field.h"

#include <string>
#include <string_view>

#include "base/textutil.h"
#include "image/layout.h"
#include "model_ui/editors/value_editors.h"

bool EditNameField(cmcCellCapsule& capsule, std::uint8_t* field, int& result)
{
    constexpr int kWidth = layout::kNameLen;
    std::string text = TrimRightBlanks(std::string_view(reinterpret_cast<const char*>(field), kWidth));
    if (!EditTextCell(capsule, text, kWidth, result))
        return false;
    // Trimming again drops trailing blanks that were typed, so the field is padded the same way.
    TextToFixedField(field, kWidth, TrimRightBlanks(text), ' ');
    return true;
}
