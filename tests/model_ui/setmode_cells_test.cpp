// The set-mode cells through the cell hub: every row of the table edits the
// field the radio's set mode keeps it in, with its list or number editor, and
// nothing else; the variants by destination, language and units; the bit
// fields that share a byte; the follow-ups and the grey rules.
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "catalog/cellnames.h"
#include "catalog/gtex.h"
#include "image/layout.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "model_ui/setmode/setmode_table.h"
#include "platform/locale.h"
#include "setmode_fixture.h"
#include "setmode_waiting.h"
#include "ui/grid/recording_canvas.h"

namespace {

using namespace cell;

// The set-mode cells as the radio keeps them: cell, field (address, bytes
// chosen by the cell's index, bit), and the list key or the number editor
// ("number LO HI OFFSET", "hex LO HI", "picker LO HI OFFSET"); null for the
// cells with a case of their own. Lists are those of destination 0 on an
// English system with metric units.
struct Expected {
    // Catalog name of the cell; the table test turns it into an id with GetCellIdByName and uses
    // it as the trace label, so a misspelt name fails there.
    const char* cell;
    // First byte of the field in the image. It is -1 only on rows whose editor is null; those rows
    // never read it.
    int address;
    // Number of cell indices. Index i edits the byte at address + i, so CL_Common_Wx_Ch with 2
    // covers 0x3E932 and 0x3E933. With 0 the per-index loop runs no times.
    int count;
    // -1 means the whole byte is the field. Otherwise it is the one bit of the byte at address
    // that the cell owns, and Store and the read-back touch only that bit; for example, 6 and 7
    // share 0x3CAA4.
    int bit;
    // If sscanf reads at least three fields this is a range editor: number, hex or picker, then
    // LO, HI and an optional OFFSET that stays 0 when left out. A one-word string is a catalog
    // list key. Null marks a row whose field is SetModeField::Own.
    const char* editor;
};

// Must hold one entry per row of SetModeTable(). The table test asserts 263 entries and the same
// size as the table, so adding a set-mode row means adding its entry here.
const Expected kExpected[] = {
    {"CL_Common_RxBass", 0x3CA13, 1, -1, "GI_Sheet_Sel_Common_ToneControl"},
    {"CL_Common_RxTreble", 0x3CA14, 1, -1, "GI_Sheet_Sel_Common_ToneControl"},
    {"CL_Common_RxBassBoost", 0x3CA15, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_TxBass", 0x3CA16, 1, -1, "GI_Sheet_Sel_Common_ToneControl"},
    {"CL_Common_TxTreble", 0x3CA17, 1, -1, "GI_Sheet_Sel_Common_ToneControl"},
    {"CL_Common_Auto_Reply", 0x3C9C5, 1, -1, "GI_Sheet_Sel_Common_AutoReply"},
    {"CL_Common_DV_Auto_Tx", 0x3C9C6, 1, -1, "GI_Sheet_Sel_Common_DvDataTX"},
    {"CL_Common_FastData", 0x3CA4F, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_FastData_GPSSpd", 0x3CA51, 1, -1, "GI_Sheet_Sel_Common_FastData_GPSSpd"},
    {"CL_Common_FastData_PTTDelay", 0x3CA50, 1, -1, "GI_Sheet_Sel_Common_FastData_PTTDelay"},
    {"CL_Common_Digital_Monitor", 0x3C9C7, 1, -1, "GI_Sheet_Sel_Common_DigiMoni"},
    {"CL_Common_Digital_RPT_Set", 0x3C9C8, 1, -1, "GI_Sheet_Sel_Common_DigiRpt"},
    {"CL_Common_DV_Auto_Detect", 0x3C9D3, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RxRecord", 0x3C9D4, 1, -1, "GI_Sheet_Sel_Common_RxRecord"},
    {"CL_Common_RxCs_Key", 0x3CA5B, 1, -1, "GI_Sheet_Sel_Common_RxCs_Key"},
    {"CL_Common_RX_CallSign_Disp", 0x3C9E7, 1, -1, "GI_Sheet_Sel_Common_RxCallDisp"},
    {"CL_Common_RxPos_Indic", 0x3C9E9, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RXPos_Disp", 0x3C9EA, 1, -1, "GI_Sheet_Sel_Common_RxPos_Disp"},
    {"CL_Common_RxPos_Disp_Timer", 0x3C9EB, 1, -1, "GI_Sheet_Sel_Common_RXPos_Disp_Tm"},
    {"CL_Common_ReplyPosDisp", 0x3CA2B, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RxPic_Indic", 0x3CA79, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RxBackLight", 0x3C9EC, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_TX_CallSign_Disp", 0x3C9E8, 1, -1, "GI_Sheet_Sel_Common_TXCallDisp"},
    {"CL_Common_RXHis_CsName_Chg", 0x3CA52, 1, -1, "GI_Sheet_Sel_Common_RXHis_CsName_Chg"},
    {"CL_Common_Standby_Beep", 0x3C9F6, 1, -1, "GI_Sheet_Sel_Common_Standby_Beep"},
    {"CL_Common_EmrAfLevel", 0x3C9FA, 1, -1, "number 0 39 0"},
    {"CL_Common_Gateway_Connection", 0x3CA6E, 1, -1, "GI_Sheet_Sel_Common_Gateway_Connection"},
    {"CL_Common_TxPic", -1, 0, -1, nullptr},
    {"CL_Common_TxPicSize", 0x3CA6F, 1, -1, "GI_Sheet_Sel_PicSize"},
    {"CL_Common_TxPicQty", 0x3CA70, 1, -1, "GI_Sheet_Sel_PicQty"},
    {"CL_Common_TxPicReceiver", -1, 0, -1, nullptr},
    {"CL_Common_GPS_Select", 0x3CA06, 1, -1, "GI_Sheet_Sel_Common_GPS_Select"},
    {"CL_Common_ManualPosLat", -1, 0, -1, nullptr},
    {"CL_Common_ManualPosLon", -1, 0, -1, nullptr},
    {"CL_Common_ManualPosAlt", -1, 0, -1, nullptr},
    {"CL_Common_PosRxSel", 0x3CA04, 1, -1, "GI_Sheet_Sel_Common_GPS_PosRxSel"},
    {"CL_Common_CompassDirection", 0x3CA03, 1, -1, "GI_Sheet_Sel_Common_Compass"},
    {"CL_Common_GPS_Out", 0x3C9FD, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_GPS_SBAS", 0x3C9FE, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_GPS_GLONASS", 0x3C9FF, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_GPS_IntPSave", 0x3CA00, 1, -1, "GI_Sheet_Sel_Common_GPS_IntPSave"},
    {"CL_Common_GPS_SateInfoOut", 0x3CA01, 1, -1, "GI_Sheet_Sel_Common_GPS_SateInfoOut"},
    {"CL_Common_AlarmArea1", -1, 0, -1, nullptr},
    {"CL_Common_AlarmArea2", 0x3CA02, 1, -1, "GI_Sheet_Sel_Common_POS_Area2"},
    {"CL_Common_GPSAlarmType", -1, 0, -1, nullptr},
    {"CL_Common_GPSAlarmBank", -1, 0, -1, nullptr},
    {"CL_Common_AlarmCH", -1, 0, -1, nullptr},
    {"CL_Common_GPS_Tx", 0x3C9CB, 1, -1, "GI_Sheet_Sel_Common_GpsTX"},
    {"CL_Common_GPS_AutoTx", 0x3C9D2, 1, -1, "GI_Sheet_Sel_Common_GpsAutoTX"},
    {"CL_Common_UnprotoAddress", -1, 0, -1, nullptr},
    {"CL_Common_DprsTxFmt", 0x3CAD6, 1, -1, "GI_Sheet_Sel_Common_DprsTxFmt"},
    {"CL_Common_AprsSymbol_CH", 0x3CB10, 1, -1, "GI_Sheet_Sel_Common_GpsSymCh"},
    {"CL_Common_AprsSymbolSel_1", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolEdit_1", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolSel_2", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolEdit_2", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolSel_3", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolEdit_3", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolSel_4", -1, 0, -1, nullptr},
    {"CL_Common_AprsSymbolEdit_4", -1, 0, -1, nullptr},
    {"CL_Common_SSID", 0x3CB0F, 1, -1, "GI_Sheet_Sel_SSID"},
    {"CL_Common_AprsComment_CH", 0x3CB19, 1, -1, "GI_Sheet_Sel_Common_GpsCommentCh"},
    {"CL_Common_AprsComment_1", -1, 0, -1, nullptr},
    {"CL_Common_AprsComment_2", -1, 0, -1, nullptr},
    {"CL_Common_AprsComment_3", -1, 0, -1, nullptr},
    {"CL_Common_AprsComment_4", -1, 0, -1, nullptr},
    {"CL_Common_TimeStamp", 0x3CBCB, 1, -1, "GI_Sheet_Sel_Common_Time_Stamp"},
    {"CL_Common_Alt", 0x3CBCC, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_DataExtension", 0x3CBC6, 1, -1, "GI_Sheet_Sel_Common_Data_Extension"},
    {"CL_Common_PosPhgdPow", 0x3CBC7, 1, -1, "GI_Sheet_Sel_Common_PhgdPow"},
    {"CL_Common_PosPhgdHeight", 0x3CBC8, 1, -1, "GI_Sheet_Sel_Common_PhgdHeight_m"},
    {"CL_Common_PosPhgdGain", 0x3CBC9, 1, -1, "GI_Sheet_Sel_Common_PhgdGain"},
    {"CL_Common_PosPhgdDir", 0x3CBCA, 1, -1, "GI_Sheet_Sel_Common_PhgdDir"},
    {"CL_Common_ObjName", -1, 0, -1, nullptr},
    {"CL_Common_ObjType", 0x3CBD6, 1, -1, "GI_Sheet_Sel_Common_ObjType"},
    {"CL_Common_ObjSymbol", -1, 0, -1, nullptr},
    {"CL_Common_ObjSymbolEdit", -1, 0, -1, nullptr},
    {"CL_Common_ObjComment", -1, 0, -1, nullptr},
    {"CL_Common_ObjPosLat", -1, 0, -1, nullptr},
    {"CL_Common_ObjPosLon", -1, 0, -1, nullptr},
    {"CL_Common_ObjPosAlt", -1, 0, -1, nullptr},
    {"CL_Common_ObjDataExtension", 0x3CC14, 1, -1, "GI_Sheet_Sel_Common_Data_Extension"},
    {"CL_Common_ObjCourse", -1, 0, -1, nullptr},
    {"CL_Common_ObjSpd", -1, 0, -1, nullptr},
    {"CL_Common_ObjPhgdPow", 0x3CC15, 1, -1, "GI_Sheet_Sel_Common_PhgdPow"},
    {"CL_Common_ObjPhgdHeight", 0x3CC16, 1, -1, "GI_Sheet_Sel_Common_PhgdHeight_m"},
    {"CL_Common_ObjPhgdGain", 0x3CC17, 1, -1, "GI_Sheet_Sel_Common_PhgdGain"},
    {"CL_Common_ObjPhgdDir", 0x3CC18, 1, -1, "GI_Sheet_Sel_Common_PhgdDir"},
    {"CL_Common_ObjSSID", 0x3CC19, 1, -1, "GI_Sheet_Sel_SSID"},
    {"CL_Common_ObjTimeStamp", 0x3CC1A, 1, -1, "GI_Sheet_Sel_Common_ObjTimeStamp"},
    {"CL_Common_ItmName", -1, 0, -1, nullptr},
    {"CL_Common_ItmType", 0x3CC24, 1, -1, "GI_Sheet_Sel_Common_ItmType"},
    {"CL_Common_ItmSymbol", -1, 0, -1, nullptr},
    {"CL_Common_ItmSymbolEdit", -1, 0, -1, nullptr},
    {"CL_Common_ItmComment", -1, 0, -1, nullptr},
    {"CL_Common_ItmPosLat", -1, 0, -1, nullptr},
    {"CL_Common_ItmPosLon", -1, 0, -1, nullptr},
    {"CL_Common_ItmPosAlt", -1, 0, -1, nullptr},
    {"CL_Common_ItmDataExtension", 0x3CC62, 1, -1, "GI_Sheet_Sel_Common_Data_Extension"},
    {"CL_Common_ItmCourse", -1, 0, -1, nullptr},
    {"CL_Common_ItmSpd", -1, 0, -1, nullptr},
    {"CL_Common_ItmPhgdPow", 0x3CC63, 1, -1, "GI_Sheet_Sel_Common_PhgdPow"},
    {"CL_Common_ItmPhgdHeight", 0x3CC64, 1, -1, "GI_Sheet_Sel_Common_PhgdHeight_m"},
    {"CL_Common_ItmPhgdGain", 0x3CC65, 1, -1, "GI_Sheet_Sel_Common_PhgdGain"},
    {"CL_Common_ItmPhgdDir", 0x3CC66, 1, -1, "GI_Sheet_Sel_Common_PhgdDir"},
    {"CL_Common_ItmSSID", 0x3CC67, 1, -1, "GI_Sheet_Sel_SSID"},
    {"CL_Common_WxSymbol", -1, 0, -1, nullptr},
    {"CL_Common_WxSymbolEdit", -1, 0, -1, nullptr},
    {"CL_Common_WxSSID", 0x3CC69, 1, -1, "GI_Sheet_Sel_SSID"},
    {"CL_Common_WxComment", -1, 0, -1, nullptr},
    {"CL_Common_WxTimeStamp", 0x3CC97, 1, -1, "GI_Sheet_Sel_Common_Time_Stamp"},
    {"CL_Common_GPS_ControlMode", -1, 0, -1, nullptr},
    {"CL_Common_GPS_Message_Code", -1, 0, -1, nullptr},
    {"CL_Common_GpsLogger", 0x3CA11, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_GpsLogInterval", 0x3CA22, 1, -1, "GI_Sheet_Sel_Common_Gps_Log_Interval"},
    {"CL_Common_GpsLogSentence", -1, 0, -1, nullptr},
    {"CL_Common_AutoPowerOFF", 0x3C9AC, 1, -1, "GI_Sheet_Sel_Common_Auto_Power_OFF"},
    {"CL_Common_PowerSave", 0x3C9B3, 1, -1, "GI_Sheet_Sel_Common_Power_Save"},
    {"CL_Common_Monitor", 0x3C9B5, 1, -1, "GI_Sheet_Sel_Common_Monitor"},
    {"CL_Common_DialSpeedUP", 0x3C9B6, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_AutoRepeater", 0x3C9AE, 1, -1, "GI_Sheet_Sel_Common_USA_Auto_RPT"},
    {"CL_Common_KeyLock", 0x3C9B8, 1, -1, "GI_Sheet_Sel_Common_Set_Key_Lock"},
    {"CL_Common_PTTLock", 0x3C9AF, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BusyLockout", 0x3C9B0, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_TOT", 0x3C9B1, 1, -1, "GI_Sheet_Sel_Common_TOT"},
    {"CL_Common_ActiveBand", 0x3C9B2, 1, -1, "GI_Sheet_Sel_MenuMode_Active_Band"},
    {"CL_Common_MicGainInt", 0x3C9BA, 1, -1, "GI_Sheet_Sel_Common_Mic_Level"},
    {"CL_Common_MicGainExt", 0x3C9BB, 1, -1, "GI_Sheet_Sel_Common_Mic_Level"},
    {"CL_Common_UsbConnectMode", 0x3CA6B, 1, -1, "GI_Sheet_Sel_Common_UsbConnectMode"},
    {"CL_Common_UsbSerialportFunc", 0x3CA6C, 1, -1, "GI_Sheet_Sel_Common_UsbSerialportFunc"},
    {"CL_Common_Heterodyne", 0x3CA4C, 1, -1, "GI_Sheet_Sel_Common_Heterodyne"},
    {"CL_Common_BattSelDisp", 0x3CA7D, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_ChargingPowerOn", 0x3CA4D, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RxUsbPower", 0x3CA4E, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_LOCALL", 0x3CA7C, 1, -1, "GI_Sheet_Sel_Common_LOCALL"},
    {"CL_Common_ScreenCapturePowerSW", 0x3CA7A, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_ScreenCaptureFileType", 0x3CA7B, 1, -1, "GI_Sheet_Sel_Common_ScreenCaptureFileType"},
    {"CL_Common_RemoteMicKey_Nor", 0x3CA3D, 4, -1, "GI_Sheet_Sel_Common_RemoteMicKey_Nor"},
    {"CL_Common_RemoteMicKey_Tx", 0x3CA44, 4, -1, "GI_Sheet_Sel_Common_RemoteMicKey_Tx"},
    {"CL_Common_ChannelSelectionGroup", 0x3C9E1, 1, -1, "GI_Sheet_Sel_Common_ChannelSelectionGroup"},
    {"CL_Common_Scan_MrDupShift", 0x3C9DE, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Scope_Disp_Step", 0x3CA87, 1, -1, "GI_Sheet_Sel_Common_Scope_Disp_Step"},
    {"CL_Common_Scope_WF_Func", 0x3CA83, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Scope_WF_Speed", 0x3CA84, 1, -1, "GI_Sheet_Sel_Common_Scope_WF_Speed"},
    {"CL_Common_Scope_Fix_Freq", -1, 0, -1, nullptr},
    {"CL_Common_Scope_AF_out", 0x3C9F9, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_HmchVfo", -1, 0, -1, nullptr},
    {"CL_Common_HmchMrGrp", -1, 0, -1, nullptr},
    {"CL_Common_HmchMrCh", -1, 0, -1, nullptr},
    {"CL_Common_HmchMrInfo", -1, 0, -1, nullptr},
    {"CL_Common_HmchDrGrp", -1, 0, -1, nullptr},
    {"CL_Common_HmchDrNo", -1, 0, -1, nullptr},
    {"CL_Common_HmchDrInfo", -1, 0, -1, nullptr},
    {"CL_Common_VOX", 0x3C9BC, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_VOX_SensLv", 0x3C9BD, 1, -1, "GI_Sheet_Sel_Common_VOX_Sens"},
    {"CL_Common_VOX_Delay", 0x3C9BE, 1, -1, "GI_Sheet_Sel_Common_VOX_Delay"},
    {"CL_Common_VOX_TOT", 0x3C9BF, 1, -1, "GI_Sheet_Sel_Common_VOX_TOT"},
    {"CL_Common_VOX_HS_Sel", 0x3C9C4, 1, -1, "GI_Sheet_Sel_Common_VOX_HS_Sel"},
    {"CL_Common_GPS_Correct", 0x3CA07, 1, -1, "GI_Sheet_Sel_Misc_AutoOff"},
    {"CL_Common_UTCOffset", -1, 0, -1, nullptr},
    {"CL_Common_Bluetooth", 0x3CA5C, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BtAutocon", 0x3CA5D, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BtAfOut", 0x3CA5E, 1, -1, "GI_Sheet_Sel_Common_BtAfOut"},
    {"CL_Common_HsMode", 0x3CA6D, 1, -1, "GI_Sheet_Sel_Common_HsMode"},
    {"CL_Common_BtAutoDiscon", 0x3CA66, 1, -1, "GI_Sheet_Sel_Common_BtAutoDiscon"},
    {"CL_Common_BtHs_VOX", 0x3CA67, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BtHs_VOX_SensLv", 0x3CA68, 1, -1, "GI_Sheet_Sel_Common_VOX_Sens"},
    {"CL_Common_BtHs_VOX_Delay", 0x3CA69, 1, -1, "GI_Sheet_Sel_Common_VOX_Delay"},
    {"CL_Common_BtHs_VOX_TOT", 0x3CA6A, 1, -1, "GI_Sheet_Sel_Common_VOX_TOT"},
    {"CL_Common_BtHsSaving", 0x3CA5F, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BtHsOtPtt", 0x3CA60, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BtHsPttBeep_Off", 0x3CA61, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BtHsKeyBeep", 0x3CA62, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_CustomKey_Bt", 0x3CA41, 3, -1, "GI_Sheet_Sel_Common_CustomKey_Bt_Nor"},
    {"CL_Common_BtSerialFunc", 0x3CA63, 1, -1, "GI_Sheet_Sel_Common_BtSerialFunc"},
    {"CL_Common_KXP_Address", 0x3C9C0, 1, -1, "hex 2 223"},
    {"CL_Common_KXP_BaudRate", 0x3C9C1, 1, -1, "GI_Sheet_Sel_Common_KXP_BaudRate"},
    {"CL_Common_KXP_Transceive", 0x3C9C2, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_KXP_BT_Transceive", 0x3CA64, 1, -1, "hex 0 223"},
    {"CL_Common_Backlight", 0x3C9E4, 1, -1, "GI_Sheet_Sel_Common_Backlight"},
    {"CL_Common_Backlight_Tm", 0x3C9E3, 1, -1, "GI_Sheet_Sel_Common_Backlight_Tm"},
    {"CL_Common_Brightness", 0x3C9E6, 1, -1, "GI_Sheet_Sel_Common_Brightness"},
    {"CL_Common_Dimmer", 0x3CA7E, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Dimmer_Tm", 0x3CA7F, 1, -1, "GI_Sheet_Sel_Common_Dimmer_Tm"},
    {"CL_Common_Dimmer_Brightness", 0x3CA80, 1, -1, "GI_Sheet_Sel_Common_Dimmer_Brightness"},
    {"CL_Common_ScrnSaver", 0x3CA88, 1, -1, "GI_Sheet_Sel_Common_ScrnSaver"},
    {"CL_Common_BackgroundColor", 0x3C9F2, 1, -1, "GI_Sheet_Sel_Common_Background_Color"},
    {"CL_Common_Contrast", 0x3CA81, 1, -1, "GI_Sheet_Sel_Common_Contrast"},
    {"CL_Common_BusyLED", 0x3C9E2, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Scroll", 0x3C9ED, 1, -1, "GI_Sheet_Sel_Common_Scroll"},
    {"CL_Common_OpeningMessage", 0x3C9EE, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Voltage", 0x3C9E5, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_SingleDisp", 0x3C9F1, 1, -1, "GI_Sheet_Sel_Common_SingleDisp"},
    {"CL_Common_DispLang", 0x3C9EF, 1, -1, "GI_Sheet_Sel_Common_Language"},
    {"CL_Common_SysLang", 0x3C9F0, 1, -1, "GI_Sheet_Sel_Common_Language"},
    {"CL_Common_Display_Type", 0x3CA09, 1, -1, "GI_Sheet_Sel_Common_Display_Type"},
    {"CL_Common_PositionFormat", 0x3C9FB, 1, -1, "GI_Sheet_Sel_MenuMode_GpsFormat"},
    {"CL_Common_Units", 0x3C9FC, 1, -1, "GI_Sheet_Sel_Common_Linear_Measure"},
    {"CL_Common_Speed_Units", 0x3CA0C, 1, -1, "GI_Sheet_Sel_Common_Speed_Units"},
    {"CL_Common_Temp_Units", 0x3CA53, 1, -1, "GI_Sheet_Sel_Common_Temp_Units"},
    {"CL_Common_Baro_Units", 0x3CA54, 1, -1, "GI_Sheet_Sel_Common_Baro_Units"},
    {"CL_Common_Rain_Units", 0x3CA55, 1, -1, "GI_Sheet_Sel_Common_Rain_Units"},
    {"CL_Common_WidSpd_Units", 0x3CA56, 1, -1, "GI_Sheet_Sel_Common_WidSpd_Units"},
    {"CL_Common_VolumeSelect", 0x3CA26, 1, -1, "GI_Sheet_Sel_Common_Volume_Select"},
    {"CL_Common_RadioLevel", 0x3CA27, 1, -1, "picker 0 10 -5"},
    {"CL_Common_EarphoneMode", 0x3CA05, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BeepLevel", 0x3C9F3, 1, -1, "number 0 9 0"},
    {"CL_Common_BeepVolLink", 0x3C9F8, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_KeyTouchBeep", 0x3C9F4, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_HmchBeep", 0x3CA4B, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_BandEdgeBeep", 0x3C9F7, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_StopBeep", 0x3C9F5, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_SubBandMute", 0x3CA23, 1, -1, "GI_Sheet_Common_SubBandMute"},
    {"CL_Common_Speech_RxCall", 0x3CA18, 1, -1, "GI_Sheet_Sel_Common_Speech_RxCall"},
    {"CL_Common_Speech_RxCs", 0x3CA19, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Speech_Dial", 0x3CA1A, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Speech_Mode", 0x3CA1B, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Speech_Language", 0x3CA1C, 1, -1, "GI_Sheet_Sel_Common_Speech_Language"},
    {"CL_Common_Speech_Alphabet", 0x3CA1D, 1, -1, "GI_Sheet_Sel_Common_Speech_Alphabet"},
    {"CL_Common_Speech_Speed", 0x3CA1E, 1, -1, "GI_Sheet_Sel_Common_Speech_Speed"},
    {"CL_Common_Speech_Level", 0x3CA1F, 1, -1, "number 0 9 0"},
    {"CL_Common_RecCondition", 0x3CA0E, 1, -1, "GI_Sheet_Sel_Common_RecCondition"},
    {"CL_Common_FileSplit", 0x3CA0D, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RecOpe", 0x3CA10, 1, -1, "GI_Sheet_Sel_Common_RecOperation"},
    {"CL_Common_PttAutoRec", 0x3CA20, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_PlaySkipTime", 0x3CA21, 1, -1, "GI_Sheet_Sel_Common_Play_Skip_Time"},
    {"CL_Common_VcMem_MicGain", 0x3CA2D, 1, -1, "GI_Sheet_Sel_Common_Mic_Level"},
    {"CL_Common_VcMem_PlaySkipTime", 0x3CA2C, 1, -1, "GI_Sheet_Sel_Common_Play_Skip_Time"},
    {"CL_Common_VcTxRptTime", 0x3CA2E, 1, -1, "GI_Sheet_Sel_Common_VcTxRptTime"},
    {"CL_Common_VcTxMon", 0x3CA2F, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Radio_AttFM", 0x3CAA4, 1, 6, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Radio_AutoMute", 0x3CA28, 1, -1, "GI_Sheet_Sel_Common_Radio_AutoMute"},
    {"CL_Common_FM_Antenna", 0x3CA29, 1, -1, "GI_Sheet_Sel_Common_FM_Antenna"},
    {"CL_Common_Radio_PowerSave", 0x3CA2A, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_QsoLog", 0x3CA30, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_RxHisLog", 0x3CA31, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_CsvSepdec", 0x3CA32, 1, -1, "GI_Sheet_Sel_Common_CsvSepdec"},
    {"CL_Common_CsvDate", 0x3CA33, 1, -1, "GI_Sheet_Sel_Common_CsvDate"},
    {"CL_Common_Exp_CsvSepdec", 0x3CA58, 1, -1, "GI_Sheet_Sel_Common_Exp_CsvSepdec"},
    {"CL_Common_Exp_CsvDate", 0x3CA59, 1, -1, "GI_Sheet_Sel_Common_Exp_CsvDate"},
    {"CL_Common_RFPower", 0x3CA92, 2, -1, "GI_Sheet_Sel_Common_RF_Power"},
    {"CL_Common_ToneBurst", 0x3C9B9, 1, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_AttAir", 0x3CAA4, 1, 7, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_CloneComment", -1, 0, -1, nullptr},
    {"CL_Common_PauseTimer", 0x3C9D5, 2, -1, "GI_Sheet_Sel_Common_PauseTimer"},
    {"CL_Common_ResumeTimer", 0x3C9D7, 2, -1, "GI_Sheet_Sel_Common_ResumeTimer"},
    {"CL_Common_TempSkipTimer", 0x3CA24, 2, -1, "GI_Sheet_Sel_Common_TempSkipTimer"},
    {"CL_Common_ProgramSkipScan", 0x3C9DC, 2, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_GroupLink_0_9", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_10_19", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_20_29", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_30_39", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_40_49", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_50_59", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_60_69", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_70_79", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_80_89", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_90_99", -1, 0, -1, nullptr},
    {"CL_Common_GroupLink_A_S", -1, 0, -1, nullptr},
    {"CL_Common_Wx_Alert", 0x3C9DA, 2, -1, "GI_Sheet_Sel_Misc_OnOff"},
    {"CL_Common_Wx_Ch", 0x3E932, 2, -1, "number 0 9 1"},
    {"CL_Common_Scope_Mode", 0x3CA85, 2, -1, "GI_Sheet_Sel_Common_Scope_Mode"},
    // On no sheet.
    {"CL_Common_GPSSpeed", 0x3C9C3, 1, -1, "GI_Sheet_Sel_Common_GPS_Speed"},
};

// Adds to SetModeTest a grey check made by drawing, plus two catalog-list lookups that the table
// test uses to predict shown texts and steps.
class SetModeCells : public SetModeTest {
protected:
    // Drawn on a canvas: whether the cell's text colour became silver.
    bool DrawnGrey(int id, int index = 0)
    {
        // The index selects which byte of a multi-byte field the cell shows, e.g. index 1 of
        // CL_Common_Wx_Ch.
        cmcCellObj cell = SetModeCell(id, index);
        cmcCellCapsule c = Capsule(cell, 0);
        cuiRecordingCanvas canvas;
        // Starts black so a silver result can only come from the cell's own drawing. A canvas
        // already silver would read as grey for a cell that sets no colour.
        canvas.SetFontColor(kClBlack);
        // One 200 by 20 rect serves as both the drawing area and the cell area; its size is not
        // what the check depends on.
        const cmcCellCapsule::Rect rect{0, 0, 200, 20};
        c.canvas = &canvas;
        c.drawRect = &rect;
        c.cellRect = &rect;
        // The draw goes through the hub like any other capsule; the canvas keeps the last font
        // colour set, which is read back after.
        Run(c, 0);
        // Only silver counts as grey; black or any other colour returns false.
        return canvas.FontColor() == kCellSilver;
    }

    // The item after `value` in a list (the first for a value without an item).
    static int NextItem(const std::string& list, int value)
    {
        cmcCellObj item;
        // With the forward flag true, this returns the item after value. For -1, or any value with
        // no item, it returns the first item. EXPECT_TRUE reports the list key when the list is
        // unknown or the step fails, and item.index is then whatever the default object holds.
        EXPECT_TRUE(StepCatalogListItem(list, Flex0, value, true, item, cmcGTex::Instance())) << list;
        return item.index;
    }
    static std::string ItemText(const std::string& list, int value)
    {
        // Text of the list item with index value in column Flex0; this is what Shown must return
        // for a stored value that has an item.
        return GetCatalogListItemText(list, Flex0, value, cmcGTex::Instance());
    }
};

// Writes `value` into the field (only the bit of a bit field).
void Store(std::uint8_t* image, const Expected& e, int address, int value)
{
    // For a bit field only the low bit of value lands, and the byte's other bits are kept.
    // Example: bit 6, byte 0xAA, value 1 gives (0xAA & ~0x40) | 0x40 = 0xEA. For a whole-byte
    // field value is cut to 8 bits.
    if (e.bit < 0)
        image[address] = static_cast<std::uint8_t>(value);
    else
        image[address] = static_cast<std::uint8_t>((image[address] & ~(1 << e.bit)) | ((value & 1) << e.bit));
}

// For each table row and each of its indices, the test seeds the lowest value, checks the shown
// text, presses Space once, then checks that the value moved to the next one and that no byte
// outside the field changed.
TEST_F(SetModeCells, EveryRowEditsItsFieldWithItsEditorAndNothingElse)
{
    // ASSERT stops the test here, so a table that grew or shrank is reported once instead of as a
    // cascade of mismatched rows.
    ASSERT_EQ(std::size(kExpected), 263u);
    EXPECT_EQ(SetModeTable().size(), std::size(kExpected));
    // Bytes the follow-ups of a change may write besides the field.
    const std::set<int> followUps = {0x3CF35, 0x3C9D2};
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.cell);
        const int id = GetCellIdByName(e.cell);
        const stSetModeRow* row = FindSetModeRow(id);
        ASSERT_NE(row, nullptr);
        // Own-case rows have no generic field to test. The EXPECT_NE on two bools says each such
        // cell has its case registered in CellCases or is listed as waiting in
        // kSetModeCellsWaitingForTheirEditors: exactly one, never both, never neither.
        if (!e.editor) {
            EXPECT_EQ(row->field, SetModeField::Own);
            EXPECT_NE(CellCases().IsRegistered(id), kSetModeCellsWaitingForTheirEditors.count(e.cell) == 1);
            continue;
        }
        // %15s leaves room for the terminator in the 16-byte buffer.
        char kind[16] = "";
        int low = 0, high = 0, offset = 0;
        // "number 0 39 0" yields 4 fields and "hex 2 223" yields 3 with offset left at 0; a list
        // key has no spaces, yields 1, and is taken as a list.
        const bool number = std::sscanf(e.editor, "%15s %d %d %d", kind, &low, &high, &offset) >= 3;
        for (int i = 0; i < e.count; ++i) {
            const int a = e.address + i;
            // The seed is LO for a range editor, or the first item for a list (NextItem from -1
            // never names a real value).
            const int first = number ? low : NextItem(e.editor, -1);
            // A bit field's byte is filled with 0xAA first so that its other bits are set in a
            // known pattern and any write that clears or sets them shows at the end. A whole-byte
            // field is zeroed before Store overwrites it.
            Img()[a] = e.bit < 0 ? 0 : 0xAA;  // the other bits of a shared byte
            Store(Img(), e, a, first);
            std::string expected;
            int next = 0;
            if (!number) {
                // List case: the shown text is the seeded item's text, and Space must land on the
                // item after it, which may skip values with no item.
                expected = ItemText(e.editor, first);
                next = NextItem(e.editor, first);
            } else if (std::string(kind) == "hex") {
                char hex[8];
                // Hex editor shows two upper-case digits, e.g. CL_Common_KXP_Address seeded with 2
                // shows "02", and Space gives 3.
                std::snprintf(hex, sizeof hex, "%02X", first);
                expected = hex;
                next = first + 1;
            } else {
                // Number and picker editors show stored value plus OFFSET, and the picker adds one
                // trailing space. CL_Common_Wx_Ch "number 0 9 1" seeded 0 shows "1", and
                // CL_Common_RadioLevel "picker 0 10 -5" seeded 0 shows "-5 ".
                expected = std::to_string(first + offset) + (std::string(kind) == "picker" ? " " : "");
                next = first + 1;
            }
            EXPECT_EQ(Shown(id, i), expected) << "index " << i;
            // Snapshot of the whole image, so a write anywhere else is caught, not just near the
            // field.
            const std::vector<std::uint8_t> before(Img(), Img() + layout::kImageSize);
            Press(id, editor::kKeySpace, i);
            for (int k = 0; k < layout::kImageSize; ++k) {
                // Skipped bytes: the field's own byte and the follow-up bytes. 0x3CF35 is set by
                // the picture size and quality cells, and 0x3C9D2 is rewritten by the GPS TX
                // follow-up; see FollowUpsOfAChange.
                if (k == a || followUps.count(k))
                    continue;
                // ASSERT ends the test at the first stray byte, and the message gives its address
                // in hex.
                ASSERT_EQ(Img()[k], before[static_cast<std::size_t>(k)])
                    << "index " << i << " wrote 0x" << std::hex << k;
            }
            // A bit field reads back as 0 or 1, so next for a bit row is the next item of an
            // on/off list.
            const int value = e.bit < 0 ? Img()[a] : (Img()[a] >> e.bit) & 1;
            EXPECT_EQ(value, next) << "index " << i;
            if (e.bit >= 0) {
                // The seeded 0xAA pattern must survive everywhere but the field's bit.
                EXPECT_EQ(Img()[a] & ~(1 << e.bit), 0xAA & ~(1 << e.bit)) << "the byte's other bits";
            }
        }
    }
}

TEST_F(SetModeCells, StepsTypesAndWrapsAsTheRadioCounts)
{
    // GPS select skips the value the radio has no item for.
    Img()[0x3CA06] = 1;
    // Stored 1 steps to 3 because value 2 has no item in the GPS select list, so the step skips
    // it.
    Press(CL_Common_GPS_Select, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3CA06], 3);
    // The KX-P address wraps within 02..DF both ways.
    Img()[0x3C9C0] = 0xDF;
    // 0xDF is the top of the hex range 2..223. Space wraps forward to 0x02, and Backspace from
    // 0x02 wraps back to 0xDF.
    Press(CL_Common_KXP_Address, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3C9C0], 0x02);
    Press(CL_Common_KXP_Address, editor::kKeyBackSpace);
    EXPECT_EQ(Img()[0x3C9C0], 0xDF);
    // The weather channel is shown from 1 and stored from 0.
    TypeInto(CL_Common_Wx_Ch, "10", 1);
    // Index 1 stores at 0x3E932 + 1; typed "10" minus the offset of 1 stores 9.
    EXPECT_EQ(Img()[0x3E933], 9);
    EXPECT_EQ(Shown(CL_Common_Wx_Ch, 1), "10");
    // The radio level picker is shown signed around the middle.
    Img()[0x3CA27] = 10;
    // Stored 10 is the top of 0..10, and 10 - 5 shows as "+5 " with an explicit sign. Space from
    // the top wraps to 0.
    EXPECT_EQ(Shown(CL_Common_RadioLevel), "+5 ");
    Press(CL_Common_RadioLevel, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3CA27], 0);
}

// Sheet -1 marks a row that no sheet places. The cell still shows and edits through the hub.
TEST_F(SetModeCells, GpsSpeedOffersItsTwoRatesThoughNoSheetPlacesIt)
{
    const stSetModeRow* row = FindSetModeRow(CL_Common_GPSSpeed);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->sheet, -1);
    const struct {
        int stored;
        const char* shown;
    } values[] = {{0, "4800bps"}, {1, "9600bps"}, {2, "error"}};
    for (const auto& v : values) {
        Img()[0x3C9C3] = static_cast<std::uint8_t>(v.stored);
        // Stored 2 has no item in the two-rate list, so it shows "error" rather than an empty
        // text.
        EXPECT_EQ(Shown(CL_Common_GPSSpeed), v.shown) << v.stored;
    }
    // The two rates, stepped both ways and picked.
    Img()[0x3C9C3] = 0;
    // With two items, Space toggles 0 and 1 and wraps, and Backspace from 0 wraps to 1. Pick
    // answers with Flex0 item index 0 and stores it directly.
    Press(CL_Common_GPSSpeed, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3C9C3], 1);
    Press(CL_Common_GPSSpeed, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3C9C3], 0);
    Press(CL_Common_GPSSpeed, editor::kKeyBackSpace);
    EXPECT_EQ(Img()[0x3C9C3], 1);
    Pick(CL_Common_GPSSpeed, Flex0, 0);
    EXPECT_EQ(Img()[0x3C9C3], 0);
}

TEST_F(SetModeCells, AValueOutsideItsListShowsErrorAndSteppingReturnsToTheList)
{
    // Stored 7 is past the last item, so it shows "error". Space then goes to the first item, 0,
    // as NextItem does for a value without an item.
    Img()[0x3CA13] = 7;  // the tone control has 0..2
    EXPECT_EQ(Shown(CL_Common_RxBass), "error");
    Press(CL_Common_RxBass, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3CA13], 0);
}

TEST_F(SetModeCells, AutoRepeaterEditsTheFieldOfTheDestinationsRule)
{
    const struct {
        int destination;
        int address;  // -1: the setting does not exist there
    } cases[] = {{0, 0x3C9AE}, {3, 0x3C9AD}, {8, 0x3C9AD}, {1, -1}, {6, -1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.destination);
        // The destination set by this object is in effect for the press and the display check of
        // this case.
        ScopedDestination destination(k.destination);
        Img()[0x3C9AD] = 0;
        Img()[0x3C9AE] = 0;
        Press(CL_Common_AutoRepeater, editor::kKeySpace);
        EXPECT_EQ(Img()[0x3C9AE], k.address == 0x3C9AE ? 1 : 0);
        EXPECT_EQ(Img()[0x3C9AD], k.address == 0x3C9AD ? 1 : 0);
        // Destination 0 shows its list's "ON (DUP)", while the destinations that use 0x3C9AD show
        // "ON".
        const char* shown = k.address < 0 ? "" : k.address == 0x3C9AE ? "ON (DUP)" : "ON";
        EXPECT_EQ(Shown(CL_Common_AutoRepeater), shown);
    }
}

TEST_F(SetModeCells, ListsFollowTheUnitsAndTheLanguage)
{
    // The height keeps its index; the units byte chooses feet or metres.
    Img()[0x3CBC8] = 4;
    // The height byte stays 4 throughout; only the units byte at 0x3C9FC changes the text: 1 gives
    // "160ft", 0 gives "49m".
    Img()[0x3C9FC] = 1;
    EXPECT_EQ(Shown(CL_Common_PosPhgdHeight), "160ft");
    Img()[0x3C9FC] = 0;
    EXPECT_EQ(Shown(CL_Common_PosPhgdHeight), "49m");
    // A Japanese system takes the lists written for it.
    const platform::SystemLocale saved = platform::GetSystemLocale();
    platform::SystemLocale japanese = saved;
    japanese.japanese = true;
    platform::SetSystemLocale(japanese);
    Img()[0x3CA6F] = 1;
    const std::string shown = Shown(CL_Common_TxPicSize);
    // The saved locale is put back right after the one Shown call, before any check, so a failing
    // expectation cannot leave the rest of the test or later tests on a Japanese system.
    platform::SetSystemLocale(saved);
    EXPECT_EQ(shown, ItemText("GI_Sheet_Sel_PicSizeJpn", 1));
    // Guards the checks above: if both lists had the same text at item 1, the Japanese choice
    // would not be proved.
    EXPECT_NE(ItemText("GI_Sheet_Sel_PicSizeJpn", 1), ItemText("GI_Sheet_Sel_PicSize", 1));
    // So does the Japanese language on another system: its texts are shown
    // as Japanese, where the other list's single-byte signs read as katakana.
    Environ().languageOption = 1;
    // Setting languageOption alone, on the restored non-Japanese system, switches to the Japanese
    // list, and setting it back to 0 returns to the plain list.
    EXPECT_EQ(Shown(CL_Common_TxPicSize), ItemText("GI_Sheet_Sel_PicSizeJpn", 1));
    Environ().languageOption = 0;
    EXPECT_EQ(Shown(CL_Common_TxPicSize), ItemText("GI_Sheet_Sel_PicSize", 1));
}

TEST_F(SetModeCells, BitFieldsOfOneByteKeepEachOther)
{
    // 0x3F has bits 6 and 7 clear, and the lower six bits set must stay set through every press.
    Img()[0x3CAA4] = 0x3F;
    Press(CL_Common_AttAir, editor::kKeySpace);
    // CL_Common_AttAir owns bit 7: 0x3F | 0x80 = 0xBF. CL_Common_Radio_AttFM then sets bit 6,
    // giving 0xFF, and a second AttAir press clears only bit 7, giving 0x7F.
    EXPECT_EQ(Img()[0x3CAA4], 0xBF);
    Press(CL_Common_Radio_AttFM, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3CAA4], 0xFF);
    Press(CL_Common_AttAir, editor::kKeySpace);
    EXPECT_EQ(Img()[0x3CAA4], 0x7F);
    EXPECT_EQ(Shown(CL_Common_Radio_AttFM), "ON");
}

TEST_F(SetModeCells, FollowUpsOfAChange)
{
    // The picture settings are marked changed by size and quality.
    for (int id : {CL_Common_TxPicSize, CL_Common_TxPicQty}) {
        // 0x3CF35 is cleared before each press so that each of the two cells proves on its own
        // that it marks the picture settings changed.
        Img()[0x3CF35] = 0;
        Press(id, editor::kKeySpace);
        EXPECT_EQ(Img()[0x3CF35], 1) << GetCellName(id);
    }
    // Cells that others depend on redraw the whole sheet (that flag alone:
    // the sheet acts on the first flag it finds, the one-cell flag before
    // it); a plain one only itself.
    EXPECT_EQ(Press(CL_Common_SysLang, editor::kKeySpace), kRedrawAll);
    // Press returns the hub's result flags. Equality here means kRedrawAll with no kRedrawCell
    // beside it, and the plain CL_Common_DispLang returns only kRedrawCell.
    EXPECT_EQ(Press(CL_Common_DataExtension, editor::kKeySpace), kRedrawAll);
    EXPECT_EQ(Press(CL_Common_DispLang, editor::kKeySpace), kRedrawCell);
    // NMEA with four sentences cannot send automatically every 30 s: the
    // interval the radio then uses is taken, and the sheet redrawn.
    const std::uint8_t four[6] = {1, 1, 0, 1, 1, 0};
    // Of the six sentence bytes from 0x3C9CC, four are set. Auto TX 0x3C9D2 is 1 and GPS TX
    // 0x3C9CB is 1 before the press.
    std::memcpy(Img() + 0x3C9CC, four, 6);
    Img()[0x3C9D2] = 1;
    Img()[0x3C9CB] = 1;
    // Tested with & because the result may carry flags besides kRedrawAll. Space steps GPS TX from
    // 1 to 2, and the follow-up writes 2 into the auto-TX byte.
    EXPECT_TRUE(Press(CL_Common_GPS_Tx, editor::kKeySpace) & kRedrawAll);
    EXPECT_EQ(Img()[0x3C9CB], 2);
    EXPECT_EQ(Img()[0x3C9D2], 2);
}

TEST_F(SetModeCells, GreyRulesFollowTheValueTheyDependOn)
{
    // CL_Common_DispLang greys while the byte of CL_Common_SysLang, 0x3C9F0, is 0, and is drawn
    // normally at 1.
    Img()[0x3C9F0] = 0;
    EXPECT_TRUE(DrawnGrey(CL_Common_DispLang));
    Img()[0x3C9F0] = 1;
    EXPECT_FALSE(DrawnGrey(CL_Common_DispLang));

    const struct {
        int extension;
        std::vector<int> cells;
    } reports[] = {
        {0x3CBC6, {CL_Common_PosPhgdPow, CL_Common_PosPhgdHeight, CL_Common_PosPhgdGain, CL_Common_PosPhgdDir}},
        {0x3CC14, {CL_Common_ObjPhgdPow, CL_Common_ObjPhgdHeight, CL_Common_ObjPhgdGain, CL_Common_ObjPhgdDir}},
        {0x3CC62, {CL_Common_ItmPhgdPow, CL_Common_ItmPhgdHeight, CL_Common_ItmPhgdGain, CL_Common_ItmPhgdDir}},
    };
    for (const auto& r : reports)
        for (int id : r.cells) {
            // The extension byte is set before each cell's draw. 1 greys all four cells of its
            // report, while 2 leaves them normal; each report has its own extension byte.
            Img()[r.extension] = 1;
            EXPECT_TRUE(DrawnGrey(id)) << GetCellName(id);
            Img()[r.extension] = 2;
            EXPECT_FALSE(DrawnGrey(id)) << GetCellName(id);
        }

    // The weather channel of a band greys with its own alert, and still edits.
    Img()[0x3C9DA] = 1;
    // 0x3C9DA and 0x3C9DB are the two alert bytes of CL_Common_Wx_Alert, index 0 and index 1.
    // Channel index 0, whose alert is 1, draws normally, while index 1, whose alert is 0, draws
    // grey.
    Img()[0x3C9DB] = 0;
    EXPECT_FALSE(DrawnGrey(CL_Common_Wx_Ch, 0));
    EXPECT_TRUE(DrawnGrey(CL_Common_Wx_Ch, 1));
    // Grey does not block editing: Space on the grey index 1 steps its byte at 0x3E933 from 2 to
    // 3.
    Img()[0x3E933] = 2;
    Press(CL_Common_Wx_Ch, editor::kKeySpace, 1);
    EXPECT_EQ(Img()[0x3E933], 3);
}

}  // namespace
