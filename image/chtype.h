#pragma once
// Kinds of list records (den_ChType): each kind selects an image region and a
// record layout, and an index range within it.
#include <cstdint>

enum den_ChType : int {
    kChNone = 0,
    kChMemGroup = 1,       // memory groups (group list rows, no record)
    kChMemory = 2,         // memory channels, index = group x 100 + slot
    kChSkip = 3,           // skip channels
    kChCall = 4,           // call channels
    kChScanEdge = 5,       // program scan edges
    kChScanLink = 6,       // scan-link rows, index = link x 26 + position
    kChRadioGroup = 7,     // radio-memory groups (no record)
    kChRadio = 8,          // radio memories, index = group x 100 + position
    kChGpsGroup = 9,       // GPS groups (no record)
    kChGps = 10,           // GPS memories, by order position
    kChRptGroup = 11,      // repeater groups (no record)
    kChRepeater = 12,      // repeater list, by position
    kChYourCall = 13,      // your-call-sign list
    kChTxHisFromDv = 14,   // transmit history, from DV
    kChTxHisFromFm = 15,   // transmit history, from FM
    kChTxHisTo = 16,       // transmit history, to
    kChTxHisReflector = 17,// transmit history, reflector
    kChRxHis = 18,         // received-call history
    kChNone19 = 19,
    kChVfo = 20,           // VFO records, index = slot x 2 + band
    kChCurrent = 21,       // current channel record of a band
    kChBcFreq = 22,        // broadcast-receiver VFO frequency
    kChBcMemFreq = 23,     // broadcast-receiver memory-mode frequency
    kChNone24 = 24,
    kChTemplate = 25,      // template channel of a band index
    kChBlankScanEdge = 26,
    kChDefaultBcFreq = 27,
    kChNewGps = 28,        // new GPS memory stamped with the current time
    kChBlankGps = 29,
    kChDefaultRpt = 30,
    kChDefaultUr = 31,
};

// The kind table (kinds 0..23): first and last index, count, flags (bit 0 set
// for the list kinds shown as sheets with rows). Kinds 0 and 19 answer
// 0, 0, 0, 0; kinds outside 0..23 answer 0, -1, 0, 0.
int GetChTypeFirstIndex(int kind);
int GetChTypeLastIndex(int kind);
int GetChTypeCount(int kind);
int GetChTypeFlag(int kind);
// 0 and 100,000,000 for kinds outside 0-8 and 10-18.
int GetChTypeFirstIndexOrZero(int kind);
int GetChTypeLastIndexOrMax(int kind);

// Rows of one scan link in the scan-link list (position 0 is the link's own row).
constexpr int kScanLinkRowsPerLink = 26;
