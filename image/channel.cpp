#include "image/channel.h"

#include <cstring>

#include "base/numutil.h"
#include "base/textutil.h"
#include "image/destination.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "settings/environ.h"

namespace {

std::uint8_t* g_defaultImage = nullptr;

void Blank(char* text, int n) { std::memset(text, ' ', n); }

void CopyText(char* dst, const char* src, int n) { std::memcpy(dst, src, n); }

// Where a channel record of kinds 2, 3 and 4 lives, with its bitmaps.
struct ChannelPlace {
    int record = -1;     // image offset of the 51-byte record, -1 none
    int bit = 0;         // bit number in the bitmaps
    int freeMap = 0;
    int skipMap = -1;    // -1: no skip bitmaps
    int pskipMap = -1;
};

// Channel number of memory index group x 100 + slot from the group slot table;
// layout::kEmptySlot when the slot is empty, out of range or holds no valid channel.
int MemChannelOfIndex(const std::uint8_t* image, int index)
{
    if (index < 0 || index >= layout::kMemGroupCount * layout::kMemGroupSlotCount)
        return layout::kEmptySlot;
    const std::uint8_t* p = image + layout::kMemGroupSlots + 4 * index;
    const std::uint32_t n = GetLe32(p);
    return n < std::uint32_t(layout::kMemChCount) ? int(n) : layout::kEmptySlot;
}

ChannelPlace LocateChannel(const std::uint8_t* image, int kind, int index)
{
    ChannelPlace p;
    switch (kind) {
    case kChMemory: {
        const int n = MemChannelOfIndex(image, index);
        if (n == layout::kEmptySlot)
            return p;
        p.record = layout::kMemCh + layout::kChRecSize * n;
        p.bit = n;
        p.freeMap = layout::kMemChFreeBits;
        p.skipMap = layout::kMemChSkipBits;
        p.pskipMap = layout::kMemChPSkipBits;
        return p;
    }
    case kChSkip:
        if (index < 0 || index >= layout::kSkipChCount)
            return p;
        p.record = layout::kSkipCh + layout::kChRecSize * index;
        p.bit = index;
        p.freeMap = layout::kSkipChFreeBits;
        p.skipMap = layout::kSkipChSkipBits;
        p.pskipMap = layout::kSkipChPSkipBits;
        return p;
    case kChCall:
        if (index < 0 || index >= layout::kCallChCount)
            return p;
        p.record = layout::kCallCh + layout::kChRecSize * index;
        p.bit = index;
        p.freeMap = layout::kCallChFreeBits;
        return p;
    default:
        return p;
    }
}

bool IsFmMode(int mode) { return mode == kModeFm || mode == kModeFmN; }

// ---- 51-byte channel work record -------------------------------------------

void DecodeCommon(datCh& r, const std::uint8_t* c)
{
    CopyText(r.name, reinterpret_cast<const char*>(c + 12), 16);
    r.freq = GetBe32(c);
    r.offset = GetBe32(c + 4);
    r.freqUnit = c[8] >> 4;
    r.offsetUnit = c[8] & 0x0F;
    r.duplex = DuplexCodeToValue(c[11] >> 4);
    r.step = StepCodeToValue(c[10]);
    r.mode = ModeCodeToValue(c[9]);
}

void DecodeFm(datCh& r, const std::uint8_t* c)
{
    r.toneMode = ToneCodeToValue(c[28]);
    r.dtcsPolarity = PolarityCodeToValue(c[29]);
    r.tsqlFreqIdx = c[30];
    r.toneFreqIdx = c[31];
    r.dtcsCode = c[32];
    r.cancelFreq = static_cast<std::uint16_t>(GetBe16(c + 33) * 10);
}

void DecodeDv(datCh& r, const std::uint8_t* c)
{
    r.dvSql = DvSqlCodeToValue(c[28]);
    r.dvCsqlCode = c[29];
    UnpackCallSign7(r.urCall, c + 30);
    UnpackCallSign7(r.rpt1Call, c + 37);
    UnpackCallSign7(r.rpt2Call, c + 44);
}

void EncodeCommon(const datCh& r, std::uint8_t* c)
{
    PutBe32(c, r.freq);
    PutBe32(c + 4, r.offset);
    c[8] = static_cast<std::uint8_t>(((r.freqUnit & 0x0F) << 4) | (r.offsetUnit & 0x0F));
    c[9] = ModeValueToCode(r.mode);
    c[10] = StepValueToCode(r.step);
    c[11] = static_cast<std::uint8_t>((DuplexValueToCode(r.duplex) << 4) | (c[11] & 0x0F));
    std::memcpy(c + 12, r.name, 16);
}

void EncodeFm(const datCh& r, std::uint8_t* c)
{
    c[28] = ToneValueToCode(r.toneMode);
    c[29] = PolarityValueToCode(r.dtcsPolarity);
    c[30] = static_cast<std::uint8_t>(r.tsqlFreqIdx);
    c[31] = r.toneFreqIdx;
    c[32] = r.dtcsCode;
    PutBe16(c + 33, r.cancelFreq / 10);
}

// Packs the three call signs. When RPT2 is set, an RPT1 that ends in 'G' (a
// gateway) cannot be the access repeater: its 'G' becomes a blank, in the
// image and in the record.
void EncodeDv(datCh& r, std::uint8_t* c)
{
    c[28] = DvSqlValueToCode(r.dvSql);
    c[29] = r.dvCsqlCode;
    PackCallSign7(c + 30, r.urCall);
    PackCallSign7(c + 37, r.rpt1Call);
    PackCallSign7(c + 44, r.rpt2Call);
    if (!r.IsRpt2CallBlank()) {
        UnpackCallSign7(r.rpt1Call, c + 37);
        if (r.rpt1Call[7] == 'G') {
            r.rpt1Call[7] = ' ';
            PackCallSign7(c + 37, r.rpt1Call);
        }
    }
}

// ---- VFO records --------------------------------------------------------------

int VfoRecordOffset(int band, int slot) { return layout::kVfo + 153 * band + layout::kVfoSize * slot; }

int VfoCallBlockOffset(int band, int slot)
{
    return layout::kVfoCallSigns + 48 * band + (slot > 4 ? 24 : 0);
}

// Builds the FM and the DV work record of a VFO-form record.
void ExpandBoth(std::uint8_t* work102, const std::uint8_t* vfo17, const char* calls24, const char* name16)
{
    ExpandVfoRecord(work102, vfo17, calls24, name16, 13);
    ExpandVfoRecord(work102 + layout::kChRecSize, vfo17, calls24, name16, kModeDv);
}

void DecodeWorkPair(datCh& r, const std::uint8_t* work102)
{
    DecodeCommon(r, work102);
    DecodeFm(r, work102);
    DecodeDv(r, work102 + layout::kChRecSize);
}

void EncodeWorkPair(datCh& r, std::uint8_t* work102)
{
    std::memset(work102, 0, 2 * layout::kChRecSize);
    EncodeCommon(r, work102);
    EncodeFm(r, work102);
    EncodeCommon(r, work102 + layout::kChRecSize);
    EncodeDv(r, work102 + layout::kChRecSize);
}

// ---- received-call history -----------------------------------------------------

void ReadRxTypeData(datCh& r, const std::uint8_t* p)
{
    r.rxCourse = -1;
    r.rxSpeed = -1;
    r.rxPower = r.rxHeight = r.rxGain = r.rxDirectivity = 0xFF;
    r.rxObjectFlag = 0xFF;
    Blank(r.rxObjectName, 9);
    r.rxTemperature = 32767;
    for (int i = 0; i < 3; ++i)
        r.rxRain[i] = r.rxWind[i] = 0xFFFF;
    r.rxBarometric = 0xFFFFFFFFu;
    r.rxHumidity = 0xFF;

    const auto courseSpeed = [&r](const std::uint8_t* q) {
        r.rxCourse = static_cast<std::int16_t>(GetBe16(q));
        r.rxSpeed = static_cast<std::int16_t>(GetBe16(q + 2));
    };
    const auto phg = [&r](const std::uint8_t* q) {
        r.rxPower = q[0];
        r.rxHeight = q[1];
        r.rxGain = q[2];
        r.rxDirectivity = q[3];
    };
    r.rxDataType = p[29];
    switch (p[29]) {
    case 1:
    case 6:
        courseSpeed(p + 30);
        break;
    case 2:
        phg(p + 30);
        break;
    case 3:
    case 4:
        CopyText(r.rxObjectName, reinterpret_cast<const char*>(p + 30), 9);
        r.rxObjectFlag = p[39];
        if (p[40] == 1)
            courseSpeed(p + 41);
        else if (p[40] == 2)
            phg(p + 41);
        break;
    case 5:
        for (int i = 0; i < 3; ++i)
            r.rxWind[i] = GetBe16(p + 30 + 2 * i);
        r.rxTemperature = static_cast<std::int16_t>(GetBe16(p + 36));
        for (int i = 0; i < 3; ++i)
            r.rxRain[i] = GetBe16(p + 38 + 2 * i);
        r.rxHumidity = p[44];
        r.rxBarometric = GetBe32(p + 45);
        break;
    default:
        break;
    }
}

void ReadRxHistory(datCh& r, const std::uint8_t* image, int index)
{
    int k = -1;
    for (int i = 0; i < layout::kRxHistCount; ++i) {
        if (image[layout::kRxHistOrder + i] == index) {
            k = i;
            break;
        }
    }
    if (k < 0)
        return;
    r.SetInUse(true);
    const std::uint8_t status = image[layout::kRxHistStatus + k];
    const int low = status & 0x07;
    r.rxStatus = low == 1 ? 1 : low == 2 ? 2 : (status & 0x40) ? 3 : 0;
    r.rxBk = (status >> 5) & 1;
    r.rxEmr = (status >> 3) & 1;

    const std::uint8_t* c = image + layout::kRxHistCall + layout::kRxHistCallSize * k;
    CopyText(r.rxCaller, reinterpret_cast<const char*>(c), 8);
    CopyText(r.rxCallerSuffix, reinterpret_cast<const char*>(c + 8), 4);
    CopyText(r.rxRpt1, reinterpret_cast<const char*>(c + 12), 8);
    CopyText(r.rxRpt2, reinterpret_cast<const char*>(c + 20), 8);
    CopyText(r.rxCalled, reinterpret_cast<const char*>(c + 28), 8);
    r.rxFreq = GetBe32(c + 36);
    r.rxMode = kModeDv;
    std::memcpy(r.rxDate, c + 40, 3);
    std::memcpy(r.rxTime, c + 43, 3);

    CopyText(r.rxMessage, reinterpret_cast<const char*>(image + layout::kRxHistMsg + layout::kRxHistMsgSize * k), 20);

    const std::uint8_t* p = image + layout::kRxHistPos + layout::kRxHistPosSize * k;
    std::memcpy(r.rxLatitude, p, 4);
    std::memcpy(r.rxLongitude, p + 4, 4);
    r.rxAltitude = GetBe32(p + 8);
    CopyText(r.rxSymbol, reinterpret_cast<const char*>(p + 12), 2);
    std::memcpy(r.rxSsid, p + 14, 2);
    std::memcpy(r.rxTimeStamp, p + 25, 4);
    ReadRxTypeData(r, p);
    CopyText(r.rxGpsMessage, reinterpret_cast<const char*>(p + 49), 43);
}

// ---- transmit histories --------------------------------------------------------

struct TxHistory {
    int order;      // order bytes, one per position
    int entries;    // entry table
    int entrySize;
    int capacity;
};

TxHistory TxHistoryOf(int kind)
{
    switch (kind) {
    case kChTxHisFromDv:
        return {layout::kTxHistFromDvOrder, layout::kTxHistFromDv, 8, layout::kTxHistFromDvCount};
    case kChTxHisFromFm:
        return {layout::kTxHistFromFmOrder, layout::kTxHistFromFm, 12, layout::kTxHistFromFmCount};
    case kChTxHisTo:
        return {layout::kTxHistToOrder, layout::kTxHistTo, 8, layout::kTxHistToCount};
    default:
        return {layout::kTxHistReflOrder, layout::kTxHistRefl, 8, layout::kTxHistReflCount};
    }
}

void ReadTxHistory(datCh& r, std::uint8_t* image, int kind, int index)
{
    const TxHistory h = TxHistoryOf(kind);
    if (index < 0 || index >= h.capacity)
        return;
    const int k = image[h.order + index];
    if (k >= h.capacity)  // 0xFF: empty; other values outside the list are not trusted
        return;
    r.SetInUse(true);
    const std::uint8_t* e = image + h.entries + h.entrySize * k;
    CopyText(r.histCall, reinterpret_cast<const char*>(e), 8);
    if (kind == kChTxHisReflector)
        return;
    if (kind == kChTxHisFromFm)
        r.freq = GetBe32(e + 8);
    r.histFound = 0;

    const int count = GetRptListCount(image);
    int rpt = layout::kRptCount;
    if (kind == kChTxHisFromDv) {
        rpt = FindRptByRpt1(image, r.histCall, 8, 2);
    } else if (kind == kChTxHisFromFm) {
        rpt = FindRptByCallFreq(image, r.histCall, r.freq, 0, count);
    } else {
        int ur = FindUrByCall(image, r.histCall, 8);
        if (ur >= layout::kUrCount)
            ur = FindUrByCallLoose(image, r.histCall, 8);
        if (ur < layout::kUrCount && ur < GetUrListCount(image)) {
            r.histFound = 1;
            r.ReadUrEntry(ur);
            return;
        }
        rpt = FindRptByGatewayRoute(image, r.histCall, 8, 2);
    }
    if (rpt >= 0 && rpt < count) {
        r.histFound = 1;
        r.ReadRptEntry(rpt);
    }
}

void SetLatLongZero(datCh& r)
{
    std::memset(r.latitude, 0, 4);
    std::memset(r.longitude, 0, 4);
    SetDefaultHemispheres(r);
}

}  // namespace

