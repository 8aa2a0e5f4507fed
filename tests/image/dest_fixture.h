#pragma once
// Sets the program's destination and loads its band tables for the lifetime
// of the object; restores destination 0 tables and an unset record after.
#include "image/destination.h"
#include "settings/environ.h"

class ScopedDestination {
public:
    ScopedDestination(int code, bool option = false, bool override = false)
    {
        Environ().destination = stDestInfo{code, std::uint8_t(option), std::uint8_t(override)};
        indDestination(ResolveDestCode(code, override)).LoadBandTables();
    }
    ~ScopedDestination()
    {
        Environ().destination = stDestInfo{};
        indDestination(0).LoadBandTables();
    }
};
