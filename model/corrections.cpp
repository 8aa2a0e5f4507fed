// The correction passes of the model controller: data from files, radios,
// imports and destination changes is brought into a form the radio accepts
// before it is shown, saved or written.
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "base/numutil.h"
#include "bus/evman.h"
#include "image/channel.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "image/validators.h"
#include "model/channel_fix.h"
#include "model/group_id.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "model/radio_groups.h"
#include "model/record_checks.h"
#include "settings/environ.h"

namespace {

// Set-mode and operating-state bytes the passes read or repair.
constexpr int kDestOptionByte = 0x3CAA3;    // bit 2, bit 3 option, bit 6 a band number
// One byte per band, indexed by band number. CorrectBandState reads bits 0 and 1 as one field and
// bits 4 to 7 as the operating modes; bit 5 clear means memory mode.
constexpr int kBandFlags = 0x3CAA9;         // per band
constexpr int kBandFlags2 = 0x3CAA5;        // per band, bits 5 and 7
constexpr int kRadioModeByte = 0x3CC9B;     // bit 4: broadcast receiver in memory mode
constexpr int kScanResumeByte = 0x3CB19;    // 0..3
// ResetInvalidIndexes keeps this below layout::kVfoPerBand, so VfoOffset with it stays inside the
// band's VFO block.
constexpr int kCurVfoSlot = 0x3E856;        // per band, VFO slot 0..8
constexpr int kCallChSlots = 0x3E92E;       // per band two bytes
constexpr int kWxChannel = 0x3E932;         // per band, weather channel 0..9
// Only bit 0 of each 6-byte band entry is restored, on a band reset.
constexpr int kBandState = 0x3E936;         // per band (stride 6), bit 0
constexpr int kCurChCalls = 0x3E7CF;        // current channel record + 17: three call signs
constexpr int kCurChName = 0x3E7E7;         // current channel record + 41: the name
constexpr int kVfoCallBlockSize = 24;
constexpr int kVfoCallBlocksPerBand = 48;
// Each band's VFO records are contiguous, so band b starts kVfoBandStride bytes after band b-1.
constexpr int kVfoBandStride = layout::kVfoPerBand * layout::kVfoSize;
constexpr int kScopeFixFreq = 0x3E990;      // four 5-byte entries
constexpr int kNoRadioGroup = 255;

// Indexed by the band's kWxChannel byte, which ResetInvalidIndexes keeps below 10 so the lookup
// stays inside this table.
constexpr std::uint32_t kWeatherChannels[10] = {162550000, 162400000, 162475000, 162425000, 162450000,
                                                162500000, 162525000, 161650000, 161775000, 163275000};
// Eight characters plus the terminator; the passes copy only the first 8 bytes.
constexpr char kCqCall[] = "CQCQCQ  ";

// Copying a byte or range "from the default image": the same offset of it.
struct Repair {
    // The image being corrected and the default image share one layout. Every offset used through
    // Repair relies on CanCorrect having checked that both images reach layout::kImageSize.
    std::uint8_t* img;
    const std::uint8_t* def;

