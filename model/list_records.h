#pragma once
// Single entries of the packed lists, inserted and removed: radio memories,
// the your-call list, the repeater list and the GPS memories, with what the
// radio keeps about each list (the home channel's DR repeater, the DR
// selections, the GPS alarm). The row commands, the cells that add an entry
// on the empty row after the last one, the CSV imports and the correction
// pass use them.
//
// Image = the program image's bytes. A radio-memory index is
// group x 100 + position; repeater and your-call indexes are list positions;
// a GPS index is a position of the GPS order table.
//
// An insert at a position past the group's entries appends to the group; an
// insert into a full list or group is refused; a remove of a position that
// holds no entry of the group changes nothing. Each returns whether it acted.
#include <cstdint>

#include "model/radio_groups.h"

// Opens the slot of a radio group and writes the default radio memory there.
bool InsertRadioMemory(std::uint8_t* image, int index);
// Closes the slot: the group's later entries move up; the record is free.
bool RemoveRadioMemory(std::uint8_t* image, int index);

// Entries index .. 298 move one place down (entry 299 is lost, being
// unused), the entry becomes the default your-call record and the count
// grows by one; both bands' DR your-call selections return to the default
// image's.
bool InsertYourCallEntry(std::uint8_t* image, int index);
// Entries index + 1 .. 299 move one place up, entry 299 becomes the default
// your-call record, the count drops by one and both bands' DR your-call
// selections return to the default image's.
bool RemoveYourCallEntry(std::uint8_t* image, int index);

// Group g (0..49) gains an entry at list index `index`: entries index .. 2498
// move one place down, the entry becomes the default repeater record; the
// home channel's DR repeater follows and both bands' DR repeater selections
// return to the default image's.
bool InsertRepeaterEntry(std::uint8_t* image, int g, int index);
// Entries index + 1 .. 2499 move one place up, entry 2499 becomes the default
// repeater record and group g loses one entry; the home channel's DR
// repeater follows (cleared when it was this entry) and both bands' DR
// repeater selections return to the default image's.
bool RemoveRepeaterEntry(std::uint8_t* image, int g, int index);

// Group g (0 no group, 1..26 A..Z) gains a memory at order position `index`
// with the lowest free record, which becomes a new GPS memory; a GPS alarm on
// the group's later memories follows.
bool InsertGpsMemory(std::uint8_t* image, int g, int index);
// Closes the order position; an alarm on this memory is switched off, one on
// a later memory of the group follows.
bool RemoveGpsMemory(std::uint8_t* image, int g, int index);

// On the controller's current image. An insert tells the open list sheet
// that one row was appended (event 65) and re-displays the list sheets (57);
// a radio or your-call remove that one row was removed (66) and 57. Repeater
// and GPS removes have no such form: their callers send the events.
bool InsertRadioMemoryAndNotify(int index);
bool InsertYourCallEntryAndNotify(int index);
bool InsertRepeaterEntryAndNotify(int g, int index);
bool InsertGpsMemoryAndNotify(int g, int index);
bool RemoveRadioMemoryAndNotify(int index);
bool RemoveYourCallEntryAndNotify(int index);
