/*
 * Tests cmcCellObj::Parse, which reads one cell from a line of cell markup and returns the rest of
 * the line after the unescaped "|". A cell may open with a "{...}" block of one-letter marks and
 * "(...)" groups, followed by its caption. Groups set counters, cell references, parameters and
 * fonts, or pull in cell models from the catalog given to SetModelCatalog. The fixture installs
 * kModels as that catalog for each test and shares counters_ across all Parse calls in a test. The
 * last test checks what cmcCellCapsule::Clear resets.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "platform/fatal.h"

namespace {

// Pairs of a '#' key line and its markup. Nested pulls in Sel, and Loop names itself.
const char* const kModels[] = {
    "#CellModel_Sel",       "{S>(Color=clYellow)}",
    "#CellModel_Nested",    "{($Sel)B}caption is ignored",
    "#CellModel_Loop",      "{($Loop)W}",
    "#CellModel_Font",      "{(Font=SHIFTJIS_CHARSET,Face,,-12,,,)}",
};

class CellMarkup : public ::testing::Test {
protected:
    CellMarkup()
    {
        models_.SetSource(kModels, std::size(kModels));
        // The model catalog is set for the whole class, so the destructor clears it before models_
        // goes away.
        cmcCellObj::SetModelCatalog(&models_);
    }
    ~CellMarkup() override { cmcCellObj::SetModelCatalog(nullptr); }

    // Parses one cell; returns the rest of the line.
    std::string Parse(cmcCellObj& cell, const std::string& line, cmcCellObj* parent = nullptr)
    {
        // counters_ serves as the counter array, and parent is the basic cell that the new cell
        // starts from.
        return cell.Parse(line, counters_, parent);
    }

    // Runs f and returns the message of the FatalError it throws, or "(none)" if it throws
    // nothing.
    static std::string FatalOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const platform::FatalError& e) {
            return e.what();
        }
        return "(none)";
    }

    cmcGTex models_;
    // Ten counters, so "@ch12" is out of range and fails.
    int counters_[10] = {};
};

}  // namespace

// Marks apply left to right, and "!" negates the next mark, so "{S!S}" ends unselectable. In
// "{X}{Q}" only the first block is read as marks.
TEST_F(CellMarkup, MarksAndNegation)
{
    struct Case {
        const char* line;
        int hAlign, vAlign, rightLine;
        bool selectable;
        std::uint8_t layoutExtra, cellExtra;  // bits besides alignment / right line / selectable / shown
    };
    const Case cases[] = {
        {"{S!S}", 0, 0, 0, false, 0, 0},
        {"{>!<}", 0, 0, 0, false, 0, 0},  // alignment ignores "!"
        {"{X}{Q}", 0, 0, 2, false, 0, 0},
        {"{XQ!Q}", 0, 0, 0, false, 0, 0},
        {"{Q X}", 0, 0, 1, false, 0, 0},
        {"{^_WH=+BIT}", 1, 2, 0, false, 0xF0, cmcCellObj::kBottomLine | cmcCellObj::kImeAllowed | cmcCellObj::kTrails},
        {"{-! S}", 0, 1, 0, true, 0, 0},    // "!" is used up by the blank
        {"{\\SS}", 0, 0, 0, true, 0, 0},    // "\" makes the next mark inert
        {"{S\\}", 0, 0, 0, true, 0, 0},     // "\" at the end stays inside
        {"{S(Color=clRed}", 0, 0, 0, true, 0, 0},  // unclosed group ignored
        {"{S", 0, 0, 0, true, 0, 0},        // unclosed brace
        {"{\x83\x5c" "S}", 0, 0, 0, true, 0, 0},  // 0x5C as a second byte is not "\"
    };
    for (const Case& c : cases) {
        cmcCellObj cell;
        Parse(cell, c.line);
        EXPECT_EQ(cell.HAlign(), c.hAlign) << c.line;
        EXPECT_EQ(cell.VAlign(), c.vAlign) << c.line;
        EXPECT_EQ(cell.RightLine(), c.rightLine) << c.line;
        EXPECT_EQ(cell.IsSelectable(), c.selectable) << c.line;
        // The upper four bits of layoutFlags are set only by the "{^_WH=+BIT}" case.
        EXPECT_EQ(cell.layoutFlags & 0xF0, c.layoutExtra) << c.line;
        EXPECT_EQ(cell.cellFlags & (cmcCellObj::kBottomLine | cmcCellObj::kImeAllowed | cmcCellObj::kTrails),
                  c.cellExtra)
            << c.line;
        // No case hides the cell.
        EXPECT_TRUE(cell.IsShown()) << c.line;
    }
}

// An unescaped "|" ends the cell and "\|" is a literal bar. Surrounding spaces are trimmed while
// "\_" gives a space that stays, and "\n" and "\N" both give a newline. A cell whose text is empty
// or only blanks has no caption.
TEST_F(CellMarkup, SplittingAndCaptions)
{
    struct Case {
        const char* line;
        const char* caption;  // null: no caption
        const char* rest;
    };
    const Case cases[] = {
        {"ab\\|cd|ef", "ab|cd", "ef"},
        {"abc", "abc", ""},
        {" \\_x\\_ ", " x ", ""},
        {"a\\nb\\Nc", "a\nb\nc", ""},
        {"{S}  ", nullptr, ""},
        {"{S}Na}me|x|y", "Name", "x|y"},       // stray "}" dropped, the walk stays in the cell
        {"ab\\", "ab", ""},                    // lone "\" at the end
        {"\x83\x7c|z", "\x83\x7c", "z"},       // 0x7C as a second byte is not "|"
        {"\x83\x7b" "x}y", "\x83\x7bxy", ""},  // 0x7B as a second byte is not "{"
        {"|second", nullptr, "second"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        cmcCellObj cell;
        EXPECT_EQ(Parse(cell, c.line), c.rest) << c.line;
        EXPECT_EQ(cell.HasCaption(), c.caption != nullptr) << c.line;
        if (c.caption) {
            EXPECT_EQ(cell.GetCaption(), c.caption) << c.line;
        }
    }
}

// "@chN=v" sets counter N, "++" raises it, and "\(...)" writes a counter, optionally plus an
// offset, into the caption; blanks inside are allowed. The three settings of ch1 give 5, 6 and 7,
// and 999999 + 1000 = 1000999 is cut to its first six characters, "100099".
TEST_F(CellMarkup, Counters)
{
    cmcCellObj cell;
    Parse(cell, "{(@ch1=5)}\\(@ch1+2)");
    EXPECT_EQ(cell.GetCaption(), "7");
    Parse(cell, "{(@ch1++)}");
    Parse(cell, "{(@ch1 ++)(@ch2= 12)}\\( @ch1 )/\\(@ch2)");
    EXPECT_EQ(cell.GetCaption(), "7/12");
    Parse(cell, "{(@ch3=999999)}\\(@ch3+1000)");
    EXPECT_EQ(cell.GetCaption(), "100099");  // at most 6 characters
    // A counter can serve as the index of a cell reference; ch2 is 12 here.
    Parse(cell, "{(%CL_Mch_Name[@ch2])}");
    EXPECT_EQ(cell.index, 12);
    // A counter set beyond the int range stays at its top, also when raised.
    Parse(cell, "{(@ch4=5000000002)(@ch4++)}\\(@ch4)");
    EXPECT_EQ(counters_[4], std::numeric_limits<int>::max());
    // The counter stays at 2147483647, and the caption keeps its first six characters.
    EXPECT_EQ(cell.GetCaption(), "214748");
    EXPECT_EQ(cell.counters, nullptr);  // only set while parsing

    struct Bad {
        const char* line;
        const char* message;
    };
    // The failures are: counter 12, a wrong prefix, a missing number, an unclosed "\(" and an
    // unclosed counter index.
    const Bad bad[] = {
        {"{(@ch12=1)}", "Ch No. Error"},
        {"{(@cx1=1)}", "Ch No. Error"},
        {"{(@ch)}", "Ch No. Error"},
        {"\\(@ch1", "Illegal Ch No."},
        {"\\(@x)", "Ch No. Error"},
        {"{(%CL_Null[@ch)}", "Ch No. Error"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(FatalOf([&] { Parse(cell, b.line); }), b.message) << b.line;
    // Parsing a counter mark with no counter array also fails with Ch No. Error.
    EXPECT_EQ(FatalOf([&] { cell.Parse("{(@ch1++)}", nullptr, nullptr); }), "Ch No. Error");
}

// A reference has the form "%[category.]cell[[index]][:key]". Escapes "\.", "\\" and "\)" put
// those characters into the key, and a category with nothing after its "." leaves cellId at
// kNoCell.
TEST_F(CellMarkup, CellReferences)
{
    struct Case {
        const char* line;
        int category, cellId, index;
        const char* key;  // null: none
    };
    const Case cases[] = {
        {"{(%CT_PopupMenu.CL_PMenu_NoItem)}", cell::CT_PopupMenu, cell::CL_PMenu_NoItem, 0, nullptr},
        {"{(%CL_Menu_File_Open:Ctrl+O)}", kNoCategory, cell::CL_Menu_File_Open, 0, "Ctrl+O"},
        {"{(%CallSheet:GI_Sheet_A\\.b,1)}", kNoCategory, cell::CallSheet, 0, "GI_Sheet_A.b,1"},
        {"{(%CT_Conv.CL_Mch_Name[ 42]:x\\\\y)}", cell::CT_Conv, cell::CL_Mch_Name, 42, "x\\y"},
        {"{(%CT_Conv.)}", cell::CT_Conv, kNoCell, 0, nullptr},
        {"{(%CL_Null[7)}", kNoCategory, cell::CL_Null, 7, nullptr},  // unclosed "["
        {"{(%CL_Null:a\\)b)}", kNoCategory, cell::CL_Null, 0, "a)b"},
        // The first "." decides: escaped, there is no category, and later dots
        // belong to the key text.
        {"{(%CL_Null:a\\.b.c)}", kNoCategory, cell::CL_Null, 0, "a.b.c"},
        {"{(%CT_Conv.CL_Null:a.b)}", cell::CT_Conv, cell::CL_Null, 0, "a.b"},
    };
    for (const Case& c : cases) {
        cmcCellObj cell;
        Parse(cell, c.line);
        EXPECT_EQ(cell.category, c.category) << c.line;
        EXPECT_EQ(cell.cellId, c.cellId) << c.line;
        EXPECT_EQ(cell.index, c.index) << c.line;
        EXPECT_EQ(cell.HasKeyText(), c.key != nullptr) << c.line;
        if (c.key) {
            EXPECT_EQ(cell.GetKeyText(), c.key) << c.line;
        }
    }
    cmcCellObj cell;
    // Unknown names give the same messages as GetCellIdByName and GetCategoryIdByName.
    EXPECT_EQ(FatalOf([&] { Parse(cell, "{(%CL_NoSuchCell)}"); }), "Cannot use the specified cell.\n'CL_NoSuchCell'");
    EXPECT_EQ(FatalOf([&] { Parse(cell, "{(%CT_No.CL_Null)}"); }), "Cannot use the specified category.\n'CT_No'");
}

// PopupMenu fills slot 0 and ColCut_PopupMenu fills slot 1. "Flag3=x" does not clear the flag that
// "Flag3=1" set, while an unknown parameter name is ignored.
TEST_F(CellMarkup, ParametersAndCellModels)
{
    cmcCellObj cell;
    Parse(cell, "{(ImageIndex=7)(PopupMenu=GI_PMenu_A)(ColCut_PopupMenu=GI_PMenu_B)(Flag0=1)(Flag3=1)(Flag3=x)"
                "(Comb=1,2,3,4)(Color=clNoSuch)(Unknown=1)}");
    EXPECT_EQ(cell.imageIndex, 7);
    EXPECT_EQ(cell.GetPopupMenuName(0), "GI_PMenu_A");
    EXPECT_EQ(cell.GetPopupMenuName(1), "GI_PMenu_B");
    EXPECT_TRUE(cell.UserFlag(0));
    EXPECT_TRUE(cell.UserFlag(3));
    EXPECT_FALSE(cell.UserFlag(2));
    EXPECT_EQ(cell.combSet, 1);
    EXPECT_EQ(cell.comb[2], 3);
    // An unknown colour name leaves the cell at kClWindow.
    EXPECT_EQ(cell.color, kClWindow);
    Parse(cell, "{(Flag3=1)(Flag3=0)(Comb=5)}");
    EXPECT_FALSE(cell.UserFlag(3));
    // "Comb=5" sets only the first value and leaves the second at 0.
    EXPECT_EQ(cell.comb[0], 5);
    EXPECT_EQ(cell.comb[1], 0);

    // The cell gets the marks and colour of Nested and Sel, and the caption inside a model is
    // dropped, so only "text" shows.
    Parse(cell, "{($Nested)}text");
    EXPECT_TRUE(cell.IsSelectable());
    EXPECT_EQ(cell.HAlign(), 2);
    EXPECT_EQ(cell.cellFlags & cmcCellObj::kBottomLine, cmcCellObj::kBottomLine);
    ColorValue yellow = 0;
    LookUpColorName("clYellow", yellow);
    EXPECT_EQ(cell.color, yellow);
    EXPECT_EQ(cell.GetCaption(), "text");

    // The recursion through Loop stops, yet its "W" mark still takes effect.
    Parse(cell, "{($Loop)}");  // a model that uses itself ends
    EXPECT_TRUE(cell.layoutFlags & cmcCellObj::kWiden);
    // The error names the model key with the "CellModel_" prefix added.
    EXPECT_EQ(FatalOf([&] { Parse(cell, "{($Missing)}"); }),
              "GTEX Error !\nThe index 'CellModel_Missing' was not found.");
}

// A cell parsed with a parent starts from the parent's marks, ids, key text and caption; its own
// "<" then sets alignment 0. The font pointer is not inherited, and popup menu names are looked up
// through the parent.
TEST_F(CellMarkup, InheritanceFromTheBasicCell)
{
    cmcCellObj basic;
    Parse(basic, "{>S(%CT_Conv.CL_Mch_Name[3]:k)(Font=,,,-12,,,)(PopupMenu=GI_PMenu_Basic)(Color=clRed)}Basic");
    ASSERT_NE(basic.GetFont(), nullptr);

    cmcCellObj cell;
    Parse(cell, "{<}", &basic);
    EXPECT_EQ(cell.HAlign(), 0);
    EXPECT_TRUE(cell.IsSelectable());
    EXPECT_EQ(cell.GetFont(), nullptr);  // not copied
    EXPECT_EQ(cell.category, cell::CT_Conv);
    EXPECT_EQ(cell.cellId, cell::CL_Mch_Name);
    EXPECT_EQ(cell.index, 3);
    EXPECT_EQ(cell.GetKeyText(), "k");
    EXPECT_EQ(cell.GetCaption(), "Basic");
    EXPECT_EQ(cell.GetPopupMenuName(0), "GI_PMenu_Basic");  // looked up along the chain
    EXPECT_EQ(cell.GetPopupMenuName(1), "");

    // A font of its own starts as a copy of the parent's.
    Parse(cell, "{(Font=,,,,,fsBold,)}", &basic);
    ASSERT_NE(cell.GetFont(), nullptr);
    EXPECT_EQ(cell.GetFont()->height, -12);
    EXPECT_EQ(cell.GetFont()->styles, static_cast<unsigned>(kFsBold));

    // Split only: reset from the parent, nothing parsed.
    EXPECT_EQ(cell.Parse("{<}Own|next", counters_, &basic, true), "next");
    EXPECT_EQ(cell.HAlign(), 2);
    EXPECT_EQ(cell.GetCaption(), "Basic");

    // Both the copy constructor and Assign give the new cell a font object of its own with equal
    // values.
    cmcCellObj copy(cell);
    copy.Parse("{(Font=,,,-20,,,)}", counters_, &basic);
    cmcCellObj other;
    other.Assign(copy);
    ASSERT_NE(other.GetFont(), nullptr);
    EXPECT_NE(other.GetFont(), copy.GetFont());  // a font of its own
    EXPECT_EQ(*other.GetFont(), *copy.GetFont());
    const auto ids = other.GetIds();
    EXPECT_EQ(ids.cellId, cell::CL_Mch_Name);
}

// Clear sets positions and the normal colour length to -1, the editor limit to 1024 and the scale
// to 1.0, and empties the text and the cell pointer.
TEST(CellCapsule, ClearedDefaults)
{
    cmcCellCapsule cap;
    cap.column = 3;
    cap.displayText = "x";
    cap.drawScale = 2.0;
    cap.Clear();
    EXPECT_EQ(cap.column, -1);
    EXPECT_EQ(cap.row, -1);
    EXPECT_EQ(cap.normalColorLength, -1);
    EXPECT_EQ(cap.editorTextLimit, 1024);
    EXPECT_EQ(cap.drawScale, 1.0);
    EXPECT_TRUE(cap.displayText.empty());
    EXPECT_EQ(cap.cell, nullptr);
}
