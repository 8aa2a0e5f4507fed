#pragma once
// The bit-mask editor: a set of on/off items packed as bits of one value
// (the NMEA sentences the radio sends or logs, the links of the scan groups)
// edited in one cell. Keys on the cell toggle items directly where the
// display style allows it; Enter opens the bit-field dialog, whose answer
// (the whole work value) comes back as its own hub call.
//
// Items are the positions first..last (n of them, at most 25); item i is bit
// 7 - i of the value when n is 8 or less (an 8-bit field, top bit first),
// else bit n - 1 - i. The dialog and the checks see the work form, in which
// item i is bit 25 - i.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/cellobj.h"

// The work form of a value and back (bits outside the items come back as 0).
std::uint32_t BitMaskToWork(std::int32_t value, int first, int last);
std::int32_t WorkToBitMask(std::uint32_t work, int first, int last);

// Edits the value in the display style (model_ui/editors/value_tables.h) with the
// dialog sheet `dialogSheet` of the main catalog (null: the dialog's own
// numbered sheet). True when the value changed.
bool EditBitMaskCell(cmcCellCapsule& capsule, std::int32_t& value, int first, int last, int style,
                     const char* dialogSheet, int& result);
