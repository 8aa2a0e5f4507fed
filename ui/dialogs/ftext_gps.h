#pragma once
// The GPS text field dialog: a small pop-up at a cell that edits a date, a
// time, a latitude or longitude or a minute value in one masked field. The
// field has fixed digit (and hemisphere letter) positions between literals;
// typing overwrites in place and nothing is deleted but by the Delete key,
// which empties one position (an empty position counts as "0"). OK is
// enabled only while the text is valid. OK, or leaving the dialog, hands the
// text to the calling cell as its typed text (input source 2, caller capsule
// a cell of id 1); a text that is not valid hands back the value given at
// opening. Cancel, Escape and the destruction of the calling grid drop it.
#include <optional>
#include <string>

#include "ui/menus/popup_form.h"

class QKeyEvent;
class QLineEdit;
class cmcCellCapsule;

// Value formats. Dates are handed over as "yyyy/mm/dd" whatever order the
// field shows, times as "hh:nn:ss" or "hh:nn", the others as the field's text
// (the degree mark is the byte 0xB0).
enum : int {
    kGpsFormatDateYmd = 0,         // field "20yy/mm/dd"
    kGpsFormatDateMdy = 1,         // field "mm/dd/20yy"
    kGpsFormatDateDmy = 2,         // field "dd/mm/20yy"
    kGpsFormatTime = 3,            // "hh:nn:ss"
    kGpsFormatHourMinute = 4,      // "hh:nn"
    kGpsFormatLatDms = 5,          // " dd°mm'ss"N"
    kGpsFormatLonDms = 6,          // "ddd°mm'ss"E"
    kGpsFormatLatDmh = 7,          // " dd°mm.hh'N"
    kGpsFormatLonDmh = 8,          // "ddd°mm.hh'E"
    kGpsFormatLatDeg = 9,          // " dd.dddd°N"
    kGpsFormatLonDeg = 10,         // "ddd.dddd°E"
    kGpsFormatMinSec = 11,         // "mm'ss""
    kGpsFormatMinHundredths = 12,  // "mm.hh'"
    kGpsFormatDegFraction = 13,    // "0.dddd°"
};
// The degree mark of the dialog's texts.
constexpr char kGpsEditorDegree = '\xB0';

class cuiFTextGps : public cuiCellDialog {
public:
    // Builds and shows the dialog at the capsule's cell with the value text
    // of the format. A digit key code in the capsule (the dialog was opened by
    // typing it) fills the first position. Create with new: the dialog deletes
    // itself when its form is destroyed.
    cuiFTextGps(const cmcCellCapsule& capsule, const std::string& valueText, int format);

    QLineEdit* Edit() const { return edit_; }
    // The field as typed: its literals and characters, an empty position blank.
    const std::string& FieldText() const { return field_; }
    int Caret() const { return caret_; }
    // What a commit hands back when it is valid.
    std::string ResultText() const;

    // A key in the field (the form's dialog keys, Enter and Escape, come first).
    void OnFieldKey(QKeyEvent* event);

    // Date texts between the field's order and "yyyy/mm/dd" (formats 0..2;
    // "" for the others).
    static std::string ConvertDate(const std::string& text, int format, bool toValue);
    static std::string BlanksToZeros(std::string text);
    // Is the text (as ResultText builds it) a value of the format?
    static bool IsValidText(const std::string& text, int format);

private:
    // The text, or the value given at opening when the text is not valid.
    std::optional<std::string> Answer() const override;
    void Type(char c);
    void MoveCaret(int position);
    void ShowField();
    void UpdateOkButton();

    std::string valueText_;
    int format_;
    std::string mask_;  // per position: '#' a digit, 'L' a letter, else the literal
    std::string field_;
    int caret_ = 0;
    int homePos_ = 0;
    int lastPos_ = 0;
    QLineEdit* edit_ = nullptr;
};
