#pragma once
// datCh: the decoded form of one row of any list of the memory image (memory,
// skip and call channels, scan edges and links, radio and GPS memories,
// repeaters, your-call entries, histories, VFO, default and template records).
// A record is bound to the image bytes it reads from and writes to; the image
// must be a whole program image (kImageSize bytes).
//
// Every index is checked against its kind's capacity, and so is every record
// number or entry number that an order or slot table of the image yields: an
// index out of range reads as a record that is not in use and writes nothing.
#include <cstdint>

#include "base/numutil.h"   // big-endian field access
#include "base/textutil.h"  // IsBlankField for the record's text fields
#include "image/chtype.h"

constexpr std::uint32_t kNoListIndex = 2500;  // "none" for repeater-list indexes

struct datCh {
    std::int32_t kind = 0;
    std::int32_t index = 0;
    std::uint8_t* image = nullptr;

    std::uint8_t flags;          // bit 0 in use; scan-link rows: bits 1, 2 edge in use
    char name[16];
    std::uint32_t freq;          // Hz; scan edges: the high edge
    std::uint8_t duplex;         // 0 OFF, 1 DUP-, 2 DUP+ (repeaters also 3 RPS)
    std::uint32_t offset;
    std::uint8_t step;           // tuning-step value
    std::uint8_t mode;           // mode value
    std::uint8_t rfGain;
    std::uint8_t skip;           // 0 OFF, 1 SKIP, 3 PSKIP
    std::uint8_t toneMode;
    std::uint8_t toneFreqIdx;
    std::uint8_t dtcsCode;
    std::uint8_t dtcsPolarity;
    std::int32_t tsqlFreqIdx;
    std::uint16_t cancelFreq;    // image value x 10
    std::uint8_t dvSql;
    std::uint8_t dvCsqlCode;
    std::uint8_t latitude[4];
    std::uint8_t longitude[4];
    std::uint8_t freqUnit;       // 0 5 kHz, 1 6.25 kHz, 2 8.33 kHz
    std::uint8_t offsetUnit;

    char urCall[8];
    char urName[16];
    std::uint32_t urRptIdx;
    char rpt1Call[8];
    char rpt1Name[17];
    std::uint32_t rpt1Idx;
    char rpt2Call[8];
    char rpt2Name[17];
    std::uint32_t rpt2Idx;
    std::uint32_t routeClass;
    char routeText[11];
    char routeName1[16];
    char routeName2[16];
    char routeName3[16];
    std::uint32_t routeIdx1;
    std::uint32_t routeIdx2;
    std::uint32_t routeIdx3;
    std::uint32_t routeHops;

    std::uint32_t freqLow;       // scan edges: the low edge
    std::uint8_t freqLowUnit;
    std::uint32_t linkEdgeLow;
    std::uint32_t linkEdgeHigh;
    std::int32_t linkEdge;       // scan edge 0..24 of a scan-link row, 255 none
    std::int32_t linkSet;        // scan-link write: nonzero puts the edge in

    char rptSubName[8];
    std::int32_t rptMode;        // 0 FM, 1 FM-N, 2 DV, 3
    char rptCall[8];
    char gwCall[8];
    std::int32_t rptTone;        // 0 OFF, 1 TONE, 2 TSQL
    std::int32_t rptToneFreqIdx;
    std::int32_t useFrom;
    std::int32_t position;       // 0 None, 1 Approximate, 2 Exact
    std::int32_t utcOffset;      // minutes, 32767 none
    std::int32_t rptGroup;
    std::int32_t gwIndex;        // 65535 none

    char histCall[8];
    std::uint8_t histFound;

    std::uint32_t rxFreq;
    std::uint8_t rxMode;
    char rxCaller[8];
    char rxCallerSuffix[4];
    char rxCalled[8];
    char rxRpt1[8];
    char rxRpt2[8];
    char rxMessage[20];
    std::uint8_t rxStatus;
    std::uint8_t rxBk;
    std::uint8_t rxEmr;
    std::uint8_t rxDate[3];
    std::uint8_t rxTime[3];
    std::uint8_t rxLatitude[4];
    std::uint8_t rxLongitude[4];
    std::uint32_t rxAltitude;
    std::uint8_t rxSsid[2];
    char rxSymbol[2];
    std::int16_t rxCourse;
    std::int16_t rxSpeed;
    std::uint8_t rxTimeStamp[4];
    std::uint8_t rxDataType;
    std::uint8_t rxPower;
    std::uint8_t rxHeight;
    std::uint8_t rxGain;
    std::uint8_t rxDirectivity;
    char rxObjectName[9];
    std::uint8_t rxObjectFlag;
    std::int16_t rxTemperature;
    std::uint16_t rxRain[3];     // rainfall, last 24 hours, since midnight
    std::uint16_t rxWind[3];     // direction, speed, gust
    std::uint32_t rxBarometric;
    std::uint8_t rxHumidity;
    char rxGpsMessage[43];

    char gpsName[16];
    std::uint8_t gpsDateTime[6]; // BCD day, month, year, hour, minute, second (UTC)
    std::int32_t gpsAltitude;    // 0x7FFFFFFF none
    std::int32_t gpsGroup;

    std::int32_t radioGroup;     // a radio memory read from a file: its group 0..25, -1 none

    datCh();
    explicit datCh(std::uint8_t* imageBytes);

    void Clear();
    void SetImage(std::uint8_t* imageBytes) { image = imageBytes; }
    void CopyFrom(const datCh& src) { *this = src; }
    // Every field but kind, index and image.
    void CopyContents(const datCh& src);

    bool IsInUse() const { return (flags & 1) != 0; }
    void SetInUse(bool on) { flags = on ? (flags | 1) : (flags & ~1); }

    datCh& Read(int kind, int index);
    // kind 0 means the record's own kind. A memory channel written as not in
    // use is freed with its slot.
    void Write(int kind, int index);
    datCh& Reread() { return Read(kind, index); }
    void WriteBack() { Write(0, index); }
    void WriteAndReread();
    // Reads (kind, index) from the default image and takes every field but
    // kind, index and image.
    void LoadDefault(int kind, int index);

    bool IsRpt2CallBlank() const;
    void ReadUrEntry(int i);
    void ReadRptEntry(int i);
};

// The default image of the current destination, which default and template
// records come from. The controller installs it; without one those records
// read as cleared.
void SetDefaultChannelImage(std::uint8_t* imageBytes);
std::uint8_t* GetDefaultChannelImage();

// 7-bit packed call signs: eight characters in 7 bytes, bit 7 dropped.
void PackCallSign7(std::uint8_t* dst7, const char* src8);
void UnpackCallSign7(char* dst8, const std::uint8_t* src7);

// VFO records (17 bytes) and their 51-byte channel work form. mode 13 expands
// the FM fields, mode 16 the DV fields with the three call signs packed from
// the 24-byte block (blanks when none is given).
void ExpandVfoRecord(std::uint8_t* dst51, const std::uint8_t* src17, const char* callSigns24,
                     const char* name16, int mode);
// src102 holds two work records, the FM one first and the DV one second.
void CompressVfoRecord(std::uint8_t* dst17, char* callSigns24, char* name16,
                       const std::uint8_t* src102);

