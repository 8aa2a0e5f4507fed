// The controller's document state: title, modified test, New, the image read
// from a radio, and the settings taken at construction.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <tuple>

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "image/versions.h"
#include "link/cloneman.h"
#include "model_fixture.h"
#include "platform/locale.h"

namespace {

TEST(Document, TitleNamesTheFileAndOneFormatSuffix)
{
    // Without a file name the title reads Untitled.vqd and the document path joins the initial
    // folder to that name; SetFileName refreshes the attached window's title itself. kModelOld
    // shows the same suffix for map revisions 3 and 1, while kModelCurrent with revision 1 shows
    // the earlier-map suffix instead.
    TestController t(0);
    t.Attach();
    t.main().SetInitialFolder("/home/ham/radio");
    t.main().UpdateTitle();
    EXPECT_EQ(t.ui.title, "Untitled.vqd - PG-7700AX");
    EXPECT_EQ(t.main().GetDocumentPath(), "/home/ham/radio/Untitled.vqd");

    t.main().SetSaveFormat(kModelOld, 3);
    t.main().SetFileName("/home/ham/radio/club.vqd");
    EXPECT_EQ(t.ui.title, "club.vqd (HT-77 format) - PG-7700AX");
    t.main().SetSaveFormat(kModelOld, 1);
    EXPECT_EQ(t.main().ComposeTitle(), "club.vqd (HT-77 format) - PG-7700AX");
    t.main().SetSaveFormat(kModelCurrent, 1);
    EXPECT_EQ(t.main().ComposeTitle(), "club.vqd (earlier memory map) - PG-7700AX");
}

TEST(Document, AnEditUndoneByHandStaysModifiedUntilSaved)
{
    TestController t(0);
    const std::uint8_t old = t.img()[0xDFC0];
    EXPECT_EQ(t.main().IsModified(), 0);
    t.img()[0xDFC0] = 'X';
    EXPECT_EQ(t.main().IsModified(), 1);
    t.img()[0xDFC0] = old;
    // Restoring the byte by hand does not clear the modified state; only MarkSaved does.
    EXPECT_EQ(t.main().IsModified(), 1);
    t.main().MarkSaved();
    EXPECT_EQ(t.main().IsModified(), 0);
}

TEST(Document, NewWithoutAWindowNeverDropsUnsavedChanges)
{
    TestController t(0);
    t.main().SetFileName("/tmp/a.vqd");
    t.img()[0xDFC0] = 'X';
    // Called so the edit counts as modified before NewFile; with no window attached, NewFile then
    // returns 1 and keeps the edit.
    t.main().IsModified();
    EXPECT_EQ(t.main().NewFile(), 1);
    EXPECT_EQ(t.img()[0xDFC0], 'X');

    // Once saved, NewFile returns 0, names the document Untitled, reloads the default image and
    // forgets the remembered sheet positions.
    t.main().MarkSaved();
    t.main().AddSheetPosition({t.main().FormatGroupNodeCall(3), 1, 2, 0, 0});
    EXPECT_EQ(t.main().NewFile(), 0);
    EXPECT_TRUE(t.main().IsUntitled());
    EXPECT_TRUE(t.main().CurrentImage().IsEqual(t.main().DefaultImage()));
    EXPECT_TRUE(t.main().SheetPositions().empty());
}

TEST(Document, AnImageReadFromTheRadioBecomesAnUntitledModifiedDocumentOfItsRevision)
{
    TestController t(0);
    t.Attach();
    t.main().SetFileName("/tmp/a.vqd");
    dst_CDrv_Result identify;
    identify.mode = indCloneMan::kIdentify;
    identify.code = CloneResult::Ok;
    identify.word1 = indMain::kModelCode;
    identify.word2 = indMain::kModelNumber;
    identify.info.SetCount(45);
    identify.info.GetData()[0] = 45;
    identify.info.GetData()[1] = 1;  // the radio's map revision
    t.main().firstIdentify = 1;
    t.main().CheckIdentifyReply(identify);
    ASSERT_EQ(identify.code, CloneResult::Ok);
    t.main().RememberedDestination() = Environ().destination;

    dst_CDrv_Result read;
    read.mode = indCloneMan::kRead;
    // A read with the BadTag code is not applied: the file name and the image stay as they were.
    read.code = CloneResult::BadTag;
    const cmcEeprom before = t.main().CurrentImage();
    t.main().ApplyCloneReadImage(read);
    EXPECT_FALSE(t.main().IsUntitled());
    EXPECT_TRUE(t.main().CurrentImage().IsEqual(before));

    read.code = CloneResult::Ok;
    // The read image is the default converted to map revision 1; applying it leaves an untitled,
    // modified document that saves at revision 1, shows the earlier-map suffix and builds the tree
    // once.
    ConvertMapVersion(read.image, t.main().DefaultImage(), kModelCurrent, 1, kModelCurrent, kMapRevCurrent,
                      t.main().DefaultImage());
    t.main().ApplyCloneReadImage(read);
    EXPECT_TRUE(t.main().IsUntitled());
    EXPECT_EQ(t.main().IsModified(), 1);
    EXPECT_EQ(t.main().GetSaveMapRev(), 1);
    EXPECT_EQ(t.ui.title, "Untitled.vqd (earlier memory map) - PG-7700AX");
    EXPECT_EQ(t.ui.treesCreated, 1);
}

TEST(Document, ResetOfTheOperatingStateTakesItsRangesFromTheDefaultImage)
{
    TestController t(0);
    std::uint8_t* img = t.img();
    // Each byte XOR 0x5A differs from its default, so a reset shows; the six addresses checked
    // afterwards come back, and 0x3CF54 does not.
    for (int a : {0x3C9DF, 0x3CC9B, 0x3CF34, 0x3E4C0, 0x3E931, 0x3EA3F, 0x3CF54})
        img[a] = static_cast<std::uint8_t>(t.def()[a] ^ 0x5A);
    img[0x3E932] = static_cast<std::uint8_t>(t.def()[0x3E932] ^ 0x5A);  // between two ranges: kept
    img[0x3CF53] = static_cast<std::uint8_t>(t.def()[0x3CF53] | 1);    // keeps 0x3CF54..58
    t.main().CopyCurrentState(t.main().CurrentImage());
    for (int a : {0x3C9DF, 0x3CC9B, 0x3CF34, 0x3E4C0, 0x3E931, 0x3EA3F})
        EXPECT_EQ(img[a], t.def()[a]) << std::hex << a;
    EXPECT_NE(img[0x3E932], t.def()[0x3E932]);
    EXPECT_NE(img[0x3CF54], t.def()[0x3CF54]);
}

TEST(Document, HelpTopicOfACellAndATreeChangeDuringACellAction)
{
    TestController t(0);
    cmcCellObj cell;
    cmcCellCapsule capsule;
    capsule.cell = &cell;
    cell.cellId = cell::CL_Mch_GrpOpe_Used;
    EXPECT_EQ(t.main().GetHelpContextId(capsule), 1262);
    cell.cellId = cell::CL_Null;
    EXPECT_EQ(t.main().GetHelpContextId(capsule), 0);

    // A tree change while a sheet executes a cell is carried out at its end.
    t.Attach();
    t.ui.selected = "[St_ColCut_Simplex]GI_Sheet_SkipCH,103,0";
    // CellEditState 1 holds the selection change back; sending 0 runs the held node once.
    cmcEvMan::Instance().Send(ev::CellEditState, 1, 0);
    t.main().OnTreeSelectionChanged();
    EXPECT_EQ(t.ui.nodesRun, 0);
    cmcEvMan::Instance().Send(ev::CellEditState, 0, 0);
    EXPECT_EQ(t.ui.nodesRun, 1);
    t.main().OnTreeSelectionChanged();  // its sheet is open already
    EXPECT_EQ(t.ui.nodesRun, 1);
}

TEST(Document, VersionFileLinesReplaceOnlyTheCatalogDefaultsTheyHave)
{
    TestController t(0);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // With no PG7700AX.dat in the folder both texts keep the catalog defaults, the version being
    // 1.10.
    t.main().LoadVersionTexts(folder);  // no file
    const std::string version = t.main().GetVersionText(), year = t.main().GetYearText();
    EXPECT_EQ(version, "1.10");
    // A file holding only a year padded with blanks and CR LF changes the year alone; one holding
    // " 1.20" changes the version alone. The second case expects the original year back rather
    // than 2031, so each load starts again from the catalog defaults.
    for (const auto& [content, wantVersion, wantYear] :
         {std::tuple{"\r\n  2031 \r\n", version, std::string("2031")}, std::tuple{" 1.20\n", std::string("1.20"), year}}) {
        // Binary mode writes the CR LF bytes unchanged, and each case overwrites the file of the
        // case before.
        std::FILE* f = std::fopen((folder + "/PG7700AX.dat").c_str(), "wb");
        std::fputs(content, f);
        std::fclose(f);
        t.main().LoadVersionTexts(folder);
        EXPECT_EQ(t.main().GetVersionText(), wantVersion);
        EXPECT_EQ(t.main().GetYearText(), wantYear);
    }
}

// A list separator equal to a decimal comma becomes ';', and the pair 'x' and ':' gives way to '.'
// and ','. Order 0 is year first, 1 month first and 2 day first, as in yyyy-MM-dd, M/d/yyyy and
// dd.MM.yyyy. Formats with a day name or a repeated year fall back to mm/dd/yyyy, or to yyyy/mm/dd
// when the locale is Japanese.
TEST(Document, SeparatorsAndDateFormatComeFromTheLocale)
{
    struct Case {
        char decimal, list;
        const char* date;
        bool japanese;
        char wantDecimal, wantList;
        int wantOrder;
        const char* wantFormat;
    } cases[] = {
        {',', ',', "dd.MM.yyyy", false, ',', ';', 2, "dd.mm.yyyy"},
        {'.', ',', "M/d/yyyy", false, '.', ',', 1, "mm/dd/yyyy"},
        {'x', ':', "yyyy-MM-dd", false, '.', ',', 0, "yyyy-mm-dd"},
        {'.', ';', "yyyy\xE5\xB9\xB4M\xE6\x9C\x88" "d\xE6\x97\xA5", true, '.', ';', 0, "yyyy/mm/dd"},
        {'.', ',', "ddd dd.MM.yyyy", false, '.', ',', 1, "mm/dd/yyyy"},   // a day name: not usable
        {'.', ',', "yy/MM/dd/yy", true, '.', ',', 0, "yyyy/mm/dd"},      // the year twice
        {'.', ',', "dd 'de' MMMM yyyy", false, '.', ',', 2, "dd/mm/yyyy"}, // quoted text skipped
    };
    // One controller serves all cases; ScopedLocale installs each locale and both Init calls read
    // it again. The quoted 'de' is skipped, so dd 'de' MMMM yyyy comes out day first as
    // dd/mm/yyyy.
    TestController t(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        platform::SystemLocale locale;
        locale.decimalSeparator = c.decimal;
        locale.listSeparator = c.list;
        locale.shortDateFormat = c.date;
        locale.japanese = c.japanese;
        testsupport::ScopedLocale scoped(locale);
        t.main().InitSeparators();
        t.main().InitDateFormat();
        EXPECT_EQ(t.main().GetDecimalSeparator(), c.wantDecimal);
        EXPECT_EQ(t.main().GetListSeparator(), c.wantList);
        EXPECT_EQ(t.main().GetDateOrder(), c.wantOrder);
        EXPECT_EQ(t.main().GetShortDateFormat(), c.wantFormat);
    }
}

}  // namespace
