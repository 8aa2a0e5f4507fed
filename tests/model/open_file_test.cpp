// Opening a clone file: the destination question, its three answers, and
// files whose destination has no built-in image.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>

#include "catalog/gtex.h"
#include "image/default_image.h"
#include "image/versions.h"
#include "link/vqdfile.h"
#include "model/radio_groups.h"
#include "model_fixture.h"

namespace {

constexpr int kComment = 0xDFC0;  // 16 bytes the passes leave alone
constexpr char kFileComment[] = "FROM THE FILE   ";

// A clone file of the current format holding the default data of a
// destination with a comment (and what `edit` changes), its destination data
// word encoding `code`.
std::string WriteCloneFile(const QTemporaryDir& dir, int imageOf, int code,
                           const std::function<void(std::uint8_t*)>& edit = nullptr)
{
    cmcEeprom image;
    LoadBuiltInDefaultImage(image, imageOf);
    std::memcpy(image.Bytes() + kComment, kFileComment, 16);
    if (edit)
        edit(image.Bytes());
    cmcVqdFile writer;
    writer.SetImage(&image);
    writer.SetModelWord(indMain::kModelCode);
    writer.SetVersionWord(kModelCurrent);
    writer.SetMapRev(kMapRevCurrent);
    stDestInfo dest;
    dest.code = code;  // written as it is, also a code without an image
    writer.SetEtcData(static_cast<int>(indEnviron::EncodeEtcData(dest)));
    const std::string path = dir.filePath("file.vqd").toStdString();
    EXPECT_EQ(writer.Write(path, GetMapFileRanges(kModelCurrent, kMapRevCurrent)), VqdResult::Ok);
    return path;
}

std::string Comment(const std::uint8_t* img) { return std::string(reinterpret_cast<const char*>(img + kComment), 16); }

TEST(OpenFile, AnotherDestinationIsAdoptedKeptUntitledOrLeftAlone)
{
    struct Case {
        int answer;
        int result;
        int destination;    // the program's afterwards
        bool untitled;
        bool modified;
        bool fileData;
    } cases[] = {
        {platform::kIdYes, 0, 1, false, false, true},
        {platform::kIdNo, 0, 0, true, true, true},
        {platform::kIdCancel, 1, 0, true, false, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TestController t(0);
        const std::string path = WriteCloneFile(dir, 1, 1);
        const cmcEeprom before = t.main().CurrentImage();
        t.boxes.Answer(c.answer);

        EXPECT_EQ(t.main().OpenFile(path), c.result);
        ASSERT_EQ(t.boxes.Count(), 1u);
        EXPECT_EQ(t.boxes.Last().Text(), GetCatalogText(cmcGTex::Instance(), "GI_AppMess_ChangeModel_VQD"));
        EXPECT_EQ(t.boxes.Last().flags, platform::kMbYesNoCancel | platform::kMbIconExclamation | platform::kMbDefButton2);
        EXPECT_EQ(Environ().destination.code, c.destination);
        EXPECT_EQ(t.main().IsUntitled(), c.untitled);
        EXPECT_EQ(t.main().IsModified(), c.modified ? 1 : 0);
        if (c.fileData)
            EXPECT_EQ(Comment(t.img()), kFileComment);
        else
            EXPECT_TRUE(t.main().CurrentImage().IsEqual(before));
    }
}

TEST(OpenFile, ADestinationWithoutABuiltInImageIsRefusedNeverAdopted)
{
    // Codes 9..15 decode but have no image: refused, also while no
    // destination is stored. Codes from 17 on fail the file's own check.
    struct Case {
        int stored;
        int code;
        const char* message;
    } cases[] = {
        {0, 9, "GI_Mess_FileErr_Data"},
        {0, 12, "GI_Mess_FileErr_Data"},
        {stDestInfo::kUnset, 15, "GI_Mess_FileErr_Data"},
        {stDestInfo::kUnset, 12, "GI_Mess_FileErr_Data"},
        {0, 17, "GI_Mess_FileErr_EtcData"},
        {stDestInfo::kUnset, 31, "GI_Mess_FileErr_EtcData"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " with " + std::to_string(c.stored) + " stored");
        TestController t(c.stored);
        const std::string path = WriteCloneFile(dir, 1, c.code);
        const cmcEeprom before = t.main().CurrentImage();
        t.boxes.Answer(platform::kIdYes);

        EXPECT_EQ(t.main().OpenFile(path), 1);
        EXPECT_EQ(t.main().TakeDestinationFromFile(path), 1);
        ASSERT_EQ(t.boxes.Count(), 2u);  // the file error twice, no question
        EXPECT_NE(t.boxes.Last().Text().find(cmcGTex::Instance().GetText(c.message)), std::string::npos);
        EXPECT_EQ(Environ().destination.code, c.stored);
        EXPECT_TRUE(t.main().CurrentImage().IsEqual(before));
        EXPECT_TRUE(t.main().IsUntitled());
    }
}

TEST(OpenFile, AFileSavedWithoutADestinationAsksOnceOneIsStored)
{
    // Saved while none was stored (cancelled Initial Setup): the question,
    // whose No opens the data untitled under the program's destination.
    struct Case {
        int answer;
        int result;
        int destination;
        bool fileData;
    } cases[] = {
        {platform::kIdNo, 0, 3, true},
        {platform::kIdYes, 0, stDestInfo::kUnset, true},
        {platform::kIdCancel, 1, 3, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TestController t(3);
        const std::string path = WriteCloneFile(dir, 3, stDestInfo::kUnset);
        t.boxes.Answer(c.answer);
        EXPECT_EQ(t.main().OpenFile(path), c.result);
        ASSERT_EQ(t.boxes.Count(), 1u);
        EXPECT_EQ(t.boxes.Last().Text(), GetCatalogText(cmcGTex::Instance(), "GI_AppMess_ChangeModel_VQD"));
        EXPECT_EQ(Environ().destination.code, c.destination);
        EXPECT_EQ(Comment(t.img()) == kFileComment, c.fileData);
        EXPECT_EQ(t.main().IsUntitled(), c.answer != platform::kIdYes);
    }

    // While none is stored it opens as it is, and Initial Setup takes it.
    TestController t(stDestInfo::kUnset);
    const std::string path = WriteCloneFile(dir, 0, stDestInfo::kUnset);
    EXPECT_EQ(t.main().OpenFile(path), 0);
    EXPECT_EQ(t.main().TakeDestinationFromFile(path), 0);
    EXPECT_EQ(t.boxes.Count(), 0u);
    EXPECT_TRUE(Environ().destination.IsUnset());
}

TEST(OpenFile, TheSameDestinationOpensSavedAndNamed)
{
    QTemporaryDir dir;
    TestController t(0);
    const std::string path = WriteCloneFile(dir, 0, 0);
    EXPECT_EQ(t.main().OpenFile(path), 0);
    EXPECT_EQ(t.boxes.Count(), 0u);
    EXPECT_EQ(t.main().GetFileName(), path);
    EXPECT_EQ(t.main().IsModified(), 0);
    EXPECT_EQ(t.main().GetInitialFolder(), dir.path().toStdString() + "/");
    EXPECT_EQ(Environ().recent.GetEntry(0), path);
    EXPECT_EQ(Comment(t.img()), kFileComment);

    // Taking the destination from a file gives that destination's default data.
    const std::string other = WriteCloneFile(dir, 3, 3);
    EXPECT_EQ(t.main().TakeDestinationFromFile(other), 0);
    EXPECT_EQ(Environ().destination.code, 3);
    EXPECT_TRUE(t.main().CurrentImage().IsEqual(t.main().DefaultImage()));
    EXPECT_EQ(t.main().IsModified(), 0);
    EXPECT_NE(Comment(t.img()), kFileComment);
}

// A radio group with empty slots among its entries opens packed, so its list
// shows every entry; the file still counts as saved.
TEST(OpenFile, ARadioGroupWithEmptySlotsAmongItsEntriesOpensPacked)
{
    QTemporaryDir dir;
    TestController t(0);
    const auto slotAt = [](const std::uint8_t* img, int g, int p) {
        return static_cast<int>(GetBe16(img + layout::kRadioMemOrder + 100 * g + 2 * p));
    };
    const std::string path = WriteCloneFile(dir, 0, 0, [](std::uint8_t* img) {
        for (int g = 0; g < layout::kRadioMemGroupCount; ++g)
            ClearRadioGroup(img, g);
        PutBe16(img + layout::kRadioMemOrder + 100 * 4 + 2 * 1, 7);
        PutBe16(img + layout::kRadioMemOrder + 100 * 4 + 2 * 3, 8);
    });
    ASSERT_EQ(t.main().OpenFile(path), 0);
    EXPECT_EQ(t.main().IsModified(), 0);
    EXPECT_EQ(CountRadioGroupEntries(t.img(), 4), 2);
    EXPECT_EQ(slotAt(t.img(), 4, 0), 7);
    EXPECT_EQ(slotAt(t.img(), 4, 1), 8);
    EXPECT_EQ(slotAt(t.img(), 4, 3), 0xFFFF);
}

}  // namespace
