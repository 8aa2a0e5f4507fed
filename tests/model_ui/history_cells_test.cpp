// The call history cells: what a transmit-history row shows with and without
// its list entry, empty slots, and the received history following the
// radio's settings (position format, units, UTC offset) at once.
#include <gtest/gtest.h>

#include <cstring>

#include "hub_fixture.h"
#include "image/dstar.h"

using namespace cell;

namespace {

// The fixture fills the image before each test. DV rows 0 and 1 name entries 3 and 4, and only the
// first matches the repeater-list entry. FM row 0 has its own frequency. Received record 2 holds a
// call with a position report, and the test reads it as row 0.
class HistoryCells : public HubTest {
protected:
    HistoryCells()
    {
        std::uint8_t* img = t.img();
        // A DV repeater in the list; a call sign from DV that is not in it.
        SetRptGroupCount(img, 0, 1);
        datCh rpt(img);
        rpt.Read(kChDefaultRpt, 0);
        rpt.SetInUse(true);
        std::memcpy(rpt.name, "DV repeater     ", 16);
        std::memcpy(rpt.rptCall, "JP1YIU A", 8);
        rpt.freq = 439010000;
        rpt.duplex = 1;
        rpt.offset = 5000000;
        rpt.Write(kChRepeater, 0);
        // Filling the order tables with 0xFF first leaves every slot that is not set afterwards
        // empty. Row 2 depends on this.
        std::memset(img + layout::kTxHistFromDvOrder, 0xFF, layout::kTxHistFromDvCount);
        std::memset(img + layout::kTxHistFromFmOrder, 0xFF, layout::kTxHistFromFmCount);
        img[layout::kTxHistFromDvOrder] = 3;
        SetText(layout::kTxHistFromDv + 8 * 3, "JP1YIU A");
        img[layout::kTxHistFromDvOrder + 1] = 4;
        SetText(layout::kTxHistFromDv + 8 * 4, "JA1ZZZ B");
        img[layout::kTxHistFromFmOrder] = 0;
        SetText(layout::kTxHistFromFm, "JR1VF   ");
        // The FM entry's frequency follows its 8-byte call sign, as a big-endian 32-bit value.
        PutBe32(img + layout::kTxHistFromFm + 8, 145500000);

        // A received call at position 0, with a position report.
        std::memset(img + layout::kRxHistOrder, 0xFF, layout::kRxHistCount);
        img[layout::kRxHistOrder + 2] = 0;
        const int call = layout::kRxHistCall + layout::kRxHistCallSize * 2;
        // 36 bytes of fixed 8- or 4-character fields. "ID51" is what the Caller2 cell shows, and
        // "CQCQCQ  " is the called sign. The frequency follows at +36 and the BCD stamp at +40.
        SetText(call, "JA1ABC  ID51JP1YIU AJP1YIU GCQCQCQ  ");
        PutBe32(img + call + 36, 439010000);
        // 20:00 UTC. With the 60-minute offset set at the end, the date cell shows 21:00.
        const std::uint8_t stamp[6] = {0x01, 0x01, 0x20, 0x20, 0x00, 0x00};
        std::memcpy(img + call + 40, stamp, 6);
        const int pos = layout::kRxHistPos + layout::kRxHistPosSize * 2;
        const std::uint8_t position[8] = {35, 0x9A, 0x3E, 'N', 139, 0xAD, 0xAF, 'E'};
        std::memcpy(img + pos, position, 8);
        // Shows as 376m or 1235ft, depending on the unit setting.
        PutBe32(img + pos + 8, 12345);
        // 23:30:00 plus the one-hour offset wraps to 00:30:00.
        const std::uint8_t timeStamp[3] = {0x23, 0x30, 0x00};
        std::memcpy(img + pos + 25, timeStamp, 3);
        PutBe16(img + layout::kUtcOffset, 60);
    }

    // Copies without the terminating zero, so a fixed-width field keeps its padding and the bytes
    // after it.
    void SetText(int offset, const char* text) { std::memcpy(t.img() + offset, text, std::strlen(text)); }