    // Copies length bytes from the default image to the same offset of the corrected image.
    void Take(int offset, int length) const { std::memcpy(img + offset, def + offset, static_cast<std::size_t>(length)); }
    void TakeBit(int offset, int bit) const
    {
        // Only the one bit changes. For bit 3 the mask is 0x08, so an image byte 0xF0 and a
        // default byte 0x08 give (0xF0 & 0xF7) | 0x08 = 0xF8.
        const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
        img[offset] = static_cast<std::uint8_t>((img[offset] & ~mask) | (def[offset] & mask));
    }
};

// The error-level check runs only when the warning-level check returned zero; either nonzero
// result counts as firing.
bool Fires(int (*check)(std::uint8_t*, int), std::uint8_t* image)
{
    return check(image, kCheckWarning) != 0 || check(image, kCheckError) != 0;
}

// Same two-level test as Fires, applied to all records of one group with the last argument false.
bool GroupFails(std::uint8_t* image, int kind, const stGroupId& group)
{
    return CheckGroupRecords(image, kind, group, kCheckWarning, false) != 0 ||
           CheckGroupRecords(image, kind, group, kCheckError, false) != 0;
}

// Stops at the first repeater group that fails, so at most kRptGroupCount group checks run.
bool AnyRepeaterGroupFails(std::uint8_t* image)
{
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        if (GroupFails(image, kChRepeater, MakeRepeaterGroupId(image, g)))
            return true;
    return false;
}

// True only when the channel at this group and slot passes both the warning and the error checks.
bool PassesBoth(std::uint8_t* image, int group, int channel)
{
    return CheckMemChannelAt(image, group, channel, kCheckWarning) == 0 &&
           CheckMemChannelAt(image, group, channel, kCheckError) == 0;
}

// For band 1, slot 2 this gives layout::kVfo + kVfoBandStride + 2 * layout::kVfoSize. Each band
// has 48 bytes of call blocks, which is two 24-byte blocks, numbered 0 and 1.
int VfoOffset(int band, int slot) { return layout::kVfo + kVfoBandStride * band + layout::kVfoSize * slot; }
int VfoCallBlock(int band, int block) { return layout::kVfoCallSigns + kVfoCallBlocksPerBand * band + kVfoCallBlockSize * block; }
int CurChOffset(int band) { return layout::kCurCh + layout::kCurChSize * band; }
int DrSelOffset(int band) { return layout::kDrSel + layout::kDrSelStride * band; }

// Slots of a memory group a band can stand on.
int GroupSlotCount(int g)
{
    // A result of 0 marks the group number as unknown; ResetInvalidIndexes treats that as invalid.
    if (g == kGroup100)
        return layout::kGroup100ChCount;
    if (g == kCallGroup)
        return layout::kCallChCount;
    return g >= 0 && g <= kSkipGroup ? 100 : 0;
}

// Indexes into the image's own tables that files and radios supply: an
// invalid one is taken from the default image, so that no table is read or
// written beyond its end.
void ResetInvalidIndexes(const Repair& r)
{
    // Runs before any pass that indexes a table with these bytes.
    std::uint8_t* img = r.img;
    for (int b = 0; b < layout::kBandCount; ++b) {
        const int group = img[layout::kCurMemGroup + b];
        if (group != kNoCurrentGroup && GroupSlotCount(group) == 0)
            r.Take(layout::kCurMemGroup + b, 1);
        // Reads the group again because the line above may have replaced it, so the slot is
        // bounded by the repaired group's slot count. No slot check is made when the band has no
        // current group.
        const int g = img[layout::kCurMemGroup + b];
        if (g != kNoCurrentGroup && GetBe16(img + layout::kCurSlot + 2 * b) >= GroupSlotCount(g))
            r.Take(layout::kCurSlot + 2 * b, 2);
        if (img[layout::kCurCallCh + b] >= layout::kCallChCount)
            r.Take(layout::kCurCallCh + b, 1);
        if (img[kWxChannel + b] >= 10)
            r.Take(kWxChannel + b, 1);
        if (img[kCurVfoSlot + b] >= layout::kVfoPerBand)
            r.Take(kCurVfoSlot + b, 1);
    }
    // A group number out of range restores both the group and the index byte; a valid group with
    // an index out of range restores only the index. kNoRadioGroup skips both checks.
    const int radioGroup = img[layout::kCurRadioMem];
    if (radioGroup != kNoRadioGroup && radioGroup >= layout::kRadioMemGroupCount)
        r.Take(layout::kCurRadioMem, 2);
    else if (radioGroup != kNoRadioGroup && img[layout::kCurRadioMem + 1] >= layout::kRadioMemPerGroup)
        r.Take(layout::kCurRadioMem + 1, 1);
}

// The kind list of the passes: (kind, group) pairs walked in order.
struct KindPair {
    int kind;
    stGroupId group;
};

// The passes walk memory, skip, call and scan-edge lists in that order, each with its first-slot
// group id. The operating-state variant appends the VFO and current-channel fixed lists.
std::vector<KindPair> ChannelKindPairs(const std::uint8_t* image, bool withOperatingState)
{
    std::vector<KindPair> pairs;
    for (int kind : {kChMemory, kChSkip, kChCall, kChScanEdge})
        pairs.push_back({kind, MakeGroupIdOfChType(image, kind, 0, true)});
    if (withOperatingState)
        for (int kind : {kChVfo, kChCurrent})
            pairs.push_back({kind, MakeFixedListGroupId(kind)});
    return pairs;
}

int RecordIndex(int kind, const stGroupId& group, int slot)
{
    // Kinds in the range kChMemory..kChCall map a group slot to a record index; every other kind
    // uses the slot as its index.
    return kind >= kChMemory && kind <= kChCall ? MemGroupSlotToIndex(group.group, slot) : slot;
}

// Takes a record out of its list: a memory-group slot is freed, any other
// record loses its in-use bit.
void RemoveRecord(datCh& record)
{
    // A memory index splits into a group and a slot, so index 237 frees slot 37 of group 2, and
    // only that one slot.
    if (record.kind == kChMemory) {
        ClearMemSlots(record.image, record.index / 100, record.index % 100, 1);
        return;
    }
    record.SetInUse(false);
    record.WriteBack();
}

}  // namespace

