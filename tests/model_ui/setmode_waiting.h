#pragma once
// Cells of the set-mode pages whose editors come with other work still to
// land (none now): such a cell shows its number until that work lands.
#include <set>
#include <string>

inline const std::set<std::string> kSetModeCellsWaitingForTheirEditors = {};
