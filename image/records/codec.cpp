// The table of record codecs by kind: each family's reader and writer (see
// the drawing of its record at the top of its codec file), and the kinds that
// carry no record.
#include "image/records/codec.h"

#include <array>

#include "image/chtype.h"
#include "image/records/channel_codec.h"
#include "image/records/gps_codec.h"
#include "image/records/history_codec.h"
#include "image/records/radio_codec.h"
#include "image/records/repeater_codec.h"
#include "image/records/scan_edge_codec.h"
#include "image/records/vfo_codec.h"
#include "image/records/your_call_codec.h"

namespace {

constexpr int kKinds = 32;

// Kinds that name a group list or nothing: no record, and it stays in use.
constexpr RecordCodec kNoRecord{nullptr, nullptr, false};

constexpr std::array<RecordCodec, kKinds> kCodecs = [] {
    std::array<RecordCodec, kKinds> t{};
    t.fill(kNoRecord);
    t[kChMemory] = t[kChSkip] = t[kChCall] = {ReadChannelRecord, WriteChannelRecord, true};
    t[kChScanEdge] = {ReadScanEdgeRecord, WriteScanEdgeRecord, true};
    t[kChScanLink] = {ReadScanLinkRow, WriteScanLinkRow, true};
    t[kChRadio] = {ReadRadioMemory, WriteRadioMemory, true};
    t[kChGps] = {ReadGpsMemory, WriteGpsMemory, true};
    t[kChRepeater] = {ReadRepeater, WriteRepeater, true};
    t[kChYourCall] = {ReadYourCall, WriteYourCall, true};
    t[kChTxHisFromDv] = t[kChTxHisFromFm] = t[kChTxHisTo] = t[kChTxHisReflector] = {ReadTxHistory, nullptr, true};
    t[kChRxHis] = {ReadRxHistory, nullptr, true};
    t[kChVfo] = t[kChCurrent] = {ReadVfoRecord, WriteVfoRecord, true};
    t[kChBcFreq] = t[kChBcMemFreq] = {ReadBcFreq, WriteBcFreq, true};
    // Default and template records: read only.
    t[kChTemplate] = {ReadVfoRecord, nullptr, true};
    t[kChBlankScanEdge] = {ReadBlankScanEdge, nullptr, false};
    t[kChDefaultBcFreq] = {ReadBcFreq, nullptr, true};
    t[kChNewGps] = t[kChBlankGps] = {ReadNewGpsMemory, nullptr, true};
    t[kChDefaultRpt] = {ReadDefaultRepeater, nullptr, true};
    t[kChDefaultUr] = {ReadDefaultYourCall, nullptr, false};
    return t;
}();

// A kind outside the table has no record either, but reads as not in use
// without an image.
constexpr RecordCodec kUnknownKind{nullptr, nullptr, true};

}  // namespace

const RecordCodec& CodecOfKind(int kind)
{
    if (kind < 0 || kind >= kKinds)
        return kUnknownKind;
    return kCodecs[kind];
}
