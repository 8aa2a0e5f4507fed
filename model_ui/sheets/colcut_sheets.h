#pragma once
// The column-cut sheets: list sheets that hide (cut) whole columns which
// carry nothing for the current data or which the user switched off in the
// view options. A cut column gets the width 0 and its cells lose the shown
// flag, so the cursor skips it and the printer leaves it out. The sheet's
// judge decides cell by cell when the cells are filled, and again for the
// first row below the fixed rows when the mix of channel modes changes
// (event 60). The family also makes the sheet titles.
//
//   iuiSh_ColCut           the base: owns the judge, cuts after filling
//   iuiSh_ColCut_A         "St_ColCut": CL_ColCut columns, rebuild on event 60
//   iuiSh_ColCutCh         "St_CCCh": as iuiSh_ColCut_A
//   iuiSh_ColCutGroup      "St_CCGroup": a memory group, titled with its
//                          label and the channels left
//   iuiSh_ColCutSimplexCh  "St_ColCut_Simplex": skip and call channels, with
//                          the section-skip conditions
//   iuiSh_ColCutScanLink   "St_PLink": a scan link, titled with its number
//                          and name
//   iuiSh_ColCutRxHis      "St_ColCutRxHis": the RX history, printable
//                          without data
//
// Except for the RX history they print only while their list holds a
// record in use.
#include <cstdint>
#include <memory>
#include <string>

#include "model_ui/sheets/colcut_judges.h"
#include "model_ui/sheets/common_sheet.h"
#include "ui/sheet/sheet.h"

struct stEvent;

class iuiSh_ColCut : public cuiSheet {
public:
    iuiSh_ColCut(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                 cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    void FillCells(const std::string& key) override;
    // MakeTitle with the caption-only flag.
    std::string GetTitle() override;
    // The title; without the caption-only flag it may carry more (the
    // channels left).
    virtual std::string MakeTitle(bool captionOnly) = 0;

    // The title label shows MakeTitle(false), unless that is empty.
    void RefreshTitle();
    // Judges the first row below the fixed rows again and shows or cuts the
    // columns whose decision changed: a column that comes back takes its
    // stored width, else the width of its widest caption.
    void RebuildColumns();

    const ColCutJudgeExecution& Judge() const { return *judge_; }

protected:
    void SetJudge(std::unique_ptr<ColCutJudgeExecution> judge) { judge_ = std::move(judge); }
    ColCutJudgeExecution& MutableJudge() { return *judge_; }
    bool HasTitleLabel() const;

private:
    int CaptionWidth(int col);

    std::unique_ptr<ColCutJudgeExecution> judge_;
};

class iuiSh_ColCut_A : public iuiSh_ColCut {
public:
    iuiSh_ColCut_A(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                   cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);
    ~iuiSh_ColCut_A() override;

    // Field 1 of the parameter text becomes the index offset (0 without it).
    std::string SetParam(const std::string& text) override;
    // The name columns freeze by the "Fixation" setting; the judge takes the
    // mode mask of the sheet's node.
    void Build() override;
    bool IsPrintable() override;
    std::string MakeTitle(bool captionOnly) override;

    std::uint32_t ModeMask() const;

protected:
    ColCutJudgeExecution_A& JudgeA() { return static_cast<ColCutJudgeExecution_A&>(MutableJudge()); }
    // Field 1 of the trimmed parameter text as a number; 0 without it.
    int ParamField1() const;

private:
    void OnEvent(const stEvent& event);
};

class iuiSh_ColCutCh : public iuiSh_ColCut_A {
public:
    using iuiSh_ColCut_A::iuiSh_ColCut_A;
};

// The group's list sheets answer the group question (event 64) with their
// group number and refresh their title on event 57.
template <class Base>
class iuiGroupTitledSheet : public Base {
public:
    iuiGroupTitledSheet(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                        cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);
    ~iuiGroupTitledSheet() override;

    // The base sheet's parameter (no index offset); the group number from field 1.
    std::string SetParam(const std::string& text) override;
    int GroupNumber() const { return groupNumber_; }

private:
    void OnGroupEvent(const stEvent& event);

    int groupNumber_ = 0;
};

class iuiSh_ColCutGroup : public iuiGroupTitledSheet<iuiSh_ColCut_A> {
public:
    using iuiGroupTitledSheet::iuiGroupTitledSheet;

    // As iuiSh_ColCut_A, then the list sheets re-display (event 57).
    void Build() override;
    // " 05: name" and, without the caption-only flag, six blanks and the
    // channels left ("GI_RemainCH"); empty without a title label.
    std::string MakeTitle(bool captionOnly) override;
};

class iuiSh_ColCutSimplexCh : public iuiGroupTitledSheet<iuiSectionSkipSheet<iuiSh_ColCut_A>> {
public:
    using iuiGroupTitledSheet::iuiGroupTitledSheet;

    void Build() override;
};

class iuiSh_ColCutScanLink : public iuiSh_ColCut_A {
public:
    iuiSh_ColCutScanLink(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                         cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);
    ~iuiSh_ColCutScanLink() override;

    // As iuiSh_ColCut_A, then the list sheets re-display (event 57).
    void Build() override;
    // " 3: name" of the link whose rows the index offset selects; empty
    // without a title label.
    std::string MakeTitle(bool captionOnly) override;

private:
    void OnLinkEvent(const stEvent& event);
};

class iuiSh_ColCutRxHis : public iuiSh_ColCut_A {
public:
    iuiSh_ColCutRxHis(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                      cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    // Printable whenever the base sheet is, with data or without.
    bool IsPrintable() override { return cuiSheet::IsPrintable(); }
};
