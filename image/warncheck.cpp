#include "image/warncheck.h"

namespace {

// {first id, last id, tree node, adds n}
const std::array<stWarningCheckListInfoTb, 9> kTable = {{
    {{0, 0}, kWarningCheckFallbackNode, 0},
    {{107, 107}, 2, 1},      // memory channels: group sheets from node 2
    {{108, 108}, 103, 0},    // skip channels
    {{109, 109}, 104, 0},    // call channels
    {{112, 112}, 105, 0},    // program scan edges
    {{139, 139}, 146, 0},    // your-call list
    {{113, 138}, 119, 1},    // radio-memory groups A..Z
    {{140, 189}, 149, 1},    // repeater groups 0..49
    {{190, 190}, 310, 0},    // common settings
}};

}  // namespace

const std::array<stWarningCheckListInfoTb, 9>& GetWarningCheckListInfo()
{
    return kTable;
}

int GetWarningCheckTreeId(int itemId, int n)
{
    for (const auto& e : kTable)
        if (itemId >= e.ids.low && itemId <= e.ids.high)
            return e.treeNodeId + (e.addFlag ? n : 0);
    return kWarningCheckFallbackNode;
}
