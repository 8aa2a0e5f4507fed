#pragma once
// The table that maps each warning-check item (a check cell id) to the tree
// node of the sheet that shows it.
#include <array>
#include <cstdint>

#include "image/cmc_range.h"

struct stWarningCheckListInfoTb {
    cmcRange<int> ids;
    std::int32_t treeNodeId;
    std::int32_t addFlag;  // nonzero: the caller's n is added to the node id
};

inline constexpr int kWarningCheckFallbackNode = 322;

const std::array<stWarningCheckListInfoTb, 9>& GetWarningCheckListInfo();

// Tree node of a check item: the first entry whose id range holds it, plus n
// when that entry adds n; 322 when no entry matches.
int GetWarningCheckTreeId(int itemId, int n);
