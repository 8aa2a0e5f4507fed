#pragma once
// Packed lists the correction pass removes entries from: the radio-memory
// groups (26 groups of 50 slots naming 500 shared records), the your-call
// list and the repeater list, with the references the radio keeps to them.
//
// Image = the program image's bytes. A radio-memory index is
// group x 100 + position; repeater and your-call indexes are list positions.
#include <cstdint>

// Slots of radio group g (0..25) that hold a record number below 500; 0 for
// any other group.
int CountRadioGroupEntries(const std::uint8_t* image, int g);
// (g x 2 + half) x 50: the index of the half's first position.
int GetRadioGroupFirstIndex(const std::uint8_t* image, int g, int half);
// First index + the group's entries - 1, as a 16-bit value.
int GetRadioGroupLastIndex(const std::uint8_t* image, int g, int half);
// Closes the slot of a radio-memory index: later slots of its group move up
// and slot 49 becomes empty. The record itself stays (no slot holds it now).
// Nothing for an index outside the groups.
void RemoveRadioSlot(std::uint8_t* image, int index);
void RemoveRadioMemory(std::uint8_t* image, int index);

// Entries index + 1 .. 299 move one place up, entry 299 becomes the default
// your-call record, the count drops by one and both bands' DR your-call
// selections return to the default image's.
void RemoveYourCallEntry(std::uint8_t* image, int index);
// Entries index + 1 .. 2499 move one place up, entry 2499 becomes the default
// repeater record and group g loses one entry; the home channel's DR
// repeater follows (cleared when it was this entry) and both bands' DR
// repeater selections return to the default image's.
void RemoveRepeaterEntry(std::uint8_t* image, int g, int index);
