#include "image/dstar_route.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "app/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/layout.h"

namespace {

constexpr int kEnd = 0xFFFF;

// Leading entries of an order table before its end mark, at most `capacity`.
int CountOrderEntries(const std::uint8_t* image, int table, int capacity)
{
    int n = 0;
    while (n < capacity && GetBe16(image + table + 2 * n) != kEnd)
        ++n;
    return n;
}

void WriteIdentityOrder(std::uint8_t* image, int table, int count, int capacity)
{
    for (int p = 0; p < count; ++p)
        PutBe16(image + table + 2 * p, static_cast<std::uint32_t>(p));
    if (count < capacity)
        PutBe16(image + table + 2 * count, kEnd);
}

std::uint8_t* RptRecord(std::uint8_t* image, int i) { return image + layout::kRpt + layout::kRptSize * i; }
const std::uint8_t* RptRecord(const std::uint8_t* image, int i) { return image + layout::kRpt + layout::kRptSize * i; }
std::uint8_t* GatewaySlot(std::uint8_t* image, int i)
{
    return image + layout::kRptGatewayCall + layout::kRptGatewayCallSize * i;
}

bool IsBlankGateway(const std::uint8_t* packed7)
{
    char call[8];
    UnpackCallSign7(call, packed7);
    return IsBlankField(call, 8);
}

}  // namespace

// ---- order tables ---------------------------------------------------------------------------

void InitUrListCount(std::uint8_t* image)
{
    SetUrListCount(image, CountOrderEntries(image, layout::kUrOrder, layout::kUrCount));
}

void ApplyUrListOrder(std::uint8_t* image, const std::uint8_t* src)
{
    const int count = GetUrListCount(image);
    datCh entry(image);
    for (int p = 0; p < count; ++p) {
        const int n = GetBe16(src + layout::kUrOrder + 2 * p);
        if (n < layout::kUrCount) {
            std::memcpy(image + layout::kUrCall + layout::kCallLen * p, src + layout::kUrCall + layout::kCallLen * n,
                        layout::kCallLen);
            std::memcpy(image + layout::kUrName + layout::kNameLen * p, src + layout::kUrName + layout::kNameLen * n,
                        layout::kNameLen);
        } else {
            entry.Clear();
            entry.LoadDefault(kChDefaultUr, 0);
            entry.Write(kChYourCall, p);
        }
    }
}

void ApplyUrListOrder(std::uint8_t* image)
{
    const std::vector<std::uint8_t> copy(image, image + layout::kImageSize);
    ApplyUrListOrder(image, copy.data());
}

void BuildUrListOrder(std::uint8_t* image)
{
    WriteIdentityOrder(image, layout::kUrOrder, GetUrListCount(image), layout::kUrCount);
}

void InitRptGroupCounts(std::uint8_t* image)
{
    const int total = CountOrderEntries(image, layout::kRptOrder, layout::kRptCount);
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(image, g, 0);
    // Walking down, `next` is the first position of the group above; a first
    // position that does not lie below it (a table that does not rise) leaves
    // its group empty, so no count is negative and the sum stays within total.
    int next = total;
    for (int g = layout::kRptGroupCount - 1; g >= 0; --g) {
        const int first = GetBe16(image + layout::kRptGroupFirst + 2 * g);
        if (first >= layout::kRptCount || first >= next)
            continue;
        SetRptGroupCount(image, g, next - first);
        next = first;
    }
}

void ApplyRptListOrder(std::uint8_t* image, const std::uint8_t* src)
{
    const int count = GetRptListCount(image);
    datCh entry(image);
    for (int p = 0; p < count; ++p) {
        const int n = GetBe16(src + layout::kRptOrder + 2 * p);
        if (n >= layout::kRptCount) {
            entry.Clear();
            entry.LoadDefault(kChDefaultRpt, 0);
            entry.SetInUse(false);
            entry.Write(kChRepeater, p);
            continue;
        }
        std::memcpy(RptRecord(image, p), RptRecord(src, n), layout::kRptSize);
        SetBit(image + layout::kRptUseFromBits, p, TestBit(src + layout::kRptUseFromBits, n));
        const int gw = GetBe16(RptRecord(src, n) + 5);
        if (gw < layout::kRptCount) {
            std::memcpy(GatewaySlot(image, p), src + layout::kRptGatewayCall + layout::kRptGatewayCallSize * gw,
                        layout::kRptGatewayCallSize);
        } else {
            const char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
            PackCallSign7(GatewaySlot(image, p), blanks);
        }
    }
}