// ---- slot 3 ---------------------------------------------------------------------------------

bool indMain::CanCorrect(const cmcEeprom& image)
{
    // The passes write fixed offsets into both images, so both must hold at least
    // layout::kImageSize bytes.
    return image.GetSize() >= layout::kImageSize && DefaultImage().GetSize() >= layout::kImageSize;
}

void indMain::CorrectChannels(cmcEeprom& image)
{
    // Nothing is changed for an image too short to correct.
    if (!CanCorrect(image))
        return;
    std::uint8_t* img = image.Bytes();
    const std::uint8_t* def = DefaultImage().Bytes();
    const indEnviron& env = Environ();
    const bool d0 = env.IsDestination0();
    const bool d3 = env.IsDestination3();
    const bool d8 = env.IsDestination8();
    const Repair r{img, def};

    // Records are corrected before the band pass, which judges the current memory and call
    // channels through PassesBoth.
    CorrectChannelRecords(img, def, d8);
    CorrectRepeaterList(img);
    // The radio lists count a group's entries from its first slot.
    PackRadioGroups(img);

    // Set-mode bytes that follow the destination.
    r.Take(0x3C9AA, 2);
    if (!d8 && !d3)
        r.Take(0x3C9AD, 1);
    if (!d0) {
        r.Take(0x3C9AE, 1);
        r.Take(0x3C9DA, 2);
    }
    r.Take(0x3C9C9, 2);
    // Bit 2 comes from the default image; bit 3 follows whether the destination option is set.
    r.TakeBit(kDestOptionByte, 2);
    SetBit(img + kDestOptionByte, 3, env.destination.option != 0);
    r.Take(0x3CAA7, 2);
    r.Take(0x3CF31, 2);
    if (img[0x3CF37] == 0)
        r.Take(0x3CF33, 1);
    if (img[0x3CF53] == 0)
        r.Take(0x3CF54, 5);
    if (!d0)
        r.Take(kWxChannel, 2);

    // Must run before CorrectBandState, which uses the group, slot, call-channel, weather and
    // VFO-slot bytes as table indexes.
    ResetInvalidIndexes(r);
    const cmcRepeaterCheckCache repeaters(img);  // the list stays as it is from here on
    // Holds no value until a band needs it, so the repeater groups are checked at most once and
    // the answer is shared by every band and by CorrectDrSelections.
    std::optional<bool> repeatersFail;
    const auto anyRepeaterFails = [&] {
        if (!repeatersFail)
            repeatersFail = AnyRepeaterGroupFails(img);
        return *repeatersFail;
    };
    for (int b = 0; b < layout::kBandCount; ++b)
        CorrectBandState(img, def, b, d0, anyRepeaterFails);
    // Calling the lambda here forces the check even when no band in D-STAR mode asked for it.
    CorrectDrSelections(img, def, anyRepeaterFails());
    CorrectBroadcastReceiver(img, def);

    if (!env.IsBand1Allowed())
        r.Take(kScopeFixFreq, 5);
    if (!env.IsBand6Or7Allowed())
        r.Take(kScopeFixFreq + 10, 5);
    // Values above 3 become 3; 0 to 3 stay as they are.
    if (img[kScanResumeByte] > 3)
        img[kScanResumeByte] = 3;
    // The map-revision mark and the clone-format tag always come from the default image.
    r.Take(layout::kMapRevMark, 1);
    r.Take(layout::kCloneFormatTag, layout::kCloneFormatTagLen);
}