// ---- packing -----------------------------------------------------------------------

void PackCallSign7(std::uint8_t* dst7, const char* src8)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 7) | (static_cast<std::uint8_t>(src8[i]) & 0x7F);
    for (int i = 6; i >= 0; --i) {
        dst7[i] = static_cast<std::uint8_t>(bits);
        bits >>= 8;
    }
}

void UnpackCallSign7(char* dst8, const std::uint8_t* src7)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 7; ++i)
        bits = (bits << 8) | src7[i];
    for (int i = 7; i >= 0; --i) {
        dst8[i] = static_cast<char>(bits & 0x7F);
        bits >>= 7;
    }
}

// ---- VFO expand and compress ---------------------------------------------------------

void ExpandVfoRecord(std::uint8_t* dst51, const std::uint8_t* src17, const char* callSigns24,
                     const char* name16, int mode)
{
    std::memset(dst51, 0, layout::kChRecSize);
    std::memcpy(dst51, src17, 8);
    dst51[8] = static_cast<std::uint8_t>((src17[8] << 4) | (src17[8] >> 4));
    dst51[9] = src17[9];
    dst51[10] = src17[10];
    dst51[11] = static_cast<std::uint8_t>(((src17[12] >> 2) & 0x03) << 4);
    if (name16)
        std::memcpy(dst51 + 12, name16, 16);
    else
        std::memset(dst51 + 12, ' ', 16);
    if (mode == 13) {
        const unsigned canceller = ((src17[11] & 0x1Fu) << 4) | (src17[12] >> 4);
        dst51[28] = src17[14] & 0x0F;
        dst51[29] = src17[12] & 0x03;
        dst51[30] = src17[13] >> 2;
        dst51[31] = static_cast<std::uint8_t>(((src17[13] & 0x03) << 4) | (src17[14] >> 4));
        dst51[32] = src17[15];
        PutBe16(dst51 + 33, canceller);
    } else if (mode == kModeDv) {
        char blanks[24];
        std::memset(blanks, ' ', sizeof blanks);
        const char* calls = callSigns24 ? callSigns24 : blanks;
        dst51[28] = src17[11] >> 5;
        dst51[29] = src17[16];
        PackCallSign7(dst51 + 30, calls);
        PackCallSign7(dst51 + 37, calls + 8);
        PackCallSign7(dst51 + 44, calls + 16);
    }
}