void ApplyRptListOrder(std::uint8_t* image)
{
    const std::vector<std::uint8_t> copy(image, image + layout::kImageSize);
    ApplyRptListOrder(image, copy.data());
}

void BuildRptListOrder(std::uint8_t* image)
{
    for (int g = 0; g < layout::kRptGroupCount; ++g) {
        const int first = GetRptGroupCount(image, g) > 0 ? GetRptGroupFirst(image, g) : kEnd;
        PutBe16(image + layout::kRptGroupFirst + 2 * g, static_cast<std::uint32_t>(first));
    }
    const int count = GetRptListCount(image);
    WriteIdentityOrder(image, layout::kRptOrder, count, layout::kRptCount);

    // Each gateway call sign is kept once, in the slot of the first entry that
    // has it; later entries point at that entry.
    std::map<std::vector<std::uint8_t>, int> firstWithGateway;
    for (int p = 0; p < count; ++p) {
        std::uint8_t* slot = GatewaySlot(image, p);
        if (IsBlankGateway(slot)) {
            PutBe16(RptRecord(image, p) + 5, kEnd);
            continue;
        }
        std::vector<std::uint8_t> key(slot, slot + layout::kRptGatewayCallSize);
        const auto [it, added] = firstWithGateway.emplace(std::move(key), p);
        PutBe16(RptRecord(image, p) + 5, static_cast<std::uint32_t>(it->second));
        if (!added) {
            const char blanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
            PackCallSign7(slot, blanks);
        }
    }
}

// ---- DR selections --------------------------------------------------------------------------

namespace {

int DrField(int band, int field) { return layout::kDrSel + layout::kDrSelStride * band + field; }
bool IsBand(int band) { return band == 0 || band == 1; }

int GetDrValue(const std::uint8_t* image, int band, int field)
{
    return IsBand(band) ? GetBe16(image + DrField(band, field)) : -1;
}

void ResetDrValue(std::uint8_t* image, int band, int field)
{
    if (!IsBand(band))
        return;
    const std::uint8_t* def = GetDefaultChannelImage();
    const int address = DrField(band, field);
    if (def)
        std::memcpy(image + address, def + address, 2);
    else
        PutBe16(image + address, kEnd);
}

void ResetDrInRange(std::uint8_t* image, int lo, int hi, int field)
{
    for (int band = 0; band < layout::kBandCount; ++band) {
        const int v = GetDrValue(image, band, field);
        if (v >= lo && v <= hi)
            ResetDrValue(image, band, field);
    }
}

}  // namespace

int GetDrFromRpt(const std::uint8_t* image, int band) { return GetDrValue(image, band, layout::kDrSelFromRpt); }
int GetDrToRpt(const std::uint8_t* image, int band, int k)
{
    return k == 0 ? GetDrValue(image, band, layout::kDrSelToRpt) : -1;
}
int GetDrToUr(const std::uint8_t* image, int band) { return GetDrValue(image, band, layout::kDrSelUr); }

bool IsDrFromRpt(const std::uint8_t* image, int index, int band)
{
    return index < layout::kRptCount && GetDrFromRpt(image, band) == index;
}

bool IsDrToRpt(const std::uint8_t* image, int index, int band)
{
    return index < layout::kRptCount && GetDrToRpt(image, band, 0) == index;
}

void ResetDrFromRpt(std::uint8_t* image, int band) { ResetDrValue(image, band, layout::kDrSelFromRpt); }
void ResetDrToRpt(std::uint8_t* image, int band) { ResetDrValue(image, band, layout::kDrSelToRpt); }
void ResetDrToUr(std::uint8_t* image, int band) { ResetDrValue(image, band, layout::kDrSelUr); }

void ResetAllDrRpt(std::uint8_t* image)
{
    for (int band = 0; band < layout::kBandCount; ++band) {
        ResetDrFromRpt(image, band);
        ResetDrToRpt(image, band);
    }
}

void ResetAllDrToUr(std::uint8_t* image)
{
    for (int band = 0; band < layout::kBandCount; ++band)
        ResetDrToUr(image, band);
}

void ResetDrFromRptInRange(std::uint8_t* image, int lo, int hi) { ResetDrInRange(image, lo, hi, layout::kDrSelFromRpt); }
void ResetDrToRptInRange(std::uint8_t* image, int lo, int hi) { ResetDrInRange(image, lo, hi, layout::kDrSelToRpt); }
void ResetDrToUrInRange(std::uint8_t* image, int lo, int hi) { ResetDrInRange(image, lo, hi, layout::kDrSelUr); }
