#pragma once
// The radio-memory groups: 26 groups (A..Z) of 50 slots that name 500 shared
// records. Slot p of group g holds a record number below 500 or 0xFFFF for an
// empty slot; the held slots of a group come first. A record is in use while
// some slot holds it.
//
// Image = the program image's bytes. A radio-memory list index is
// group x 100 + position (position 0..49); the sheets number their rows
// (group x 2 + half) x 50, so that a group's first index is group x 100.
#include <cstdint>
#include <string>

// used[i] = 1 when some slot of some group holds record i, else 0.
void BuildRadioUsedMap(const std::uint8_t* image, std::uint8_t used[500]);
// group = index / 100, position = index % 100; a null output is skipped.
void SplitRadioIndex(const std::uint8_t* image, int index, int* group, int* position);
// The lowest record no slot holds; 500 when every record is held.
int FindFirstFreeRadioMemory(const std::uint8_t* image);
// Records in use over all groups.
int CountRadioMemories(const std::uint8_t* image);
// Slots of group g (0..25) that hold a record number below 500; 0 for any
// other group.
int CountRadioGroupMemories(const std::uint8_t* image, int g);
inline int CountRadioGroupEntries(const std::uint8_t* image, int g) { return CountRadioGroupMemories(image, g); }
// How many entries group g can still take: the smaller of the group's room
// and the records left.
int GetRadioGroupFreeCount(const std::uint8_t* image, int g);

// Opens the slot of a list index with the lowest free record, whose frequency
// becomes 76 MHz (the rest of the record is kept): the later slots of the
// group move down. A position past the group's entries opens the slot after
// the last one. False, and nothing changed, when 500 records are in use, the
// group holds 50 or the index names no group.
bool InsertRadioSlot(std::uint8_t* image, int index);
// The list index InsertRadioSlot opens for `index`: its position limited to
// the group's entries; -1 when the index names no group.
int ClampRadioInsertIndex(const std::uint8_t* image, int index);
// Closes the slot of a list index: the later slots move up and slot 49
// becomes empty. The record keeps its bytes (no slot holds it now). False,
// and nothing changed, when the position holds no entry of the group.
bool RemoveRadioSlot(std::uint8_t* image, int index);
// Every slot of group g empty; false for a group outside 0..25.
bool ClearRadioGroup(std::uint8_t* image, int g);
// Moves the held slots of every group with an empty slot among them to the
// front, in their order, and empties the rest; the current radio memory stays
// on its record (on an empty slot: the first one after the entries). Groups
// without a gap keep their bytes. True when a group was packed.
bool PackRadioGroups(std::uint8_t* image);

// (g x 2 + half) x 50.
int GetRadioGroupFirstIndex(const std::uint8_t* image, int g, int half);
// The first index + the group's entries - 1: first - 1 for an empty group, so
// that a walk from first to last visits nothing.
int GetRadioGroupLastIndex(const std::uint8_t* image, int g, int half);
// A blank when leadingBlank is 1, the letter 'A' + g, ": " and the group's
// 16-byte name up to its first zero byte; empty for a group outside 0..25.
void GetRadioGroupLabel(std::string& out, const std::uint8_t* image, int g, int leadingBlank);