void CompressVfoRecord(std::uint8_t* dst17, char* callSigns24, char* name16, const std::uint8_t* src102)
{
    const std::uint8_t* fm = src102;
    const std::uint8_t* dv = src102 + layout::kChRecSize;
    const unsigned canceller = GetBe16(fm + 33) & 0x1FFu;
    std::memcpy(dst17, fm, 8);
    dst17[8] = static_cast<std::uint8_t>((fm[8] << 4) | (fm[8] >> 4));
    dst17[9] = fm[9];
    dst17[10] = fm[10];
    dst17[11] = static_cast<std::uint8_t>(((dv[28] & 0x07) << 5) | (canceller >> 4));
    dst17[12] = static_cast<std::uint8_t>(((canceller & 0x0F) << 4) | (((fm[11] >> 4) & 0x03) << 2) | (fm[29] & 0x03));
    dst17[13] = static_cast<std::uint8_t>(((fm[30] & 0x3F) << 2) | ((fm[31] >> 4) & 0x03));
    dst17[14] = static_cast<std::uint8_t>(((fm[31] & 0x0F) << 4) | (fm[28] & 0x0F));
    dst17[15] = fm[32];
    dst17[16] = dv[29];
    if (callSigns24) {
        UnpackCallSign7(callSigns24, dv + 30);
        UnpackCallSign7(callSigns24 + 8, dv + 37);
        UnpackCallSign7(callSigns24 + 16, dv + 44);
    }
    if (name16)
        std::memcpy(name16, fm + 12, 16);
}

