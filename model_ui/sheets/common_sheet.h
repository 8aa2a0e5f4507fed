#pragma once
// iuiSh_Common: the sheet of the setting pages (style key "St_Common"). It
// honours the section-skip conditions of its markup and, with the style
// option "JudgeRow=n", narrows the separator columns whose cell in row n is
// CL_Sepa_Filter to 2 pixels.
#include <optional>
#include <string>

#include "model_ui/sheets/section_skip.h"
#include "ui/sheet/sheet.h"

// A row directive that is a section-skip condition sets the sheet's lines to
// skip; any other goes to the base sheet. Shared by the sheets that evaluate
// the conditions.
template <class Base>
class iuiSectionSkipSheet : public Base {
public:
    using Base::Base;

    void ApplyRowDirective(const std::string& directive) override
    {
        if (const std::optional<int> lines = CheckSectionSkip(directive))
            this->linesToSkip_ = *lines;
        else
            Base::ApplyRowDirective(directive);
    }
};

class iuiSh_Common : public iuiSectionSkipSheet<cuiSheet> {
public:
    static constexpr int kSeparatorWidth = 2;

    using iuiSectionSkipSheet<cuiSheet>::iuiSectionSkipSheet;

    void ApplyStyleOption(const std::string& option) override;
    void FillCells(const std::string& key) override;

    int JudgeRow() const { return judgeRow_; }

private:
    int judgeRow_ = -1;
};
