#pragma once
// Cells of the set-mode pages whose editors come with other work still to
// land: the repeater pickers of the home channel. Until then they show
// their number; the list empties as that work lands.
#include <set>
#include <string>

inline const std::set<std::string> kSetModeCellsWaitingForTheirEditors = {
    "CL_Common_HmchDrGrp",
    "CL_Common_HmchDrNo",
    "CL_Common_HmchDrInfo",
};
