#pragma once
// Sets the program's destination and loads its band tables for the lifetime
// of the object; restores destination 0 tables and an unset record after.
#include "image/destination.h"

class ScopedDestination {
public:
    ScopedDestination(int code, bool option = false, bool override = false)
    {
        SetRulesDestination(DestFlags{code, option, override});
        indDestination(ResolveDestCode(code, override)).LoadBandTables();
    }
    ~ScopedDestination()
    {
        SetRulesDestination(DestFlags{});
        indDestination(0).LoadBandTables();
    }
};
