#include "model/list_records.h"

#include <algorithm>
#include <cstring>

#include "base/numutil.h"
#include "bus/evman.h"
#include "image/channel.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/gps.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model/list_refs.h"

namespace {

// Moves the records index .. count - 2 of `size` bytes one place towards the
// end (the last one is lost).
void OpenGap(std::uint8_t* base, int size, int index, int count)
{
    if (index < count - 1)
        std::memmove(base + size * (index + 1), base + size * index, static_cast<std::size_t>(size) * (count - 1 - index));
}

// Moves the records index + 1 .. count - 1 one place towards the front.
void CloseGap(std::uint8_t* base, int size, int index, int count)
{
    if (index < count - 1)
        std::memmove(base + size * index, base + size * (index + 1), static_cast<std::size_t>(size) * (count - 1 - index));
}

// The USE(FROM) bits (bit i: bit i % 8 of byte i / 8) one place down from
// `index` (open: bit i takes bit i - 1 for i above index) or up onto it
// (close: bit i takes bit i + 1 for i below the last). Worked in 64-bit
// words: a list import moves the bits once per entry.
void MoveUseFromBits(std::uint8_t* bits, int index, bool open)
{
    constexpr int kWords = (layout::kRptUseFromBitsLen + 7) / 8;
    std::uint64_t words[kWords] = {};
    for (int k = 0; k < layout::kRptUseFromBitsLen; ++k)
        words[k / 8] |= std::uint64_t{bits[k]} << (8 * (k % 8));
    const int low = open ? index + 1 : index;
    const int high = open ? layout::kRptCount - 1 : layout::kRptCount - 2;
    if (low > high)
        return;
    for (int w = low / 64; w <= high / 64; ++w) {
        const std::uint64_t shifted = open ? (words[w] << 1) | (w > 0 ? words[w - 1] >> 63 : 0)
                                           : (words[w] >> 1) | (w + 1 < kWords ? words[w + 1] << 63 : 0);
        const int from = std::max(low - 64 * w, 0);
        const int to = std::min(high - 64 * w, 63);
        const std::uint64_t mask = (~std::uint64_t{0} >> (63 - to)) & (~std::uint64_t{0} << from);
        const std::uint64_t merged = (words[w] & ~mask) | (shifted & mask);
        // The words keep the old bits that the next word shifts in.
        for (int b = 0; b < 8 && 8 * w + b < layout::kRptUseFromBitsLen; ++b)
            bits[8 * w + b] = static_cast<std::uint8_t>(merged >> (8 * b));
    }
}

// The repeater records with their gateway calls and USE(FROM) bits, one place
// down from `index` (open) or up onto it (close).
void MoveRepeaters(std::uint8_t* image, int index, bool open)
{
    auto move = open ? &OpenGap : &CloseGap;
    move(image + layout::kRpt, layout::kRptSize, index, layout::kRptCount);
    move(image + layout::kRptGatewayCall, layout::kRptGatewayCallSize, index, layout::kRptCount);
    MoveUseFromBits(image + layout::kRptUseFromBits, index, open);
}

void WriteDefaultRepeater(std::uint8_t* image, int index)
{
    datCh entry(image);
    entry.LoadDefault(kChDefaultRpt, index);
    entry.Write(kChRepeater, index);
}

void WriteDefaultYourCall(std::uint8_t* image, int index)
{
    datCh entry(image);
    entry.Read(kChDefaultUr, index);
    entry.Write(kChYourCall, index);
}

std::uint8_t* Current() { return indMain::Instance().CurrentBytes(); }

bool NotifyAppended(bool done)
{
    if (done) {
        cmcEvMan::Instance().Send(ev::ListRowsAppended, 0, 0);
        cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
    }
    return done;
}

bool NotifyRemoved(bool done)
{
    if (done) {
        cmcEvMan::Instance().Send(ev::ListRowsRemoved, 0, 0);
        cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
    }
    return done;
}

}  // namespace

// ---- radio memories --------------------------------------------------------------------

bool InsertRadioMemory(std::uint8_t* image, int index)
{
    const int at = ClampRadioInsertIndex(image, index);
    if (at < 0 || !InsertRadioSlot(image, at))
        return false;
    datCh entry(image);
    entry.Read(kChDefaultBcFreq, 0);  // the frequency kept in the working area
    entry.SetInUse(true);
    entry.Write(kChRadio, at);
    return true;
}

