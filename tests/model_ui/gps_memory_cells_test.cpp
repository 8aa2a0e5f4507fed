// The GPS memory cells: dates and times in local time through the radio's
// UTC offset (shown and edited), the date order, positions and altitudes by
// the unit settings, the alarm marker, the row numbers, a new memory on the
// empty row and the list limit, and the group names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <cstring>

#include "base/numutil.h"
#include "catalog/gtex.h"
#include "csv/csv_gps_codecs.h"
#include "editor_fixture.h"
#include "image/gps.h"
#include "model/list_records.h"
#include "model_ui/editors/gps_editors.h"
#include "support/test_env.h"
#include "ui/menus/popup_form.h"

using namespace cell;

namespace {

class GpsMemoryCells : public EditorTest {
protected:
    GpsMemoryCells()
    {
        PutBe16(t.img() + layout::kUtcOffset, 540);  // +9:00
        AddMemories(0, 2);
        AddMemories(1, 3);  // group A: positions 2..4
        UseGroup(1);
    }
    ~GpsMemoryCells() override
    {
        // Dialogs the test opened go with the grid.
        cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, grid_.Handle());
    }

    void AddMemories(int g, int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(InsertGpsMemory(t.img(), g, GetGpsGroupFirst(t.img(), g) + GetGpsGroupCount(t.img(), g)));
    }
    // The sheet of group g is open.
    void UseGroup(int g)
    {
        listGroup = std::pair{g, GetGpsGroupCount(t.img(), g)};
        param_ = std::to_string(252 + g) + ",GpsMemory " + std::to_string(g);
    }
    datCh Record(int index)
    {
        datCh r(t.img());
        r.Read(kChGps, index);
        return r;
    }
    void SetDateTime(int index, const std::uint8_t* bytes)
    {
        datCh r = Record(index);
        std::memcpy(r.gpsDateTime, bytes, 6);
        r.WriteBack();
    }

    cmcCellCapsule Run(int cellId, int index, cmcCellCapsule c)
    {
        cells_.push_back(std::make_unique<cmcCellObj>(Cell(CT_Gps, cellId, index)));
        c.cell = cells_.back().get();
        c.paramText = param_.c_str();
        EditorTest::Run(c);
        return c;
    }
    std::string Shown(int cellId, int index) { return Run(cellId, index, Key(dummy_, 0)).displayText; }
    cmcCellCapsule Answer(int cellId, int index, const std::string& text, int item = 0)
    {
        return Run(cellId, index, EditorTest::Answer(dummy_, Flex0, item, text));
    }

    // The field of the GPS text field dialog that is open, "" without one.
    static std::string OpenDialogText()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<cuiPopupForm*>(w); form && !form->IsReleased())
                if (auto* edit = form->findChild<QLineEdit*>())
                    return edit->text().toStdString();
        return {};
    }

    std::string param_;
    cmcCellObj dummy_;
    std::vector<std::unique_ptr<cmcCellObj>> cells_;  // the dialogs keep pointers to them
};

constexpr std::uint8_t kStamp[6] = {0x01, 0x01, 0x20, 0x20, 0x00, 0x00};  // 2020-01-01 20:00:00 UTC

}  // namespace

TEST_F(GpsMemoryCells, DateAndTimeShowLocalTimeAndTheDialogAnswerIsStoredInUtc)
{
    SetDateTime(3, kStamp);
    EXPECT_EQ(Shown(CL_Gps_Date, 3), "2020/01/02");
    EXPECT_EQ(Shown(CL_Gps_Time, 3), "05:00:00");

    // Enter opens the dialog with the local time.
    const cmcCellCapsule opened = Run(CL_Gps_Time, 3, Key(dummy_, 13));
    EXPECT_EQ(opened.displayText, "05:00:00");
    EXPECT_EQ(OpenDialogText(), "05:00:00");
    cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, grid_.Handle());

    Answer(CL_Gps_Time, 3, "06:00:00");
    const std::uint8_t time[6] = {0x01, 0x01, 0x20, 0x21, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(Record(3).gpsDateTime, time, 6));
    Answer(CL_Gps_Date, 3, "2021/07/15");
    const std::uint8_t date[6] = {0x14, 0x07, 0x21, 0x21, 0x00, 0x00};  // 06:00 local on the 15th
    EXPECT_EQ(0, std::memcmp(Record(3).gpsDateTime, date, 6));
    // An answer that does not read leaves the memory as it was.
    Answer(CL_Gps_Date, 3, "2021/02/30");
    EXPECT_EQ(0, std::memcmp(Record(3).gpsDateTime, date, 6));

    // Day-month-year on the screen; the dialog still takes year/month/day.
    platform::SystemLocale locale;
    locale.shortDateFormat = "dd/MM/yyyy";
    testsupport::ScopedLocale scoped(locale);
    t.main().InitDateFormat();
    EXPECT_EQ(Shown(CL_Gps_Date, 3), "15/07/2021");
    Run(CL_Gps_Date, 3, Key(dummy_, ' '));
    EXPECT_EQ(OpenDialogText(), "15/07/2021");
    cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, grid_.Handle());
    Answer(CL_Gps_Date, 3, "2021/07/16");
    EXPECT_EQ(Record(3).gpsDateTime[0], 0x15);
}

