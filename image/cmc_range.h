#pragma once
// A {low, high, flag} range: row ranges of lists (int) and frequency ranges
// in MHz (double). The default value is {-1, -1, 1}; built from a pair the
// flag is 0.
template <class T>
struct cmcRange {
    T low = T(-1);
    T high = T(-1);
    bool flag = true;

    cmcRange() = default;
    cmcRange(T lo, T hi) : low(lo), high(hi), flag(false) {}
};
