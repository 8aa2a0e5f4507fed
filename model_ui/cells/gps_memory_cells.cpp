#include "model_ui/cells/gps_memory_cells.h"

#include <cstring>
#include <string>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/gps.h"
#include "image/layout.h"
#include "model/indmain.h"
#include "model/list_records.h"
#include "model/main_ui.h"
#include "model_ui/editors/gps_editors.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/editor_keys.h"
#include "platform/msgbox.h"
#include "settings/msgbox.h"
#include "ui/dialogs/ftext_gps.h"

using namespace cell;

namespace {

constexpr int kNameWidth = layout::kNameLen;
constexpr int kFirstGroupNode = 253;  // tree node of group A

// GPS alarm choices of "GI_Sheet_Sel_GPS_Alarm" and the types they store.
constexpr int kAlarmThisMemory = 1;
constexpr int kAlarmAllMemories = 3;
constexpr int kAlarmFirstGroup = 4;  // (No Group), then A..Z
constexpr int kAlarmLastGroup = 30;
constexpr int kTypeGroup = 2;
constexpr int kTypeMemory = 3;

// The row's place in its group (the alarm's memory number, the row number).
int PositionInGroup(const stCellRun& run) { return run.index - run.group.first; }

void Commit(stCellRun& run) { run.record.WriteAndReread(); }

// Keys that start a memory on the empty row after the group's last one.
bool StartsEntry(int key)
{
    return key == editor::kKeySpace || key == editor::kKeyBackSpace || key == editor::kKeyEnter
           || key == editor::kKeyF2 || key == editor::kKeyImeStart || editor::KeyChar(key) != 0;
}

void ShowMemoryOverflow()
{
    cuiMainUi* ui = indMain::Instance().GetUi();
    ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr, cmcGTex::Instance().GetText("GI_AppMess_MemoryErr_Overflow"),
                      platform::kMbOk | platform::kMbIconStop);
}

// ---- row cells ---------------------------------------------------------------------------

void RowNumber(stCellRun& run)
{
    if (run.rowEmpty)
        run.capsule.displayText = cmcGTex::Instance().GetLine("GI_NewChTitle", 0);
    else
        run.capsule.displayText = std::to_string(PositionInGroup(run));
}

void Name(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    if (run.rowEmpty) {
        if (!StartsEntry(c.keyCode) || c.inputSource != 0)
            return;  // the empty row shows nothing
        if (GetGpsMemCount(run.image) >= layout::kGpsCount) {
            ShowMemoryOverflow();
            return;
        }
        if (!InsertGpsMemoryAndNotify(run.group.group, run.index))
            return;
        run.record.Read(kChGps, run.index);
    }
    std::string name = TrimRightBlanks(std::string(run.record.gpsName, kNameWidth));
    if (!EditTextCell(c, name, kNameWidth, run.result))
        return;
    TextToFixedField(reinterpret_cast<std::uint8_t*>(run.record.gpsName), kNameWidth, name, ' ');
    Commit(run);
}

// A date, time or position of the record in the GPS text field dialog.
void EditValue(stCellRun& run, std::uint8_t* value, const std::int16_t* utcOffset, int format)
{
    if (EditGpsValueCell(run.capsule, value, utcOffset, format, run.result))
        Commit(run);
}

// The date shows in the program's date order; the dialog always takes it as yyyy/mm/dd.
int DateFormat()
{
    switch (indMain::Instance().GetDateOrder()) {
    case 0: return kGpsFormatDateYmd;
    case 1: return kGpsFormatDateMdy;
    default: return kGpsFormatDateDmy;
    }
}

void Date(stCellRun& run)
{
    const std::int16_t offset = GetUtcOffsetSetting(run.image);
    EditValue(run, run.record.gpsDateTime, &offset, DateFormat());
}

void Time(stCellRun& run)
{
    const std::int16_t offset = GetUtcOffsetSetting(run.image);
    EditValue(run, run.record.gpsDateTime, &offset, kGpsFormatTime);
}

void Latitude(stCellRun& run) { EditValue(run, run.record.latitude, nullptr, GetLatitudeFormatCode(run.image)); }

void Longitude(stCellRun& run) { EditValue(run, run.record.longitude, nullptr, GetLongitudeFormatCode(run.image)); }

void Altitude(stCellRun& run)
{
    if (EditAltitudeCell(run.capsule, run.record.gpsAltitude, IsAltitudeInMetres(run.image), run.result))
        Commit(run);
}

// The alarm column marks the rows the GPS alarm watches; its list sets the alarm.
void Alarm(stCellRun& run)
{
    std::uint8_t* image = run.image;
    std::uint8_t& type = image[layout::kGpsAlarmType];
    std::uint8_t& group = image[layout::kGpsAlarmGroup];
    const int sheetGroup = run.group.group;
    std::uint32_t choice = static_cast<std::uint32_t>(GpsAlarmToSelIndex(type, group));
    if (EditSelectionCell(run.capsule, "GI_Sheet_Sel_GPS_Alarm", choice, run.result)) {
        int newType = 0, newGroup = 0;
        SelIndexToGpsAlarm(static_cast<int>(choice), &newType, &newGroup);
        type = static_cast<std::uint8_t>(newType);
        group = static_cast<std::uint8_t>(newType == kTypeGroup ? newGroup : newType == kTypeMemory ? sheetGroup : 0);
        SetGpsAlarmMemory(image, newType == kTypeMemory ? PositionInGroup(run) : 0);
        cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
        run.resultFlags |= kRedrawAll;
    }
    const int shown = GpsAlarmToSelIndex(type, group);
    const bool watched = shown == kAlarmAllMemories
                         || (shown >= kAlarmFirstGroup && shown <= kAlarmLastGroup && shown - kAlarmFirstGroup == sheetGroup)
                         || (shown == kAlarmThisMemory && group == sheetGroup && GetGpsAlarmMemory(image) == PositionInGroup(run));
    run.capsule.displayText.assign(1, watched ? '*' : ' ');
}

// ---- group names -------------------------------------------------------------------------

// Index g: the name of group A + g.
void GroupName(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const int g = run.index;
    if (g < 0 || g >= layout::kGpsGroupNameCount)
        return;
    std::uint8_t* field = run.image + layout::kGpsGroupNames + kNameWidth * g;
    std::string name = TrimRightBlanks(FixedFieldToText(field, kNameWidth, ' '));
    if (!EditTextCell(c, name, kNameWidth, run.result))
        return;
    TextToFixedField(field, kNameWidth, name, ' ');
    cmcEvMan::Instance().PostText(ev::SetTreeNodeText, 0, kFirstGroupNode + g, FormatGpsGroupLabel(run.image, g, 0));
    // A rename in the tree's label editor: the list sheets show the new name.
    if (!editor::HasGrid(c))
        cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

}  // namespace

void RegisterGpsMemoryCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_Gps_ChNo, &RowNumber);
    cases.Register(CL_Gps_Name, &Name);
    cases.Register(CL_Gps_Date, &Date);
    cases.Register(CL_Gps_Time, &Time);
    cases.Register(CL_Gps_Latitude, &Latitude);
    cases.Register(CL_Gps_Longitude, &Longitude);
    cases.Register(CL_Gps_Altitude, &Altitude);
    cases.Register(CL_Gps_Alarm, &Alarm);
    cases.Register(CL_Gps_Bank_Name, &GroupName);
}
