#pragma once
// Group descriptors: which index range of a list a sheet, a check or a pass
// covers, and the mapping between the tree's node ids and the list kinds.
#include <cstdint>

// {group, first, last, count}: the list's group (memory group 0..99, 101
// skip, 102 call, or a repeater, radio or GPS group; 0 for single lists) and
// the inclusive index range of its records with their number. Every field -1
// means no group.
struct stGroupId {
    std::int32_t group = -1;
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::int32_t count = -1;

    bool IsNone() const { return group == -1 && first == -1 && last == -1 && count == -1; }
    bool operator==(const stGroupId&) const = default;
};

// Node id of the fallback node (no sheet).
constexpr int kNoTreeNode = 322;

// List kind of a tree node id (0 for ids that show no list).
int TreeIdToChType(int treeId);
// Tree node id of a kind's sheet of group g; 322 for kinds without one.
int ChTypeToTreeId(int kind, int g);
// Group number a node id stands for; -1 for nodes of single lists.
int TreeIdToGroupNumber(int treeId);

// The core builder. askSheet: the group number (and GPS count) come from the
// open list sheet through bus question 64 instead of the node id.
stGroupId BuildGroupIdOfTreeId(const std::uint8_t* image, int treeId, int number, bool allGroups, bool askSheet);
// For the warning-check items: the node's group with the item's number.
stGroupId MakeGroupIdOfTreeNumber(const std::uint8_t* image, int treeId, int number, bool allGroups);
stGroupId MakeGroupIdOfChType(const std::uint8_t* image, int kind, int number, bool allGroups);
// Repeater group 0..49 of the image; {0, 0, 0, 0} for any other g.
stGroupId MakeRepeaterGroupId(const std::uint8_t* image, int g);
// {0, 0, n - 1, n} over the n your-call entries.
stGroupId MakeYourCallGroupId(const std::uint8_t* image);
// {0, first, last, count} of the kind's fixed table.
stGroupId MakeFixedListGroupId(int kind);
