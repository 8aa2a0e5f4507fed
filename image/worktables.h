#pragma once
// Working tables and link chains. In the radio's memory the memory groups,
// group 100, the skip and the call channels are linked chains; the program
// edits slot tables instead. When an image becomes current or default its
// working tables are built from the chains and the chained records are put
// into slot order (PrepareLoadedImage); a copy that is saved or written to the
// radio gets fresh chains from the working tables (BuildOrderTables).
//
// Chains and order tables come from files and radios: a link out of range, a
// value seen before (a cycle, or a channel already in another group) or a walk
// longer than the group ends the walk, so every channel lands in at most one slot.
#include <cstdint>

class cmcEeprom;

// Slot tables and counts from the group order and the chains; repeater group
// counts and the your-call count from their order tables.
void BuildWorkTables(cmcEeprom& image);
// Group names by order position, and groups 100, 101, 102, the repeater list
// and the your-call list rewritten in slot / list order.
void ApplyOrderTables(cmcEeprom& image);
// BuildWorkTables, then ApplyOrderTables.
void PrepareLoadedImage(cmcEeprom& image);
// Group order 0..99, every chain and free chain, the empty-slot bits and the
// repeater and your-call order tables, from the working state.
void BuildOrderTables(cmcEeprom& image);