// ---- datCh -------------------------------------------------------------------------------

void SetDefaultChannelImage(std::uint8_t* imageBytes) { g_defaultImage = imageBytes; }

std::uint8_t* GetDefaultChannelImage() { return g_defaultImage; }

datCh::datCh() { Clear(); }

datCh::datCh(std::uint8_t* imageBytes)
{
    Clear();
    image = imageBytes;
}

void datCh::Clear()
{
    const std::int32_t keepKind = kind;
    const std::int32_t keepIndex = index;
    std::uint8_t* const keepImage = image;
    // Every field is a plain value: zero them all, then set the defaults.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    kind = keepKind;
    index = keepIndex;
    image = keepImage;

    flags = 1;
    Blank(name, 16);
    Blank(urCall, 8);
    Blank(urName, 16);
    Blank(rpt1Call, 8);
    Blank(rpt1Name, 17);
    Blank(rpt2Call, 8);
    Blank(rpt2Name, 17);
    Blank(gpsName, 16);
    Blank(rptSubName, 8);
    Blank(rptCall, 8);
    Blank(gwCall, 8);
    Blank(histCall, 8);
    step = 9;
    mode = 13;
    toneFreqIdx = 8;
    dtcsPolarity = 2;
    tsqlFreqIdx = 8;
    dtcsCode = 0;
    cancelFreq = 2280;
    std::memcpy(urCall, "CQCQCQ  ", 8);
}

