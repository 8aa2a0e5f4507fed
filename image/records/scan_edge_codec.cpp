// Program scan edges (kind 5), scan-link rows (kind 6) and the blank scan
// edge (kind 26).
//
// Scan edge record, 28 bytes:
//   offset       field                                         name
//    0 ..  3     low edge, Hz                                  kFreqLow
//    4 ..  7     high edge, Hz                                 kFreqHigh
//    8           unit code of the low edge                     kFreqLowUnit
//    9           unit code of the high edge                    kFreqHighUnit
//   10           mode code                                     kMode
//   11           tuning-step code                              kStep
//   12 .. 27     name, 16 characters                           kName
//
// Beside the records: a free bitmap (bit e set: edge e is free), and for each
// of the ten scan links a 4-byte member set (bit e: edge e is in the link).
// Scan-link row index = link x 26 + position; position p (1..25) shows the
// p-th member of the link, position 0 is the link's own row.
#include "image/records/scan_edge_codec.h"

#include "base/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/steps.h"

namespace edge = rec::scan_edge;

namespace {

std::uint8_t* EdgeRecord(std::uint8_t* image, int e) { return image + layout::kScanEdge + edge::kSize * e; }

std::uint8_t* LinkSet(std::uint8_t* image, int link) { return image + layout::kScanLinkMembers + edge::kLinkSetSize * link; }

bool IsEdgeFree(const std::uint8_t* image, int e) { return TestBit(image + layout::kScanEdgeFreeBits, e); }

// Flags of a scan-link row beside bit 0: the linked edge is in use.
constexpr std::uint8_t kLinkedEdgeInUse = 0x06;
constexpr std::int32_t kNoEdge = 255;
constexpr std::uint32_t kBlankEdgeFreq = 108000000;

}  // namespace

void ReadScanEdgeRecord(datCh& r, std::uint8_t* image)
{
    if (r.index < 0 || r.index >= layout::kScanEdgeCount || IsEdgeFree(image, r.index)) {
        r.SetInUse(false);
        return;
    }
    const std::uint8_t* e = EdgeRecord(image, r.index);
    rec::GetText(e, edge::kName, r.name);
    r.freqLowUnit = static_cast<std::uint8_t>(rec::Get(e, edge::kFreqLowUnit));
    r.freqUnit = static_cast<std::uint8_t>(rec::Get(e, edge::kFreqHighUnit));
    r.freqLow = rec::Get(e, edge::kFreqLow);
    r.freq = rec::Get(e, edge::kFreqHigh);
    r.mode = ModeCodeToValue(static_cast<std::uint8_t>(rec::Get(e, edge::kMode)));
    r.step = StepCodeToValue(static_cast<std::uint8_t>(rec::Get(e, edge::kStep)));
}

void WriteScanEdgeRecord(datCh& r, std::uint8_t* image)
{
    if (r.index < 0 || r.index >= layout::kScanEdgeCount)
        return;
    ChooseScanEdgeUnits(r.freqLowUnit, r.freqUnit, r.freqLow, r.freq);
    SetBit(image + layout::kScanEdgeFreeBits, r.index, !r.IsInUse());
    std::uint8_t* e = EdgeRecord(image, r.index);
    rec::SetText(e, edge::kName, r.name);
    rec::Set(e, edge::kFreqLowUnit, r.freqLowUnit);
    rec::Set(e, edge::kFreqHighUnit, r.freqUnit);
    rec::Set(e, edge::kFreqLow, r.freqLow);
    rec::Set(e, edge::kFreqHigh, r.freq);
    rec::Set(e, edge::kMode, ModeValueToCode(r.mode));
    rec::Set(e, edge::kStep, StepValueToCode(r.step));
}

void ReadScanLinkRow(datCh& r, std::uint8_t* image)
{
    r.SetInUse(false);
    r.linkEdge = kNoEdge;
    const int link = r.index / kScanLinkRowsPerLink;
    const int pos = r.index % kScanLinkRowsPerLink;
    if (r.index < 0 || link >= layout::kScanLinkCount || pos == 0)
        return;
    const std::uint8_t* set = LinkSet(image, link);
    int seen = 0;
    for (int e = 0; e < layout::kScanEdgeCount; ++e) {
        if (!TestBit(set, e) || ++seen != pos)
            continue;
        const std::uint8_t* linked = EdgeRecord(image, e);
        r.flags = 1;
        if (!IsEdgeFree(image, e))
            r.flags |= kLinkedEdgeInUse;
        r.linkEdge = e;
        r.linkSet = 1;  // a row read and written back keeps its edge in the link
        rec::GetText(linked, edge::kName, r.name);
        r.linkEdgeLow = rec::Get(linked, edge::kFreqLow);
        r.linkEdgeHigh = rec::Get(linked, edge::kFreqHigh);
        break;
    }
}

void WriteScanLinkRow(datCh& r, std::uint8_t* image)
{
    const int link = r.index / kScanLinkRowsPerLink;
    if (r.index < 0 || link >= layout::kScanLinkCount || r.linkEdge < 0 || r.linkEdge >= layout::kScanEdgeCount)
        return;
    SetBit(LinkSet(image, link), r.linkEdge, r.linkSet != 0);
}

// Both edges at 108 MHz, each with the unit a channel frequency would get
// (8.33 kHz there); mode and step none.
void ReadBlankScanEdge(datCh& r, std::uint8_t*)
{
    r.freqLow = r.freq = kBlankEdgeFreq;
    ChooseFreqUnits(&r.freqLowUnit, nullptr, r.freqLow, 0, false);
    ChooseFreqUnits(&r.freqUnit, nullptr, r.freq, 0, false);
    r.mode = kModeNone;
    r.step = kStepNone;
}
