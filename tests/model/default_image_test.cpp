// Each built-in default image, as the controller loads it, is a fixed point
// of the correction passes and passes the warning check.
#include <gtest/gtest.h>

#include "image/default_image.h"
#include "model_fixture.h"

namespace {

// The first address at which two images differ, -1 when none.
int FirstDifference(const cmcEeprom& a, const cmcEeprom& b)
{
    // A size mismatch reports address 0 rather than -1, so images of different sizes never count
    // as equal.
    if (a.GetSize() != b.GetSize())
        return 0;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a.GetByte(i) != b.GetByte(i))
            return i;
    return -1;
}

class DefaultImageOfDestination : public ::testing::TestWithParam<int> {
protected:
    DefaultImageOfDestination() { testsupport::EnsureCoreApp(); }
    ~DefaultImageOfDestination() override { cmcEvMan::Destroy(); }
};

// The end of Range is exclusive, so destinations 0 through 8 each get a case, and each case ends
// by destroying the event manager singleton.
INSTANTIATE_TEST_SUITE_P(Destinations, DefaultImageOfDestination, ::testing::Range(0, 9));

TEST_P(DefaultImageOfDestination, IsAFixedPointOfTheCorrectionPassesAndHasNoError)
{
    ScopedDestination destination(GetParam());
    testsupport::ScriptedMessageBox boxes;
    indMain main;
    FakeMainUi ui;
    main.SetUi(&ui);
    main.LoadDefaultImage();

    cmcEeprom loaded;
    ASSERT_TRUE(LoadBuiltInDefaultImage(loaded, GetParam()));
    // The same built-in image is loaded a second time and prepared; it must still equal the
    // default the controller loaded, so preparation may not alter it.
    main.PrepareLoadedImage(loaded);
    EXPECT_EQ(FirstDifference(main.DefaultImage(), loaded), -1) << "slot 3 changed the default image";

    // The passes run on a copy so that loaded stays the reference; false from CorrectRecords means
    // it found nothing to correct.
    cmcEeprom document = loaded;
    EXPECT_FALSE(main.CorrectRecords(document));
    EXPECT_EQ(FirstDifference(document, loaded), -1) << "slot 4 changed the default image";
    main.PurgeDisallowedFrequencies(document);
    EXPECT_EQ(FirstDifference(document, loaded), -1) << "the purge changed the default image";

    main.ResetImage();
    main.OnImageLoaded(main.CurrentImage());
    EXPECT_EQ(FirstDifference(main.CurrentImage(), loaded), -1) << "loading the default data changed it";
    // Both counts start at 99 so a check that never writes them cannot pass as zero.
    std::uint32_t errors = 99, warnings = 99;
    main.RunWarningCheck(&errors, &warnings);
    EXPECT_EQ(errors, 0u);
    EXPECT_EQ(warnings, 0u);
    EXPECT_TRUE(ui.errors.empty() && ui.warnings.empty());
    EXPECT_EQ(boxes.Count(), 0u);
}

}  // namespace
