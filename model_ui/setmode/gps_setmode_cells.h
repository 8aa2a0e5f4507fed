#pragma once
// The GPS and D-PRS settings that do more than one field with one editor:
// the GPS alarm (type, group and memory depend on each other), the NMEA
// sentences the radio sends and logs, the D-PRS position symbols as a list
// choice and as two typed characters, the fixed-length texts (unproto
// address, comments, object and item names, GPS message) and the UTC offset.
// Each edits the memory image directly.
class cmcCellCaseTable;
struct stHubServices;

void RegisterGpsSetModeCells(cmcCellCaseTable& cases, stHubServices& services);
