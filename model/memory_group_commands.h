#pragma once
// The memory groups as rows: the row commands of a memory-group sheet work
// on the group's 100 slots over the shared pool of 1,000 channels, those of
// the group-operation sheet on whole groups; the tree's group commands and
// the cells that add a group share the group operations below.
//
// Every group operation keeps the tree's group nodes, the remembered sheet
// places of group sheets, the home channel's memory reference and both
// bands' memory-group flag sets in step, and tells the controller how the
// groups changed (event 55). The operations refuse to run (returning their
// neutral result) while another row or group command is running.
#include <cstdint>

#include "image/cmc_range.h"

class cmcCellCapsule;
struct datCh;

// ---- slot rows of memory group g (positions 0..99) ---------------------------------------
void CopyMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g);
// Used records take channels of the pool; the limit message when it ran out.
void PasteMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g);
void CarryMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g, int direction);
void ClearMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g);
void DeleteMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g);
void InsertMemSlotRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int g);

// ---- group rows (group numbers, the range 0 .. groups in use - 1) -------------------------
void CarryMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range, int direction);
void ClearMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void DeleteMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);
void InsertMemGroupRows(cmcCellCapsule& capsule, datCh& row, const cmcRange<int>& range);

// ---- group operations --------------------------------------------------------------------
// Groups first .. first + count - 1 change places with the group above (up)
// or below (down); true when they moved (never past the groups in use).
bool MoveMemoryGroups(std::uint8_t* image, int first, int count, bool down);
// Memory groups give their channels back to the pool; 101 and 102 clear the
// skip or call channels. Asks first when something would be lost.
void ClearMemoryGroups(std::uint8_t* image, int first, int count, bool notify);
// The groups in use among first .. first + count - 1 are deleted, the later
// ones move up; asks first unless all are blank. The number deleted.
int DeleteMemoryGroups(std::uint8_t* image, int first, int count, bool notify);
// Empty groups at `at` (at most up to the groups in use); the later ones move
// down. The number inserted; with reportOverflow the limit message when
// fewer than asked fitted.
int InsertMemoryGroups(std::uint8_t* image, int at, int count, bool notify, bool reportOverflow);
// One empty group after the last one in the current image; the limit
// message at 100 groups.
bool AddMemGroupAtEnd(bool notify);
