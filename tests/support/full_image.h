#pragma once
// A memory image with every list and history filled to its capacity, for
// the tests that walk the pages as a user with a radio in full use would
// see them: 1,000 memory channels in 100 named groups (FM, FM-N, AM and DV),
// the skip and call channels, the 25 scan edges in ten links, 500 radio
// memories in the 26 groups, the 16 DTMF memories, 300 your-call entries,
// 2,500 repeaters in 50 named groups (every repeater type, position
// accuracy and UTC offset, some positions not set), the my call signs and
// transmit messages, every call history slot (the received calls with each
// kind of position data) and 300 GPS memories in the 27 groups with the
// alarm on one of them. Some names hold half-width katakana, and some GPS
// dates, times, positions and altitudes are not set.
//
// The image starts as a default image of the current destination (its band
// edges choose the channels' bands); its radio tables follow from the
// working tables when the program saves it. Every value keeps the radio's
// rules: the warning check marks nothing, and the corrections of a save or
// an open change nothing.
#include <cstdint>

namespace testsupport {

void FillFullImage(std::uint8_t* image);

}  // namespace testsupport
