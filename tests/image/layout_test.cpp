/*
 * Checks the fixed byte layout of the program image. The region table, sorted by address, must
 * have no overlaps. Each region must be non-empty and lie wholly inside either the radio memory
 * area or the work-table area. Both areas must end exactly at their last field. A second test pins
 * the received-history addresses and checks that call records, messages and positions lie end to
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/layout.h"

namespace {

TEST(Layout, RegionsDoNotOverlapAndStayInTheirArea)
{
    std::vector<layout::ImageRegion> regions(layout::kImageRegions.begin(), layout::kImageRegions.end());
    std::sort(regions.begin(), regions.end(),
              [](const auto& a, const auto& b) { return a.address < b.address; });
    // The i + 1 < size form keeps the loop empty for zero or one region instead of wrapping an
    // unsigned size minus one.
    for (std::size_t i = 0; i + 1 < regions.size(); ++i) {
        EXPECT_LE(regions[i].address + regions[i].length, regions[i + 1].address)
            << regions[i].name << " overlaps " << regions[i + 1].name;
    }
    for (const auto& r : regions) {
        EXPECT_GT(r.length, 0) << r.name;
        // A region that starts inside the radio area must also end inside it, so it never crosses
        // into the work tables.
        const bool radio = r.address < layout::kRadioMemorySize;
        if (radio)
            EXPECT_LE(r.address + r.length, layout::kRadioMemorySize) << r.name;
        else
            EXPECT_GE(r.address, layout::kWorkTablesBase) << r.name;
        EXPECT_LE(r.address + r.length, layout::kImageSize) << r.name;
    }
    // Both areas are filled up to their ends.
    EXPECT_EQ(layout::kCloneFormatTag + layout::kCloneFormatTagLen, layout::kRadioMemorySize);
    // The image's last field, kUrEntries, is 2 bytes long and ends exactly at kImageSize.
    EXPECT_EQ(layout::kUrEntries + 2, layout::kImageSize);
}

TEST(Layout, ReceivedHistoryFollowsItsCallRecords)
{
    // Messages and positions follow the 50 call records without a gap and end
    // where the transmit histories begin.
    EXPECT_EQ(layout::kRxHistMsg, 224730);
    EXPECT_EQ(layout::kRxHistPos, 225730);
    // The call records take kRxHistCount * kRxHistCallSize bytes ahead of the messages at 224730.
    EXPECT_EQ(layout::kRxHistCall + layout::kRxHistCount * layout::kRxHistCallSize, layout::kRxHistMsg);
    EXPECT_EQ(layout::kRxHistPos + layout::kRxHistCount * layout::kRxHistPosSize, layout::kTxHistFromDv);
}

}  // namespace
