#pragma once
// Cell style services: how the cell helpers of the lower layers grey a cell
// out (silver font) or lock its keys. The model user interface installs its
// own at start-up; until then a styling call does nothing, so the helpers
// only report their decision.
class cmcCellCapsule;

struct stCellStyleHooks {
    void (*setFontSilver)(cmcCellCapsule& capsule) = nullptr;
    void (*disableKeys)(cmcCellCapsule& capsule, int tealFlag) = nullptr;
};
void SetCellStyleHooks(const stCellStyleHooks& hooks);
void StyleCellSilver(cmcCellCapsule& capsule);
void StyleCellKeysDisabled(cmcCellCapsule& capsule, int tealFlag);
