#pragma once
// The list sheets that grow and shrink with their lists: the memory-group
// list, the your-call list, the repeater list of one group, the GPS memories
// of one group and the radio memories of one group. Each shows one row per
// entry and, on the screen, one empty row below the last entry where a new
// one is typed or pasted; its title carries the room left.
//
//   iuiSh_ChNew_GroupOpe   "St_GrpOpe": memory groups (100)
//   iuiSh_ChNew_Ur         "St_UrList": your call signs (300)
//   iuiSh_ChNew_Rpt        "St_RptList": one repeater group (2,500 in all)
//   iuiSh_ChNew_GpsMemory  "St_ChGps": one GPS group, 0 none or 1..26 A..Z (300)
//   iuiSh_ChNew_Radio      "St_Radio": one radio group (50)
//
// The markup holds the header rows, a ":(LoopFrom)" line without a count,
// one entry row whose cells take their index from counter 0, ":(LoopTo)" and
// any trailer rows. The cell table is laid out for the whole capacity at
// build time, so that the list commands add and remove entries (events 65
// and 66) by changing counts, marks and row heights, never by building the
// sheet again.
#include <cstdint>
#include <string>

#include "model_ui/sheets/colcut_sheets.h"

class iuiSh_ChNew : public iuiSh_ColCut {
public:
    iuiSh_ChNew(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId, cmcGTex* catalog,
                const std::string& sheetName, const cuiImageList* markImages, int capacity);
    ~iuiSh_ChNew() override;

    // The sheet, then the list sheets re-display (event 57).
    void Build() override;
    void ApplyRowDirective(const std::string& directive) override;
    void BuildCells() override;
    void AssignCells(const std::string& key) override;
    void OnFillRow(int row) override;
    clsSheetCellId* GetCellId(int col, int row) override;

    int Capacity() const { return capacity_; }
    int Count() const { return count_; }
    int FirstIndex() const { return firstIndex_; }
    int GroupNumber() const { return group_; }
    int TrailerRows() const { return trailerRows_; }
    int TableRows() const { return tableRows_; }
    // The grid row of the first entry; -1 before the entry loop was read.
    int EntryAnchorRow() const { return entryAnchorRow_; }

protected:
    // The list an object shows: its group, the list index of its first entry
    // and its entries (kept within the capacity).
    void SetList(int group, int firstIndex, int count);
    // Field 1 of the parameter text ("RptCH  3"): its first argument as a
    // number, 0 when there is none.
    int ParamGroup() const;

private:
    void OnEvent(const stEvent& event);
    void OnRowsAppended();
    void OnRowsRemoved(int n);
    clsSheetCellId& TableEntry(int col, int tableRow);
    void SetRowActive(int tableRow, bool on);

    int entryAnchorRow_ = -1;
    int entryBodyRows_ = -1;  // grid rows of one entry
    int entryLoopCount_ = 0;  // times the entry rows are laid out
    int capacity_;
    int trailerRows_ = 0;
    int tableRows_ = 0;
    int group_ = 0;
    int count_ = 0;
    int firstIndex_ = 0;
};

class iuiSh_ChNew_GroupOpe : public iuiSh_ChNew {
public:
    iuiSh_ChNew_GroupOpe(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                         cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    std::string SetParam(const std::string& text) override;
    // The memory groups are counted again first.
    void Build() override;
    bool IsPrintable() override { return cuiSheet::IsPrintable(); }
    // The TitleString and, in full, the groups left ("GI_RemainGroup").
    std::string MakeTitle(bool captionOnly) override;

private:
    void TakeGroups();
};

class iuiSh_ChNew_Ur : public iuiSh_ChNew {
public:
    iuiSh_ChNew_Ur(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                   cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    std::string SetParam(const std::string& text) override;
    bool IsPrintable() override;
    // " Your Call Sign" and, in full, the entries left.
    std::string MakeTitle(bool captionOnly) override;
};

class iuiSh_ChNew_Rpt : public iuiSh_ChNew {
public:
    iuiSh_ChNew_Rpt(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                    cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    std::string SetParam(const std::string& text) override;
    bool IsPrintable() override;
    // " 01: name" and, in full, the repeaters left in the whole list.
    std::string MakeTitle(bool captionOnly) override;
};

class iuiSh_ChNew_GpsMemory : public iuiSh_ChNew {
public:
    iuiSh_ChNew_GpsMemory(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                          cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    std::string SetParam(const std::string& text) override;
    bool IsPrintable() override;
    // " (No Group)" or " A: name", the GPS alarm and, in full, the memories left.
    std::string MakeTitle(bool captionOnly) override;
};

class iuiSh_ChNew_Radio : public iuiSh_ChNew {
public:
    iuiSh_ChNew_Radio(QWidget* owner, const cmcCellCapsule* caller, int initialCategory, int initialCellId,
                      cmcGTex* catalog, const std::string& sheetName, const cuiImageList* markImages);

    // Field 1 carries n = 2 x the radio group.
    std::string SetParam(const std::string& text) override;
    bool IsPrintable() override;
    // " A: name" and, in full, the memories left in the group and in all.
    std::string MakeTitle(bool captionOnly) override;
};

// The GPS alarm as the GPS sheets' titles show it, from the lines of
// "GI_GPS_Alarm_Select".
std::string FormatGpsAlarmText(cmcGTex& catalog, const std::uint8_t* image);