TEST_F(GpsMemoryCells, ATimeWhoseLocalDateLiesOutsideTheYearsIsStoredWhenItsUtcFitsAndRefusedAloudWhenNot)
{
    constexpr std::uint8_t kFirstDay[6] = {0x01, 0x01, 0x00, 0x02, 0x00, 0x00};  // 2000/01/01 02:00 UTC
    constexpr std::uint8_t kLastDay[6] = {0x31, 0x12, 0x99, 0x22, 0x00, 0x00};   // 2099/12/31 22:00 UTC
    struct Case {
        std::int16_t offset;
        const std::uint8_t* stored;
        const char* shownDate;
        const char* typed;       // the new local time
        std::uint8_t hourAfter;  // UTC, BCD; the stored hour when refused
        bool refused;
    } cases[] = {
        {-300, kFirstDay, "1999/12/31", "22:00:00", 0x03, false},  // UTC 2000/01/01 03:00
        {-300, kFirstDay, "1999/12/31", "18:00:00", 0x02, true},   // UTC 1999/12/31 23:00
        {540, kLastDay, "2100/01/01", "08:00:00", 0x23, false},    // UTC 2099/12/31 23:00
        {540, kLastDay, "2100/01/01", "10:00:00", 0x22, true},     // UTC 2100/01/01 01:00
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.shownDate) + " " + k.typed);
        PutBe16(t.img() + layout::kUtcOffset, static_cast<std::uint16_t>(k.offset));
        SetDateTime(3, k.stored);
        EXPECT_EQ(Shown(CL_Gps_Date, 3), k.shownDate);
        const std::size_t boxes = t.boxes.Count();
        Answer(CL_Gps_Time, 3, k.typed);
        std::uint8_t after[6];
        std::memcpy(after, k.stored, 6);
        after[3] = k.hourAfter;
        EXPECT_EQ(0, std::memcmp(Record(3).gpsDateTime, after, 6));
        ASSERT_EQ(t.boxes.Count(), boxes + (k.refused ? 1 : 0));
        if (k.refused) {
            EXPECT_EQ(t.boxes.Last().Text(), GetCatalogText(cmcGTex::Instance(), "GI_AppMess_GpsDateOutOfRange"));
        }
    }
}

TEST_F(GpsMemoryCells, PositionsAndAltitudeFollowTheUnitSettings)
{
    datCh r = Record(2);
    const std::uint8_t lat[4] = {35, 0x9A, 0x3E, 'N'};
    std::memcpy(r.latitude, lat, 4);
    r.gpsAltitude = 12345;
    r.WriteBack();
    t.img()[0x3C9FB] = 1;  // degrees, minutes, seconds
    t.img()[0x3C9FC] = 1;  // feet
    EXPECT_EQ(Shown(CL_Gps_Latitude, 2), "35\xB0" "39'29\"N");
    EXPECT_EQ(Shown(CL_Gps_Altitude, 2), "1235ft");
    t.img()[0x3C9FB] = 2;
    t.img()[0x3C9FC] = 0;
    EXPECT_EQ(Shown(CL_Gps_Latitude, 2), "35.6581\xB0N");
    EXPECT_EQ(Shown(CL_Gps_Altitude, 2), "376m");

    // A position past the pole is not stored; a valid one is.
    Answer(CL_Gps_Latitude, 2, "090.0001\xB0N");
    EXPECT_EQ(0, std::memcmp(Record(2).latitude, lat, 4));
    Answer(CL_Gps_Latitude, 2, "045.5000\xB0S");
    EXPECT_EQ(Shown(CL_Gps_Latitude, 2), "45.5000\xB0S");
    Run(CL_Gps_Altitude, 2, Typed(dummy_, "100"));
    EXPECT_EQ(Record(2).gpsAltitude, 3281);
}

TEST_F(GpsMemoryCells, AnAltitudeUnitOtherThanFeetShowsAndTypesMetresAsTheCsvFileHoldsThem)
{
    datCh r = Record(2);
    r.gpsAltitude = 12345;  // tenths of a foot: 376.3 m
    r.WriteBack();
    ASSERT_EQ(FormatCsvAltitude(12345), "376.3");
    for (const std::uint8_t unit : {0, 2, 0xFF}) {
        t.img()[0x3C9FC] = unit;
        EXPECT_EQ(Shown(CL_Gps_Altitude, 2), "376m") << int(unit);
    }
    t.img()[0x3C9FC] = 2;
    Run(CL_Gps_Altitude, 2, Typed(dummy_, "100"));
    EXPECT_EQ(Record(2).gpsAltitude, MetresToFeetSigned(1000));
    EXPECT_EQ(FormatCsvAltitude(Record(2).gpsAltitude), "100.0");
}

