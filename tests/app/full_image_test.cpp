// The full-image fixture is data the radio takes as it is: the warning check
// marks nothing in it, and it goes through a clone file and back unchanged.
#include "app_fixture.h"
#include "support/full_image.h"

namespace {

// The radio's part of an image with the list order tables written into it,
// as a file keeps it.
std::vector<std::uint8_t> AsFiled(indMain& main, const cmcEeprom& image)
{
    cmcEeprom copy(image);
    main.BuildOrderTables(copy);
    return std::vector<std::uint8_t>(copy.Bytes(), copy.Bytes() + layout::kRadioMemorySize);
}

TEST(FullImage, HoldsNothingTheWarningCheckMarksAndGoesThroughAFileUnchanged)
{
    AppRig rig;
    indMain& main = *rig.main;
    main.NewFile();
    testsupport::FillFullImage(main.CurrentBytes());
    std::uint32_t errors = 1, warnings = 1;
    main.RunWarningCheck(&errors, &warnings);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(warnings, 0u);
    const std::vector<std::uint8_t> before = AsFiled(main, main.CurrentImage());

    const std::string path = rig.Path("full.vqd");
    rig.files.Pick(path);
    ASSERT_EQ(main.SaveFile(true), 0);
    EXPECT_EQ(rig.boxes.Count(), 0u);  // no question about marked records
    main.NewFile();
    rig.files.Pick(path);
    rig.Menu(cell::CL_Menu_File_Open);
    EXPECT_EQ(AsFiled(main, main.CurrentImage()), before);
}

}  // namespace
