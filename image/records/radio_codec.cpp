// The broadcast receiver: radio memories (kind 8) and its frequency records
// (kinds 22, 23, 27).
//
// Radio memory record, 20 bytes:
//   offset       field                                         name
//    0 ..  3     frequency, Hz                                 kFreq
//    4 .. 19     name, 16 characters                           kName
//
// A radio memory's index is group x 100 + position (groups 0..25, positions
// 0..49). Position p of group g holds the big-endian record number of the
// order table's entry (100 g + 2 p); 500 or more means the position is empty.
// The skip flag is the record number's bit in the skip bitmap.
//
// Frequency record, 6 bytes (two for the VFO at 0x3E5F2, one for the memory
// mode at 0x3E830, and the program's copy of the default image's two):
//    0 ..  3     frequency, Hz                                 kFreq
//    4 ..  5     kept as found
#include "image/records/radio_codec.h"

#include "base/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"

namespace radio = rec::radio;
namespace bc = rec::bc_freq;

namespace {

constexpr int kPositionsPerIndexGroup = 100;  // index = group x 100 + position

// The record number at a radio-memory index; kRadioMemCount when the index is
// out of range or the position is empty.
int RadioRecordAt(const std::uint8_t* image, int index)
{
    const int group = index / kPositionsPerIndexGroup;
    const int pos = index % kPositionsPerIndexGroup;
    if (index < 0 || group >= layout::kRadioMemGroupCount || pos >= layout::kRadioMemPerGroup)
        return layout::kRadioMemCount;
    const std::uint8_t* entry =
        image + layout::kRadioMemOrder + radio::kOrderGroupSize * group + radio::kOrderEntry.bytes * pos;
    return static_cast<int>(rec::Get(entry, radio::kOrderEntry));
}

std::uint8_t* RadioRecord(std::uint8_t* image, int n) { return image + layout::kRadioMem + radio::kSize * n; }

}  // namespace

void ReadRadioMemory(datCh& r, std::uint8_t* image)
{
    const int n = RadioRecordAt(image, r.index);
    if (n >= layout::kRadioMemCount) {
        r.SetInUse(false);
        return;
    }
    const std::uint8_t* m = RadioRecord(image, n);
    r.mode = 0;
    r.freq = rec::Get(m, radio::kFreq);
    rec::GetText(m, radio::kName, r.name);
    r.skip = TestBit(image + layout::kRadioMemSkipBits, n);
}

// Only a record in use is written, and only to a position that holds a
// record number: the caller assigns one first.
void WriteRadioMemory(datCh& r, std::uint8_t* image)
{
    if (!r.IsInUse())
        return;
    const int n = RadioRecordAt(image, r.index);
    if (n >= layout::kRadioMemCount)
        return;
    std::uint8_t* m = RadioRecord(image, n);
    rec::Set(m, radio::kFreq, r.freq);
    rec::SetText(m, radio::kName, r.name);
    SetBit(image + layout::kRadioMemSkipBits, n, (r.skip & 1) != 0);
}

// Kind 22: the index selects one of the two VFO records; kind 23 the
// memory-mode record and kind 27 the first default record, without an index.
void ReadBcFreq(datCh& r, std::uint8_t* image)
{
    int address = layout::kBcMemModeFreq;
    if (r.kind == kChBcFreq) {
        if (r.index < 0 || r.index >= layout::kBcFreqCount) {
            r.SetInUse(false);
            return;
        }
        address = layout::kBcFreq + bc::kSize * r.index;
    } else if (r.kind == kChDefaultBcFreq) {
        address = layout::kDefaultBcFreq;
    }
    r.freq = rec::Get(image + address, bc::kFreq);
}

// Kind 22 always writes the first VFO record, whatever the index.
void WriteBcFreq(datCh& r, std::uint8_t* image)
{
    rec::Set(image + (r.kind == kChBcFreq ? layout::kBcFreq : layout::kBcMemModeFreq), bc::kFreq, r.freq);
}
