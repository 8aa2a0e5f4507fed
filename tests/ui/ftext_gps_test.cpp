// The GPS text field dialog: its field per format, typing in place, the
// validity that enables OK, and what OK, Cancel and leaving hand to the cell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "cell_dialog_fixture.h"
#include "ui/dialogs/ftext_gps.h"
#include "ui/grid/grid.h"
#include "ui/menus/popup_form.h"

namespace {

// A flat list of section headers and their lines, ending at "#END", from which the fixture builds
// the host and its cells; the cell line names CL_Gps_Latitude, the cell whose answers Answers()
// reads.
const char* const kCatalog[] = {
    "#GI_Sheet_Host_Style", "",    "#GI_Sheet_Host_BasicCell",
    "{S}",                  "#GI_Sheet_Host_Cells", "{W(%CT_Gps.CL_Gps_Latitude[0])}Value",
    "#END",
};

// Each row is checked on its own, so the table pins each boundary by a pair: a date range whose
// ends are 2000/01/02 and 2099/12/30, a latitude of exactly 90°00'00" accepted but one second more
// refused, minutes and seconds of 60 refused, 2021/02/29 refused, and an unknown format (99) never
// valid.
TEST(FTextGpsTexts, ValidityByFormat)
{
    const struct {
        int format;
        const char* text;
        bool valid;
    } cases[] = {
        {kGpsFormatDateYmd, "2000/01/02", true},
        {kGpsFormatDateYmd, "2000/01/01", false},
        {kGpsFormatDateMdy, "2099/12/30", true},
        {kGpsFormatDateDmy, "2099/12/31", false},
        {kGpsFormatDateYmd, "2021/02/29", false},
        {kGpsFormatTime, "23:59:59", true},
        {kGpsFormatTime, "24:00:00", false},
        {kGpsFormatHourMinute, "12:30", true},
        {kGpsFormatHourMinute, "12:60", false},
        {kGpsFormatLatDms, "090\xB0" "00'00\"N", true},
        {kGpsFormatLatDms, "089\xB0" "59'59\"N", true},
        {kGpsFormatLatDms, "090\xB0" "00'01\"N", false},
        {kGpsFormatLatDms, "045\xB0" "00'00\"E", false},
        {kGpsFormatLonDms, "180\xB0" "00'00\"W", true},
        {kGpsFormatLonDmh, "179\xB0" "59.99'E", true},
        {kGpsFormatLatDmh, "045\xB0" "60.00'N", false},
        {kGpsFormatLatDeg, "090.0000\xB0S", true},
        {kGpsFormatLatDeg, "090.0001\xB0S", false},
        {kGpsFormatMinSec, "00'04\"", false},
        {kGpsFormatMinSec, "59'59\"", true},
        {kGpsFormatMinSec, "10'60\"", false},
        {kGpsFormatMinHundredths, "00.08'", true},
        {kGpsFormatDegFraction, "0.0013\xB0", false},
        {kGpsFormatDegFraction, "0.0014\xB0", true},
        {99, "anything", false},
    };
    // The streamed format and text name the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(cuiFTextGps::IsValidText(c.text, c.format), c.valid) << c.format << " " << c.text;

    // With false the stored year-first date is rearranged into the format's order; with true it is
    // brought back.
    EXPECT_EQ(cuiFTextGps::ConvertDate("2021/07/15", kGpsFormatDateMdy, false), "07/15/2021");
    EXPECT_EQ(cuiFTextGps::ConvertDate("07/15/2021", kGpsFormatDateMdy, true), "2021/07/15");
    EXPECT_EQ(cuiFTextGps::ConvertDate("2021/07/15", kGpsFormatDateDmy, false), "15/07/2021");
    EXPECT_EQ(cuiFTextGps::ConvertDate("15/07/2021", kGpsFormatDateDmy, true), "2021/07/15");
    // A format that is not a date gives an empty string.
    EXPECT_EQ(cuiFTextGps::ConvertDate("12:00:00", kGpsFormatTime, true), "");
}

// Each dialog here answers through the cell of kCatalog; form_ keeps the dialog's form so a test
// can later see with form_.isNull() that it has gone.
class FTextGps : public CellDialogTest {
protected:
    FTextGps() : CellDialogTest(kCatalog, std::size(kCatalog)) {}