TEST_F(GpsMemoryCells, AlarmMarksTheRowsItWatches)
{
    const auto marks = [&] {
        std::string m;
        for (int g : {0, 1}) {
            UseGroup(g);
            for (int i = GetGpsGroupFirst(t.img(), g); i <= GetGpsGroupLast(t.img(), g); ++i)
                m += Shown(CL_Gps_Alarm, i);
            m += '|';
        }
        UseGroup(1);
        return m;
    };
    Answer(CL_Gps_Alarm, 3, "", 1);  // This Memory
    EXPECT_EQ(t.img()[layout::kGpsAlarmType], 3);
    EXPECT_EQ(t.img()[layout::kGpsAlarmGroup], 1);
    EXPECT_EQ(GetGpsAlarmMemory(t.img()), 1);
    EXPECT_EQ(marks(), "  | * |");
    EXPECT_EQ(CountEvents(ev::RedisplayLists), 1);

    Answer(CL_Gps_Alarm, 3, "", 3);  // All Memories
    EXPECT_EQ(marks(), "**|***|");
    Answer(CL_Gps_Alarm, 3, "", 5);  // Group A
    EXPECT_EQ(t.img()[layout::kGpsAlarmGroup], 2);
    EXPECT_EQ(marks(), "  |***|");
    Answer(CL_Gps_Alarm, 3, "", 4);  // (No Group)
    EXPECT_EQ(marks(), "**|   |");
    Answer(CL_Gps_Alarm, 3, "", 0);  // OFF
    EXPECT_EQ(marks(), "  |   |");
}

TEST_F(GpsMemoryCells, EmptyRowStartsANewMemoryUntilTheListIsFull)
{
    EXPECT_EQ(Shown(CL_Gps_ChNo, 2), "0");  // the place in the group
    EXPECT_EQ(Shown(CL_Gps_ChNo, 4), "2");
    EXPECT_EQ(Shown(CL_Gps_ChNo, 5), "New");
    EXPECT_EQ(Shown(CL_Gps_Name, 5), "");
    EXPECT_EQ(Shown(CL_Gps_Date, 5), "");

    // A key on another cell of the empty row goes to the name.
    const cmcCellCapsule other = Run(CL_Gps_Altitude, 5, Key(dummy_, 'S'));
    EXPECT_EQ(other.moveRequest, 1);
    EXPECT_EQ(other.moveCellId, CL_Gps_Name);
    EXPECT_EQ(GetGpsMemCount(t.img()), 5);

    const cmcCellCapsule typed = Run(CL_Gps_Name, 5, Key(dummy_, 'S'));
    EXPECT_EQ(typed.displayText, "S");
    EXPECT_EQ(GetGpsGroupCount(t.img(), 1), 4);
    EXPECT_EQ(CountEvents(ev::ListRowsAppended), 1);
    UseGroup(1);
    Run(CL_Gps_Name, 5, Typed(dummy_, "SUMMIT"));
    EXPECT_EQ(std::string(Record(5).gpsName, 16), "SUMMIT          ");
    EXPECT_EQ(Record(5).gpsAltitude, 0x7FFFFFFF);

    // With 300 memories the key says so and makes nothing.
    AddMemories(0, layout::kGpsCount - GetGpsMemCount(t.img()));
    UseGroup(1);
    const int empty = GetGpsGroupLast(t.img(), 1) + 1;
    Run(CL_Gps_Name, empty, Key(dummy_, 'X'));
    ASSERT_EQ(t.boxes.Count(), 1u);
    EXPECT_NE(t.boxes.Last().Text().find("full"), std::string::npos);
    EXPECT_EQ(GetGpsMemCount(t.img()), layout::kGpsCount);
}

TEST_F(GpsMemoryCells, GroupNameIsWrittenAndRenamesItsTreeNode)
{
    cmcCellObj name = Cell(CT_Null, CL_Gps_Bank_Name, 2);
    cmcCellCapsule c = Typed(name, "PEAKS");
    c.cell = &name;
    EditorTest::Run(c);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.img() + layout::kGpsGroupNames + 32), 16),
              "PEAKS           ");
    DeliverPosted();
    ASSERT_EQ(CountEvents(ev::SetTreeNodeText), 1);
    for (const stEvent& e : events)
        if (e.id == ev::SetTreeNodeText) {
            EXPECT_EQ(e.p2, 255);
            EXPECT_EQ(TrimRightBlanks(e.Text()), "C: PEAKS");
        }
    EXPECT_EQ(CountEvents(ev::RedisplayLists), 0);  // from the sheet: the lists need no news
}