void datCh::CopyContents(const datCh& src)
{
    const std::int32_t keepKind = kind;
    const std::int32_t keepIndex = index;
    std::uint8_t* const keepImage = image;
    *this = src;
    kind = keepKind;
    index = keepIndex;
    image = keepImage;
}

bool datCh::IsRpt2CallBlank() const { return IsBlankField(rpt2Call, 8); }

void datCh::ReadUrEntry(int i)
{
    if (!image || i < 0 || i >= layout::kUrCount)
        return;
    CopyText(name, reinterpret_cast<const char*>(image + layout::kUrName + 16 * i), 16);
    CopyText(urCall, reinterpret_cast<const char*>(image + layout::kUrCall + 8 * i), 8);
}

void datCh::ReadRptEntry(int i)
{
    if (!image || i < 0 || i >= layout::kRptCount)
        return;
    const std::uint8_t* r = image + layout::kRpt + layout::kRptSize * i;
    CopyText(name, reinterpret_cast<const char*>(r + 16), 16);
    CopyText(rptSubName, reinterpret_cast<const char*>(r + 32), 8);
    rptMode = RptModeCodeToValue(r[7] >> 6);
    UnpackCallSign7(rptCall, r + 9);
    UnpackCallSign7(gwCall, image + layout::kRptGatewayCall + 7 * i);
    rptToneFreqIdx = r[8];
    freqUnit = r[0] >> 7;
    offsetUnit = (r[0] >> 6) & 1;
    freq = (StepCountToFreq((std::uint32_t(r[0] & 0x07) << 16) | GetBe16(r + 1), freqUnit));
    offset = (StepCountToFreq(GetBe16(r + 3), offsetUnit));
    duplex = (r[7] >> 4) & 0x03;
    rptTone = (r[7] >> 2) & 0x03;
    useFrom = TestBit(image + layout::kRptUseFromBits, i);
    position = r[7] & 0x03;
    std::memcpy(latitude, r + 40, 4);
    std::memcpy(longitude, r + 44, 4);
    utcOffset = static_cast<std::int16_t>(GetBe16(r + 48));
    rptGroup = GetRptGroupOfIndex(image, i);
    gwIndex = GetBe16(r + 5);
}

