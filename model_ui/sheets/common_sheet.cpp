/*
 * After each fill, columns whose cell in the JudgeRow row is CL_Sepa_Filter shrink to
 * kSeparatorWidth.
 */
#include "model_ui/sheets/common_sheet.h"

#include "base/textutil.h"
#include "catalog/cellnames.h"

void iuiSh_Common::ApplyStyleOption(const std::string& option)
{
    cuiSheet::ApplyStyleOption(option);
    const std::size_t eq = option.find('=');
    if (option.rfind("JudgeRow", 0) == 0 && eq != std::string::npos)
        judgeRow_ = LeadingInt(std::string_view(option).substr(eq + 1));
}

void iuiSh_Common::FillCells(const std::string& key)
{
    cuiSheet::FillCells(key);
    // The default -1, or a row past the table, leaves every width as it is.
    if (judgeRow_ < 0 || judgeRow_ >= RowCount())
        return;
    for (int c = 0; c < ColCount(); ++c)
        if (GetCell(c, judgeRow_)->cellId == cell::CL_Sepa_Filter)
            Grid()->SetColWidth(c, kSeparatorWidth);
}