void indMain::CorrectChannelRecords(std::uint8_t* img, const std::uint8_t* def, bool d8)
{
    // model reads templates from the default image; its step and mode replace the record's values
    // 28 and 24.
    datCh record(img);
    datCh model(const_cast<std::uint8_t*>(def));
    for (const KindPair& pair : ChannelKindPairs(img, true)) {
        for (int slot = pair.group.first; slot <= pair.group.last; ++slot) {
            record.Read(pair.kind, RecordIndex(pair.kind, pair.group, slot));
            // Unused slots are left untouched.
            if (!record.IsInUse())
                continue;
            const bool channel = pair.kind != kChScanEdge && pair.kind != kChCurrent;
            // A current-channel record gets the channel fixes only when its frequency is 0 and bit
            // 4 of its band's flag byte is clear; record.index is the band here.
            const bool idleCurrent = pair.kind == kChCurrent && record.freq == 0 &&
                                     (img[kBandFlags + record.index] & 0x10) == 0;
            if (channel || idleCurrent) {
                model.Read(kChTemplate, GetBandIndex(record.freq));
                // The frequency is snapped first, so the offset follows the band of the snapped
                // frequency.
                record.freq = SnapFrequency(record.freq);
                record.offset = SnapOffsetFrequency(record.freq, record.offset);
                if (!d8) {
                    if (record.step == 28)
                        record.step = model.step;
                    if (record.mode == 24)
                        record.mode = model.mode;
                    if (record.toneMode >= 10)
                        record.toneMode = 0;
                    // Outside destination 8, 2280 replaces any stored value and then passes
                    // through the normalizer unchanged. Inside it, the stored value is rounded, so
                    // 2284 becomes 2280.
                    record.cancelFreq = 2280;
                }
                record.cancelFreq = static_cast<std::uint16_t>(NormalizeCancellerFrequency(record.cancelFreq));
            } else if (pair.kind == kChScanEdge) {
                model.Read(kChBlankScanEdge, 0);
                record.freq = SnapFrequency(record.freq);
                record.freqLow = SnapFrequency(record.freqLow);
                if (!d8) {
                    if (record.step == 28)
                        record.step = model.step;
                    if (record.mode == 24)
                        record.mode = model.mode;
                }
                // These checks run after the substitutions above. A mode that fails the check is
                // kept when it is kMode15.
                if (IsScanEdgeTsInvalid(record))
                    record.step = kStepNone;
                if (IsScanEdgeModeInvalid(record) && record.mode != kMode15)
                    record.mode = kModeNone;
            }
            // Current records that match neither branch are still written and read back.
            record.WriteAndReread();
        }
    }
}

void indMain::CorrectRepeaterList(std::uint8_t* img)
{
    datCh record(img);
    const int count = GetRptListCount(img);
    for (int i = 0; i < count; ++i) {
        record.Read(kChRepeater, i);
        if (!record.IsInUse())
            continue;
        const int type = GetRptType(record);
        // Types 1, 3 and 5 lose their gateway and repeater calls, duplex and offset. Types 2 and 4
        // lose only the gateway call.
        const bool simplex = type == 1 || type == 3 || type == 5;
        if (type == 2 || type == 4 || simplex)
            std::memset(record.gwCall, ' ', sizeof record.gwCall);
        if (simplex) {
            std::memset(record.rptCall, ' ', sizeof record.rptCall);
            record.duplex = 0;
            record.offset = 0;
        }
        // Tone settings reset for type 1 and for any type outside 2..5, including 0.
        if (type == 1 || !(type >= 2 && type <= 5)) {
            record.rptTone = 0;
            record.rptToneFreqIdx = 8;
        }
        record.WriteBack();
    }
}