datCh& datCh::Read(int readKind, int readIndex)
{
    Clear();
    kind = readKind;
    index = readIndex;
    if (readKind > 31)
        return *this;

    // Kinds that need no image.
    switch (readKind) {
    case kChNone:
    case kChMemGroup:
    case kChRadioGroup:
    case kChGpsGroup:
    case kChRptGroup:
    case kChNone19:
    case kChNone24:
        return *this;
    case kChBlankScanEdge:
        // Each edge gets the unit a channel frequency would: 8.33 kHz at 108 MHz.
        freqLow = freq = 108000000;
        ChooseFreqUnits(&freqLowUnit, nullptr, freqLow, 0, false);
        ChooseFreqUnits(&freqUnit, nullptr, freq, 0, false);
        mode = 25;
        step = 31;
        return *this;
    case kChDefaultUr:
        Blank(name, 16);
        std::memcpy(urCall, "CALLSIGN", 8);
        return *this;
    default:
        break;
    }

    std::uint8_t* const img = image;
    if (!img) {
        SetInUse(false);
        return *this;
    }

    switch (readKind) {
    case kChMemory:
    case kChSkip:
    case kChCall: {
        const ChannelPlace p = LocateChannel(img, readKind, readIndex);
        if (p.record < 0 || TestBit(img + p.freeMap, p.bit)) {
            SetInUse(false);
            return *this;
        }
        const std::uint8_t* c = img + p.record;
        DecodeCommon(*this, c);
        if (p.skipMap >= 0)
            skip = TestBit(img + p.pskipMap, p.bit) ? 3 : TestBit(img + p.skipMap, p.bit) ? 1 : 0;
        if (IsFmMode(mode))
            DecodeFm(*this, c);
        else if (mode == kModeDv)
            DecodeDv(*this, c);
        return *this;
    }
    case kChVfo:
    case kChCurrent:
    case kChTemplate: {
        std::uint8_t work[2 * layout::kChRecSize];
        if (readKind == kChVfo) {
            if (readIndex < 0 || readIndex >= layout::kBandCount * layout::kVfoPerBand) {
                SetInUse(false);
                return *this;
            }
            const int band = readIndex % 2;
            const int slot = readIndex / 2;
            ExpandBoth(work, img + VfoRecordOffset(band, slot),
                       reinterpret_cast<const char*>(img + VfoCallBlockOffset(band, slot)), nullptr);
        } else if (readKind == kChCurrent) {
            if (readIndex < 0 || readIndex >= layout::kBandCount) {
                SetInUse(false);
                return *this;
            }
            const std::uint8_t* rec = img + layout::kCurCh + layout::kCurChSize * readIndex;
            ExpandBoth(work, rec, reinterpret_cast<const char*>(rec + 17), reinterpret_cast<const char*>(rec + 41));
        } else {
            if (readIndex < 0) {
                SetInUse(false);
                return *this;
            }
            const int slot = BandIndexToVfoSlot(readIndex > 10 ? 10 : readIndex);
            const std::uint8_t* defaults = g_defaultImage;
            ExpandBoth(work, img + layout::kTemplateCh + layout::kVfoSize * slot,
                       defaults ? reinterpret_cast<const char*>(defaults + VfoCallBlockOffset(0, slot)) : nullptr,
                       nullptr);
        }
        DecodeWorkPair(*this, work);
        return *this;
    }
    case kChScanEdge: {
        if (readIndex < 0 || readIndex >= layout::kScanEdgeCount || TestBit(img + layout::kScanEdgeFreeBits, readIndex)) {
            SetInUse(false);
            return *this;
        }
        const std::uint8_t* e = img + layout::kScanEdge + layout::kScanEdgeSize * readIndex;
        CopyText(name, reinterpret_cast<const char*>(e + 12), 16);
        freqLowUnit = e[8];
        freqUnit = e[9];
        freqLow = GetBe32(e);
        freq = GetBe32(e + 4);
        mode = ModeCodeToValue(e[10]);
        step = StepCodeToValue(e[11]);
        return *this;
    }
    case kChScanLink: {
        SetInUse(false);
        linkEdge = 255;
        const int link = readIndex / kScanLinkRowsPerLink;
        const int pos = readIndex % kScanLinkRowsPerLink;
        if (readIndex < 0 || link >= layout::kScanLinkCount || pos == 0)
            return *this;
        const std::uint8_t* set = img + layout::kScanLinkMembers + 4 * link;
        int seen = 0;
        for (int edge = 0; edge < layout::kScanEdgeCount; ++edge) {
            if (!TestBit(set, edge) || ++seen != pos)
                continue;
            const std::uint8_t* e = img + layout::kScanEdge + layout::kScanEdgeSize * edge;
            flags = 1;
            if (!TestBit(img + layout::kScanEdgeFreeBits, edge))
                flags |= 0x06;
            linkEdge = edge;
            linkSet = 1;  // a row read and written back keeps its edge in the link
            CopyText(name, reinterpret_cast<const char*>(e + 12), 16);
            linkEdgeLow = GetBe32(e);
            linkEdgeHigh = GetBe32(e + 4);
            break;
        }
        return *this;
    }
    case kChRadio: {
        const int group = readIndex / 100;
        const int pos = readIndex % 100;
        int rec = layout::kRadioMemCount;
        if (readIndex >= 0 && group < layout::kRadioMemGroupCount && pos < layout::kRadioMemPerGroup)
            rec = GetBe16(img + layout::kRadioMemOrder + 100 * group + 2 * pos);
        if (rec >= layout::kRadioMemCount) {
            SetInUse(false);
            return *this;
        }
        const std::uint8_t* m = img + layout::kRadioMem + layout::kRadioMemSize * rec;
        mode = 0;
        freq = GetBe32(m);
        CopyText(name, reinterpret_cast<const char*>(m + 4), 16);
        skip = TestBit(img + layout::kRadioMemSkipBits, rec);
        return *this;
    }
    case kChGps: {
        const int rec = GpsRecordAt(img, readIndex);
        if (rec >= layout::kGpsCount) {
            SetInUse(false);
            return *this;
        }
        const std::uint8_t* g = img + layout::kGps + layout::kGpsSize * rec;
        std::memcpy(latitude, g, 4);
        std::memcpy(longitude, g + 4, 4);
        std::memcpy(gpsDateTime, g + 8, 6);
        gpsAltitude = static_cast<std::int32_t>(GetBe32(g + 14));
        CopyText(gpsName, reinterpret_cast<const char*>(g + 18), 16);
        gpsGroup = GetGpsGroupOfIndex(img, readIndex);
        return *this;
    }
    case kChRepeater:
        if (readIndex < 0 || readIndex >= layout::kRptCount || readIndex >= GetRptListCount(img)) {
            SetInUse(false);
            return *this;
        }
        ReadRptEntry(readIndex);
        return *this;
    case kChYourCall:
        if (readIndex < 0 || readIndex >= layout::kUrCount || readIndex >= GetUrListCount(img)) {
            SetInUse(false);
            return *this;
        }
        ReadUrEntry(readIndex);
        return *this;
    case kChTxHisFromDv:
    case kChTxHisFromFm:
    case kChTxHisTo:
    case kChTxHisReflector:
        SetInUse(false);
        ReadTxHistory(*this, img, readKind, readIndex);
        return *this;
    case kChRxHis:
        SetInUse(false);
        if (readIndex >= 0 && readIndex < layout::kRxHistCount)
            ReadRxHistory(*this, img, readIndex);
        return *this;
    case kChBcFreq:
        // The index selects one of the two records.
        if (readIndex < 0 || readIndex >= layout::kBcFreqCount) {
            SetInUse(false);
            return *this;
        }
        freq = GetBe32(img + layout::kBcFreq + layout::kBcFreqSize * readIndex);
        return *this;
    case kChBcMemFreq:
        freq = GetBe32(img + layout::kBcMemModeFreq);
        return *this;
    case kChDefaultBcFreq:
        freq = GetBe32(img + layout::kDefaultBcFreq);
        return *this;
    case kChNewGps:
    case kChBlankGps:
        if (readKind == kChNewGps)
            SetDateTimeToUtcNow(gpsDateTime, static_cast<std::int16_t>(GetBe16(img + layout::kUtcOffset)));
        else
            std::memset(gpsDateTime, 0x99, 6);
        SetLatLongZero(*this);
        gpsAltitude = 0x7FFFFFFF;
        gpsGroup = GetGpsGroupOfIndex(img, readIndex);
        return *this;
    case kChDefaultRpt:
        SetInUse(false);
        rptMode = 2;
        std::memcpy(rptCall, "CALLSIGN", 8);
        freqUnit = offsetUnit = 0;
        freq = 0;
        if (Environ().IsDestination8()) {
            offset = 5000000;
            duplex = 1;
        }
        rptTone = 0;
        rptToneFreqIdx = 8;
        SetLatLongZero(*this);
        utcOffset = 32767;
        rptGroup = GetRptGroupOfIndex(img, readIndex);
        gwIndex = 65535;
        return *this;
    default:
        return *this;
    }
}

