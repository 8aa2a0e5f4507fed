#pragma once
// The pickers of a memory channel named by its memory group and its slot in
// the group (the home channel of the common sheet), and the drawing of a
// channel as a picker item and as an information text.
//
// Group numbers: 0..99 the memory groups, 101 the skip channels, 102 the
// call channels, 100 a group without records; 103 means no group ("---").
// Both pickers follow the value-editor conventions (model_ui/editors/value_editors.h):
// Enter writes the list as markup into a private catalog and shows it in a
// drop-down picker, Space and BackSpace step through the same list, digits
// and F2 open the in-place editor for a typed number. The lists are made
// anew for every key; names of groups and channels enter them only as
// escaped captions, never as part of a format. What they share with the
// repeater pickers lives in model_ui/pickers/group_picker.h.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/cellobj.h"

class cmcCellCaseTable;
class cuiCanvas;
struct datCh;
struct stHubServices;

constexpr int kNoMemGroup = 103;

// The group: a typed number names a group that holds channels (an empty
// text names no group), the picker lists the groups that hold channels,
// the current one and "---". `highest` is the last group offered, the
// list-all flag offers every group up to it, the no-group flag offers
// "---" and takes an empty text. True when the group was set.
bool EditMemGroupPickerCell(cmcCellCapsule& capsule, std::int32_t& group, int highest, bool listAll, bool noGroup,
                            int options, int& result);
// The slot of a channel in `group`: a typed number names a slot in use, the
// picker lists the slots in use whose frequency is within the radio's
// range and the current one. With the wide-item flag the items carry the
// channels' warning marks. Groups above 102 show "---". True when the slot
// was set.
bool EditMemChannelPickerCell(cmcCellCapsule& capsule, std::int32_t& slot, int group, bool listAll, bool wideItem,
                              int& result);

// The lines of the group list and of the channel list (for the Enter key
// with the captions that size the picker's column, measured on `canvas`;
// for the step keys without them).
std::vector<std::string> MemGroupListLines(const std::uint8_t* image, int current, int highest, bool listAll,
                                           bool noGroup, bool withCaptions);
std::vector<std::string> MemChannelListLines(std::uint8_t* image, int group, int current, bool listAll,
                                             bool wideItem, cuiCanvas* canvas);

// While an item cell of the channel list is drawn: the slot's number,
// frequency, mode and name in the columns its caption (the list's sample)
// lays out; dashes for an unused slot or one out of range.
void DrawMemChannelItem(cmcCellCapsule& capsule, int group, int slot);
// The frequency and mode of a channel at (x, y), and with the name flag its
// name in brackets on the line below; dashes for an unused record.
void DrawMemChannelInfo(cmcCellCapsule& capsule, cuiCanvas& canvas, int x, int y, const datCh& record,
                        bool nameFlag);

// The item cells of the two lists (group items, channel items).
void RegisterMemoryPickerCells(cmcCellCaseTable& cases, stHubServices& services);
