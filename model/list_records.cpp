#include "model/list_records.h"

#include <cstring>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"

namespace {

constexpr int kHomeChRepeater = 0x3CA3B;  // BE 16-bit repeater-list index, 0xFFFF none

std::uint8_t* RadioSlots(std::uint8_t* image, int g) { return image + layout::kRadioMemOrder + 2 * layout::kRadioMemPerGroup * g; }

// Moves `count` records of `size` bytes one place towards the front, from
// record index + 1 on.
void CloseGap(std::uint8_t* base, int size, int index, int count)
{
    if (index < count - 1)
        std::memmove(base + size * index, base + size * (index + 1), static_cast<std::size_t>(size) * (count - 1 - index));
}

}  // namespace

int CountRadioGroupEntries(const std::uint8_t* image, int g)
{
    if (g < 0 || g >= layout::kRadioMemGroupCount)
        return 0;
    const std::uint8_t* slots = image + layout::kRadioMemOrder + 2 * layout::kRadioMemPerGroup * g;
    int n = 0;
    for (int s = 0; s < layout::kRadioMemPerGroup; ++s)
        n += GetBe16(slots + 2 * s) < layout::kRadioMemCount ? 1 : 0;
    return n;
}

int GetRadioGroupFirstIndex(const std::uint8_t* /*image*/, int g, int half) { return (g * 2 + half) * 50; }

int GetRadioGroupLastIndex(const std::uint8_t* image, int g, int half)
{
    return (GetRadioGroupFirstIndex(image, g, half) + CountRadioGroupEntries(image, g) - 1) & 0xFFFF;
}

void RemoveRadioSlot(std::uint8_t* image, int index)
{
    const int g = index / 100;
    const int pos = index % 100;
    if (index < 0 || g >= layout::kRadioMemGroupCount || pos >= layout::kRadioMemPerGroup)
        return;
    std::uint8_t* slots = RadioSlots(image, g);
    CloseGap(slots, 2, pos, layout::kRadioMemPerGroup);
    PutBe16(slots + 2 * (layout::kRadioMemPerGroup - 1), 0xFFFF);
}

void RemoveRadioMemory(std::uint8_t* image, int index) { RemoveRadioSlot(image, index); }

void RemoveYourCallEntry(std::uint8_t* image, int index)
{
    if (index < 0 || index >= layout::kUrCount)
        return;
    const int n = GetUrListCount(image);
    CloseGap(image + layout::kUrCall, layout::kCallLen, index, layout::kUrCount);
    CloseGap(image + layout::kUrName, layout::kNameLen, index, layout::kUrCount);
    datCh last(image);
    last.Read(kChDefaultUr, layout::kUrCount - 1);
    last.Write(kChYourCall, layout::kUrCount - 1);
    SetUrListCount(image, n - 1);
    ResetAllDrToUr(image);
}

void RemoveRepeaterEntry(std::uint8_t* image, int g, int index)
{
    if (index < 0 || index >= layout::kRptCount)
        return;
    const int n = GetRptGroupCount(image, g);
    CloseGap(image + layout::kRpt, layout::kRptSize, index, layout::kRptCount);
    CloseGap(image + layout::kRptGatewayCall, layout::kRptGatewayCallSize, index, layout::kRptCount);
    std::uint8_t* useFrom = image + layout::kRptUseFromBits;
    for (int i = index; i < layout::kRptCount - 1; ++i)
        SetBit(useFrom, i, TestBit(useFrom, i + 1));
    datCh last(image);
    last.LoadDefault(kChDefaultRpt, layout::kRptCount - 1);
    last.Write(kChRepeater, layout::kRptCount - 1);

    const int home = GetBe16(image + kHomeChRepeater);
    if (home != 0xFFFF && home == index)
        PutBe16(image + kHomeChRepeater, 0xFFFF);
    else if (home != 0xFFFF && home > index)
        PutBe16(image + kHomeChRepeater, home - 1);
    SetRptGroupCount(image, g, n - 1);
    ResetAllDrRpt(image);
}
