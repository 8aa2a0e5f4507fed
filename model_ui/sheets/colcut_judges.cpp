/*
 * Decides, cell by cell, whether a column-cut sheet hides the column that holds a cell. Every
 * judge derived from ColCutJudgeExecution_A cuts the columns marked with a CL_ColCut cell. The
 * channel judge also hides squelch, tone, digital and call-sign columns, by the view bits and by
 * the mode mask the sheet stored. The RX history judge hides station-type columns by the view bits
 * alone. GetSheetModeMask builds that mask from the used channels of a sheet's group.
 */
#include "model_ui/sheets/colcut_judges.h"

#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "image/channel.h"
#include "image/memgroup.h"
#include "image/steps.h"
#include "model/indmain.h"
#include "model_ui/hub/cell_groups.h"
#include "settings/environ.h"

namespace {

using namespace cell;

// A set view bit means the columns are shown.
bool Shown(int bit) { return Environ().IsColCut(bit); }

bool InIds(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace

int ColCutJudgeExecution_A::IsCut(const cmcCellObj& cell) const { return cell.cellId == CL_ColCut ? 1 : 0; }

int ColCutJudgeExecution_Mch::IsCut(const cmcCellObj& cell) const
{
    if (ColCutJudgeExecution_A::IsCut(cell))
        return 1;
    const int id = cell.cellId;
    const std::uint32_t mask = GetModeMask();
    // A column stays only when the squelch view, its own view bit, its mode bit and the extra test
    // all hold; tone columns on a DV-only sheet are cut.
    const auto cutUnless = [&](int viewBit, std::uint32_t maskBit, bool extra) {
        return Shown(kColCutSqlView) && Shown(viewBit) && (mask & maskBit) && extra ? 0 : 1;
    };
    if (InIds(id, CL_Mch_Decode, CL_Mch_DTCS_Polarity))
        return cutUnless(kColCutTone, kMaskFm, true);
    // The air frequency column also needs destination 8.
    if (id == CL_Mch_Air_Freq)
        return cutUnless(kColCutTone, kMaskFm, Environ().IsDestination8());
    if (InIds(id, CL_Mch_Digital_Sql, CL_Mch_Digital_Code))
        return cutUnless(kColCutDigital, kMaskDv, true);
    if (InIds(id, CL_Mch_DYou_Callsign, CL_Mch_DRpt2_Callsign))
        return cutUnless(kColCutCallSign, kMaskDvAny, true);
    return 0;
}

int ColCutJudgeExecution_RxHis::IsCut(const cmcCellObj& cell) const
{
    if (ColCutJudgeExecution_A::IsCut(cell))
        return 1;
    const int id = cell.cellId;
    // The shared position columns stay while any one station type is shown.
    if (InIds(id, CL_RxHis_Latitude, CL_RxHis_Symbol) || id == CL_RxHis_GpsTimestamp || id == CL_RxHis_GpsMsg)
        return Shown(kColCutMobile) || Shown(kColCutFixed) || Shown(kColCutObjItem) || Shown(kColCutWeather) ? 0 : 1;
    if (InIds(id, CL_RxHis_Course, CL_RxHis_Speed))
        return Shown(kColCutMobile) ? 0 : 1;
    if (InIds(id, CL_RxHis_Power, CL_RxHis_Directivity))
        return Shown(kColCutFixed) ? 0 : 1;
    if (InIds(id, CL_RxHis_ObjItemName, CL_RxHis_DataType))
        return Shown(kColCutObjItem) ? 0 : 1;
    if (InIds(id, CL_RxHis_Temp, CL_RxHis_Humidity))
        return Shown(kColCutWeather) ? 0 : 1;
    return 0;
}

std::uint32_t GetSheetModeMask(int sheetId)
{
    const int kind = TreeIdToChType(sheetId);
    // Only memory, skip and call sheets carry a mask; every other sheet gets 0 and so loses all
    // mode-gated columns.
    if (kind != kChMemory && kind != kChSkip && kind != kChCall)
        return 0;
    std::uint8_t* image = indMain::Instance().CurrentBytes();
    const stGroupId g = MakeGroupIdOfTreeId(sheetId, false);
    if (g.IsNone())
        return 0;
    std::uint32_t mask = 0;
    datCh record(image);
    for (int slot = g.first; slot <= g.last; ++slot) {
        record.Read(kind, GroupSlotToIndex(kind, g.group, slot));
        // Unused channels add nothing; an all-empty group gives 0.
        if (!record.IsInUse())
            continue;
        switch (record.mode) {
        case kModeFm:
        case kModeFmN: mask |= kMaskFm; break;
        // DV sets both DV bits, DV17 only DvAny, and FM or FM-N only the FM bit.
        case kModeDv: mask |= kMaskDv | kMaskDvAny; break;
        case kModeDv17: mask |= kMaskDvAny; break;
        default: break;
        }
    }
    return mask;
}
