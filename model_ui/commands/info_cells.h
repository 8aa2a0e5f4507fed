#pragma once
// Cells that tell rather than edit: the items of the warning-check list (their
// warning and error marks), the radio's information of the last identify
// (serial number, comment), the row-number and label cells of the list
// sheets, the labels that line their text up with a neighbour, the separator,
// the version and copyright texts of the top page, and the hint on the pages
// of tree items whose pages lie below them.
#include <cstdint>
#include <string>

class cmcCellCaseTable;
struct stHubServices;

// The serial number of an identify reply's information block: its three
// hexadecimal fields (4, 2 and 8 characters) shown as 4, 2 and 6 decimal
// digits (the last field modulo 1,000,000), zero-padded, without separators;
// one blank when any of the 14 characters is not a hexadecimal digit.
std::string FormatRadioSerialNumber(const std::uint8_t* reply);

void RegisterInfoCells(cmcCellCaseTable& cases, stHubServices& services);
