#pragma once
// The memory channel cells: every field of a memory, skip or call channel
// row (categories CT_Conv, CT_Skip, CT_Call), the channel numbers of those
// rows, and the cells of the memory-group operation sheet (CT_MchGroup, one
// row per group). A value cell reads its field from the row's record, edits
// it with its editor and commits the record through the controller's channel
// edit state. A name typed on an empty row waits as the controller's pending
// input until the row's frequency is entered.
#include <cstdint>
#include <string>

class cmcCellCaseTable;
struct datCh;
struct stHubServices;

void RegisterMemoryChannelCells(cmcCellCaseTable& cases, stHubServices& services);

// The tone-mode filter: every mode for an unused channel or destination 8;
// elsewhere TRAIN1 and TRAIN2 (10, 11) and 12 are not offered.
bool CanSetToneMode(int toneMode, const datCh& record);
// The tuning-step list of a channel: by its frequency (air band), the
// destination and its step code, so that a code outside the base list still
// shows and is kept.
std::string MemoryChannelStepList(const datCh& record);

// Gives the empty slot of memory group `group` a channel of the pool (events
// 57 and 54 follow); false, after the channel-limit message, when all 1,000
// channels are in use.
bool AddChannelToGroup(std::uint8_t* image, int group, int slot);
// Adds a memory group after the last one (the hub's group service) and, when
// one was added, tells the open list sheet of the appended row (event 65).
bool AppendMemGroup();