void datCh::Write(int writeKind, int writeIndex)
{
    if (writeKind == kChNone)
        writeKind = kind;
    index = writeIndex;
    if (writeKind > 23 || !image)
        return;
    kind = writeKind;
    std::uint8_t* const img = image;

    switch (writeKind) {
    case kChMemory:
    case kChSkip:
    case kChCall: {
        const ChannelPlace p = LocateChannel(img, writeKind, writeIndex);
        if (p.record < 0)
            return;
        SetBit(img + p.freeMap, p.bit, !IsInUse());
        ChooseFreqUnits(&freqUnit, &offsetUnit, freq, offset, false);
        if (!IsInUse())
            Blank(name, 16);
        std::uint8_t* c = img + p.record;
        EncodeCommon(*this, c);
        if (p.skipMap >= 0) {
            SetBit(img + p.pskipMap, p.bit, (skip & 2) != 0);
            SetBit(img + p.skipMap, p.bit, (skip & 1) != 0);
        }
        if (IsFmMode(mode))
            EncodeFm(*this, c);
        else if (mode == kModeDv)
            EncodeDv(*this, c);
        // An unused memory row gives its channel back to the pool: the slot
        // empties with it, so that the slot tables keep agreeing with the
        // free bitmap (a freed channel left in its slot would be handed out
        // to a second slot, and would come back in use after a save and load).
        if (writeKind == kChMemory && !IsInUse())
            FreeMemSlots(img, writeIndex / layout::kMemGroupSlotCount, writeIndex % layout::kMemGroupSlotCount, 1);
        return;
    }
    case kChVfo:
    case kChCurrent: {
        if (!IsInUse())
            Blank(name, 16);
        std::uint8_t work[2 * layout::kChRecSize];
        if (writeKind == kChVfo) {
            if (writeIndex < 0 || writeIndex >= layout::kBandCount * layout::kVfoPerBand)
                return;
            const int band = writeIndex % 2;
            const int slot = writeIndex / 2;
            EncodeWorkPair(*this, work);
            CompressVfoRecord(img + VfoRecordOffset(band, slot),
                              reinterpret_cast<char*>(img + VfoCallBlockOffset(band, slot)), nullptr, work);
        } else {
            if (writeIndex < 0 || writeIndex >= layout::kBandCount)
                return;
            std::uint8_t* rec = img + layout::kCurCh + layout::kCurChSize * writeIndex;
            EncodeWorkPair(*this, work);
            CompressVfoRecord(rec, reinterpret_cast<char*>(rec + 17), reinterpret_cast<char*>(rec + 41), work);
        }
        return;
    }
    case kChScanEdge: {
        if (writeIndex < 0 || writeIndex >= layout::kScanEdgeCount)
            return;
        ChooseScanEdgeUnits(freqLowUnit, freqUnit, freqLow, freq);
        SetBit(img + layout::kScanEdgeFreeBits, writeIndex, !IsInUse());
        std::uint8_t* e = img + layout::kScanEdge + layout::kScanEdgeSize * writeIndex;
        std::memcpy(e + 12, name, 16);
        e[8] = freqLowUnit;
        e[9] = freqUnit;
        PutBe32(e, freqLow);
        PutBe32(e + 4, freq);
        e[10] = ModeValueToCode(mode);
        e[11] = StepValueToCode(step);
        return;
    }
    case kChScanLink: {
        const int link = writeIndex / kScanLinkRowsPerLink;
        if (writeIndex < 0 || link >= layout::kScanLinkCount || linkEdge < 0 || linkEdge >= layout::kScanEdgeCount)
            return;
        SetBit(img + layout::kScanLinkMembers + 4 * link, linkEdge, linkSet != 0);
        return;
    }
    case kChRadio: {
        const int group = writeIndex / 100;
        const int pos = writeIndex % 100;
        if (!IsInUse() || writeIndex < 0 || group >= layout::kRadioMemGroupCount || pos >= layout::kRadioMemPerGroup)
            return;
        const int rec = GetBe16(img + layout::kRadioMemOrder + 100 * group + 2 * pos);
        if (rec >= layout::kRadioMemCount)  // the caller assigns a record to the position first
            return;
        std::uint8_t* m = img + layout::kRadioMem + layout::kRadioMemSize * rec;
        PutBe32(m, freq);
        std::memcpy(m + 4, name, 16);
        SetBit(img + layout::kRadioMemSkipBits, rec, (skip & 1) != 0);
        return;
    }
    case kChGps: {
        if (!IsInUse())
            return;
        const int rec = GpsRecordAt(img, writeIndex);
        if (rec >= layout::kGpsCount)
            return;
        std::uint8_t* g = img + layout::kGps + layout::kGpsSize * rec;
        std::memcpy(g, latitude, 4);
        std::memcpy(g + 4, longitude, 4);
        std::memcpy(g + 8, gpsDateTime, 6);
        PutBe32(g + 14, static_cast<std::uint32_t>(gpsAltitude));
        std::memcpy(g + 18, gpsName, 16);
        return;
    }
    case kChRepeater: {
        if (writeIndex < 0 || writeIndex >= layout::kRptCount)
            return;
        std::uint8_t* r = img + layout::kRpt + layout::kRptSize * writeIndex;
        std::memcpy(r + 16, name, 16);
        std::memcpy(r + 32, rptSubName, 8);
        PackCallSign7(r + 9, rptCall);
        PackCallSign7(img + layout::kRptGatewayCall + 7 * writeIndex, gwCall);
        r[8] = static_cast<std::uint8_t>(rptToneFreqIdx);
        ChooseFreqUnits(&freqUnit, &offsetUnit, freq, offset, true);
        const std::uint32_t freqCount = FreqToStepCount(freq, freqUnit);
        const std::uint32_t offsetCount = FreqToStepCount(offset, offsetUnit);
        r[0] = static_cast<std::uint8_t>(((freqUnit & 1) << 7) | ((offsetUnit & 1) << 6) | ((freqCount >> 16) & 0x07));
        PutBe16(r + 1, freqCount & 0xFFFF);
        PutBe16(r + 3, offsetCount & 0xFFFF);
        PutBe16(r + 5, static_cast<std::uint32_t>(gwIndex));
        r[7] = static_cast<std::uint8_t>((RptModeValueToCode(static_cast<std::uint8_t>(rptMode)) << 6) |
                                         ((duplex & 0x03) << 4) | ((rptTone & 0x03) << 2) | (position & 0x03));
        SetBit(img + layout::kRptUseFromBits, writeIndex, useFrom != 0);
        std::memcpy(r + 40, latitude, 4);
        std::memcpy(r + 44, longitude, 4);
        PutBe16(r + 48, static_cast<std::uint32_t>(utcOffset));
        return;
    }
    case kChYourCall:
        if (writeIndex < 0 || writeIndex >= layout::kUrCount)
            return;
        std::memcpy(img + layout::kUrName + 16 * writeIndex, name, 16);
        std::memcpy(img + layout::kUrCall + 8 * writeIndex, urCall, 8);
        return;
    case kChBcFreq:  // always the first record, whatever the index
        PutBe32(img + layout::kBcFreq, freq);
        return;
    case kChBcMemFreq:
        PutBe32(img + layout::kBcMemModeFreq, freq);
        return;
    default:
        return;
    }
}

void datCh::WriteAndReread()
{
    Write(kind, index);
    Read(kind, index);
}

void datCh::LoadDefault(int loadKind, int loadIndex)
{
    datCh def(g_defaultImage);
    def.Read(loadKind, loadIndex);
    CopyContents(def);
}