bool RemoveRadioMemory(std::uint8_t* image, int index) { return RemoveRadioSlot(image, index); }

// ---- your-call list --------------------------------------------------------------------

bool InsertYourCallEntry(std::uint8_t* image, int index)
{
    const int n = GetUrListCount(image);
    if (n >= layout::kUrCount)
        return false;
    index = std::clamp(index, 0, n);
    OpenGap(image + layout::kUrCall, layout::kCallLen, index, layout::kUrCount);
    OpenGap(image + layout::kUrName, layout::kNameLen, index, layout::kUrCount);
    WriteDefaultYourCall(image, index);
    SetUrListCount(image, n + 1);
    ResetAllDrToUr(image);
    return true;
}

bool RemoveYourCallEntry(std::uint8_t* image, int index)
{
    const int n = GetUrListCount(image);
    if (index < 0 || index >= n)
        return false;
    CloseGap(image + layout::kUrCall, layout::kCallLen, index, layout::kUrCount);
    CloseGap(image + layout::kUrName, layout::kNameLen, index, layout::kUrCount);
    WriteDefaultYourCall(image, layout::kUrCount - 1);
    SetUrListCount(image, n - 1);
    ResetAllDrToUr(image);
    return true;
}

// ---- repeater list ---------------------------------------------------------------------

bool InsertRepeaterEntry(std::uint8_t* image, int g, int index)
{
    if (g < 0 || g >= layout::kRptGroupCount || GetRptListCount(image) >= layout::kRptCount)
        return false;
    const int first = GetRptGroupFirst(image, g);
    const int n = GetRptGroupCount(image, g);
    index = std::clamp(index, first, first + n);
    MoveRepeaters(image, index, true);
    WriteDefaultRepeater(image, index);
    FollowHmchRepeaterInsert(image, index);
    SetRptGroupCount(image, g, n + 1);
    ResetAllDrRpt(image);
    return true;
}

bool RemoveRepeaterEntry(std::uint8_t* image, int g, int index)
{
    const int first = GetRptGroupFirst(image, g);
    const int n = GetRptGroupCount(image, g);
    if (n == 0 || index < first || index >= first + n || index >= layout::kRptCount)
        return false;
    MoveRepeaters(image, index, false);
    WriteDefaultRepeater(image, layout::kRptCount - 1);
    FollowHmchRepeaterRemove(image, index);
    SetRptGroupCount(image, g, n - 1);
    ResetAllDrRpt(image);
    return true;
}

// ---- GPS memories ----------------------------------------------------------------------

bool InsertGpsMemory(std::uint8_t* image, int g, int index)
{
    const int first = GetGpsGroupFirst(image, g);
    index = std::clamp(index, first, first + GetGpsGroupCount(image, g));
    if (!InsertGpsOrderEntry(image, g, index))
        return false;
    datCh entry(image);
    entry.Read(kChNewGps, 0);  // dated now, by the image's UTC offset
    entry.SetInUse(true);
    entry.Write(kChGps, index);
    return true;
}

bool RemoveGpsMemory(std::uint8_t* image, int g, int index) { return RemoveGpsOrderEntry(image, g, index); }

// ---- on the current image, with the events ---------------------------------------------

bool InsertRadioMemoryAndNotify(int index) { return NotifyAppended(InsertRadioMemory(Current(), index)); }
bool InsertYourCallEntryAndNotify(int index) { return NotifyAppended(InsertYourCallEntry(Current(), index)); }
bool InsertRepeaterEntryAndNotify(int g, int index) { return NotifyAppended(InsertRepeaterEntry(Current(), g, index)); }
bool InsertGpsMemoryAndNotify(int g, int index) { return NotifyAppended(InsertGpsMemory(Current(), g, index)); }
bool RemoveRadioMemoryAndNotify(int index) { return NotifyRemoved(RemoveRadioMemory(Current(), index)); }
bool RemoveYourCallEntryAndNotify(int index) { return NotifyRemoved(RemoveYourCallEntry(Current(), index)); }