    // Runs a text query (key 0, notify 0) and returns only the display text.
    std::string Shown(int category, int cellId, int index)
    {
        cmcCellObj cell = Cell(category, cellId, index);
        cmcCellCapsule c = Capsule(cell, 0);
        Run(c, 0);
        return c.displayText;
    }
};

}  // namespace

TEST_F(HistoryCells, TransmitRowsShowTheirListEntryOnlyWhenFound)
{
    const struct {
        int category, cellId, index;
        const char* shown;
    } cases[] = {
        {CT_TxHisFromDv, CL_TxHisFromDv_Callsign, 0, "JP1YIU A"},
        {CT_TxHisFromDv, CL_TxHisFromDv_Name, 0, "DV repeater"},
        {CT_TxHisFromDv, CL_TxHisFromDv_Freq, 0, "439.010000"},
        {CT_TxHisFromDv, CL_TxHisFromDv_Dup, 0, "DUP-"},
        {CT_TxHisFromDv, CL_TxHisFromDv_Offset, 0, "5.000000"},
        // Not in the repeater list: the call sign alone.
        {CT_TxHisFromDv, CL_TxHisFromDv_Callsign, 1, "JA1ZZZ B"},
        {CT_TxHisFromDv, CL_TxHisFromDv_Name, 1, ""},
        {CT_TxHisFromDv, CL_TxHisFromDv_Freq, 1, ""},
        {CT_TxHisFromDv, CL_TxHisFromDv_Dup, 1, ""},
        {CT_TxHisFromDv, CL_TxHisFromDv_Offset, 1, ""},
        // From FM: its own frequency in either case.
        {CT_TxHisFromFm, CL_TxHisFromFm_Callsign, 0, "JR1VF"},
        {CT_TxHisFromFm, CL_TxHisFromFm_Freq, 0, "145.500000"},
        {CT_TxHisFromFm, CL_TxHisFromFm_Dup, 0, ""},
        // Empty slots show nothing.
        {CT_TxHisFromDv, CL_TxHisFromDv_Callsign, 2, ""},
        {CT_TxHisFromFm, CL_TxHisFromFm_Freq, 1, ""},
        {CT_RxHis, CL_RxHis_Caller, 1, ""},
        {CT_RxHis, CL_RxHis_Date, 1, ""},
        {CT_RxHis, CL_RxHis_Latitude, 1, ""},
        {CT_RxHis, CL_RxHis_Altitude, 1, ""},
        {CT_TxHisRef, CL_TxHisRef_Callsign, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.category, c.cellId, c.index), c.shown) << GetCellName(c.cellId) << " row " << c.index;
}

TEST_F(HistoryCells, ReceivedRowFollowsTheRadiosSettingsAtOnce)
{
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Caller, 0), "JA1ABC");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Caller2, 0), "ID51");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Called, 0), "CQCQCQ");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Freq, 0), "439.010000");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Date, 0), "2020/01/01 21:00:00");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_GpsTimestamp, 0), "00:30:00");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_SSID, 0), "---");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Temp, 0), "---");  // no weather report

    std::uint8_t* img = t.img();
    // With these two setting bytes at 0, positions use minutes with hundredths and altitude uses
    // metres. The values 2 and 1 below switch to decimal degrees and feet. Each Shown call reads
    // the current image, so the change shows at once.
    img[0x3C9FB] = 0;
    img[0x3C9FC] = 0;
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Latitude, 0), "35\xB0" "39.48'N");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Longitude, 0), "139\xB0" "44.46'E");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Altitude, 0), "376m");
    img[0x3C9FB] = 2;
    img[0x3C9FC] = 1;
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Latitude, 0), "35.6581\xB0N");
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Altitude, 0), "1235ft");
    PutBe16(img + layout::kUtcOffset, 32767);  // not set: UTC as it is
    EXPECT_EQ(Shown(CT_RxHis, CL_RxHis_Date, 0), "2020/01/01 20:00:00");
}
