/*
 * Cell handlers for the GPS part of the set-mode sheet, each reading and writing the radio image
 * at fixed addresses. Covered are the GPS alarm, the NMEA sentences sent and logged, D-PRS
 * symbols, fixed-length texts, the UTC offset, positions, motions and the alarm area. Each handler
 * runs an editor on a copy of the stored value and writes it back only when the editor reports a
 * change and the value passes the handler's own checks. Some cells depend on others, such as alarm
 * memory on the alarm group and comment room on extensions and altitudes, so those edits redraw
 * the whole sheet. Tables of cell ids drive both lookup and registration.
 */
#include "model_ui/setmode/gps_setmode_cells.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "image/gps.h"
#include "image/layout.h"
#include "model_ui/editors/bitmask_editor.h"
#include "model_ui/editors/gps_editors.h"
#include "model_ui/editors/numeric_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/editors/value_tables.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/setmode/setmode_cells.h"

using namespace cell;

namespace {

// The GPS alarm: what it watches, the group it watches (its meaning depends
// on the type) and the memory inside that group.
constexpr int kAlarmType = layout::kGpsAlarmType;
constexpr int kAlarmGroup = layout::kGpsAlarmGroup;
constexpr int kAlarmOff = 0;
constexpr int kAlarmRx = 1;
constexpr int kAlarmGroupType = 2;
constexpr int kAlarmMemoryType = 3;
// Returned by GetFirstUsedGpsGroup when no GPS group holds a memory.
constexpr int kNoUsedGpsGroup = 0xFFFF;
constexpr int kGpsMemoryCount = 300;

// The NMEA sentences: six flags sent, one mask logged.
constexpr int kTxSentenceFlags = layout::kGpsSentenceFlags;
constexpr int kLogSentenceMask = 0x3CA5A;
constexpr int kGsvMaskBit = 0x20;    // GSV in a sentence mask
constexpr int kGsvPickerBit = 0x04;  // GSV among the transmit picker's items
constexpr int kPickerShift = 3;      // the other five stand three bits up
constexpr int kNoSentenceCode = 255;

// D-PRS symbols: two characters, a table (or overlay) and a symbol.
constexpr int kSymbolOther = kSymbolCodeCount;  // the list's "Other" item
constexpr int kSymbolNotFound = 255;

// Comments: a data extension takes 7 characters of the 43, an altitude 8.
constexpr int kCommentWidth = 43;
constexpr int kExtensionLength = 7;
constexpr int kAltitudeLength = 8;
constexpr std::uint32_t kNoAltitude = 0x7FFFFFFF;
constexpr int kPositionExtension = 0x3CBC6;
constexpr int kPositionAltitudeOn = 0x3CBCC;
constexpr int kObjectExtension = 0x3CC14;
constexpr int kObjectAltitude = 0x3CC0C;
constexpr int kItemExtension = 0x3CC62;
constexpr int kItemAltitude = 0x3CC5A;

// ---- GPS alarm ----------------------------------------------------------------------

void ShowDashes(stCellRun& run) { run.capsule.displayText = "--"; }

// Changing the type rewrites the group byte and resets the memory to 0. Group 0 is stored for
// types other than memory.
void AlarmType(stCellRun& run)
{
    std::uint8_t* image = run.image;
    std::uint32_t value = image[kAlarmType];
    // Nothing happens when the editor made no change or chose the type already stored.
    if (!EditSelectionCell(run.capsule, "GI_Sheet_Sel_Common_Gps_Alarm_Type", value, run.result) ||
        value == image[kAlarmType])
        return;
    // Redrawn before the checks, because the group and memory cells change with the type.
    RedrawWholeSheet(run);
    int group = 0;
    if (value == kAlarmMemoryType) {
        group = GetFirstUsedGpsGroup(image);
        // The memory type is refused when no group holds a memory; the old type, group and memory
        // stay.
        if (group == kNoUsedGpsGroup)
            return;  // no memory to watch
    }
    image[kAlarmType] = static_cast<std::uint8_t>(value);
    image[kAlarmGroup] = static_cast<std::uint8_t>(group);
    SetGpsAlarmMemory(image, 0);
}

// The group cell's list and rules follow the stored alarm type.
void AlarmGroup(stCellRun& run)
{
    std::uint8_t* image = run.image;
    std::uint32_t value = image[kAlarmGroup];
    switch (image[kAlarmType]) {
    case kAlarmOff:
    // Off and RX watch no group, so the cell shows dashes and takes no edit.
    case kAlarmRx: ShowDashes(run); return;
    case kAlarmGroupType:
        if (EditSelectionCell(run.capsule, "GI_Sheet_Sel_Common_Gps_Alarm_Bank_Group", value, run.result)) {
            image[kAlarmGroup] = static_cast<std::uint8_t>(value);
            // A new group invalidates the memory index, so the index returns to 0.
            SetGpsAlarmMemory(image, 0);
        }
        return;
    case kAlarmMemoryType:
        // Only a group that holds memories can be watched.
        if (EditSelectionCell(run.capsule, "GI_Sheet_Sel_Common_Gps_Alarm_Bank_CH", value, run.result) &&
            value != image[kAlarmGroup] && GetGpsGroupCount(image, static_cast<int>(value)) != 0) {
            image[kAlarmGroup] = static_cast<std::uint8_t>(value);
            SetGpsAlarmMemory(image, 0);
            RedrawWholeSheet(run);
        }
        return;
    // Unknown type values leave the cell as the capsule has it.
    default: return;
    }
}

void AlarmMemory(stCellRun& run)
{
    std::uint8_t* image = run.image;
    if (image[kAlarmType] != kAlarmMemoryType) {
        ShowDashes(run);
        return;
    }
    std::int32_t n = GetGpsAlarmMemory(image);
    // The editor allows 0..299, but only an index below the group's memory count is stored; in a
    // group of 12, 11 is kept and 12 is dropped.
    if (EditIntRangeCell(run.capsule, n, 0, kGpsMemoryCount - 1, run.result) &&
        n < GetGpsGroupCount(image, image[kAlarmGroup]))
        SetGpsAlarmMemory(image, n);
}

// ---- NMEA sentences -------------------------------------------------------------------

void TxSentences(stCellRun& run)
{
    // The transmit picker's bit order differs from the packed mask, so the value is mapped on the
    // way in and on the way out.
    std::uint8_t* flags = run.image + kTxSentenceFlags;
    const int mask = PackSentenceFlags(flags);
    // Each mask bit moves three places up, and GSV is also shown at picker bit 0x04. Mask 0x21
    // becomes 0x108 | 0x04 = 0x10C.
    std::int32_t value = mask << kPickerShift;
    if (mask & kGsvMaskBit)
        value |= kGsvPickerBit;
    if (EditBitMaskCell(run.capsule, value, 1, 6, kBitsStyleGpsTx, "GI_Sheet_FBitsR_GpsTxSentence", run.result)) {
        // Masking with 0x1F drops GSV's shifted copy, so only picker bit 0x04 decides GSV. 0x10C
        // gives 0x01, then 0x21.
        int next = (value >> kPickerShift) & (kGsvMaskBit - 1);
        if (value & kGsvPickerBit)
            next |= kGsvMaskBit;
        // Only a combination the radio can send.
        if (next > 0 && next < 64 && GetSentenceCode(next) != kNoSentenceCode && next != mask) {
            UnpackSentenceFlags(next, flags);
            // FixGpsSentenceState reports when it changed other state, and only then is the sheet
            // redrawn.
            if (FixGpsSentenceState(run.image))
                RedrawWholeSheet(run);
        }
    }
    // The cell's text names the sentences of `mask`.
    run.capsule.displayText = GetSentenceText(mask);
}

void LogSentences(stCellRun& run)
{
    // The log mask is one byte, taken and stored as is.
    std::int32_t value = run.image[kLogSentenceMask];
    // At least one sentence stays logged.
    if (EditBitMaskCell(run.capsule, value, 1, 4, kBitsStyleGpsLog, "GI_Sheet_FBitsR_GpsLogSentence", run.result) &&
        (value & 0xFF) != 0)
        run.image[kLogSentenceMask] = static_cast<std::uint8_t>(value);
}

// ---- D-PRS symbols ------------------------------------------------------------------

// The two characters of a symbol cell: the four position symbols, the
// object's, the item's and the weather report's.
std::uint8_t* SymbolField(std::uint8_t* image, int cellId)
{
    // Any other id, including the first position symbol's pair, maps to the first position
    // symbol's field.
    switch (cellId) {
    case CL_Common_AprsSymbolSel_2:
    case CL_Common_AprsSymbolEdit_2: return image + 0x3CB13;
    case CL_Common_AprsSymbolSel_3:
    case CL_Common_AprsSymbolEdit_3: return image + 0x3CB15;
    case CL_Common_AprsSymbolSel_4:
    case CL_Common_AprsSymbolEdit_4: return image + 0x3CB17;
    case CL_Common_ObjSymbol:
    case CL_Common_ObjSymbolEdit: return image + 0x3CBD7;
    case CL_Common_ItmSymbol:
    case CL_Common_ItmSymbolEdit: return image + 0x3CC25;
    case CL_Common_WxSymbol:
    case CL_Common_WxSymbolEdit: return image + 0x3CC6A;
    default: return image + 0x3CB11;
    }
}

void SymbolChoice(stCellRun& run)
{
    std::uint8_t* field = SymbolField(run.image, run.cellId);
    // A code not in the list is shown as the list's Other item.
    int n = FindSymbolCode(reinterpret_cast<const char*>(field), true);
    if (n == kSymbolNotFound)
        n = kSymbolOther;
    std::uint32_t value = static_cast<std::uint32_t>(n);
    if (EditSelectionCell(run.capsule, "GI_Sheet_Sel_Common_APRS_Symbol", value, run.result)) {
        n = static_cast<int>(value);
        // A listed item copies its two characters, while Other writes one fixed two-character
        // code.
        if (const char* code = n < kSymbolOther ? GetSymbolCodeAt(n) : nullptr)
            std::memcpy(field, code, 2);
        else
            std::memcpy(field, "/\"", 2);
        RedrawWholeSheet(run);  // the symbol's edit cell shows the new code
    }
    // An overlay character is part of the symbol: it is named beside it.
    if (n < kSymbolOther && IsOverlayChar(field[0]) && std::memcmp(field, "IY", 2) != 0) {
        char overlay[8];
        std::snprintf(overlay, sizeof overlay, " (%c)", field[0]);
        run.capsule.displayText += overlay;
    }
}

void SymbolCode(stCellRun& run)
{
    std::uint8_t* field = SymbolField(run.image, run.cellId);
    std::string text = FixedFieldToText(field, 2, ' ');
    // Only an edit that leaves exactly two characters goes on.
    if (!EditTextCell(run.capsule, text, 2, run.result) || text.size() != 2)
        return;
    // The first character is mapped first and must then be a table character; the second must be a
    // permitted symbol. Either failing leaves the field unchanged.
    const int table = ToSymbolOverlayChar(static_cast<unsigned char>(text[0]));
    const int symbol = static_cast<unsigned char>(text[1]);
    if (!IsSymbolTableChar(table) || !IsPermittedSymbolChar(symbol))
        return;
    field[0] = static_cast<std::uint8_t>(table);
    field[1] = static_cast<std::uint8_t>(symbol);
    // The matching choice cell shows the new symbol after the redraw.
    RedrawWholeSheet(run);
}

// ---- fixed-length texts -------------------------------------------------------------

struct stTextField {
    // The cell showing the field, its offset in the image, its length in bytes and the byte that
    // pads unused positions.
    int cellId;
    int address;
    int width;
    std::uint8_t pad;
};

// Each row is registered to FixedText and found again by its cell id. The seven comments are 43
// wide, the unproto address and message code are blank- or 0xFF-padded, and the names are 9 bytes.
constexpr stTextField kTextFields[] = {
    {CL_Common_UnprotoAddress, layout::kFixedTextField, layout::kFixedTextFieldLen, 0xFF},
    {CL_Common_GPS_Message_Code, 0x3CAC2, 20, ' '},
    {CL_Common_AprsComment_1, 0x3CB1A, 43, 0xFF},
    {CL_Common_AprsComment_2, 0x3CB45, 43, 0xFF},
    {CL_Common_AprsComment_3, 0x3CB70, 43, 0xFF},
    {CL_Common_AprsComment_4, 0x3CB9B, 43, 0xFF},
    {CL_Common_ObjComment, 0x3CBD9, 43, 0xFF},
    {CL_Common_ItmComment, 0x3CC27, 43, 0xFF},
    {CL_Common_WxComment, 0x3CC6C, 43, 0xFF},
    {CL_Common_ObjName, 0x3CBCD, 9, 0xFF},
    {CL_Common_ItmName, 0x3CC1B, 9, 0xFF},
};

// Linear search returning the first row for the id, or null, in which case FixedText does nothing.
const stTextField* FindTextField(int cellId)
{
    for (const stTextField& f : kTextFields)
        if (f.cellId == cellId)
            return &f;
    return nullptr;
}

// What the radio sends of a comment: 43 characters less what the report's
// data extension and altitude take. The rest is drawn in grey.
int CommentLength(const std::uint8_t* image, int cellId)
{
    // Position comments test an altitude flag byte, while objects and items test whether their
    // altitude differs from kNoAltitude.
    int extension = -1;
    bool altitude = false;
    switch (cellId) {
    case CL_Common_AprsComment_1:
    case CL_Common_AprsComment_2:
    case CL_Common_AprsComment_3:
    case CL_Common_AprsComment_4:
        extension = kPositionExtension;
        altitude = image[kPositionAltitudeOn] != 0;
        break;
    case CL_Common_ObjComment:
        extension = kObjectExtension;
        altitude = GetBe32(image + kObjectAltitude) != kNoAltitude;
        break;
    case CL_Common_ItmComment:
        extension = kItemExtension;
        altitude = GetBe32(image + kItemAltitude) != kNoAltitude;
        break;
    // The weather comment and any other id keep all 43 characters.
    default: return kCommentWidth;
    }
    // With both an extension and an altitude, 43 - 7 - 8 = 28 characters are sent.
    return kCommentWidth - (image[extension] != 0 ? kExtensionLength : 0) - (altitude ? kAltitudeLength : 0);
}

void FixedText(stCellRun& run)
{
    const stTextField* f = FindTextField(run.cellId);
    if (!f)
        return;
    std::uint8_t* field = run.image + f->address;
    std::string text = FixedFieldToText(field, f->width, f->pad);
    if (EditTextCell(run.capsule, text, f->width, run.result))
        TextToFixedField(field, f->width, text, f->pad);
    // Chosen by width, so only the 43-byte comments mark where the sent part ends.
    if (f->width == kCommentWidth)
        run.capsule.normalColorLength = CommentLength(run.image, run.cellId);
}

// ---- UTC offset ---------------------------------------------------------------------

void UtcOffset(stCellRun& run)
{
    // The offset is signed minutes stored big-endian; -300 is stored as 0xFED4 and read back as
    // -300 through the int16 cast.
    auto minutes = static_cast<std::int16_t>(GetBe16(run.image + layout::kUtcOffset));
    if (EditUtcOffsetCell(run.capsule, minutes, run.result, false))
        PutBe16(run.image + layout::kUtcOffset, static_cast<std::uint16_t>(minutes));
}

// ---- positions, altitudes, courses and speeds --------------------------------------

constexpr int kGpsSelect = 0x3CA06;  // 3: the manual position is used
constexpr int kGpsSelectManual = 3;
constexpr int kAlarmArea = 0x3CAB2;  // the middle two bytes of a minute-only value
constexpr int kSpeedUnit = 0x3CA0C;
constexpr int kExtensionCourseSpeed = 1;

enum class PositionPart { Latitude, Longitude, Altitude };

// The manual position (grey unless it is used), the object's and the item's.
const struct {
    int cellId;
    int address;
    PositionPart part;
    bool manual;
} kPositionFields[] = {
    {CL_Common_ManualPosLat, 0x3CAB6, PositionPart::Latitude, true},
    {CL_Common_ManualPosLon, 0x3CABA, PositionPart::Longitude, true},
    {CL_Common_ManualPosAlt, 0x3CABE, PositionPart::Altitude, true},
    {CL_Common_ObjPosLat, 0x3CC04, PositionPart::Latitude, false},
    {CL_Common_ObjPosLon, 0x3CC08, PositionPart::Longitude, false},
    {CL_Common_ObjPosAlt, kObjectAltitude, PositionPart::Altitude, false},
    {CL_Common_ItmPosLat, 0x3CC52, PositionPart::Latitude, false},
    {CL_Common_ItmPosLon, 0x3CC56, PositionPart::Longitude, false},
    {CL_Common_ItmPosAlt, kItemAltitude, PositionPart::Altitude, false},
};

void Position(stCellRun& run)
{
    std::uint8_t* image = run.image;
    for (const auto& f : kPositionFields) {
        if (f.cellId != run.cellId)
            continue;
        // The manual position is greyed while another source is selected, but it can still be
        // edited.
        if (f.manual && image[kGpsSelect] != kGpsSelectManual)
            SetCellFontSilver(run.capsule);
        std::uint8_t* field = image + f.address;  // the editor writes a position in place
        if (f.part == PositionPart::Latitude) {
            EditGpsValueCell(run.capsule, field, nullptr, GetLatitudeFormatCode(image), run.result);
        } else if (f.part == PositionPart::Longitude) {
            EditGpsValueCell(run.capsule, field, nullptr, GetLongitudeFormatCode(image), run.result);
        } else {
            // Altitude is a signed 32-bit big-endian value; the edit is stored only when the
            // editor reports a change.
            auto altitude = static_cast<std::int32_t>(GetBe32(field));
            if (!EditAltitudeCell(run.capsule, altitude, IsAltitudeInMetres(image), run.result))
                return;
            PutBe32(field, static_cast<std::uint32_t>(altitude));
            // The room of the object's and item's comments depends on it.
            if (!f.manual)
                RedrawWholeSheet(run);
        }
        return;
    }
}

// Course and speed of the object and the item: grey unless their report carries them.
const struct {
    int cellId;
    int address;
    int extension;
    bool speed;
} kMotionFields[] = {
    {CL_Common_ObjCourse, 0x3CC10, kObjectExtension, false},
    {CL_Common_ObjSpd, 0x3CC12, kObjectExtension, true},
    {CL_Common_ItmCourse, 0x3CC5E, kItemExtension, false},
    {CL_Common_ItmSpd, 0x3CC60, kItemExtension, true},
};

void Motion(stCellRun& run)
{
    std::uint8_t* image = run.image;
    for (const auto& f : kMotionFields) {
        if (f.cellId != run.cellId)
            continue;
        // Course and speed are greyed unless the report's extension byte selects course and speed;
        // they remain editable.
        if (image[f.extension] != kExtensionCourseSpeed)
            SetCellFontSilver(run.capsule);
        std::int32_t value = GetBe16(image + f.address);
        // The speed editor takes the stored unit byte; both values are 16-bit big-endian.
        const bool changed = f.speed ? EditSpeedCell(run.capsule, value, image[kSpeedUnit], run.result)
                                     : EditCourseCell(run.capsule, value, run.result);
        if (changed)
            PutBe16(image + f.address, static_cast<std::uint32_t>(value));
        return;
    }
}

void AlarmArea(stCellRun& run)
{
    std::uint8_t* image = run.image;
    // Only two bytes are stored, so they are placed in the middle of a four-byte value with zero
    // outer bytes for the GPS editor. After an edit, only the middle bytes are written back.
    std::uint8_t value[4] = {0, image[kAlarmArea], image[kAlarmArea + 1], 0};
    if (!EditGpsValueCell(run.capsule, value, nullptr, GetAlarmAreaFormatCode(image), run.result))
        return;
    image[kAlarmArea] = value[1];
    image[kAlarmArea + 1] = value[2];
}

}  // namespace

void RegisterGpsSetModeCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_Common_GPSAlarmType, &AlarmType);
    cases.Register(CL_Common_GPSAlarmBank, &AlarmGroup);
    cases.Register(CL_Common_AlarmCH, &AlarmMemory);
    cases.Register(CL_Common_GPS_ControlMode, &TxSentences);
    cases.Register(CL_Common_GpsLogSentence, &LogSentences);
    // The first position symbol's cells reach SymbolField's default field.
    for (int id : {CL_Common_AprsSymbolSel_1, CL_Common_AprsSymbolSel_2, CL_Common_AprsSymbolSel_3,
                   CL_Common_AprsSymbolSel_4, CL_Common_ObjSymbol, CL_Common_ItmSymbol, CL_Common_WxSymbol})
        cases.Register(id, &SymbolChoice);
    for (int id :
         {CL_Common_AprsSymbolEdit_1, CL_Common_AprsSymbolEdit_2, CL_Common_AprsSymbolEdit_3,
          CL_Common_AprsSymbolEdit_4, CL_Common_ObjSymbolEdit, CL_Common_ItmSymbolEdit, CL_Common_WxSymbolEdit})
        cases.Register(id, &SymbolCode);
    // Registering from the tables means a new row is registered with its handler.
    for (const stTextField& f : kTextFields)
        cases.Register(f.cellId, &FixedText);
    cases.Register(CL_Common_UTCOffset, &UtcOffset);
    for (const auto& f : kPositionFields)
        cases.Register(f.cellId, &Position);
    for (const auto& f : kMotionFields)
        cases.Register(f.cellId, &Motion);
    cases.Register(CL_Common_AlarmArea1, &AlarmArea);
}