void indMain::CorrectBandState(std::uint8_t* img, const std::uint8_t* def, int b, bool d0,
                               const std::function<bool()>& anyRepeaterFails)
{
    const Repair r{img, def};
    const int flagsAt = kBandFlags + b;
    // reset means the band must leave its present mode. moded means a non-VFO mode bit was found
    // and the band's current VFO record is still valid. plain means no mode bit was found.
    bool reset = false, moded = false, plain = true;

    // The band numbered by bit 6 of the option byte, when its two-bit field is 1, has that field
    // cleared and is reset.
    if (b == ((img[kDestOptionByte] >> 6) & 1) && (img[flagsAt] & 0x03) == 1) {
        plain = false;
        reset = true;
        img[flagsAt] &= static_cast<std::uint8_t>(~0x03);
    }
    if ((img[flagsAt] & 0x20) == 0) {  // memory mode
        plain = false;
        moded = true;
        const int group = img[layout::kCurMemGroup + b];
        // A memory channel is kept only when the band's group is not marked changed, a group is
        // set, and the channel at the stored slot passes both checks.
        const bool keep = !dirty_.bandGroup[b] && group != kNoCurrentGroup &&
                          PassesBoth(img, group, GetBe16(img + layout::kCurSlot + 2 * b));
        reset = reset || !keep;
    }
    if (img[flagsAt] & 0x40) {  // call mode
        plain = false;
        moded = true;
        const int callCh = img[layout::kCurCallCh + b];
        if (dirty_.bandCallCh[b] || !PassesBoth(img, kCallGroup, callCh)) {
            img[kCallChSlots + 2 * b + callCh / 2] = static_cast<std::uint8_t>(callCh);
            reset = true;
        }
    }
    // D-STAR mode counts only when the two-bit field is not 2. A from-repeater index at or above
    // kRptNotFound, or any failing repeater group, resets the band.
    if ((img[flagsAt] & 0x10) && (img[flagsAt] & 0x03) != 2) {  // D-STAR mode
        plain = false;
        moded = true;
        if (GetBe16(img + DrSelOffset(b) + layout::kDrSelFromRpt) >= kRptNotFound || anyRepeaterFails())
            reset = true;
    }
    const bool weather = (img[flagsAt] & 0x80) != 0;
    if (weather) {
        plain = false;
        moded = true;
        // Weather mode survives only in destination 0. There the current channel is zeroed and its
        // frequency written from the table, unless a reset is already due.
        if (!d0) {
            reset = true;
        } else if (!reset) {
            std::uint8_t* current = img + CurChOffset(b);
            std::memset(current, 0, layout::kCurChSize);
            PutBe32(current, kWeatherChannels[img[kWxChannel + b]]);
        }
    } else {
        datCh current(img);
        current.Read(kChCurrent, b);
        if (IsChFreqInvalid(current))
            reset = true;
        // In plain VFO operation, the current frequency's band must also map to the stored current
        // VFO slot.
        if (plain && BandIndexToVfoSlot(GetBandIndex(current.freq)) != img[kCurVfoSlot + b])
            reset = true;
    }

    datCh vfo(img);
    for (int s = 0; s < layout::kVfoPerBand; ++s) {
        // kChVfo records interleave the bands, so slot s of band b has index 2 * s + b.
        vfo.Read(kChVfo, 2 * s + b);
        if (BandIndexToVfoSlot(GetBandIndex(vfo.freq)) == s && !IsChFreqInvalid(vfo))
            continue;
        // A slot whose frequency maps to another slot, or is invalid, is restored from the default
        // image. Slots 2 and 7 also restore call blocks 0 and 1.
        r.Take(VfoOffset(b, s), layout::kVfoSize);
        if (s == 2)
            r.Take(VfoCallBlock(b, 0), kVfoCallBlockSize);
        if (s == 7)
            r.Take(VfoCallBlock(b, 1), kVfoCallBlockSize);
        // If the band's current slot was just restored, the reset below takes everything from the
        // default image instead of copying the VFO record.
        if (s == img[kCurVfoSlot + b])
            moded = false;
    }

    if (reset) {
        if (!moded) {
            r.Take(kCurVfoSlot + b, 1);
            r.Take(CurChOffset(b), layout::kCurChSize);
            const int s = img[kCurVfoSlot + b];
            r.Take(VfoOffset(b, s), layout::kVfoSize);
            // Slots above 4 use call block 1, so slot 7 takes block 1 and slot 2 takes block 0.
            r.Take(VfoCallBlock(b, s > 4 ? 1 : 0), kVfoCallBlockSize);
        } else {
            // Back to VFO operation on the band's current VFO record.
            const int s = img[kCurVfoSlot + b];
            // Copies the still-valid current VFO record into the current channel, and its call
            // block into the current channel's call signs; the name comes from the default image.
            std::memcpy(img + CurChOffset(b), img + VfoOffset(b, s), layout::kVfoSize);
            std::memcpy(img + kCurChCalls + layout::kCurChSize * b, img + VfoCallBlock(b, s > 4 ? 1 : 0),
                        kVfoCallBlockSize);
            r.Take(kCurChName + layout::kCurChSize * b, layout::kNameLen);
        }
        // After a reset, mode bits 4 to 7, bits 5 and 7 of the second flag byte, and band-state
        // bit 0 return to their defaults.
        for (int bit : {4, 5, 6, 7})
            r.TakeBit(flagsAt, bit);
        r.TakeBit(kBandFlags2 + b, 5);
        r.TakeBit(kBandFlags2 + b, 7);
        r.TakeBit(kBandState + 6 * b, 0);
    }
    // Runs whether or not the band was reset.
    if (img[layout::kCurMemGroup + b] == kNoCurrentGroup) {
        r.Take(layout::kCurMemGroup + b, 1);
        r.Take(layout::kCurSlot + 2 * b, 2);
    }
}

