#pragma once
// What a replaced range of the repeater list keeps of the old one: the
// user's USE(FROM) flags and the home channel's DR repeater, carried to the
// entries of the new range that are the same repeaters (IsSameRpt). It holds
// a copy of the image before the replacement.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/channel.h"
#include "image/eeprom.h"

// Two repeater entries are the same repeater (IsSameRpt) exactly when their
// keys are equal: a DV repeater by its call sign; an FM or FM-N repeater by
// its call sign and frequency range, or without one by its type and
// frequency; a simplex entry by its type and frequency. A DV simplex
// entry without a frequency is no repeater of the list's: no key.
std::optional<std::string> MakeRptSameKey(const datCh& record);

class indRptStatusKeep {
public:
    // The old list: a copy of the image and its range first .. first + count - 1.
    void SetOldList(const cmcEeprom& image, int first, int count);
    // The new list: the image itself (not copied) and its range.
    void SetNewList(std::uint8_t* image, int first, int count);

    // Every new entry takes the USE(FROM) flag of the first old entry that
    // is the same repeater; entries without one keep theirs. The old
    // entries are looked up by their keys, so a whole list takes one pass.
    void RestoreUseFrom();
    // The index of the first new entry that is the old home channel's DR
    // repeater; 65535 when there was none or it is gone.
    int FindHomeChRpt() const;
    // Whether the old home channel's DR repeater lay in group g of the old list.
    bool IsHomeChRptInGroup(int g) const;

private:
    // The entries of a range, read once.
    static std::vector<datCh> ReadRange(std::uint8_t* image, int first, int count);

    cmcEeprom old_;
    int oldFirst_ = 0;
    int oldCount_ = 0;
    std::uint8_t* new_ = nullptr;
    int newFirst_ = 0;
    int newCount_ = 0;
};
