#pragma once
// Cells of the set-mode pages whose editors come with other work still to
// land: the GPS position, altitude, course and speed editors, and the
// repeater pickers of the home channel. Until then they show their number;
// the list empties as that work lands.
#include <set>
#include <string>

inline const std::set<std::string> kSetModeCellsWaitingForTheirEditors = {
    "CL_Common_ManualPosLat", "CL_Common_ManualPosLon", "CL_Common_ManualPosAlt", "CL_Common_AlarmArea1",
    "CL_Common_ObjPosLat",    "CL_Common_ObjPosLon",    "CL_Common_ObjPosAlt",    "CL_Common_ObjCourse",
    "CL_Common_ObjSpd",       "CL_Common_ItmPosLat",    "CL_Common_ItmPosLon",    "CL_Common_ItmPosAlt",
    "CL_Common_ItmCourse",    "CL_Common_ItmSpd",       "CL_Common_HmchDrGrp",    "CL_Common_HmchDrNo",
    "CL_Common_HmchDrInfo",
};
