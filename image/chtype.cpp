#include "image/chtype.h"

namespace {

struct ChTypeInfo {
    int first;
    int last;
    int count;
    int flags;
};

constexpr ChTypeInfo kChTypeTable[24] = {
    {0, 0, 0, 0},       // 0 none
    {0, 99, 100, 1},    // 1 memory groups
    {0, 999, 1000, 1},  // 2 memory channels
    {0, 99, 100, 1},    // 3 skip channels
    {0, 3, 4, 1},       // 4 call channels
    {0, 24, 25, 1},     // 5 program scan edges
    {0, 24, 25, 1},     // 6 scan-link rows
    {0, 25, 26, 0},     // 7 radio-memory groups
    {0, 2599, 500, 1},  // 8 radio memories
    {0, 26, 27, 0},     // 9 GPS groups
    {0, 299, 300, 1},   // 10 GPS memories
    {0, 49, 50, 0},     // 11 repeater groups
    {0, 2499, 2500, 1}, // 12 repeater list
    {0, 299, 300, 1},   // 13 your-call list
    {0, 9, 10, 1},      // 14 TX history from DV
    {0, 9, 10, 1},      // 15 TX history from FM
    {0, 19, 20, 1},     // 16 TX history to
    {0, 4, 5, 1},       // 17 TX history reflector
    {0, 49, 50, 1},     // 18 RX history
    {0, 0, 0, 0},       // 19 none
    {0, 17, 18, 0},     // 20 VFO records
    {0, 1, 2, 0},       // 21 current channel of a band
    {0, 0, 1, 0},       // 22 broadcast-receiver frequency
    {0, 0, 1, 0},       // 23 broadcast-receiver memory-mode frequency
};

constexpr ChTypeInfo kNoKind = {0, -1, 0, 0};

const ChTypeInfo& Info(int kind)
{
    if (kind < 0 || kind >= 24)
        return kNoKind;
    return kChTypeTable[kind];
}

bool HasListRange(int kind)
{
    return (kind >= 0 && kind <= 8) || (kind >= 10 && kind <= 18);
}

}  // namespace

int GetChTypeFirstIndex(int kind) { return Info(kind).first; }
int GetChTypeLastIndex(int kind) { return Info(kind).last; }
int GetChTypeCount(int kind) { return Info(kind).count; }
int GetChTypeFlag(int kind) { return Info(kind).flags; }

int GetChTypeFirstIndexOrZero(int kind)
{
    return HasListRange(kind) ? Info(kind).first : 0;
}

int GetChTypeLastIndexOrMax(int kind)
{
    return HasListRange(kind) ? Info(kind).last : 100000000;
}
