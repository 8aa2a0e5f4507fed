// The your-call-sign list (kind 13) and its default entry (kind 31).
//
// An entry has no record of its own: entry i is the 8-character call sign
// i of one table and the 16-character name i of another.
//   call signs   0x3488C + 8 i     8 characters
//   names        0x351EC + 16 i    16 characters
// Entries below the list's count are in use.
#include "image/records/your_call_codec.h"

#include <cstring>

#include "image/channel.h"
#include "image/dstar.h"
#include "image/layout.h"

namespace {

const std::uint8_t* CallOf(const std::uint8_t* image, int i) { return image + layout::kUrCall + layout::kCallLen * i; }
std::uint8_t* CallOf(std::uint8_t* image, int i) { return image + layout::kUrCall + layout::kCallLen * i; }
const std::uint8_t* NameOf(const std::uint8_t* image, int i) { return image + layout::kUrName + layout::kNameLen * i; }
std::uint8_t* NameOf(std::uint8_t* image, int i) { return image + layout::kUrName + layout::kNameLen * i; }

}  // namespace

void DecodeYourCall(datCh& r, const std::uint8_t* image, int i)
{
    std::memcpy(r.name, NameOf(image, i), layout::kNameLen);
    std::memcpy(r.urCall, CallOf(image, i), layout::kCallLen);
}

void ReadYourCall(datCh& r, std::uint8_t* image)
{
    if (r.index < 0 || r.index >= layout::kUrCount || r.index >= GetUrListCount(image)) {
        r.SetInUse(false);
        return;
    }
    DecodeYourCall(r, image, r.index);
}

void WriteYourCall(datCh& r, std::uint8_t* image)
{
    if (r.index < 0 || r.index >= layout::kUrCount)
        return;
    std::memcpy(NameOf(image, r.index), r.name, layout::kNameLen);
    std::memcpy(CallOf(image, r.index), r.urCall, layout::kCallLen);
}

// A blank name with the call sign "CALLSIGN".
void ReadDefaultYourCall(datCh& r, std::uint8_t*)
{
    std::memset(r.name, ' ', sizeof r.name);
    std::memcpy(r.urCall, "CALLSIGN", layout::kCallLen);
}
