// The set-mode cells of GPS positions, altitudes, courses, speeds and the
// alarm area: their fields, the formats the settings choose, and when they
// are drawn grey.
#include <gtest/gtest.h>

#include <cstring>

#include "editor_fixture.h"
#include "model_ui/hub/cell_support.h"
#include "ui/grid/recording_canvas.h"

using namespace cell;

namespace {

class GpsPositionCells : public EditorTest {
protected:
    cmcCellCapsule Answer(int cellId, const std::string& text)
    {
        cell_ = Cell(CT_Null, cellId);
        cmcCellCapsule c = EditorTest::Answer(cell_, Flex0, 0, text);
        c.cell = &cell_;
        Run(c);
        return c;
    }
    cmcCellCapsule Typed(int cellId, const std::string& text)
    {
        cell_ = Cell(CT_Null, cellId);
        cmcCellCapsule c = EditorTest::Typed(cell_, text);
        Run(c);
        return c;
    }
    // The text and the font colour of the cell as a sheet draws it.
    std::pair<std::string, ColorValue> Drawn(int cellId)
    {
        cuiRecordingCanvas canvas;
        canvas.SetFontColor(kClBlack);
        cell_ = Cell(CT_Null, cellId);
        cmcCellCapsule c = Capsule(cell_, 0);
        c.canvas = &canvas;
        Run(c, 0);
        return {c.displayText, canvas.FontColor()};
    }

    cmcCellObj cell_;
};

}  // namespace

TEST_F(GpsPositionCells, PositionsAndAltitudesAreWrittenWhereTheyLive)
{
    std::uint8_t* image = t.img();
    image[0x3C9FB] = 2;  // decimal degrees
    image[0x3C9FC] = 0;  // metres
    Answer(CL_Common_ManualPosLat, "035.6581\xB0N");
    Answer(CL_Common_ItmPosLon, "139.7411\xB0" "E");
    const std::uint8_t lat[4] = {35, 0x9A, 0x3E, 'N'};
    EXPECT_EQ(0, std::memcmp(image + 0x3CAB6, lat, 4));
    EXPECT_EQ(image[0x3CC56], 139);
    EXPECT_EQ(image[0x3CC59], 'E');
    EXPECT_EQ(Drawn(CL_Common_ManualPosLat).first, "35.6581\xB0N");

    Typed(CL_Common_ObjPosAlt, "100");
    EXPECT_EQ(GetBe32(image + 0x3CC0C), 3281u);  // tenths of a foot
    Typed(CL_Common_ManualPosAlt, "");
    EXPECT_EQ(GetBe32(image + 0x3CABE), 0x7FFFFFFFu);
    EXPECT_EQ(Drawn(CL_Common_ManualPosAlt).first, "------m");

    // The alarm area keeps its two bytes of a minute-only value.
    image[0x3C9FB] = 1;  // minutes and seconds
    Answer(CL_Common_AlarmArea1, "05'00\"");
    EXPECT_EQ(GetBe16(image + 0x3CAB2), 5000u);
    EXPECT_EQ(Drawn(CL_Common_AlarmArea1).first, "05'00\"");
}

TEST_F(GpsPositionCells, GreyWhereTheSettingsDoNotUseThem)
{
    std::uint8_t* image = t.img();
    image[0x3CA06] = 3;  // the manual position is used
    EXPECT_EQ(Drawn(CL_Common_ManualPosLon).second, kClBlack);
    image[0x3CA06] = 1;
    EXPECT_EQ(Drawn(CL_Common_ManualPosLon).second, kCellSilver);
    EXPECT_EQ(Drawn(CL_Common_ObjPosLat).second, kClBlack);  // never grey

    image[0x3CC14] = 1;  // the object reports course and speed
    image[0x3CA0C] = 2;  // knots
    Typed(CL_Common_ObjSpd, "12");
    Typed(CL_Common_ObjCourse, "400");
    EXPECT_EQ(GetBe16(image + 0x3CC12), 120u);
    EXPECT_EQ(GetBe16(image + 0x3CC10), 360u);
    EXPECT_EQ(Drawn(CL_Common_ObjSpd), (std::pair<std::string, ColorValue>{"12kt", kClBlack}));
    image[0x3CC62] = 2;  // the item reports PHG instead
    EXPECT_EQ(Drawn(CL_Common_ItmCourse).second, kCellSilver);
}