void indMain::CorrectDrSelections(std::uint8_t* img, const std::uint8_t* def, bool repeatersFail)
{
    const Repair r{img, def};
    // Checked once here; the result applies to every band in both loops.
    const bool yourCallsFail = GroupFails(img, kChYourCall, MakeYourCallGroupId(img));
    for (int b = 0; b < layout::kBandCount; ++b) {
        const int at = DrSelOffset(b);
        // A failing repeater list replaces both repeater selections of every band; a failing
        // your-call list replaces every UR selection.
        if (repeatersFail) {
            r.Take(at + layout::kDrSelFromRpt, 2);
            r.Take(at + layout::kDrSelToRpt, 2);
        }
        if (yourCallsFail)
            r.Take(at + layout::kDrSelUr, 2);
    }
    for (int b = 0; b < layout::kBandCount; ++b) {
        const int at = DrSelOffset(b);
        // Runs after the replacements above, so only an index still not found restores the byte
        // before the record and the 65 bytes from offset 3.
        if (GetBe16(img + at + layout::kDrSelFromRpt) >= kRptNotFound) {
            r.Take(at - 1, 1);
            r.Take(at + 3, 65);
        }
        // A target byte of 1 depends on the to-repeater selection and 2 on the UR selection. Any
        // other value is never treated as bad.
        const int target = img[at + 68];
        const bool bad = (target == 1 && GetBe16(img + at + layout::kDrSelToRpt) >= kRptNotFound) ||
                         (target == 2 && (GetBe16(img + at + layout::kDrSelUr) >= kUrNotFound || yourCallsFail));
        if (!bad)
            continue;
        img[at + 68] = 0;
        // The 65 default bytes are copied first; the CQ call and the 16 spaces are then written
        // over part of them, so this order must stay.
        r.Take(at + 107, 65);
        std::memcpy(img + at + 143, kCqCall, 8);
        std::memset(img + at + 119, ' ', 16);
        const std::uint8_t flags = img[kBandFlags + b];
        // Only a band in D-STAR mode, with bits 6 and 7 of byte 12 not equal to 1, also has its
        // current channel's UR call set to CQ and repeater 2 blanked.
        if ((flags & 0x10) && (flags & 0x03) != 2 && ((img[at + 12] >> 6) & 0x03) != 1) {
            datCh current(img);
            current.Read(kChCurrent, b);
            std::memcpy(current.urCall, kCqCall, 8);
            std::memset(current.rpt2Call, ' ', 8);
            current.WriteBack();
        }
    }
}

