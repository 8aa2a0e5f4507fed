#pragma once
// Layout of the memory image: the radio's memory (0x00000..0x3EA3F, what the
// clone protocol and clone files carry) and behind it, from 0x40000, working
// tables that exist only in the program.
//
// Multi-byte values of the radio's memory are big-endian; the memory-group
// working tables are native 32-bit little-endian numbers.  For every region
// kX is its address; kXCount / kXSize give the records and record size where
// the region holds records, kXLen its total length otherwise.
#include <array>
#include <cstdint>
#include <string_view>

namespace layout {

// ---- sizes ---------------------------------------------------------------
inline constexpr int kRadioMemorySize = 0x3EA40;  // 256,576 bytes
inline constexpr int kWorkTablesBase = 0x40000;
inline constexpr int kImageSize = 0x49EDF;        // 302,815 bytes

inline constexpr int kNameLen = 16;
inline constexpr int kCallLen = 8;
inline constexpr int kChRecSize = 51;  // memory, skip and call channel records

// ---- radio memory --------------------------------------------------------
inline constexpr int kMemCh = 0x00000;            // kind 2, channel 0..999
inline constexpr int kMemChCount = 1000;
inline constexpr int kMemChSize = kChRecSize;
inline constexpr int kGroup100Ch = 0x0C738;       // ten records of group 100
inline constexpr int kGroup100ChCount = 10;
inline constexpr int kSkipCh = 0x0C936;           // kind 3 (group 101)
inline constexpr int kSkipChCount = 100;
inline constexpr int kCallCh = 0x0DD22;           // kind 4 (group 102)
inline constexpr int kCallChCount = 4;
inline constexpr int kReserved0DDEE = 0x0DDEE;
inline constexpr int kReserved0DDEELen = 18;
inline constexpr int kMemChSkipBits = 0x0DE00;    // 1000 bits
inline constexpr int kMemChPSkipBits = 0x0DE7D;
inline constexpr int kMemChFreeBits = 0x0DEFA;
inline constexpr int kMemChBitsLen = 125;
inline constexpr int kReserved0DF77 = 0x0DF77;
inline constexpr int kReserved0DF77Len = 4;
inline constexpr int kGroup100FreeBits = 0x0DF7B;
inline constexpr int kGroup100FreeBitsLen = 2;
inline constexpr int kSkipChSkipBits = 0x0DF7D;   // 100 bits
inline constexpr int kSkipChPSkipBits = 0x0DF8A;
inline constexpr int kSkipChFreeBits = 0x0DF97;
inline constexpr int kSkipChBitsLen = 13;
inline constexpr int kCallChFreeBits = 0x0DFA4;   // bits 0..3
inline constexpr int kCallChFreeBitsLen = 1;
inline constexpr int kScanLinkNames = 0x0DFD0;    // 10 x 16
inline constexpr int kScanLinkCount = 10;
inline constexpr int kDtmfMem = 0x0E070;          // d0..d9, dA..dD, d*, d#
inline constexpr int kDtmfMemCount = 16;
inline constexpr int kDtmfMemSize = 24;           // one digit 0..15 a byte, 0xFF ends
inline constexpr int kScanEdge = 0x0E240;         // kind 5
inline constexpr int kScanEdgeCount = 25;
inline constexpr int kScanEdgeSize = 28;
inline constexpr int kScanEdgeFreeBits = 0x0E4FC; // 25 bits
inline constexpr int kScanEdgeFreeBitsLen = 4;
inline constexpr int kRadioMem = 0x0E500;         // kind 8
inline constexpr int kRadioMemCount = 500;
inline constexpr int kRadioMemSize = 20;
inline constexpr int kRadioMemSkipBits = 0x10C10; // 500 bits by record number
inline constexpr int kRadioMemSkipBitsLen = 63;
inline constexpr int kRadioMemOrder = 0x10C4F;    // per group 50 BE record numbers
inline constexpr int kRadioMemGroupCount = 26;
inline constexpr int kRadioMemPerGroup = 50;
inline constexpr int kRadioMemGroupNames = 0x11677;
inline constexpr int kRpt = 0x11880;              // kind 12
inline constexpr int kRptCount = 2500;
inline constexpr int kRptSize = 50;
inline constexpr int kRptGatewayCall = 0x300C8;   // 7-bit packed, 7 bytes each
inline constexpr int kRptGatewayCallSize = 7;
inline constexpr int kRptGroupNames = 0x34524;
inline constexpr int kRptGroupCount = 50;
inline constexpr int kUrCall = 0x3488C;           // kind 13, 300 x 8
inline constexpr int kUrCount = 300;
inline constexpr int kUrName = 0x351EC;           // 300 x 16
inline constexpr int kRxHistStatus = 0x364AC;     // kind 18, one byte per entry
inline constexpr int kRxHistCount = 50;
inline constexpr int kRxHistCall = 0x364DE;
inline constexpr int kRxHistCallSize = 46;
inline constexpr int kRxHistMsg = 0x36DDA;        // 224730
inline constexpr int kRxHistMsgSize = 20;
inline constexpr int kRxHistPos = 0x371C2;        // 225730
inline constexpr int kRxHistPosSize = 92;
inline constexpr int kTxHistFromDv = 0x383BA;     // kind 14, 10 x 8
inline constexpr int kTxHistFromDvCount = 10;
inline constexpr int kTxHistFromFm = 0x3840A;     // kind 15, call sign + frequency
inline constexpr int kTxHistFromFmCount = 10;
inline constexpr int kTxHistFromFmSize = 12;
inline constexpr int kTxHistTo = 0x38482;         // kind 16, 20 x 8
inline constexpr int kTxHistToCount = 20;
inline constexpr int kTxHistRefl = 0x38522;       // kind 17, 5 x 8
inline constexpr int kTxHistReflCount = 5;
inline constexpr int kGps = 0x385C0;              // kind 10
inline constexpr int kGpsCount = 300;
inline constexpr int kGpsSize = 34;
inline constexpr int kGpsGroupNames = 0x3AD98;    // groups A..Z
inline constexpr int kGpsGroupNameCount = 26;
inline constexpr int kRptOrder = 0x3AF40;         // BE record number per position, 0xFFFF = end
inline constexpr int kRptGroupFirst = 0x3C2C8;    // 0xFFFF = empty group
inline constexpr int kUrOrder = 0x3C32C;
inline constexpr int kRxHistOrder = 0x3C584;
inline constexpr int kTxHistFromDvOrder = 0x3C5B6; // 0xFF = empty
inline constexpr int kTxHistFromFmOrder = 0x3C5C0;
inline constexpr int kTxHistToOrder = 0x3C5CA;
inline constexpr int kTxHistReflOrder = 0x3C5DE;
inline constexpr int kGpsOrder = 0x3C5E3;
inline constexpr int kGpsGroupFirst = 0x3C83B;    // 27 groups
inline constexpr int kGpsGroupCount = 27;
inline constexpr int kRptUseFromBits = 0x3C871;   // 2500 bits
inline constexpr int kRptUseFromBitsLen = 313;
inline constexpr int kSetMode = 0x3C9AA;          // set-mode settings
inline constexpr int kSetModeLen = 1455;
inline constexpr int kMemGroup = 0x3CF59;         // 100 x 19
inline constexpr int kMemGroupCount = 100;
inline constexpr int kMemGroupSize = 19;
inline constexpr int kMemChNext = 0x3D6C5;        // 1000 x 2
inline constexpr int kMemGroupEmptyBits = 0x3DE95; // 100 x 13
inline constexpr int kMemGroupEmptyBitsSize = 13;
inline constexpr int kGroupOrderFirst = 0x3E3A9;
inline constexpr int kMemChFreeChain = 0x3E3AA;   // head, tail
inline constexpr int kGroup100EmptyBits = 0x3E3C2;
inline constexpr int kSkipChNext = 0x3E3CA;       // 100 x 2
inline constexpr int kSkipGroupEmptyBits = 0x3E492; // 13
inline constexpr int kSkipGroupChain = 0x3E49F;   // chain head, free head, free tail
inline constexpr int kCallChNext = 0x3E4A5;       // 4 x 2
inline constexpr int kCallGroupEmptyBits = 0x3E4AD;
inline constexpr int kCallGroupChain = 0x3E4AE;   // chain head, free head, free tail
inline constexpr int kVfo = 0x3E4C0;              // kind 20, per band 9 x 17, band 0 first
inline constexpr int kBandCount = 2;
inline constexpr int kVfoPerBand = 9;
inline constexpr int kVfoSize = 17;
inline constexpr int kBcFreq = 0x3E5F2;           // kind 22, 2 x 6
inline constexpr int kBcFreqCount = 2;
inline constexpr int kBcFreqSize = 6;
inline constexpr int kVfoCallSigns = 0x3E5FE;     // per band two blocks of three calls
inline constexpr int kVfoCallSignsLen = 2 * 2 * 24;
inline constexpr int kDrSel = 0x3E662;            // one record per band
inline constexpr int kDrSelStride = 176;
inline constexpr int kDrSelFromRpt = 0;           // BE 16-bit indexes in a record
inline constexpr int kDrSelUr = 70;
inline constexpr int kDrSelToRpt = 72;
inline constexpr int kDrSelLen = kDrSelStride + kDrSelToRpt + 2;
inline constexpr int kCurCh = 0x3E7BE;            // kind 21, 2 x 57
inline constexpr int kCurChSize = 57;
inline constexpr int kBcMemModeFreq = 0x3E830;    // kind 23, 4 + 2
inline constexpr int kBcMemModeFreqLen = 6;
inline constexpr int kCurMemGroup = 0x3E858;      // per band, 255 = none
inline constexpr int kGroupSlot = 0x3E85A;        // per band the slot of each group 0..102
inline constexpr int kGroupSlotPerBand = 103;
inline constexpr int kCurSlot = 0x3E928;          // per band, BE 16-bit
inline constexpr int kCurCallCh = 0x3E92C;        // per band, 0..3
inline constexpr int kScanLinkMembers = 0x3E95E;  // per link a 25-bit set, 4 bytes
inline constexpr int kCurRadioMem = 0x3E986;      // group (255 = none), channel
inline constexpr int kMapRevMark = 0x3EA00;
inline constexpr int kReserved3EA01 = 0x3EA01;
inline constexpr int kReserved3EA01Len = 47;
inline constexpr int kCloneFormatTag = 0x3EA30;
inline constexpr int kCloneFormatTagLen = 16;
inline constexpr std::string_view kCloneFormatTagText = "VexaCloneFormat3";

// Set-mode bytes that the image model itself reads or moves.
inline constexpr int kSetModeRev2Only = 0x3C9C8;  // value 2 exists only in revision 2
inline constexpr int kGpsOutMode = 0x3C9CB;
inline constexpr int kGpsSentenceFlags = 0x3C9CC; // six flags
inline constexpr int kGpsOutState = 0x3C9D2;
inline constexpr int kHmchGroup = 0x3CA38;        // home memory channel: group (255 = none),
inline constexpr int kHmchPosition = 0x3CA39;     // then its BE 16-bit position
inline constexpr int kHmchRepeater = 0x3CA3B;     // home DR repeater: BE 16-bit list index, 0xFFFF none
inline constexpr int kBandFlag0 = 0x3CAA9;        // a flag byte per band
inline constexpr int kBandFlag1 = 0x3CAAA;
inline constexpr int kGpsAlarmType = 0x3CAAE;
inline constexpr int kGpsAlarmGroup = 0x3CAAF;
inline constexpr int kGpsAlarmPos = 0x3CAB0;      // BE 16-bit
inline constexpr int kUtcOffset = 0x3CAB4;        // minutes, BE 16-bit
inline constexpr int kFixedTextField = 0x3CAD7;   // 56 characters
inline constexpr int kFixedTextFieldLen = 56;

// ---- working tables of the program -------------------------------------
inline constexpr int kTemplateCh = 0x40000;       // kind 25, 9 x 17
inline constexpr int kTemplateChCount = 9;
inline constexpr int kDefaultBcFreq = 0x40099;    // copy of the two kind-22 records
inline constexpr int kMemGroupUsed = 0x400A5;     // native 32-bit
inline constexpr int kMemGroupChCount = 0x400A9;  // 100 x native 32-bit
inline constexpr int kMemGroupSlots = 0x40239;    // 100 x 100 x native 32-bit
inline constexpr int kMemGroupSlotCount = 100;
inline constexpr int kEmptySlot = 65535;
inline constexpr int kRptGroupEntries = 0x49E79;  // 50 x BE 16-bit
inline constexpr int kUrEntries = 0x49EDD;        // BE 16-bit

// ---- the region table ----------------------------------------------------
struct ImageRegion {
    std::string_view name;
    int address;
    int length;  // bytes the region occupies
};

inline constexpr std::array kImageRegions = std::to_array<ImageRegion>({
    {"memory channels", kMemCh, kMemChCount * kMemChSize},
    {"group 100 channels", kGroup100Ch, kGroup100ChCount * kChRecSize},
    {"skip channels", kSkipCh, kSkipChCount * kChRecSize},
    {"call channels", kCallCh, kCallChCount * kChRecSize},
    {"reserved 0DDEE", kReserved0DDEE, kReserved0DDEELen},
    {"memory channel skip bits", kMemChSkipBits, kMemChBitsLen},
    {"memory channel p-skip bits", kMemChPSkipBits, kMemChBitsLen},
    {"memory channel free bits", kMemChFreeBits, kMemChBitsLen},
    {"reserved 0DF77", kReserved0DF77, kReserved0DF77Len},
    {"group 100 free bits", kGroup100FreeBits, kGroup100FreeBitsLen},
    {"skip channel skip bits", kSkipChSkipBits, kSkipChBitsLen},
    {"skip channel p-skip bits", kSkipChPSkipBits, kSkipChBitsLen},
    {"skip channel free bits", kSkipChFreeBits, kSkipChBitsLen},
    {"call channel free bits", kCallChFreeBits, kCallChFreeBitsLen},
    {"scan link names", kScanLinkNames, kScanLinkCount * kNameLen},
    {"DTMF memories", kDtmfMem, kDtmfMemCount * kDtmfMemSize},
    {"scan edges", kScanEdge, kScanEdgeCount * kScanEdgeSize},
    {"scan edge free bits", kScanEdgeFreeBits, kScanEdgeFreeBitsLen},
    {"radio memories", kRadioMem, kRadioMemCount * kRadioMemSize},
    {"radio memory skip bits", kRadioMemSkipBits, kRadioMemSkipBitsLen},
    {"radio memory order", kRadioMemOrder, kRadioMemGroupCount * kRadioMemPerGroup * 2},
    {"radio memory group names", kRadioMemGroupNames, kRadioMemGroupCount * kNameLen},
    {"repeater list", kRpt, kRptCount * kRptSize},
    {"repeater gateway calls", kRptGatewayCall, kRptCount * kRptGatewayCallSize},
    {"repeater group names", kRptGroupNames, kRptGroupCount * kNameLen},
    {"your-call calls", kUrCall, kUrCount * kCallLen},
    {"your-call names", kUrName, kUrCount * kNameLen},
    {"rx history status", kRxHistStatus, kRxHistCount},
    {"rx history calls", kRxHistCall, kRxHistCount * kRxHistCallSize},
    {"rx history messages", kRxHistMsg, kRxHistCount * kRxHistMsgSize},
    {"rx history positions", kRxHistPos, kRxHistCount * kRxHistPosSize},
    {"tx history from DV", kTxHistFromDv, kTxHistFromDvCount * kCallLen},
    {"tx history from FM", kTxHistFromFm, kTxHistFromFmCount * kTxHistFromFmSize},
    {"tx history to", kTxHistTo, kTxHistToCount * kCallLen},
    {"tx history reflector", kTxHistRefl, kTxHistReflCount * kCallLen},
    {"GPS memories", kGps, kGpsCount * kGpsSize},
    {"GPS group names", kGpsGroupNames, kGpsGroupNameCount * kNameLen},
    {"repeater order", kRptOrder, kRptCount * 2},
    {"repeater group first", kRptGroupFirst, kRptGroupCount * 2},
    {"your-call order", kUrOrder, kUrCount * 2},
    {"rx history order", kRxHistOrder, kRxHistCount},
    {"tx history from DV order", kTxHistFromDvOrder, kTxHistFromDvCount},
    {"tx history from FM order", kTxHistFromFmOrder, kTxHistFromFmCount},
    {"tx history to order", kTxHistToOrder, kTxHistToCount},
    {"tx history reflector order", kTxHistReflOrder, kTxHistReflCount},
    {"GPS order", kGpsOrder, kGpsCount * 2},
    {"GPS group first", kGpsGroupFirst, kGpsGroupCount * 2},
    {"repeater use-from bits", kRptUseFromBits, kRptUseFromBitsLen},
    {"set-mode settings", kSetMode, kSetModeLen},
    {"memory groups", kMemGroup, kMemGroupCount * kMemGroupSize},
    {"memory channel links", kMemChNext, kMemChCount * 2},
    {"memory group empty bits", kMemGroupEmptyBits, kMemGroupCount * kMemGroupEmptyBitsSize},
    {"group order first", kGroupOrderFirst, 1},
    {"memory channel free chain", kMemChFreeChain, 4},
    {"group 100 empty bits", kGroup100EmptyBits, 2},
    {"skip channel links", kSkipChNext, kSkipChCount * 2},
    {"skip group empty bits", kSkipGroupEmptyBits, kSkipChBitsLen},
    {"skip group chain", kSkipGroupChain, 6},
    {"call channel links", kCallChNext, kCallChCount * 2},
    {"call group empty bits", kCallGroupEmptyBits, 1},
    {"call group chain", kCallGroupChain, 6},
    {"VFO records", kVfo, kBandCount * kVfoPerBand * kVfoSize},
    {"broadcast frequencies", kBcFreq, kBcFreqCount * kBcFreqSize},
    {"VFO call signs", kVfoCallSigns, kVfoCallSignsLen},
    {"DR selection", kDrSel, kDrSelLen},
    {"current channels", kCurCh, kBandCount * kCurChSize},
    {"broadcast memory-mode frequency", kBcMemModeFreq, kBcMemModeFreqLen},
    {"current memory group", kCurMemGroup, kBandCount},
    {"group slots", kGroupSlot, kBandCount * kGroupSlotPerBand},
    {"current slot", kCurSlot, kBandCount * 2},
    {"current call channel", kCurCallCh, kBandCount},
    {"scan link members", kScanLinkMembers, kScanLinkCount * 4},
    {"current radio memory", kCurRadioMem, 2},
    {"map revision mark", kMapRevMark, 1},
    {"reserved 3EA01", kReserved3EA01, kReserved3EA01Len},
    {"clone format tag", kCloneFormatTag, kCloneFormatTagLen},
    // working tables
    {"template channels", kTemplateCh, kTemplateChCount * kVfoSize},
    {"default broadcast frequencies", kDefaultBcFreq, kBcFreqCount * kBcFreqSize},
    {"memory groups in use", kMemGroupUsed, 4},
    {"memory group channel counts", kMemGroupChCount, kMemGroupCount * 4},
    {"memory group slots", kMemGroupSlots, kMemGroupCount * kMemGroupSlotCount * 4},
    {"repeater group entries", kRptGroupEntries, kRptGroupCount * 2},
    {"your-call entries", kUrEntries, 2},
});

}  // namespace layout
