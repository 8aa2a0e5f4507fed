#pragma once
// Validators of the warning check: each answers true when a record breaks a
// rule of the radio. Unless said otherwise a record that is not in use
// passes. They also serve as edit tests and in the correction passes.
#include <cstdint>

#include "image/channel.h"

// Band rules (band index b; slot = BandIndexToVfoSlot(b)).
bool IsStepInvalidOnBand(int step, int band);
bool IsModeInvalidOnBandSlot(int mode, int band);

// Memory, skip and call channels.
bool IsChFreqInvalid(const datCh& rec);
bool IsChFreqOutOfRange(const datCh& rec);
bool IsChModeInvalid(const datCh& rec);
bool IsChTsInvalid(const datCh& rec);
bool IsChFreqInvalidForMode(const datCh& rec);  // scan edges: the high edge

// Program scan edges (low edge freqLow, high edge freq).
bool IsScanEdgeLowFreqInvalid(const datCh& rec);
bool IsScanEdgeLowFreqOutOfRange(const datCh& rec);
bool IsScanEdgeHighFreqOutOfRange(const datCh& rec);
bool IsScanEdgeTsInvalid(const datCh& rec);
bool IsScanEdgeModeInvalid(const datCh& rec);
bool IsScanEdgeOtherInvalid(const datCh& rec);

// Radio memories.
bool IsRadioMemFreqInvalid(const datCh& rec);

// Your-call list (the in-use flag is not consulted).
bool IsUrCallDuplicate(const datCh& rec);

// Repeater list.
bool IsRptEntryDuplicate(const datCh& rec);
bool IsRptFreqOutOfRange(const datCh& rec);
// Outside the range classes, or 0 Hz for any type but a DV repeater.
bool IsRptFreqInvalid(const datCh& rec);
// A DV simplex entry with a duplex.
bool IsRptSimplexDupInvalid(const datCh& rec);
