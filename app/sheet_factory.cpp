#include "app/sheet_factory.h"

#include <array>

#include "catalog/gtex.h"
#include "model_ui/sheets/colcut_sheets.h"
#include "model_ui/sheets/common_sheet.h"
#include "model_ui/sheets/list_sheets.h"
#include "ui/sheet/sheet.h"

namespace {

template <class Sheet>
std::unique_ptr<cuiSheet> MakeSheet(QWidget* parent, cmcGTex* catalog, const std::string& sheetName,
                                    const cuiImageList* markImages)
{
    return std::make_unique<Sheet>(parent, nullptr, 0, 0, catalog, sheetName, markImages);
}

// Every style key of the catalog's sheets.
const std::array<stSheetClass, 12> kSheetClasses = {{
    {"St_ChGps", &MakeSheet<iuiSh_ChNew_GpsMemory>},          // GPS memory groups
    {"St_Common", &MakeSheet<iuiSh_Common>},                  // setting pages
    {"St_ColCut", &MakeSheet<iuiSh_ColCut_A>},                // program scan edges
    {"St_GrpOpe", &MakeSheet<iuiSh_ChNew_GroupOpe>},          // memory-group operations
    {"St_CCGroup", &MakeSheet<iuiSh_ColCutGroup>},            // memory channels of a group
    {"St_ColCut_Simplex", &MakeSheet<iuiSh_ColCutSimplexCh>}, // skip and call channels
    {"St_CCCh", &MakeSheet<iuiSh_ColCutCh>},                  // (no catalog sheet)
    {"St_PLink", &MakeSheet<iuiSh_ColCutScanLink>},           // program scan links
    {"St_UrList", &MakeSheet<iuiSh_ChNew_Ur>},                // your-call-sign list
    {"St_RptList", &MakeSheet<iuiSh_ChNew_Rpt>},              // repeater list groups
    {"St_ColCutRxHis", &MakeSheet<iuiSh_ColCutRxHis>},        // RX history
    {"St_Radio", &MakeSheet<iuiSh_ChNew_Radio>},              // radio memory groups
}};

}  // namespace

std::span<const stSheetClass> SheetClasses() { return kSheetClasses; }

std::unique_ptr<cuiSheet> CreateSheet(QWidget* parent, const std::string& call, const cuiImageList* markImages)
{
    const stSheetCall parts = SplitSheetCall(call);
    stSheetClass::Make make = &MakeSheet<cuiSheet>;
    for (const stSheetClass& c : kSheetClasses) {
        if (parts.style == c.styleKey) {
            make = c.make;
            break;
        }
    }
    std::unique_ptr<cuiSheet> sheet = make(parent, &cmcGTex::Instance(), parts.name, markImages);
    sheet->SetCallText(call);
    sheet->SetParam(parts.param);
    return sheet;
}
