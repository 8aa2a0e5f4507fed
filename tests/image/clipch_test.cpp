/*
 * Tests datClipCh, the channel clipboard, against a RecordImage whose memory list is seeded by the
 * fixture. Each test copies rows with Copy, asks CanPaste whether a target list accepts them, then
 * calls PasteRecords and checks names, free bits or raw bytes read back from the image. The tests
 * cover how many rows a paste writes, which list kinds may receive which, and how a paste into
 * another list is encoded. They also check the saved target row and the refusal to paste GPS rows
 * into the repeater list.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/numutil.h"
#include "image/clipch.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/layout.h"
#include "record_fixture.h"

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    RecordImage img;
    datClipCh clip;

    // Memory group 0: slots 0..9 hold channels 0..9, of which 0..7 are in use;
    // channels 0..2 carry names.
    void SetUp() override
    {
        for (int s = 0; s < 10; ++s) {
            img.SetSlot(0, s, static_cast<std::uint32_t>(s));
            SetBit(img.at(layout::kMemChFreeBits), s, s >= 8);
        }
        for (int s = 0; s < 3; ++s) {
            datCh r(img.data());
            // Gives frequencies 145000000, 145020000 and 145040000 for channels 0, 1 and 2.
            r.freq = 145000000 + 20000 * s;
            std::string name = Padded("COPY" + std::to_string(s), 16);
            std::memcpy(r.name, name.data(), 16);
            r.Write(kChMemory, s);
        }
    }

    // Reads one row of the given list through datCh and returns its 16-byte name field.
    std::string NameAt(int kind, int index)
    {
        datCh r(img.data());
        r.Read(kind, index);
        return Field(r.name, 16);
    }
};

TEST_F(ClipboardTest, PasteWritesNoMoreRowsThanHeldOrAsked)
{
    clip.Copy(img.data(), kChMemory, 0, 3);
    ASSERT_TRUE(clip.CanPaste(kChMemory));

    // Rows 5 to 7 get COPY0 to COPY2 and row 8 stays blank, so the paste stops after the three
    // held rows.
    clip.PasteRecords(img.data(), kChMemory, 5, 5);  // 3 held, 5 asked
    EXPECT_EQ(NameAt(kChMemory, 5), Padded("COPY0", 16));
    EXPECT_EQ(NameAt(kChMemory, 7), Padded("COPY2", 16));
    EXPECT_EQ(NameAt(kChMemory, 8), Padded("", 16));
    EXPECT_FALSE(clip.IsPasting());

    clip.Copy(img.data(), kChMemory, 0, 3);
    // Only two of the three held rows land: rows 10 and 11 get COPY0 and COPY1, and row 12 stays
    // unused.
    clip.PasteRecords(img.data(), kChSkip, 10, 2);  // 3 held, 2 asked
    EXPECT_EQ(NameAt(kChSkip, 11), Padded("COPY1", 16));
    datCh r(img.data());
    EXPECT_FALSE(r.Read(kChSkip, 12).IsInUse());
}

TEST_F(ClipboardTest, CompatibleKindsFollowThePasteSets)
{
    struct Case {
        int held;
        int target;
        bool ok;
    };
    // Memory, call and skip rows cross freely, GPS and scan-edge rows accept only their own kind,
    // and radio or scan-link rows are refused.
    const Case cases[] = {
        {kChMemory, kChCall, true}, {kChCall, kChSkip, true}, {kChSkip, kChMemory, true},
        {kChGps, kChRepeater, false}, {kChRepeater, kChYourCall, false}, {kChGps, kChGps, true},
        {kChScanEdge, kChScanEdge, true}, {kChRadio, kChMemory, false}, {kChScanLink, kChScanLink, false},
    };
    for (const Case& c : cases) {
        clip.Copy(img.data(), c.held, 0, 1);
        EXPECT_EQ(clip.CanPaste(c.target), c.ok) << c.held << " -> " << c.target;
    }
    // After Clear, no kind from 0 to 31 accepts a paste.
    clip.Clear();
    for (int kind = 0; kind < 32; ++kind)
        EXPECT_FALSE(clip.CanPaste(kind));
}

TEST_F(ClipboardTest, CrossPasteEncodesForTheTargetListAndReadsTheTargetFirst)
{
    datCh call(img.data());
    std::memcpy(call.name, "OLD CALL        ", 16);
    call.Write(kChCall, 1);

    clip.Copy(img.data(), kChMemory, 2, 1);
    ASSERT_TRUE(clip.CanPaste(kChCall));
    clip.PasteRecords(img.data(), kChCall, 1, 1);
    EXPECT_EQ(NameAt(kChCall, 1), Padded("COPY2", 16));
    EXPECT_FALSE(TestBit(img.at(layout::kCallChFreeBits), 1));
    // GetTargetRecord holds the row that sat in the target slot before the paste, so the old name
    // survives there.
    EXPECT_EQ(Field(clip.GetTargetRecord().name, 16), "OLD CALL        ");

    // A held row that is not in use pastes as a free row with a blank name.
    clip.Copy(img.data(), kChMemory, 8, 1);
    clip.PasteRecords(img.data(), kChCall, 1, 1);
    EXPECT_TRUE(TestBit(img.at(layout::kCallChFreeBits), 1));
    EXPECT_EQ(Field(reinterpret_cast<const char*>(img.at(layout::kCallCh + 51 + 12)), 16), Padded("", 16));
}

TEST_F(ClipboardTest, GpsRowsNeverReachTheRepeaterList)
{
    ASSERT_TRUE(InsertGpsOrderEntry(img.data(), 0, 0));
    datCh gps(img.data());
    gps.Read(kChBlankGps, 0);
    std::memcpy(gps.gpsName, "SUMMIT          ", 16);
    gps.Write(kChGps, 0);
    SetRptGroupCount(img.data(), 0, 1);
    // Snapshots every image byte so that any write by the refused paste shows up.
    const std::vector<std::uint8_t> before = img.bytes;

    clip.Copy(img.data(), kChGps, 0, 1);
    EXPECT_FALSE(clip.CanPaste(kChRepeater));
    // PasteRecords is called even though CanPaste said no; the image must stay byte-identical.
    clip.PasteRecords(img.data(), kChRepeater, 0, 1);
    EXPECT_TRUE(img.bytes == before);

    datCh held(img.data());
    ASSERT_TRUE(clip.GetRecord(held, 0));
    EXPECT_EQ(Field(held.gpsName, 16), "SUMMIT          ");
    EXPECT_EQ(held.kind, 0);  // GetRecord keeps the caller's kind and index
    // Index 1 lies past the single held row, so GetRecord returns false.
    EXPECT_FALSE(clip.GetRecord(held, 1));
}

}  // namespace