void indMain::CorrectBroadcastReceiver(std::uint8_t* img, const std::uint8_t* def)
{
    const Repair r{img, def};
    datCh vfo(img);
    vfo.Read(kChBcFreq, 0);
    // An invalid broadcast VFO frequency is restored on its own, before the memory-mode test reads
    // any byte.
    if (IsRadioMemFreqInvalid(vfo))
        r.Take(layout::kBcFreq, layout::kBcFreqSize);
    datCh memoryMode(img);
    memoryMode.Read(kChBcMemFreq, 0);
    // With bit 4 clear, an invalid memory-mode frequency restores both the memory-mode and the VFO
    // frequency.
    if ((img[kRadioModeByte] & 0x10) == 0) {
        if (IsRadioMemFreqInvalid(memoryMode)) {
            r.Take(layout::kBcMemModeFreq, layout::kBcMemModeFreqLen);
            r.Take(layout::kBcFreq, layout::kBcFreqSize);
        }
    } else {
        const int group = img[layout::kCurRadioMem];
        datCh radio(img);
        radio.Read(kChRadio, group * 100 + img[layout::kCurRadioMem + 1]);
        // With bit 4 set, the state is kept only when the radio channel is not marked changed, a
        // group is set, and both the radio memory and the memory-mode frequency are valid.
        const bool keep = !dirty_.radioCh && group != kNoRadioGroup && !IsRadioMemFreqInvalid(radio) &&
                          !IsRadioMemFreqInvalid(memoryMode);
        if (!keep) {
            // Otherwise the memory-mode frequency is copied from the broadcast VFO and bit 4
            // returns to its default.
            std::memcpy(img + layout::kBcMemModeFreq, img + layout::kBcFreq, layout::kBcMemModeFreqLen);
            r.TakeBit(kRadioModeByte, 4);
        }
    }
    // Byte 5 of the broadcast frequency always comes from the default image.
    r.Take(layout::kBcFreq + 5, 1);
    if (img[layout::kCurRadioMem] == kNoRadioGroup)
        r.Take(layout::kCurRadioMem, 2);
}

// ---- slot 4, slot 5 and the purge of an older model's file ------------------------------------

void indMain::RemoveFailingRecords(std::uint8_t* img, bool (*fails)(const datCh& record))
{
    datCh record(img);
    // VFO and current records are not walked here. Each in-use record the predicate rejects is
    // removed; every other one is written back and reread.
    for (const KindPair& pair : ChannelKindPairs(img, false)) {
        for (int slot = pair.group.first; slot <= pair.group.last; ++slot) {
            record.Read(pair.kind, RecordIndex(pair.kind, pair.group, slot));
            if (!record.IsInUse())
                continue;
            if (fails(record))
                RemoveRecord(record);
            else
                record.WriteAndReread();
        }
    }
}

void indMain::RepairScopeAndHomeVfo(std::uint8_t* img)
{
    const Repair r{img, DefaultImage().Bytes()};
    // Each of the four 5-byte entries that fires at either level is restored separately, at
    // kScopeFixFreq + 5 * n.
    for (int n = 0; n < 4; ++n)
        if (CheckScopeFixFreq(img, n, kCheckWarning) != 0 || CheckScopeFixFreq(img, n, kCheckError) != 0)
            r.Take(kScopeFixFreq + 5 * n, 5);
    if (Fires(CheckHmchVfo, img))
        ClearHmchVfo(img);
}

