#pragma once
// indRptStatusKeep: what the user set on the repeaters of a list survives a
// replacement of the list (the repeater-list CSV import). It keeps a copy of
// the image before the replacement and finds, for each new repeater, the same
// repeater in the old list (IsSameRpt): the new entry takes that one's
// USE(FROM) flag, and the home channel's DR repeater is found again.
#include "image/eeprom.h"

class indRptStatusKeep {
public:
    indRptStatusKeep() = default;
    indRptStatusKeep(const indRptStatusKeep&) = delete;
    indRptStatusKeep& operator=(const indRptStatusKeep&) = delete;

    // A copy of the image before the replacement, and the list indexes of the
    // old list to search: first .. max(first, last).
    void SetOldList(const cmcEeprom& image, int first, int last);
    // The image after the replacement (kept by pointer, not copied) and the
    // list indexes of the new list.
    void SetNewList(cmcEeprom& image, int first, int last);

    // Each new repeater that matches an old one (the first match in index
    // order) takes its USE(FROM) flag; the others keep their own.
    void RestoreUseFrom();
    // The new index of the old home-channel DR repeater; 65535 when there was
    // none or the new list does not hold it.
    int FindHomeChRpt() const;
    // Whether the old home-channel DR repeater lay in group g of the old list.
    bool IsHomeChRptInGroup(int g) const;

private:
    mutable cmcEeprom old_;  // read through records, which take non-const bytes
    int oldFirst_ = 0;
    int oldLast_ = -1;
    cmcEeprom* new_ = nullptr;
    int newFirst_ = 0;
    int newLast_ = -1;
};
