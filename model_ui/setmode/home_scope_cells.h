#pragma once
// The set-mode cells of the common, A/B band and picture sheets whose value
// is not one byte with one editor: the home channel (a VFO frequency, or a
// memory channel named by its group and number, with an information line),
// the band scope's fixed centre frequencies, the scan group links of the two
// bands, the transmit picture with its receiver call sign, and the clone
// comment.
#include <cstdint>

class cmcCellCaseTable;
struct datCh;
struct stCellRun;
struct stHubServices;

void RegisterHomeScopeCells(cmcCellCaseTable& cases, stHubServices& services);

// An information line of the home channel: asked for its text, the cell shows
// its caption; drawn, its text block of two lines is placed in the cell (left
// and top), in black on paper. False when there is nothing to draw.
bool PlaceHomeInfoText(stCellRun& run, int& left, int& top);

// The record the home memory channel names, read into `record`; false when
// the stored group and number name none (no group, group 100, or a number
// beyond the group's slots).
bool ReadHomeMemoryChannel(std::uint8_t* image, datCh& record);