// Returns true only when a radio memory, repeater or your-call entry was removed; records removed
// by RemoveFailingRecords do not count.
bool indMain::CorrectRecords(cmcEeprom& image)
{
    if (!CanCorrect(image))
        return false;
    std::uint8_t* img = image.Bytes();
    if (Fires(CheckHmchMemory, img))
        ClearHmchMemory(img);
    if (Fires(CheckHmchRepeater, img))
        ClearHmchRepeater(img);

    RemoveFailingRecords(img, [](const datCh& record) {
        return (record.kind == kChScanEdge ? CheckScanEdgeRecord(record, kCheckWarning)
                                           : CheckChannelRecord(record, kCheckWarning)) != 0;
    });
    RepairScopeAndHomeVfo(img);

    bool removed = false;
    datCh record(img);
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
        for (int half = 0; half < 2; ++half) {
            // The entry count is read again for each half, so a group emptied while its first half
            // is walked has its second half skipped.
            if (CountRadioGroupEntries(img, g) == 0)
                continue;
            // Walks from the last index down to the first; valid entries are written back.
            for (int i = GetRadioGroupLastIndex(img, g, half); i >= GetRadioGroupFirstIndex(img, g, half); --i) {
                record.Read(kChRadio, i);
                if (IsRadioMemFreqInvalid(record)) {
                    RemoveRadioMemory(img, i);
                    removed = true;
                } else {
                    record.WriteBack();
                }
            }
        }
    }

    for (int i = GetRptListCount(img) - 1; i >= 0; --i) {
        record.Read(kChRepeater, i);
        // A duplicate with repeater mode 2 is removed. Any other duplicate only has its repeater
        // call blanked and goes on to the checks below.
        if (IsRptEntryDuplicate(record)) {
            if (record.rptMode == 2) {
                RemoveRepeaterEntry(img, GetRptGroupOfIndex(img, i), i);
                removed = true;
                continue;
            }
            std::memset(record.rptCall, ' ', sizeof record.rptCall);
        }
        // A mode-2 frequency outside the range classes becomes 0 before the frequency check, which
        // then decides whether the entry is removed.
        if (record.rptMode == 2 && record.freq != 0 && IsOutsideRangeClasses(record.freq))
            record.freq = 0;
        if (IsRptFreqInvalid(record) || IsRptSimplexDupInvalid(record)) {
            RemoveRepeaterEntry(img, GetRptGroupOfIndex(img, i), i);
            removed = true;
        } else {
            record.WriteBack();
        }
    }

    // Only duplicates are removed; other your-call entries are neither changed nor written back.
    for (int i = GetUrListCount(img) - 1; i >= 0; --i) {
        record.Read(kChYourCall, i);
        if (IsUrCallDuplicate(record)) {
            RemoveYourCallEntry(img, i);
            removed = true;
        }
    }
    return removed;
}

bool indMain::CorrectAndNotify(cmcEeprom& image)
{
    // The return value is passed through unchanged.
    const bool removed = CorrectRecords(image);
    cmcEvMan& bus = cmcEvMan::Instance();
    bus.Post(ev::RecomputeColumnCuts, 1, 0);
    bus.Send(ev::RedisplayLists, 0, 0);
    // Reselects the cell when entries were removed and only redraws otherwise. A RefreshGroupImage
    // follows for each memory group node, starting at kFirstGroupNode.
    bus.Post(removed ? ev::ReselectCell : ev::RedrawSheet, 0, 0);
    bus.Post(ev::RecountGroups, 0, 0);
    for (int node = kFirstGroupNode; node < kFirstGroupNode + layout::kMemGroupCount; ++node)
        bus.Send(ev::RefreshGroupImage, node, 0);
    return removed;
}

void indMain::PurgeDisallowedFrequencies(cmcEeprom& image)
{
    if (!CanCorrect(image))
        return;
    std::uint8_t* img = image.Bytes();
    // Scan edges are removed when their frequency does not suit their mode or their low end is
    // invalid; other kinds are removed when their frequency is invalid.
    RemoveFailingRecords(img, [](const datCh& record) {
        if (record.kind == kChScanEdge)
            return IsChFreqInvalidForMode(record) || IsScanEdgeLowFreqInvalid(record);
        return IsChFreqInvalid(record);
    });
    RepairScopeAndHomeVfo(img);
}
