/*
 * Edits GPS dates, times and coordinates in a fixed-width masked field that drops down at a cell.
 * Each format maps through LayoutOf to a mask of digit ('#') and letter ('L') positions between
 * literal characters; field_ holds one byte per mask position and is the only text the dialog
 * edits. GpsField sends key presses to OnFieldKey, which overwrites positions through Type or
 * moves the caret within homePos_..lastPos_ + 1. After each change the line edit is redrawn from
 * field_ and the check that enables OK runs again. ResultText turns blanks into zeros and dates
 * into year/month/day order; IsValidText checks the result per format, and Answer falls back to
 * the original value text when that check fails.
 */
#include "ui/dialogs/ftext_gps.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

#include "catalog/cellobj.h"
#include "image/gps.h"
#include "ui/menus/popup_form.h"

namespace {

// Mask characters for a digit position and a letter (hemisphere) position; kEmpty marks an
// unfilled editable position in field_.
constexpr char kDigit = '#';
constexpr char kLetter = 'L';
constexpr char kEmpty = ' ';
constexpr int kFrame = 5;
constexpr int kButtonGap = 5;
constexpr int kFieldPointSize = 11;

// The field of a format: its positions, where the caret starts, where Home
// puts it (the caret's left limit) and the last position.
struct FieldLayout {
    const char* mask;
    int caret;
    int homePos;
};

// The degree mark is the byte 0xB0 ("\xB0" below).
const FieldLayout& LayoutOf(int format)
{
    // Indexed by format number; a format outside the table gets an empty mask with no positions.
    static const FieldLayout kLayouts[] = {
        {"20##/##/##", 2, 2},          {"##/##/20##", 0, 0},          {"##/##/20##", 0, 0},
        {"##:##:##", 0, 0},            {"##:##", 0, 0},               {" ##\xB0##'##\"L", 1, 1},
        {"###\xB0##'##\"L", 0, 0},     {" ##\xB0##.##'L", 1, 1},      {"###\xB0##.##'L", 0, 0},
        {" ##.####\xB0L", 1, 1},       {"###.####\xB0L", 0, 0},       {"##'##\"", 0, 0},
        {"##.##'", 0, 0},              {"0.####\xB0", 2, 0},
    };
    static const FieldLayout kNone = {"", 0, 0};
    return format >= 0 && format < static_cast<int>(std::size(kLayouts)) ? kLayouts[format] : kNone;
}

bool IsLatitudeFormat(int format)
{
    return format == kGpsFormatLatDms || format == kGpsFormatLatDmh || format == kGpsFormatLatDeg;
}

bool IsLongitudeFormat(int format)
{
    return format == kGpsFormatLonDms || format == kGpsFormatLonDmh || format == kGpsFormatLonDeg;
}

// The hemisphere letters a format takes, upper case.
bool IsHemisphere(char c, int format)
{
    if (IsLatitudeFormat(format))
        return c == 'N' || c == 'S';
    if (IsLongitudeFormat(format))
        return c == 'E' || c == 'W';
    return false;
}

// ASCII letters only; every other byte, the degree byte included, passes unchanged.
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Bytes from..to (1-based, inclusive) of the text; what lies past its end is missing.
std::string Columns(const std::string& text, std::size_t from, std::size_t to)
{
    // Example: Columns("12:34", 4, 5) is "34". A range starting past the end gives an empty text,
    // and one running past the end is cut short by substr.
    return from - 1 < text.size() ? text.substr(from - 1, to - from + 1) : std::string();
}

// The decimal number of a text of digits only; -1 (out of every range) otherwise.
long long Number(const std::string& text)
{
    // An empty text or any non-digit gives -1, which every caller's range check rejects; at most
    // 12 digits keeps n well inside long long.
    if (text.empty() || text.size() > 12)
        return -1;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool IsValidDate(const std::string& text)
{
    using namespace std::chrono;
    if (text.size() != 10 || text[4] != '/' || text[7] != '/')
        return false;
    const long long y = Number(text.substr(0, 4)), m = Number(text.substr(5, 2)), d = Number(text.substr(8, 2));
    if (y < 0 || m < 0 || d < 0)
        return false;
    // ok() rejects impossible days such as day 30 of month 2, and the day must also pass
    // IsDateTimeInRange.
    const year_month_day ymd{year{static_cast<int>(y)}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    return ymd.ok() && IsDateTimeInRange(sys_days(ymd));
}

bool IsValidTime(const std::string& text, bool withSeconds)
{
    const std::size_t length = withSeconds ? 8 : 5;
    // Example: "23:59:59" passes; "24:00:00" fails on the hour.
    if (text.size() != length || text[2] != ':' || (withSeconds && text[5] != ':'))
        return false;
    const long long h = Number(text.substr(0, 2)), m = Number(text.substr(3, 2));
    const long long s = withSeconds ? Number(text.substr(6, 2)) : 0;
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

bool IsEditable(char maskChar) { return maskChar == kDigit || maskChar == kLetter; }

// The field text as the screen shows it: an empty position as "_", the
// degree mark as the degree sign.
QString DisplayOf(const std::string& field, const std::string& mask)
{
    QString shown;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // Only editable positions show "_"; a literal space, such as the lead of some coordinate
        // masks, stays a space.
        const bool empty = c == kEmpty && i < mask.size() && IsEditable(mask[i]);
        shown += empty ? QChar(u'_') : QChar(char16_t(static_cast<unsigned char>(c)));  // Latin-1: 0xB0 is the degree sign
    }
    return shown;
}

}  // namespace

// ---- Texts ---------------------------------------------------------------------------------

std::string cuiFTextGps::ConvertDate(const std::string& text, int format, bool toValue)
{
    const auto c = [&](std::size_t from, std::size_t to) { return Columns(text, from, to); };
    switch (format) {
    // Value texts are YYYY/MM/DD. For month-day-year, toValue turns field MM/DD/YYYY into
    // YYYY/MM/DD and the other direction turns it back; year-month-day is the same either way.
    case kGpsFormatDateYmd: return c(1, 4) + "/" + c(6, 7) + "/" + c(9, 10);
    case kGpsFormatDateMdy: return toValue ? c(7, 10) + "/" + c(1, 2) + "/" + c(4, 5) : c(6, 7) + "/" + c(9, 10) + "/" + c(1, 4);
    case kGpsFormatDateDmy: return toValue ? c(7, 10) + "/" + c(4, 5) + "/" + c(1, 2) : c(9, 10) + "/" + c(6, 7) + "/" + c(1, 4);
    default: return {};
    }
}

std::string cuiFTextGps::BlanksToZeros(std::string text)
{
    // Blanks become zeros so a partly typed field still parses; for example, degrees " 45" become
    // "045".
    std::replace(text.begin(), text.end(), kEmpty, '0');
    return text;
}

bool cuiFTextGps::IsValidText(const std::string& text, int format)
{
    const auto n = [&](std::size_t from, std::size_t to) { return Number(Columns(text, from, to)); };
    switch (format) {
    case kGpsFormatDateYmd:
    case kGpsFormatDateMdy:
    case kGpsFormatDateDmy: return IsValidDate(text);
    case kGpsFormatTime: return IsValidTime(text, true);
    case kGpsFormatHourMinute: return IsValidTime(text, false);
    case kGpsFormatLatDms:
    case kGpsFormatLonDms:
    case kGpsFormatLatDmh:
    case kGpsFormatLonDmh: {
        // Columns 1-3 hold degrees, 5-6 minutes, 8-9 seconds or hundredths of a minute, and index
        // 10 the hemisphere. The combined number caps the whole angle: latitude 90°00'00" gives
        // 900000 and passes, while 90°00'01" gives 900001 and fails.
        const long long degrees = n(1, 3), minutes = n(5, 6), third = n(8, 9);
        const bool seconds = format == kGpsFormatLatDms || format == kGpsFormatLonDms;
        const long long limit = IsLatitudeFormat(format) ? 900000 : 1800000;
        return text.size() == 11 && degrees >= 0 && minutes >= 0 && third >= 0
               && degrees * 10000 + minutes * 100 + third <= limit && minutes < 60 && third < (seconds ? 60 : 100)
               && IsHemisphere(text[10], format);
    }
    case kGpsFormatLatDeg:
    case kGpsFormatLonDeg: {
        // Columns 1-3 hold degrees, 5-8 four decimals and index 9 the hemisphere; for example,
        // 180.0000 passes for longitude and 180.0001 does not.
        const long long degrees = n(1, 3), decimals = n(5, 8);
        const long long limit = format == kGpsFormatLatDeg ? 900000 : 1800000;
        return text.size() == 10 && degrees >= 0 && decimals >= 0 && decimals < 10000
               && degrees * 10000 + decimals <= limit && IsHemisphere(text[9], format);
    }
    case kGpsFormatMinSec: {
        // Minutes and seconds are joined: 00'05 gives 5, the smallest accepted, and 59'59 gives
        // 5959. The separate check keeps seconds below 60, so 10'75 fails even though 1075 lies in
        // range.
        const long long value = Number(Columns(text, 1, 2) + Columns(text, 4, 5));
        return value >= 5 && value <= 5959 && n(4, 5) < 60;
    }
    case kGpsFormatMinHundredths: {
        const long long value = Number(Columns(text, 1, 2) + Columns(text, 4, 5));
        // Example: 00.08 gives 8, the smallest accepted; 59.99 gives 5999.
        return value >= 8 && value <= 5999;
    }
    case kGpsFormatDegFraction: {
        // The leading digit and the four decimals are joined: 0.0014 gives 14 and 0.9999 gives
        // 9999.
        const long long value = Number(Columns(text, 1, 1) + Columns(text, 3, 6));
        return value >= 14 && value <= 9999;
    }
    default: return false;
    }
}

std::string cuiFTextGps::ResultText() const
{
    const std::string text = BlanksToZeros(field_);
    switch (format_) {
    case kGpsFormatDateYmd:
    case kGpsFormatDateMdy:
    case kGpsFormatDateDmy: return ConvertDate(text, format_, true);
    default: return text;  // the time fields write ':' whatever the locale's separator
    }
}

// ---- The dialog ----------------------------------------------------------------------------

namespace {

// The entry field: every key goes to the dialog, which types it into the mask.
class GpsField : public QLineEdit {
public:
    GpsField(QWidget* parent, cuiFTextGps* dialog) : QLineEdit(parent), dialog_(dialog)
    {
        // Context menu, drag and drop and input methods are off, so text reaches the field only as
        // key presses.
        setContextMenuPolicy(Qt::NoContextMenu);
        setDragEnabled(false);
        setAcceptDrops(false);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Tab and Back-tab move the focus as usual; no other key reaches the line edit.
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        dialog_->OnFieldKey(event);
    }

private:
    cuiFTextGps* dialog_;
};

}  // namespace

cuiFTextGps::cuiFTextGps(const cmcCellCapsule& capsule, const std::string& valueText, int format)
    : cuiCellDialog(capsule), valueText_(valueText), format_(format)
{
    const FieldLayout& layout = LayoutOf(format);
    mask_ = layout.mask;
    caret_ = layout.caret;
    homePos_ = layout.homePos;
    // Index of the last mask position, or 0 for an empty mask.
    lastPos_ = std::max(static_cast<int>(mask_.size()) - 1, 0);

    // The value's characters at their positions; a text that does not fit the
    // mask (a position not set) leaves every position empty.
    const std::string shown = format <= kGpsFormatDateDmy ? ConvertDate(valueText, format, false) : valueText;
    field_.assign(mask_.size(), kEmpty);
    // fits requires equal lengths and every literal in its place; the && means shown[i] is read
    // only when the lengths match. An editable position whose character does not suit it just
    // stays empty without clearing the rest.
    bool fits = shown.size() == mask_.size();
    for (std::size_t i = 0; i < mask_.size(); ++i) {
        const char m = mask_[i];
        if (IsEditable(m)) {
            const char c = i < shown.size() ? ToUpper(shown[i]) : kEmpty;
            if (m == kDigit ? c >= '0' && c <= '9' : IsHemisphere(c, format))
                field_[i] = c;
        } else {
            field_[i] = m;
            fits = fits && shown[i] == m;
        }
    }
    if (!fits)
        for (std::size_t i = 0; i < mask_.size(); ++i)
            if (IsEditable(mask_[i]))
                field_[i] = kEmpty;
    // Opened by typing a digit: it fills the first position.
    const int key = capsule.keyCode;
    // Example: year-month-day opens with the caret at 2, a digit position; typing 7 puts it there
    // and moves the caret to 3.
    if (key >= '0' && key <= '9' && caret_ < static_cast<int>(mask_.size()) && mask_[caret_] == kDigit) {
        field_[caret_] = static_cast<char>(key);
        ++caret_;
    }

    auto* outer = new QVBoxLayout(form_);
    outer->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    outer->setSpacing(kFrame);
    edit_ = new GpsField(form_, this);
    QFont font = edit_->font();
    font.setPointSize(kFieldPointSize);
    edit_->setFont(font);
    outer->addWidget(edit_);

    // MakeButtons must run before ok_ and cancel_ are added to the row.
    MakeButtons(form_);
    auto* row = new QHBoxLayout();
    row->setSpacing(kButtonGap);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    outer->addLayout(row);
    form_->adjustSize();

    // OK checks the text again on click rather than relying on its enabled state.
    QObject::connect(ok_, &QPushButton::clicked, form_, [this] {
        if (IsValidText(ResultText(), format_))
            Commit();
    });
    // A click in the field puts the caret within the editable positions.
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, form_, [this](int, int position) {
        // Moves made by ShowField and MoveCaret never arrive here, since they block the edit's
        // signals; only moves the user makes, such as a click, are clamped.
        if (position != caret_)
            MoveCaret(position);
    });
    ShowField();
    UpdateOkButton();
    Show(capsule, edit_);
}

void cuiFTextGps::ShowField()
{
    // Blocking keeps setText and setCursorPosition from firing cursorPositionChanged back into
    // MoveCaret.
    const QSignalBlocker quiet(edit_);
    edit_->setText(DisplayOf(field_, mask_));
    edit_->setCursorPosition(caret_);
}

void cuiFTextGps::MoveCaret(int position)
{
    // Example: with homePos_ 1 and an 11-position mask the caret stays within 1..11; position 11
    // lies after the last character, where End puts it.
    caret_ = std::clamp(position, homePos_, lastPos_ + 1);
    const QSignalBlocker quiet(edit_);
    edit_->setCursorPosition(caret_);
}

void cuiFTextGps::UpdateOkButton() { ok_->setEnabled(IsValidText(ResultText(), format_)); }

void cuiFTextGps::Type(char c)
{
    // Literals are stepped over; the character goes to the next position of its kind.
    int p = caret_;
    // Example: in hour-minute with the caret at 2 (the ':'), a digit goes to position 3 and the
    // caret moves to 4. A digit meeting a letter position, or a letter meeting a digit position,
    // is dropped without moving the caret.
    while (p <= lastPos_ && p < static_cast<int>(mask_.size()) && !IsEditable(mask_[p]))
        ++p;
    // At or past the end nothing is typed, so a full field never grows.
    if (p > lastPos_ || p >= static_cast<int>(mask_.size()))
        return;
    const bool digit = c >= '0' && c <= '9';
    if (mask_[p] != (digit ? kDigit : kLetter))
        return;
    field_[p] = c;
    caret_ = p + 1;
    ShowField();
    UpdateOkButton();
}

void cuiFTextGps::OnFieldKey(QKeyEvent* event)
{
    switch (event->key()) {
    // MoveCaret clamps Left at homePos_ and End at lastPos_ + 1.
    case Qt::Key_Home: MoveCaret(homePos_); return;
    case Qt::Key_End: MoveCaret(lastPos_ + 1); return;
    case Qt::Key_Left: MoveCaret(caret_ - 1); return;
    case Qt::Key_Right:
        // Right stops on the last position; only End goes past it.
        if (caret_ < lastPos_)
            MoveCaret(caret_ + 1);
        return;
    case Qt::Key_Delete:
        // Delete blanks the position under the caret without moving it or shifting the rest; on a
        // literal or past the end it does nothing.
        if (caret_ <= lastPos_ && caret_ < static_cast<int>(mask_.size())
            && IsEditable(mask_[caret_])) {
            field_[caret_] = kEmpty;
            ShowField();
            UpdateOkButton();
        }
        return;
    default: break;
    }
    const QString text = event->text();
    if (text.size() != 1)
        return;
    // Lower-case hemisphere letters are accepted by upper-casing. A letter that is not a
    // hemisphere of this format, or any letter in a format without one, is dropped.
    const char c = ToUpper(text[0].toLatin1());
    if (c >= '0' && c <= '9')
        Type(c);
    else if (IsHemisphere(c, format_))
        Type(c);
    // Every other character (Backspace included) is dropped: positions are overwritten in place.
}

std::optional<std::string> cuiFTextGps::Answer() const
{
    const std::string text = ResultText();
    // An invalid field does not drop the answer: the cell gets back its original value text
    // unchanged.
    return IsValidText(text, format_) ? text : valueText_;
}
