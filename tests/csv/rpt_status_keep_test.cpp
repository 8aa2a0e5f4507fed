// The repeater status keeper: USE(FROM) flags and the home channel's DR
// repeater carried across a replacement of the repeater list.
#include <gtest/gtest.h>

#include "base/numutil.h"
#include "image/dstar.h"
#include "image/layout.h"
#include "model/list_refs.h"
#include "csv/rpt_status_keep.h"
#include "model/model_fixture.h"

namespace {

class RptStatusKeep : public ::testing::Test {
protected:
    void SetUseFrom(int index, int flag)
    {
        datCh r(t.img());
        r.Read(kChRepeater, index);
        r.useFrom = flag;
        r.WriteBack();
    }
    int UseFrom(int index)
    {
        datCh r(t.img());
        return r.Read(kChRepeater, index).useFrom;
    }

    TestController t;
};

TEST_F(RptStatusKeep, NewEntriesTakeTheFlagOfTheFirstSameOldRepeaterAndTheHomeRepeaterIsFoundAgain)
{
    // Old list: W1AW A (flag 1), W1AW A again (flag 0), K1ABC B (flag 1); home = K1ABC B.
    t.AddRepeater(0, "W1AW   A", 2, 446000000);
    t.AddRepeater(0, "W1AW   A", 2, 446100000);
    t.AddRepeater(1, "K1ABC  B", 2, 145300000);
    SetUseFrom(0, 1);
    SetUseFrom(1, 0);
    SetUseFrom(2, 1);
    PutBe16(t.img() + layout::kHmchRepeater, 2);
    indRptStatusKeep keep;
    keep.SetOldList(t.main().CurrentImage(), 0, GetRptListCount(t.img()));
    EXPECT_TRUE(keep.IsHomeChRptInGroup(1));
    EXPECT_FALSE(keep.IsHomeChRptInGroup(0));

    // New list: K1ABC B first, then W1AW A, then a repeater the old list lacked.
    for (int g = 0; g < 2; ++g)
        SetRptGroupCount(t.img(), g, 0);
    t.AddRepeater(0, "K1ABC  B", 2, 145300000);
    t.AddRepeater(0, "W1AW   A", 2, 446000000);
    t.AddRepeater(0, "N0NEW  C", 2, 440000000);
    for (int i = 0; i < 3; ++i)
        SetUseFrom(i, 0);
    keep.SetNewList(t.img(), 0, 3);
    keep.RestoreUseFrom();
    EXPECT_EQ(UseFrom(0), 1);
    EXPECT_EQ(UseFrom(1), 1);  // the first of the two old W1AW A gives its flag
    EXPECT_EQ(UseFrom(2), 0);
    EXPECT_EQ(keep.FindHomeChRpt(), 0);

    // The home repeater gone from the new list, and no home repeater at all.
    SetRptGroupCount(t.img(), 0, 0);
    t.AddRepeater(0, "N0NEW  C", 2, 440000000);
    keep.SetNewList(t.img(), 0, 1);
    EXPECT_EQ(keep.FindHomeChRpt(), 0xFFFF);
    indRptStatusKeep none;
    PutBe16(t.img() + layout::kHmchRepeater, 0xFFFF);
    none.SetOldList(t.main().CurrentImage(), 0, 1);
    none.SetNewList(t.img(), 0, 1);
    EXPECT_EQ(none.FindHomeChRpt(), 0xFFFF);
    EXPECT_FALSE(none.IsHomeChRptInGroup(0));
}

}  // namespace
