#pragma once
// The pickers of a D-STAR repeater named by its repeater group and its slot
// in the group (the home channel's DR repeater), and the drawing of an entry
// as a picker item and as an information text.
//
// Group numbers 0..49 are shown from 01; 50 means no group ("---"). The
// pickers share their shape with the memory pickers
// (model_ui/pickers/group_picker.h), but offer only groups and entries usable
// for DR, label an entry by its name, else its call sign, else its frequency,
// and take an entry only from the list (a typed number names a group, never
// an entry).
#include <cstdint>
#include <string>
#include <vector>

class cmcCellCaseTable;
class cmcCellCapsule;
class cuiCanvas;
struct datCh;
struct stHubServices;

constexpr int kNoRptGroup = 50;

// How an entry is labelled: 0 by its name, 1 by its call sign (no name),
// 2 by its frequency (neither), 3 by dashes (no frequency either).
int GetRptLabelKind(const datCh& record);

// The group: a typed number (from 1) names a group that holds entries, an
// empty text no group; the picker lists "---", the current group and the
// groups with entries usable for DR. True when the group was set.
bool EditRptGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, int highest, bool listAll, bool noGroup,
                            int options, int& result);
// The slot of an entry in `group`: the picker lists the current entry and the
// entries usable for DR, none beyond the radio's frequency range. Groups
// above 49 show "---". True when the slot was set.
bool EditRptEntryPickerCell(cmcCellCapsule& capsule, std::int32_t& slot, int group, bool listAll, bool wideItem,
                            int& result);

// The lines of the group and entry lists (for the Enter key with the captions
// that size the picker's column, measured on `canvas`; without them for the
// step keys).
std::vector<std::string> RptGroupListLines(const std::uint8_t* image, int current, int highest, bool listAll,
                                           bool noGroup, bool withCaptions);
std::vector<std::string> RptEntryListLines(std::uint8_t* image, int group, int current, bool listAll, bool wideItem,
                                           cuiCanvas* canvas);

// While an item cell is drawn: the entry at `slot` of repeater group `group`,
// its label at the left of the column the cell's caption (the list's sample)
// lays out; with the mode flag the mode of a non-DV entry in parentheses at
// the label's start plus the list's label width (the second comma field of
// the cell's link argument) and two blanks. Dashes for an unused entry, one
// out of range, or a slot outside the group.
void DrawRptEntryItem(cmcCellCapsule& capsule, int group, int slot, bool modeFlag);
// The call sign, frequency and mode of a repeater at (x, y); dashes for an
// unused record, and for the frequency of one out of range.
void DrawRptInfo(cmcCellCapsule& capsule, cuiCanvas& canvas, int x, int y, const datCh& record);

// The item cells of the group and entry lists, and the home channel's DR
// repeater cells (group, entry, information line).
void RegisterRepeaterPickerCells(cmcCellCaseTable& cases, stHubServices& services);
