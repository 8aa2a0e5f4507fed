/*
 * Tests map conversion between an older model and two revisions of a newer model, using generated
 * images. Each image holds random bytes in the radio memory and working tables, plus the marks and
 * fixed bytes that a real image of that version carries. ConvertMapVersion is run out and back,
 * and the result is compared byte by byte with the original: over the whole image, or only over
 * the radio memory when the trip passes through the older model. Other cases check single patches:
 * fields moved by one byte, flag bits split across two bytes, codes renumbered on the way in and
 * merged on the way out, and bytes taken from a default image. The last tests cover version
 * lookups, filter indices, sizes, address ranges and captions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "catalog/gtex.h"
#include "image/layout.h"
#include "image/versions.h"

namespace {

// This byte is 255 in older-model images. Converting to revision 1 takes its value from the
// default image passed in, as OlderModelFieldsMoveOneByte checks.
constexpr int kDefaultByte = 248456;

// An image of the given version: random bytes in the radio's memory and the
// working tables, with the marks and the set-mode bytes a real image of that
// version holds (the bytes every conversion writes hold the value it writes).
cmcEeprom MakeImage(int model, int mapRev, std::uint32_t seed, const cmcEeprom& defaultImage)
{
    // A fixed seed makes each image reproducible, so a failing seed can be rerun.
    std::mt19937 rng(seed);
    cmcEeprom img;
    InitMapImage(img, model, mapRev);
    std::uint8_t* d = img.Bytes();
    // For the older model only the radio memory gets random bytes.
    const int end = model == kModelOld ? layout::kRadioMemorySize : img.GetSize();
    for (int a = 0; a < end; ++a)
        if (a < layout::kRadioMemorySize || a >= layout::kWorkTablesBase)
            d[a] = std::uint8_t(rng());
    std::memcpy(d + layout::kCloneFormatTag, layout::kCloneFormatTagText.data(), 16);
    d[layout::kMapRevMark] = std::uint8_t(mapRev);
    // Kept at 0 or 1. Rev2ToRev1Patches shows a 2 becoming 1 in revision 1, which would break the
    // round trip.
    d[layout::kSetModeRev2Only] = std::uint8_t(rng() % 2);
    // Codes are bounded below 23 at 248381..248384 and below 22 at 248385..248387. This way, a
    // newer-model image never holds the codes that a trip through the older model merges, as
    // InsertedCodes shows.
    for (int a = 248381; a <= 248387; ++a)
        d[a] = std::uint8_t(rng() % (a <= 248384 ? 23 : 22));
    d[248421] = 2;
    d[248430] = 0;
    std::memset(d + 249594, 0, 7);  // 249594..249600
    if (model == kModelOld) {
        d[248450] = 0;
        d[kDefaultByte] = 255;
        // Bits 0-1 of 248488 and 248489 are set, matching the bytes that OlderModelFlagBits sees
        // come back from revision 1.
        d[248488] |= 3;
        d[248489] |= 3;
        d[255155] = 255;
        d[249075] = d[249074];  // a byte the newer layout has no place for
    } else {
        // Revision 2 holds 0 and revision 1 holds 255, the values that Rev2ToRev1Patches sees each
        // conversion write.
        d[248450] = mapRev == 2 ? 0 : 255;
        // Copied from the default image, since converting from the older model fills this byte
        // from there.
        d[kDefaultByte] = defaultImage.GetByte(kDefaultByte);
        d[248465] = 0;
        d[249648] = d[249649];  // a byte the older layout has no place for
        // Bits 0-1 are set here, as the older-model conversion writes the flags with 3 ORed in.
        d[248483] |= 3;
        // Only the flag byte that bit 6 of 248483 selects carries the two bits.
        d[(d[248483] & 0x40) ? 248489 : 248490] &= 0xFC;
    }
    return img;
}

// A revision-2 image of model 2 with marker 0x5C at kDefaultByte, so a test can tell that a byte
// came from the default image.
cmcEeprom MakeDefaultImage()
{
    cmcEeprom def;
    InitMapImage(def, 2, 2);
    def.SetByte(kDefaultByte, 0x5C);
    return def;
}

// Returns the first address below end where the two images differ, or -1 if they match.
int FirstDifference(const cmcEeprom& a, const cmcEeprom& b, int end)
{
    for (int i = 0; i < end; ++i)
        if (a.GetByte(i) != b.GetByte(i))
            return i;
    return -1;
}

TEST(Versions, RoundTripsOnRealisticImages)
{
    const cmcEeprom def = MakeDefaultImage();
    // viaModel and viaRev give the intermediate version. workTablesKept decides whether the
    // comparison covers the whole image or only the radio memory.
    struct Case { int model, rev, viaModel, viaRev; bool workTablesKept; };
    const Case cases[] = {
        {2, 2, 2, 1, true},   // revision 2 -> 1 -> 2
        {2, 1, 2, 2, true},
        {2, 2, 1, 3, false},  // through the older model: working tables are not carried
        {2, 1, 1, 3, false},
        {1, 3, 2, 2, false},  // older model -> current -> older model
        {1, 3, 2, 1, false},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            const cmcEeprom orig = MakeImage(c.model, c.rev, seed, def);
            cmcEeprom there, back;
            // The destination image and version come first, then the source image and version,
            // then the default image.
            ConvertMapVersion(there, orig, c.viaModel, c.viaRev, c.model, c.rev, def);
            // The intermediate image must report the intermediate revision through its map mark.
            EXPECT_EQ(ReadImageMapRev(there, c.viaModel, c.viaRev), c.viaRev);
            ConvertMapVersion(back, there, c.model, c.rev, c.viaModel, c.viaRev, def);
            const int end = c.workTablesKept ? orig.GetSize() : layout::kRadioMemorySize;
            EXPECT_EQ(FirstDifference(orig, back, end), -1)
                << c.model << "," << c.rev << " via " << c.viaModel << "," << c.viaRev << " seed " << seed;
            // The format tag must survive both conversions.
            EXPECT_EQ(std::memcmp(GetImageFormatTag(back, c.model, c.rev), "VexaCloneFormat3", 16), 0);
        }
    }
}

TEST(Versions, SameVersionIsAnExactCopy)
{
    const cmcEeprom def = MakeDefaultImage();
    const cmcEeprom orig = MakeImage(2, 2, 7, def);
    cmcEeprom out;
    ConvertMapVersion(out, orig, 2, 2, 2, 2, def);
    EXPECT_TRUE(out.IsEqual(orig));
}

TEST(Versions, Rev2ToRev1Patches)
{
    const cmcEeprom def = MakeDefaultImage();
    cmcEeprom v2 = MakeImage(2, 2, 9, def);
    // Both bytes are set to values that revision 1 resets: the set-mode byte becomes 1 and 249599
    // becomes 0.
    v2.SetByte(layout::kSetModeRev2Only, 2);
    v2.SetByte(249599, 0x44);
    cmcEeprom v1, back;
    ConvertMapVersion(v1, v2, 2, 1, 2, 2, def);
    EXPECT_EQ(v1.GetByte(layout::kSetModeRev2Only), 1);
    EXPECT_EQ(v1.GetByte(249599), 0);
    EXPECT_EQ(v1.GetByte(248450), 255);
    EXPECT_EQ(v1.GetByte(layout::kMapRevMark), 1);
    // The way back restores 0 at 248450 and the revision-2 mark.
    ConvertMapVersion(back, v1, 2, 2, 2, 1, def);
    EXPECT_EQ(back.GetByte(248450), 0);
    EXPECT_EQ(back.GetByte(layout::kMapRevMark), 2);

    // Converting an image in place gives the same result.
    cmcEeprom inPlace(v2);
    // Using the same object as source and destination must give the same result as using two
    // objects.
    ConvertMapRev2To1(inPlace, inPlace, def);
    EXPECT_TRUE(inPlace.IsEqual(v1));
    cmcEeprom oldInPlace(v1), old;
    ConvertRev1ToOldModel(old, v1, def);
    ConvertRev1ToOldModel(oldInPlace, oldInPlace, def);
    EXPECT_TRUE(oldInPlace.IsEqual(old));
}

TEST(Versions, OlderModelFieldsMoveOneByte)
{
    const cmcEeprom def = MakeDefaultImage();
    cmcEeprom old = MakeImage(1, 3, 11, def);
    std::uint8_t* o = old.Bytes();
    // {older-model address, its HT-7700AX address}
    const int moves[][2] = {{248464, 248464}, {248465, 248466}, {248475, 248476}, {248490, 248491},
                            {248533, 248534}, {249074, 249075}, {249076, 249076}, {249593, 249593},
                            {249648, 249649}, {249688, 249689}, {255154, 255155}, {0x3E4C0, 0x3E4C0}};
    // Each source address gets a distinct marker, 0x80 + i, so a byte landing at the wrong target
    // shows which move failed.
    for (int i = 0; i < int(std::size(moves)); ++i)
        o[moves[i][0]] = std::uint8_t(0x80 + i);
    cmcEeprom v1;
    ConvertOldModelToRev1(v1, old, def);
    for (int i = 0; i < int(std::size(moves)); ++i)
        EXPECT_EQ(v1.GetByte(moves[i][1]), 0x80 + i) << moves[i][0];
    // 248465 reads 0 in the newer layout, since the older field at that address moved to 248466.
    EXPECT_EQ(v1.GetByte(248465), 0);
    EXPECT_EQ(v1.GetByte(kDefaultByte), 0x5C);  // taken from the default image passed in
    EXPECT_EQ(v1.GetByte(layout::kMapRevMark), 1);
    // After the conversion, the first working-table byte reads 0xFF.
    EXPECT_EQ(v1.GetByte(layout::kWorkTablesBase), 0xFF);
}

TEST(Versions, OlderModelFlagBits)
{
    const cmcEeprom def = MakeDefaultImage();
    // bit 6 of the older model's flag byte chooses which band byte gets its bits 0-1
    struct Case { std::uint8_t flags; int target; int other; };
    // Flag 0x41 has bit 6 set, so its bits 0-1 (value 1) go to 248490, giving 0xFD, while 248489
    // keeps only 0xFC. Flag 0x02 has bit 6 clear, so the value 2 goes to 248489, giving 0xFE.
    for (Case c : {Case{0x41, 248490, 248489}, Case{0x02, 248489, 248490}}) {
        cmcEeprom old = MakeImage(1, 3, 5, def);
        old.SetByte(248482, c.flags);
        old.SetByte(248488, 0xFF);
        old.SetByte(248489, 0xFF);
        cmcEeprom v1, back;
        ConvertOldModelToRev1(v1, old, def);
        EXPECT_EQ(v1.GetByte(c.target), 0xFC | (c.flags & 3));
        EXPECT_EQ(v1.GetByte(c.other), 0xFC);
        // The newer flag byte gets the flags with bits 0-1 set. The way back restores the older
        // flag byte and both band bytes exactly.
        EXPECT_EQ(v1.GetByte(248483), c.flags | 3);
        ConvertRev1ToOldModel(back, v1, def);
        EXPECT_EQ(back.GetByte(248482), c.flags);
        EXPECT_EQ(back.GetByte(248488), 0xFF);
        EXPECT_EQ(back.GetByte(248489), 0xFF);
    }
}

TEST(Versions, InsertedCodes)
{
    const cmcEeprom def = MakeDefaultImage();
    // {address, older-model value, HT-7700AX value, older-model value after the way back}
    const int cases[][4] = {
        {248381, 22, 22, 22}, {248381, 23, 25, 23}, {248384, 0, 0, 0}, {248384, 0xFF, 0xFF, 0xFF},
        {248385, 21, 21, 21}, {248387, 22, 24, 22}, {248386, 0xFF, 0xFF, 0xFF},
    };
    // Code 23 at 248381 becomes 25 and code 22 at 248387 becomes 24; both return unchanged. Lower
    // codes and 0xFF pass through as they are.
    for (const auto& c : cases) {
        cmcEeprom old = MakeImage(1, 3, 3, def), v1, back;
        old.SetByte(c[0], std::uint8_t(c[1]));
        ConvertOldModelToRev1(v1, old, def);
        EXPECT_EQ(v1.GetByte(c[0]), c[2]) << c[0] << " " << c[1];
        ConvertRev1ToOldModel(back, v1, def);
        EXPECT_EQ(back.GetByte(c[0]), c[3]) << c[0] << " " << c[1];
    }
    // The two new codes come back as the code below them.
    const int newCodes[][3] = {{248382, 23, 22}, {248382, 24, 22}, {248386, 22, 21}, {248386, 23, 21}};
    // At 248382, codes 23 and 24 both become 22; at 248386, codes 22 and 23 both become 21.
    for (const auto& c : newCodes) {
        cmcEeprom v1 = MakeImage(2, 1, 4, def), old;
        v1.SetByte(c[0], std::uint8_t(c[1]));
        ConvertRev1ToOldModel(old, v1, def);
        EXPECT_EQ(old.GetByte(c[0]), c[2]) << c[0] << " " << c[1];
    }
}

TEST(Versions, LookUps)
{
    struct Case { int model, rev, row, filter; };
    const Case cases[] = {
        {1, 3, 0, 3}, {2, 1, 1, 2}, {2, 2, 2, 1}, {0, 1, 2, 2}, {5, 2, 2, 1}, {1, 1, 2, 1}, {2, 9, 2, 1},
    };
    for (const Case& c : cases) {
        // Models 0 and 5 always expect row 2. Pairs that are not a known version, such as 1,1 and
        // 2,9, also give row 2 with filter 1.
        EXPECT_EQ(FindMapVersion(c.model, c.rev), c.model == 0 || c.model == 5 ? 2 : c.row)
            << c.model << "," << c.rev;
        EXPECT_EQ(GetMapFilterIndex(c.model, c.rev), c.filter) << c.model << "," << c.rev;
    }
    struct FilterCase { int index, model, rev; };
    // Indices 0 and 7 give version 2,2, the same as index 1.
    for (FilterCase f : {FilterCase{0, 2, 2}, FilterCase{7, 2, 2}, FilterCase{1, 2, 2}, FilterCase{2, 2, 1},
                         FilterCase{3, 1, 3}}) {
        int model = -1, rev = -1;
        GetMapVersionOfFilterIndex(model, rev, f.index);
        EXPECT_EQ(model, f.model) << f.index;
        EXPECT_EQ(rev, f.rev) << f.index;
    }
    EXPECT_EQ(GetMaxMapImageSize(), 302815);
    EXPECT_EQ(GetMapImageSize(1, 3), 302815);
    // Every revision, including 0 and 77, yields a single range from 0 to 0x3EA3F for reads,
    // writes and files.
    for (int rev : {1, 2, 3, 0, 77}) {
        for (AddressRangeList list : {GetMapReadRanges(rev), GetMapWriteRanges(rev), GetMapFileRanges(2, rev)}) {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].low, 0u);
            EXPECT_EQ(list[0].high, 0x3EA3Fu);
        }
    }
    // The terminated form adds a closing entry whose high is below its low.
    const auto terminated = ToTerminatedRangeList(GetMapReadRanges(2));
    ASSERT_EQ(terminated.size(), 2u);
    EXPECT_LT(terminated[1].high, terminated[1].low);
    std::uint8_t out = 0x11;
    cmcEeprom img = MakeImage(2, 2, 1, MakeDefaultImage());
    // With 3 as its third argument, the copy returns 1 and leaves out untouched. With 1, it writes
    // one byte and returns 0.
    EXPECT_EQ(CopyImageBlockRev2(&out, img.Bytes(), 3, 0, 1), 1);
    EXPECT_EQ(out, 0x11);
    EXPECT_EQ(CopyImageBlockRev2(&out, img.Bytes(), 1, 0, 1), 0);
    EXPECT_EQ(out, 2);
    // An image of only 100 bytes reports revision 0 and a null format tag.
    cmcEeprom small;
    small.SetSize(100);
    EXPECT_EQ(ReadImageMapRev(small, 2, 2), 0);
    EXPECT_EQ(GetImageFormatTag(small, 2, 2), nullptr);
}

}  // namespace

namespace {

TEST(Versions, Captions)
{
    // The built-in English catalog is installed so that the captions can be compared with known
    // text.
    cmcGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::English));
    struct Case { int model; const char* text; int normalized; };
    for (Case c : {Case{1, "HT-77", 1}, Case{2, "HT-7700AX", 2}, Case{5, "HT-7700AX", 2}, Case{0, "HT-7700AX", 2}}) {
        std::string text;
        int model = c.model;
        // The model argument is rewritten as well: 5 and 0 both come back as 2.
        GetModelCaption(text, model);
        EXPECT_EQ(text, c.text) << c.model;
        EXPECT_EQ(model, c.normalized);
    }
    for (Case c : {Case{1, "1.00", 1}, Case{2, "1.10 -", 2}, Case{9, "1.10 -", 2}}) {
        std::string text;
        // Revision 9 comes back as 2, with the same caption as revision 2.
        int rev = c.model;
        GetMapRevCaption(text, rev);
        EXPECT_EQ(text, c.text) << c.model;
        EXPECT_EQ(rev, c.normalized);
    }
}

}  // namespace
