/*
 * Fills an image with varied, non-default content for tests that need a full image: channels, scan
 * edges and links, radio memories, DTMF, D-STAR lists, my calls and messages, call histories and
 * GPS memories. FillFullImage calls the section fillers one after another over the same buffer.
 * The channel-like sections go through datCh records, each started from a template or blank
 * record, given its fields and written back by kind and number. Most values are derived from an
 * entry's number with small moduli, so neighbouring entries differ and the variants cycle:
 * katakana names, skip flags, missing positions, missing altitudes.
 */
#include "support/full_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "base/numutil.h"
#include "image/channel.h"
#include "image/chtype.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"

namespace testsupport {

namespace {

// Half-width katakana "ｱｲｳ" (CP932), for names of the Japanese pages.
constexpr const char* kKana = "\xB1\xB2\xB3";
// The largest int16 value, used where a repeater has no UTC offset.
constexpr std::int16_t kNoUtcOffset = 32767;
// The largest int32 value, written where there is no altitude.
constexpr std::int32_t kNoAltitude = 0x7FFFFFFF;

// Output longer than 63 characters is cut short. b is passed even when the format does not use it;
// printf-style calls ignore extra arguments.
std::string Format(const char* format, int a, int b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A text into a fixed field, blank-padded.
void Put(char* field, std::size_t width, const std::string& text)
{
    // The field gets no terminator. Text longer than the width is cut, and a shorter one is
    // blank-filled: width 8 with a six-character text leaves two blanks.
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

void Put(std::uint8_t* field, std::size_t width, const std::string& text)
{
    Put(reinterpret_cast<char*>(field), width, text);
}

// One name in seven starts with katakana.
std::string Name(const char* format, int a, int b = 0)
{
    // For example, Name("CH %02d-%d", 0, 3) has a + b = 3 and gets the three katakana bytes in
    // front, which Put may later cut off at the end of a narrow field.
    return (a + b) % 7 == 3 ? std::string(kKana) + Format(format, a, b) : Format(format, a, b);
}

// A position with its degrees and hemisphere letter, the minutes taken from n.
void PutPosition(std::uint8_t* position, int degrees, int n, char hemisphere)
{
    position[0] = static_cast<std::uint8_t>(degrees);
    // n * 997 % 60000 stays below 60000 and so fits the 16-bit field; n = 100 gives 99700 % 60000
    // = 39700.
    PutBe16(position + 1, static_cast<std::uint32_t>(n * 997 % 60000));
    position[3] = static_cast<std::uint8_t>(hemisphere);
}

// ---- memory, skip and call channels ------------------------------------------------------

struct ChannelKind {
    std::uint32_t freq;
    std::uint8_t mode;
};

// Cycled by channel number n, so channel 7 takes the third kind.
constexpr ChannelKind kChannelKinds[] = {
    {145000000, kModeFm}, {433500000, kModeFmN}, {118100000, kModeAm}, {439010000, kModeDv}, {146520000, kModeFm},
};

datCh Channel(std::uint8_t* image, int n, const std::string& name)
{
    const ChannelKind& k = kChannelKinds[n % std::size(kChannelKinds)];
    // For n = 7 the kind is the AM one at 118100000 Hz, and 7 * 25000 adds 175000, giving
    // 118275000 before SnapFrequency.
    const std::uint32_t freq = SnapFrequency(k.freq + static_cast<std::uint32_t>(n % 40) * 25000);
    datCh r(image);
    // The template is loaded for the band of the final frequency before any field is set, so the
    // fields not set here come from that band's template.
    r.LoadDefault(kChTemplate, GetBandIndex(freq));
    r.freq = freq;
    r.mode = k.mode;
    Put(r.name, sizeof r.name, name);
    if (k.mode == kModeDv) {
        r.duplex = 1;
        r.offset = 5000000;
        Put(r.urCall, sizeof r.urCall, "CQCQCQ");
        Put(r.rpt1Call, sizeof r.rpt1Call, "JP1YIU A");
        Put(r.rpt2Call, sizeof r.rpt2Call, "JP1YIU G");
    }
    // Every third channel, counting from n = 1, is skipped.
    r.skip = n % 3 == 1 ? 1 : 0;
    r.SetInUse(true);
    return r;
}

void FillChannels(std::uint8_t* image)
{
    constexpr int kPerGroup = layout::kMemChCount / layout::kMemGroupCount;
    // Groups are inserted only up to the full count, so an image that already has them is not
    // grown.
    if (GetMemGroupCount(image) < layout::kMemGroupCount)
        InsertMemGroups(image, GetMemGroupCount(image), layout::kMemGroupCount - GetMemGroupCount(image));
    for (int g = 0; g < layout::kMemGroupCount; ++g) {
        SetMemGroupName(image, g, Name("GROUP %02d", g));
        const int held = GetMemGroupChCount(image, g);
        // Only the missing slots are allocated.
        if (held < kPerGroup)
            AllocMemSlots(image, g, held, kPerGroup - held);
        for (int slot = 0; slot < kPerGroup; ++slot)
            Channel(image, g * kPerGroup + slot, Name("CH %02d-%d", g, slot)).Write(kChMemory, g * 100 + slot);
    }
    for (int i = 0; i < layout::kSkipChCount; ++i)
        Channel(image, i, Name("SKIP %02d", i)).Write(kChSkip, i);
    // Call channels 0 and 1 belong to the 144 MHz band, 2 and 3 to the 430 MHz band.
    constexpr int kCallChannelKinds[layout::kCallChCount] = {0, 4, 1, 3};
    for (int i = 0; i < layout::kCallChCount; ++i)
        Channel(image, kCallChannelKinds[i], Name("CALL %d", i)).Write(kChCall, i);
}

// ---- scan edges and links, radio memories, DTMF memories -----------------------------------

void FillScanEdges(std::uint8_t* image)
{
    // Four bytes per link hold one membership bit per edge.
    constexpr int kLinkSetSize = 4;
    for (int e = 0; e < layout::kScanEdgeCount; ++e) {
        datCh r(image);
        // Each edge starts from blank scan-edge record 0, so fields not set here keep the blank
        // record's values.
        r.Read(kChBlankScanEdge, 0);
        // Edge 2, for example, spans 144080000 to 146080000 Hz.
        r.freqLow = 144000000 + static_cast<std::uint32_t>(e) * 40000;
        r.freq = 146000000 + static_cast<std::uint32_t>(e) * 40000;
        // Odd edges get FM; even ones keep the blank record's mode.
        if (e % 2 == 1)
            r.mode = kModeFm;
        Put(r.name, sizeof r.name, Name("EDGE %02d", e));
        r.SetInUse(true);
        r.Write(kChScanEdge, e);
    }
    for (int link = 0; link < layout::kScanLinkCount; ++link) {
        Put(image + layout::kScanLinkNames + layout::kNameLen * link, layout::kNameLen, Name("LINK %d", link));
        std::uint8_t* members = image + layout::kScanLinkMembers + kLinkSetSize * link;
        std::memset(members, 0, kLinkSetSize);
        for (int e = 0; e < layout::kScanEdgeCount; ++e)
            SetBit(members, e, e % layout::kScanLinkCount == link || e < 3);
    }
}

void FillRadioMemories(std::uint8_t* image)
{
    constexpr int kOrderGroupSize = 100;  // 50 big-endian record numbers
    constexpr std::uint32_t kEmpty = 0xFFFF;
    int n = 0;
    for (int g = 0; g < layout::kRadioMemGroupCount; ++g) {
        Put(image + layout::kRadioMemGroupNames + layout::kNameLen * g, layout::kNameLen, Name("RADIO %c", 'A' + g));
        const int count = layout::kRadioMemCount / layout::kRadioMemGroupCount + (g < 6 ? 1 : 0);  // 500 in all
        std::uint8_t* order = image + layout::kRadioMemOrder + kOrderGroupSize * g;
        // The order table lists record numbers n to n + count - 1 for this group and marks the
        // remaining places empty.
        for (int p = 0; p < layout::kRadioMemPerGroup; ++p)
            PutBe16(order + 2 * p, p < count ? static_cast<std::uint32_t>(n + p) : kEmpty);
        for (int p = 0; p < count; ++p, ++n) {
            datCh r(image);
            r.Clear();
            // n % 199 keeps the frequency between 88100000 and 107900000 Hz.
            r.freq = 88100000 + static_cast<std::uint32_t>(n % 199) * 100000;  // within every destination's range
            Put(r.name, sizeof r.name, Name("STATION %03d", n));
            r.skip = n % 5 == 0 ? 1 : 0;
            r.SetInUse(true);
            // Stored under number g * 100 + p, while the order table above holds the running count
            // n.
            r.Write(kChRadio, g * 100 + p);
        }
    }
}

void FillDtmf(std::uint8_t* image)
{
    constexpr std::uint8_t kEnd = 0xFF;
    for (int m = 0; m < layout::kDtmfMemCount; ++m) {
        std::uint8_t* digits = image + layout::kDtmfMem + layout::kDtmfMemSize * m;
        // Memory 0 fills the whole field; memory m otherwise has 1 + m digits followed by end
        // markers. For m = 2 the digits are 2, 3 and 4.
        const int length = m == 0 ? layout::kDtmfMemSize : 1 + m;
        std::memset(digits, kEnd, layout::kDtmfMemSize);
        for (int i = 0; i < length; ++i)
            digits[i] = static_cast<std::uint8_t>((m + i) % 16);
    }
}

// ---- D-STAR lists ----------------------------------------------------------------------------

void FillYourCalls(std::uint8_t* image)
{
    // The list count is set to full before the entries are filled in.
    SetUrListCount(image, layout::kUrCount);
    for (int u = 0; u < layout::kUrCount; ++u) {
        // Entry 0 gets CQCQCQ, and entry u gets a call built from u % 10 and u.
        const std::string call = u == 0 ? "CQCQCQ" : Format("JA%d%03d", u % 10, u);
        Put(image + layout::kUrCall + layout::kCallLen * u, layout::kCallLen, call);
        Put(image + layout::kUrName + layout::kNameLen * u, layout::kNameLen, Name("FRIEND %03d", u));
    }
}

void FillRepeaters(std::uint8_t* image)
{
    constexpr int kPerGroup = layout::kRptCount / layout::kRptGroupCount;
    constexpr std::int16_t kUtcOffsets[] = {540, kNoUtcOffset, -300, 0, 330, -720, 840};
    // All group counts are cleared first. Each one then grows by one just before its entry is
    // written.
    for (int g = 0; g < layout::kRptGroupCount; ++g)
        SetRptGroupCount(image, g, 0);
    for (int g = 0; g < layout::kRptGroupCount; ++g) {
        Put(image + layout::kRptGroupNames + layout::kNameLen * g, layout::kNameLen, Name("AREA %02d", g));
        for (int s = 0; s < kPerGroup; ++s) {
            const int i = g * kPerGroup + s;
            SetRptGroupCount(image, g, s + 1);
            datCh r(image);
            r.LoadDefault(kChDefaultRpt, i);
            r.SetInUse(true);
            Put(r.name, sizeof r.name, Name("RPT %02d-%02d", g, s));
            Put(r.rptSubName, sizeof r.rptSubName, Format("SUB%d", s));
            const int type = i % 6;  // DV and FM repeaters and simplex, FM-N ones
            r.rptMode = type < 2 ? 2 : type < 4 ? 0 : 1;
            // Traced for i = 8: type 2 gives rptMode 0, duplex 1 + 1 % 2 = 2, frequency 145000000
            // + 8 * 12500 = 145100000 Hz and offset 600000. It gets a repeater call ending in 'C'
            // (8 % 3 = 2) and no gateway.
            r.duplex = type % 2 == 0 ? static_cast<std::uint8_t>(1 + i / 6 % 2) : 0;
            r.freq = (type < 2 ? 439000000u : 145000000u) + static_cast<std::uint32_t>(i % 80) * 12500;
            r.offset = r.duplex != 0 ? (type < 2 ? 5000000 : 600000) : 0;
            // Repeaters have a call sign (DV ones with their module and gateway), simplex entries none.
            const std::string call = Format("JR%04d", i);  // no two alike
            const bool repeater = type % 2 == 0;
            // Passing "" blank-fills the call field of simplex entries.
            Put(r.rptCall, sizeof r.rptCall, repeater ? call + ' ' + static_cast<char>('A' + i % 3) : "");
            Put(r.gwCall, sizeof r.gwCall, type == 0 ? call + " G" : "");
            if (type >= 2) {  // tones of FM entries; DV ones keep the default record's
                r.rptTone = i % 3;
                r.rptToneFreqIdx = i % 50;
            }
            r.useFrom = i % 4 == 0 ? 0 : 1;
            r.position = i % 3;  // None, Approximate, Exact
            // Every entry with i % 17 == 5 gets 255 in both degree bytes instead of a position.
            if (i % 17 == 5) {
                r.latitude[0] = r.longitude[0] = 255;  // not set
            } else {
                PutPosition(r.latitude, i % 90, i, i % 5 == 0 ? 'S' : 'N');
                PutPosition(r.longitude, i % 180, i + 1, i % 4 == 0 ? 'W' : 'E');
            }
            // Cycles through seven offsets, one of them the no-offset marker.
            r.utcOffset = kUtcOffsets[i % std::size(kUtcOffsets)];
            r.Write(kChRepeater, i);
        }
    }
}

void FillMyCallsAndMessages(std::uint8_t* image)
{
    // Byte offsets and sizes used directly. Each 12-byte my-call entry holds a call of kCallLen
    // bytes followed by a four-character note, for example 5102 for n = 2.
    constexpr int kMyCalls = 215108, kMyCallStride = 12, kMyCallCount = 6, kNoteWidth = 4;
    constexpr int kTxMessages = 230730, kTxMessageLen = 20, kTxMessageCount = 5;
    for (int n = 0; n < kMyCallCount; ++n) {
        std::uint8_t* entry = image + kMyCalls + kMyCallStride * n;
        Put(entry, layout::kCallLen, Format("JA1AB%c", 'A' + n));
        Put(entry + layout::kCallLen, kNoteWidth, Format("%04d", 5100 + n));
    }
    for (int m = 0; m < kTxMessageCount; ++m)
        Put(image + kTxMessages + kTxMessageLen * m, kTxMessageLen, Name("MESSAGE %d", m));
}

// ---- call histories -------------------------------------------------------------------------

void FillTxHistories(std::uint8_t* image)
{
    constexpr int kFromFmSize = layout::kTxHistFromFmSize;
    for (int p = 0; p < layout::kTxHistFromDvCount; ++p) {
        // Each order table lists its entries in their stored order, 0, 1, 2 and so on.
        image[layout::kTxHistFromDvOrder + p] = static_cast<std::uint8_t>(p);
        // Built the same way as the call of a repeater entry in FillRepeaters with the same
        // number.
        Put(image + layout::kTxHistFromDv + layout::kCallLen * p, layout::kCallLen,
            Format("JR%04d ", p) + static_cast<char>('A' + p % 3));  // repeaters of the list
    }
    for (int p = 0; p < layout::kTxHistFromFmCount; ++p) {
        image[layout::kTxHistFromFmOrder + p] = static_cast<std::uint8_t>(p);
        std::uint8_t* entry = image + layout::kTxHistFromFm + kFromFmSize * p;
        Put(entry, layout::kCallLen, Format("JR%dVF", p));
        // The frequency follows the call, 20 kHz higher for each entry.
        PutBe32(entry + layout::kCallLen, 145000000 + static_cast<std::uint32_t>(p) * 20000);
    }
    for (int p = 0; p < layout::kTxHistToCount; ++p) {
        image[layout::kTxHistToOrder + p] = static_cast<std::uint8_t>(p);
        Put(image + layout::kTxHistTo + layout::kCallLen * p, layout::kCallLen,
            p % 2 == 0 ? Format("JA%d%03d", p % 10, p) : Format("/JR%04dA", p));
    }
    for (int p = 0; p < layout::kTxHistReflCount; ++p) {
        image[layout::kTxHistReflOrder + p] = static_cast<std::uint8_t>(p);
        // Numbered from 1: entry 0 gets REF001CL.
        Put(image + layout::kTxHistRefl + layout::kCallLen * p, layout::kCallLen, Format("REF%03dCL", p + 1));
    }
}

// A received call of each kind of position data: data types 0 (none) to 6.
void FillRxHistory(std::uint8_t* image)
{
    constexpr int kDataTypes = 7;
    for (int k = 0; k < layout::kRxHistCount; ++k) {
        image[layout::kRxHistOrder + k] = static_cast<std::uint8_t>(k);
        image[layout::kRxHistStatus + k] =
            static_cast<std::uint8_t>((k % 4) | (k % 5 == 0 ? 0x20 : 0) | (k % 9 == 0 ? 0x08 : 0));
        std::uint8_t* call = image + layout::kRxHistCall + layout::kRxHistCallSize * k;
        // The call record is split into 8-, 4-, 8-, 8- and 8-byte text fields at offsets 0, 8, 12,
        // 20 and 28, followed by a frequency at 36 and six BCD bytes at 40.
        Put(call, 8, Format("JA%dRX%d", k % 10, k % 7));
        Put(call + 8, 4, "ID77");
        Put(call + 12, 8, "JP1YIU A");
        Put(call + 20, 8, "JP1YIU G");
        Put(call + 28, 8, k % 2 == 0 ? "CQCQCQ" : "JA1ABC");
        PutBe32(call + 36, 439010000);
        // Only the fourth byte varies, as the BCD of k % 24; k = 13 gives 0x13.
        const std::uint8_t stamp[6] = {0x15, 0x06, 0x24, ByteToBcd(k % 24), 0x30, 0x00};
        std::memcpy(call + 40, stamp, sizeof stamp);
        Put(image + layout::kRxHistMsg + layout::kRxHistMsgSize * k, layout::kRxHistMsgSize, Name("HELLO %d", k));

        std::uint8_t* pos = image + layout::kRxHistPos + layout::kRxHistPosSize * k;
        std::memset(pos, 0, layout::kRxHistPosSize);
        const int type = k % kDataTypes;
        if (type == 0) {
            // 255 in both degree bytes, together with the no-altitude value.
            pos[0] = pos[4] = 255;  // no position
            PutBe32(pos + 8, static_cast<std::uint32_t>(kNoAltitude));
        } else {
            PutPosition(pos, 35, k, 'N');
            PutPosition(pos + 4, 139, k, 'E');
            PutBe32(pos + 8, static_cast<std::uint32_t>(k * 1234));
        }
        pos[12] = '/';
        pos[13] = '>';
        pos[14] = static_cast<std::uint8_t>('0' + k % 10);
        pos[15] = 0xFF;
        const std::uint8_t timeStamp[3] = {0x12, 0x34, 0x56};
        std::memcpy(pos + 25, timeStamp, sizeof timeStamp);
        // The type byte at 29 chooses the layout of the data from byte 30 on. For k = 10 the type
        // is 3, giving an object named OBJ10 with 1 at data[10], course 45 and speed 80.
        pos[29] = static_cast<std::uint8_t>(type);
        std::uint8_t* data = pos + 30;
        switch (type) {
        case 1:
        case 6:
            PutBe16(data, 90);       // course
            PutBe16(data + 2, 123);  // speed, tenths of a knot
            break;
        case 2:
            data[0] = 3, data[1] = 4, data[2] = 5, data[3] = 2;  // power, height, gain, directivity
            break;
        case 3:
        case 4:
            Put(data, 9, Format("OBJ%d", k));
            data[9] = 1;
            data[10] = k % 2 == 0 ? 1 : 2;  // course and speed, or PHG
            if (data[10] == 1) {
                PutBe16(data + 11, 45);
                PutBe16(data + 13, 80);
            } else {
                data[11] = 1, data[12] = 2, data[13] = 3, data[14] = 4;
            }
            break;
        case 5:
            PutBe16(data, 270);       // wind direction
            PutBe16(data + 2, 12);    // wind speed
            PutBe16(data + 4, 20);    // gust
            PutBe16(data + 6, 68);    // temperature
            PutBe16(data + 8, 10);    // rainfall
            PutBe16(data + 10, 110);  // last 24 hours
            PutBe16(data + 12, 50);   // since midnight
            data[14] = 65;            // humidity
            PutBe32(data + 15, 10132);
            break;
        default: break;
        }
        // A 43-byte message at byte 49 of each position record.
        Put(pos + 49, 43, Name("GPS MESSAGE %d", k));
    }
}

// ---- GPS memories --------------------------------------------------------------------------

void FillGpsMemories(std::uint8_t* image)
{
    constexpr std::uint8_t kNotSet = 0x99;
    // Order and group tables are filled with 0xFF before any entry is inserted.
    std::memset(image + layout::kGpsOrder, 0xFF, 2 * layout::kGpsCount);
    std::memset(image + layout::kGpsGroupFirst, 0xFF, 2 * layout::kGpsGroupCount);
    for (int g = 0; g < layout::kGpsGroupNameCount; ++g)
        Put(image + layout::kGpsGroupNames + layout::kNameLen * g, layout::kNameLen, Name("PLACES %c", 'A' + g));
    for (int g = 0; g < layout::kGpsGroupCount; ++g) {
        const int count = layout::kGpsCount / layout::kGpsGroupCount + (g < 3 ? 1 : 0);  // 300 in all
        for (int s = 0; s < count; ++s) {
            // pos is the current count, so each point is appended after the last and stored under
            // that number.
            const int pos = GetGpsMemCount(image);
            InsertGpsOrderEntry(image, g, pos);
            datCh r(image);
            r.Read(kChBlankGps, pos);
            Put(r.gpsName, sizeof r.gpsName, Name("POINT %02d-%02d", g, s));
            // Every point with pos % 11 == 4 has 0x99 in all six date-and-time bytes.
            if (pos % 11 == 4) {
                std::memset(r.gpsDateTime, kNotSet, sizeof r.gpsDateTime);
            } else {
                const std::uint8_t stamp[6] = {
                    ByteToBcd(1 + pos % 28), ByteToBcd(1 + pos % 12), 0x24, ByteToBcd(pos % 24), 0x15, 0x30};
                std::memcpy(r.gpsDateTime, stamp, sizeof stamp);
            }
            if (pos % 13 == 6) {
                r.latitude[0] = r.longitude[0] = 255;
            } else {
                PutPosition(r.latitude, pos % 90, pos, 'N');
                PutPosition(r.longitude, pos % 180, pos + 3, 'E');
            }
            // Negative below pos 20: pos 0 gives (0 - 20) * 328 = -6560. Points with pos % 5 == 2
            // get the no-altitude value.
            r.gpsAltitude = pos % 5 == 2 ? kNoAltitude : (pos - 20) * 328;
            r.SetInUse(true);
            r.Write(kChGps, pos);
        }
    }
    image[layout::kGpsAlarmType] = 3;  // this memory: group A, its third
    image[layout::kGpsAlarmGroup] = 1;
    SetGpsAlarmMemory(image, 2);
}

}  // namespace

// image must be a buffer of the full layout size, since each filler writes at fixed offsets of the
// layout.
void FillFullImage(std::uint8_t* image)
{
    FillChannels(image);
    FillScanEdges(image);
    FillRadioMemories(image);
    FillDtmf(image);
    FillYourCalls(image);
    FillRepeaters(image);
    FillMyCallsAndMessages(image);
    FillTxHistories(image);
    FillRxHistory(image);
    FillGpsMemories(image);
}

}  // namespace testsupport