    cuiFTextGps* Open(const std::string& value, int format, int key = 0)
    {
        // A key of 0 opens the dialog as if no key had been typed.
        opener_.keyCode = key;
        auto* dialog = new cuiFTextGps(opener_, value, format);
        form_ = dialog->Form();
        return dialog;
    }
    // The event goes straight to OnFieldKey, so keys are tested without focus or event dispatch.
    static void Press(cuiFTextGps& dialog, Qt::Key key, const QString& text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        dialog.OnFieldKey(&event);
    }
    // Each character goes as Key_unknown with the character as its text, so the dialog must act on
    // the text and not the key code.
    static void Type(cuiFTextGps& dialog, const char* text)
    {
        for (const char* p = text; *p; ++p)
            Press(dialog, Qt::Key_unknown, QString(QChar::fromLatin1(*p)));
    }

    std::vector<std::string> Answers() const { return AnswersTo(cell::CL_Gps_Latitude); }
};

TEST_F(FTextGps, TypedCharactersOverwriteTheirPositionsInPlace)
{
    // Opened by typing "3": the first degree digit, the caret after it.
    cuiFTextGps* lat = Open(" 35\xB0" "39'29\"N", kGpsFormatLatDms, '3');
    // FieldText keeps the degree sign as the single byte 0xB0, while the edit shows it as U+00B0.
    EXPECT_EQ(lat->FieldText(), " 35\xB0" "39'29\"N");
    EXPECT_EQ(lat->Caret(), 2);
    EXPECT_EQ(lat->Edit()->text().toStdString(), " 35\u00B039'29\"N");
    Type(*lat, "6");  // overwrites the second digit; the literal after it is stepped over
    Type(*lat, "4");
    // After "6" at position 2 the caret skips the degree sign, so "4" lands on the first minute
    // digit: 39 becomes 49.
    EXPECT_EQ(lat->FieldText(), " 36\xB0" "49'29\"N");
    Type(*lat, "E");  // a longitude's letter is ignored
    Press(*lat, Qt::Key_End);
    Press(*lat, Qt::Key_Backspace, "\b");  // deletes nothing
    EXPECT_EQ(lat->FieldText(), " 36\xB0" "49'29\"N");
    Press(*lat, Qt::Key_Home);
    // Home stops on position 1, not on the leading blank at 0.
    EXPECT_EQ(lat->Caret(), 1);
    Press(*lat, Qt::Key_Left);  // not left of the first digit
    EXPECT_EQ(lat->Caret(), 1);
    // From position 1: 9 and 0 fill the degrees, four 0s fill minutes and seconds, the two extra
    // 0s are dropped on the letter position, and lowercase s sets S.
    Type(*lat, "90000000s");
    EXPECT_EQ(lat->FieldText(), " 90\xB0" "00'00\"S");
    EXPECT_TRUE(lat->OkButton()->isEnabled());
    lat->OnCancelClick();
    Settle();

    // A longitude has three degree digits and no leading blank; End then Left lands on the letter.
    cuiFTextGps* lon = Open("139\xB0" "44'28\"E", kGpsFormatLonDms);
    Press(*lon, Qt::Key_End);
    Press(*lon, Qt::Key_Left);
    Type(*lon, "w");
    EXPECT_EQ(lon->FieldText(), "139\xB0" "44'28\"W");
    lon->OnCancelClick();
}

TEST_F(FTextGps, RightStopsOnTheLastPositionAndEndGoesPastIt)
{
    const struct {
        int format;
        const char* value;
        const char* typed;  // typed after Right has reached the end
        const char* after;
    } cases[] = {
        {kGpsFormatTime, "12:34:56", "9", "12:34:59"},
        {kGpsFormatLatDeg, " 35.6581\xB0N", "s", " 35.6581\xB0S"},
        {kGpsFormatDegFraction, "0.0123\xB0", "7", "0.0123\xB0"},  // the last position is the degree mark
    };
    for (const auto& c : cases) {
        cuiFTextGps* dialog = Open(c.value, c.format);
        // last is the index of the final character.
        const int last = static_cast<int>(dialog->FieldText().size()) - 1;
        // 20 presses are more than any field is long, so the caret has stopped moving.
        for (int i = 0; i < 20; ++i)
            Press(*dialog, Qt::Key_Right);
        EXPECT_EQ(dialog->Caret(), last) << c.value;
        Type(*dialog, c.typed);
        EXPECT_EQ(dialog->FieldText(), c.after) << c.value;
        Press(*dialog, Qt::Key_End);
        EXPECT_EQ(dialog->Caret(), last + 1) << c.value;
        dialog->OnCancelClick();
        Settle();
    }
}

TEST_F(FTextGps, OkIsEnabledOnlyForAValidTextAndEmptyPositionsCountAsZero)
{
    cuiFTextGps* date = Open("2099/12/30", kGpsFormatDateYmd);
    EXPECT_EQ(date->FieldText(), "2099/12/30");
    EXPECT_EQ(date->Caret(), 2);  // after the fixed "20"
    EXPECT_TRUE(date->OkButton()->isEnabled());
    Press(*date, Qt::Key_End);
    Press(*date, Qt::Key_Left);
    Type(*date, "1");
    EXPECT_FALSE(date->OkButton()->isEnabled());  // 2099/12/31 is out of range
    date->OnCancelClick();
    Settle();

    // A time whose last minute digit is emptied reads as 12:30.
    cuiFTextGps* time = Open("12:34:56", kGpsFormatTime);
    Press(*time, Qt::Key_Right);
    Press(*time, Qt::Key_Right);
    Press(*time, Qt::Key_Right);
    Press(*time, Qt::Key_Right);
    // Four Rights leave the caret on the second minute digit; Delete blanks that position without
    // shifting the rest.
    Press(*time, Qt::Key_Delete);
    EXPECT_EQ(time->FieldText(), "12:3 :56");
    // ResultText reads a blank position as 0, while the edit shows it as '_'.
    EXPECT_EQ(time->ResultText(), "12:30:56");
    EXPECT_EQ(time->Edit()->text().toStdString(), "12:3_:56");
    time->OnCancelClick();
    Settle();

    // A value that does not fit the mask (a position not set) opens empty.
    cuiFTextGps* unset = Open(" 255\xB0" "00'00\"N", kGpsFormatLatDms);
    // Only the literals remain; every editable position is blank.
    EXPECT_EQ(unset->FieldText(), "   \xB0  '  \" ");
    EXPECT_FALSE(unset->OkButton()->isEnabled());
    unset->OnCancelClick();
}

TEST_F(FTextGps, OkAndLeavingHandTheTextBackCancelAndTheOwnersEndDoNot)
{
    int callerId = -1;
    // Records the caller cell of any capsule with inputSource 2 that carries a caller capsule with
    // a cell.
    hub_.act = [&](cmcCellCapsule& c) {
        if (c.inputSource == 2 && c.callerCapsule && c.callerCapsule->cell)
            callerId = c.callerCapsule->cell->cellId;
        return 0;
    };
    cuiFTextGps* ok = Open(" 35\xB0" "39'29\"N", kGpsFormatLatDms);
    // Opened without a key the caret starts on position 1, so 4 replaces 3; the blank at position
    // 0 counts as 0, giving "045".
    Type(*ok, "4");
    ok->OkButton()->click();
    EXPECT_EQ(Answers(), std::vector<std::string>{"045\xB0" "39'29\"N"});
    // The answer carries Flex0 as the caller cell.
    EXPECT_EQ(callerId, cell::Flex0);
    Settle();
    EXPECT_TRUE(form_.isNull());

    cuiFTextGps* cancelled = Open(" 35\xB0" "39'29\"N", kGpsFormatLatDms);
    Type(*cancelled, "1");
    cancelled->OnCancelClick();
    // Hiding after Cancel adds no answer.
    cancelled->Form()->hide();
    Settle();
    cuiFTextGps* orphan = Open(" 35\xB0" "39'29\"N", kGpsFormatLatDms);
    Type(*orphan, "1");
    // The grid's ObjectDestroyed ends the orphaned dialog without an answer.
    cmcEvMan::Instance().Send(ev::ObjectDestroyed, 0, host_->Grid()->Handle());
    Settle();
    // Only the OK answer has been given so far.
    EXPECT_EQ(Answers().size(), 1u);

    // Leaving with a valid change takes it; with an invalid one, the value at opening.
    cuiFTextGps* left = Open(" 35\xB0" "39'29\"N", kGpsFormatLatDms);
    Type(*left, "1");
    // " 15°39'29\"N" is valid, so hiding takes it as "015°39'29\"N".
    left->Form()->hide();
    Settle();
    cuiFTextGps* invalid = Open(" 35\xB0" "39'29\"N", kGpsFormatLatDms);
    // " 99°" is past the 90° limit, so EndEditing answers the text as it was at opening, blank
    // included.
    Type(*invalid, "99");
    EXPECT_FALSE(invalid->OkButton()->isEnabled());
    cmcEvMan::Instance().Send(ev::EndEditing, 0, 0);
    Settle();
    EXPECT_EQ(Answers(), (std::vector<std::string>{"045\xB0" "39'29\"N", "015\xB0" "39'29\"N", " 35\xB0" "39'29\"N"}));
}

}  // namespace
