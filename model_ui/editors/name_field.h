#pragma once
// The 16-character names of the image (scan edges and links, radio memories
// and radio groups): blank-padded fields edited with the cell's text editor.
#include <cstdint>

#include "catalog/cellobj.h"

// Shows the name without its trailing blanks and takes what is typed; true
// when it changed, the field then holding the new name blank-padded.
bool EditNameField(cmcCellCapsule& capsule, std::uint8_t* field, int& result);
// The same on a record's name.
inline bool EditNameField(cmcCellCapsule& capsule, char* field, int& result)
{
    return EditNameField(capsule, reinterpret_cast<std::uint8_t*>(field), result);
}
