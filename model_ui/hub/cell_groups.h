#pragma once
// What a cell's category and its sheet's tree node say about the rows it
// works on: the list kind of a category, the group descriptor of the sheet
// that is open (or of the selected tree node) over the current image, and
// whether a row lies past the used entries of its list. The node-id tables
// and the builders themselves are the model's (model/group_id.h); these are
// their forms on the controller's current image.
#include "image/cmc_range.h"
#include "model/group_id.h"

// The list kind of a category: 0 for 0, 1, 18 (no list rows), 1 memory
// groups, 2 memory channels, 3 skip, 4 call, 5 scan edges, 6 scan links,
// 8 radio memories, 13 your-call list, 12 repeater list, 14..18 histories,
// 10 GPS memories. Category 17 (debug) or any other value is fatal.
int CategoryToChType(int category);

// The builders on the current image.
stGroupId BuildGroupIdOfTreeId(int treeId, int number, bool allGroups, bool askSheet);
// The descriptor of the open sheet of that node: asks the sheet for its group.
stGroupId MakeGroupIdOfTreeId(int treeId, bool allGroups);
stGroupId MakeGroupIdOfTreeNumber(int treeId, int number, bool allGroups);
stGroupId MakeGroupIdOfChType(int kind, int number, bool allGroups);
// The node of the selected tree node's sheet call (322 when none), asking the
// open sheet for its group.
stGroupId MakeGroupIdOfSelectedNode(bool allGroups);
stGroupId MakeYourCallGroupId();
stGroupId MakeRepeaterGroupId(int g);

// Kinds 1, 8, 10, 12 and 13 (the lists that grow and shrink): the row lies
// past the used entries (index > last, or the group is empty). False for
// every other kind.
bool IsRowBeyondList(int kind, int index, const stGroupId& group);
// The row that starts a new entry: the first row after the last memory group
// (kind 1), a row past a GPS group's entries (kind 10).
bool IsNewListRow(int kind, int index, const stGroupId& group);
// {first, last} of a descriptor, flag 0.
cmcRange<int> MakeRangeOfGroupId(const stGroupId& group);
