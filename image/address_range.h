#pragma once
// Inclusive ranges of image addresses: what the radio is read from, written to
// and what a clone file covers, one list per map revision.
#include <cstdint>
#include <span>

struct AddressRange {
    std::uint32_t low;   // first address
    std::uint32_t high;  // last address (inclusive)
};

using AddressRangeList = std::span<const AddressRange>;
