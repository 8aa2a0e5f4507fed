// The bit-field dialog: its generated sheet, the bit keys, what OK, Cancel and
// leaving the dialog hand to the calling cell, and the validator's veto.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "cell_dialog_fixture.h"
#include "ui/dialogs/fbitsr.h"
#include "ui/grid/grid.h"
#include "ui/menus/popup_form.h"

namespace {

const char* const kCatalog[] = {
    "#GI_Sheet_Host_Style", "",    "#GI_Sheet_Host_BasicCell",
    "{S}",                  "#GI_Sheet_Host_Cells", "{W(%CT_Conv.CL_Mch_Mode[0])}Bits",
    "#END",
};

TEST(FBitsRSheet, LabelsFollowTheirStyleAndEveryBitCellStandsUnderItsLabel)
{
    const auto letters = MakeFBitsRLines(1, 26, kBitsLabelLetter);
    ASSERT_EQ(letters.size(), 32u);
    EXPECT_EQ(letters[0], "#GI_Sheet_FBitsR_Style");
    EXPECT_EQ(letters[6].substr(0, 24), "|{($iChI)}A||{($iChI)}B|");
    EXPECT_EQ(letters[6].substr(letters[6].size() - 12), "|{($iChI)}Z|");
    EXPECT_EQ(letters[8].substr(0, 40), "|{($eWh)^(%CL_FBits[1])}9|{($iQp)}|{($eW");
    EXPECT_EQ(letters[8].substr(letters[8].size() - 27), "|{($eWh)^(%CL_FBits[26])}9|");

    const auto bitNumbers = MakeFBitsRLines(0, 7, kBitsLabelBitNumber);
    EXPECT_EQ(bitNumbers[6].substr(0, 14), "|{($iChI)}B7||");
    EXPECT_EQ(bitNumbers[6].substr(bitNumbers[6].size() - 14), "||{($iChI)}B0|");

    struct Case {
        int style, b;
        const char* label;
    } cases[] = {{kBitsLabelHex, 11, "B"}, {kBitsLabelTenAsZero, 10, "0"}, {kBitsLabelTwoDigit, 3, "03"},
                 {5, 12, "12"}, {9, 12, "12"}};
    for (const Case& c : cases)
        EXPECT_EQ(FBitsRLabel(c.style, c.b, 20), c.label) << c.style;
    // More than 26 labels: only the first 26 get a bit.
    EXPECT_EQ(MakeFBitsRLines(1, 40, 0)[8].find("CL_FBits[27]"), std::string::npos);
}

TEST(FBitsRSheet, CheckMarkLiesInTheSquareOfTheCell)
{
    const auto p = CheckMarkPoints({10, 20, 30, 30});  // 20 x 10: the square is 10 x 10, centred
    EXPECT_EQ(p[0], (cuiPoint{16, 23}));
    EXPECT_EQ(p[2], (cuiPoint{18, 28}));
    EXPECT_EQ(p[3], (cuiPoint{23, 23}));
}

// At least one and at most two of the first three items.
int OneOrTwoOfThree(std::uint32_t value, int, int)
{
    const int set = ((value >> 25) & 1) + ((value >> 24) & 1) + ((value >> 23) & 1);
    return set < 1 || set > 2;
}

class FBitsR : public CellDialogTest {
protected:
    FBitsR() : CellDialogTest(kCatalog, std::size(kCatalog)) {}

    cuiFBitsR* Open(std::uint32_t value, int first, int last, cuiFBitsR::Validator validator = nullptr)
    {
        auto* dialog = new cuiFBitsR(opener_, &cmcGTex::Instance(), value, first, last, 0, 1, nullptr, validator);
        form_ = dialog->Form();
        return dialog;
    }

    // Runs bit cell k of the dialog's sheet with a key.
    static void Key(cuiFBitsR& dialog, int k, int key)
    {
        cuiSheet& sheet = *dialog.Sheet();
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (int c = 0; c < sheet.ColCount(); ++c)
                if (sheet.GetCell(c, r)->cellId == cell::CL_FBits && sheet.GetCell(c, r)->index == k) {
                    sheet.SetCurrentCell(c, r, false);
                    sheet.ExecuteCell(c, r, key);
                    return;
                }
        ADD_FAILURE() << "no bit cell " << k;
    }

    std::vector<std::string> Answers() const { return AnswersTo(cell::CL_Mch_Mode); }
};

TEST_F(FBitsR, SpaceBackSpaceAndClickToggleBitsAndOkHandsTheValueBackWithTheOtherBitsKept)
{
    // Items 1..4 are bits 25..22; the bits around them must come back as they were.
    const std::uint32_t outside = 0x80000001u | (1u << 21);
    int callerId = -1;
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.inputSource == 2 && c.callerCapsule && c.callerCapsule->cell)
            callerId = c.callerCapsule->cell->cellId;
        return 0;
    };
    cuiFBitsR* dialog = Open(outside | (1u << 24), 1, 4);
    Key(*dialog, 1, ' ');
    Key(*dialog, 2, 8);
    Key(*dialog, 4, cmcCellCapsule::kKeyClick);
    Key(*dialog, 3, 'a');  // letters do nothing
    Key(*dialog, 3, 13);   // nor does Enter on a cell
    EXPECT_EQ(dialog->Value(), outside | (1u << 25) | (1u << 22));
    EXPECT_TRUE(Answers().empty());

    dialog->OkButton()->click();
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0], std::to_string(outside | (1u << 25) | (1u << 22)));
    EXPECT_EQ(callerId, cell::Flex0);
    Settle();
    EXPECT_TRUE(form_.isNull());
}

TEST_F(FBitsR, CancelAndTheCallingSheetsEndDropTheValueLeavingCommits)
{
    cuiFBitsR* a = Open(0, 1, 6);
    Key(*a, 2, ' ');
    a->CancelButton()->click();
    a->Form()->hide();  // the form going after a cancel commits nothing either
    Settle();
    EXPECT_TRUE(form_.isNull());
    EXPECT_TRUE(Answers().empty());

    cuiFBitsR* b = Open(0, 1, 6);
    Key(*b, 2, ' ');
    cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, host_->Grid()->Handle());
    Settle();
    EXPECT_TRUE(form_.isNull());
    EXPECT_TRUE(Answers().empty());

    cuiFBitsR* c = Open(0, 1, 6);
    Key(*c, 2, ' ');
    c->Form()->hide();  // focus elsewhere: the value is taken
    cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
    Settle();
    EXPECT_EQ(Answers(), std::vector<std::string>{std::to_string(1u << 24)});
}

TEST_F(FBitsR, AValueTheValidatorRefusesIsNeverHandedBack)
{
    cuiFBitsR* dialog = Open(1u << 25, 1, 3, &OneOrTwoOfThree);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    Key(*dialog, 1, ' ');  // none set: refused
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    dialog->OnOkClick();
    EXPECT_TRUE(Answers().empty());
    cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);  // leaving does not take it either
    Settle();
    EXPECT_TRUE(form_.isNull());
    EXPECT_TRUE(Answers().empty());

    cuiFBitsR* again = Open(1u << 25, 1, 3, &OneOrTwoOfThree);
    Key(*again, 2, ' ');
    EXPECT_TRUE(again->OkButton()->isEnabled());
    again->OkButton()->click();
    EXPECT_EQ(Answers(), std::vector<std::string>{std::to_string((1u << 25) | (1u << 24))});
}

}  // namespace
