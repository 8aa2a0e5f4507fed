#include "model_ui/commands/info_cells.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/numutil.h"
#include "base/textutil.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "image/memgroup.h"
#include "link/clone_frame.h"
#include "model/indmain.h"
#include "model/record_checks.h"
#include "model_ui/editors/value_editors.h"
#include "model_ui/hub/cell_groups.h"
#include "model_ui/hub/cell_hub.h"
#include "model_ui/hub/cell_support.h"
#include "ui/grid/canvas.h"
#include "ui/sheet/sheet.h"

using namespace cell;

namespace {

constexpr int kScanLinkRows = 26;  // a scan link's rows: the 25 edges and the link itself

std::string FormatInt(const char* format, int n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

std::string CatalogLine(const char* key, int line) { return cmcGTex::Instance().GetLine(key, line); }

// ---- warning-check list ------------------------------------------------------------------

// The marks of the item's sheet, by the same check the controller's warning
// check runs.
void CheckItem(stCellRun& run) { ExecuteCheckCell(run.capsule, run.image); }

// ---- clone information -------------------------------------------------------------------

std::optional<std::uint32_t> HexField(const std::uint8_t* bytes, int length)
{
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i) {
        const int digit = HexDigitValue(static_cast<char>(bytes[i]));
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

void CloneInfoSerial(stCellRun& run)
{
    run.capsule.displayText = FormatRadioSerialNumber(indMain::Instance().GetIdentifyReply().data());
}

// The radio's comment in the text editor; what is typed there is kept nowhere.
void CloneInfoComment(stCellRun& run)
{
    const std::uint8_t* reply = indMain::Instance().GetIdentifyReply().data();
    std::string text = DupStringN(reply + cloneproto::info::kComment, cloneproto::info::kCommentLength);
    EditTextCell(run.capsule, text, cloneproto::info::kCommentLength, run.result);
}

// ---- row numbers and labels --------------------------------------------------------------

void RowNumberFrom1(stCellRun& run) { run.capsule.displayText = std::to_string(run.index + 1); }

// Scan edges come in pairs: 00A, 00B, 01A, ...
void EdgeNumber(stCellRun& run)
{
    run.capsule.displayText = FormatInt("%02d", run.index / 2) + (run.index % 2 == 0 ? 'A' : 'B');
}

// The row that starts a new entry says so; the others show their number.
void NewOrNumber(stCellRun& run)
{
    run.capsule.displayText = IsNewListRow(run.kind, run.index, run.group) ? CatalogLine("GI_NewChTitle", 0)
                                                                           : FormatInt("%02d", run.index);
}

void EdgePairNumber(stCellRun& run)
{
    run.capsule.displayText = FormatCatalogText(CatalogLine("GI_PchNo", run.index & 1), {run.index / 2});
}

void ScanLinkPosition(stCellRun& run) { run.capsule.displayText = std::to_string(run.index % kScanLinkRows); }

void BankLetter(stCellRun& run) { run.capsule.displayText = std::string(1, static_cast<char>('A' + run.index)); }

void GroupNumber(stCellRun& run) { run.capsule.displayText = FormatInt("%02d", run.index + 1); }

void BandNumber(stCellRun& run)
{
    run.capsule.displayText = run.index >= 0 ? CatalogLine("GI_Band_No", run.index) : std::string();
}

// The frame has emptied the text already.
void NoText(stCellRun&) {}

// ---- labels that line up -----------------------------------------------------------------

// The caption placed as a whole by the cell's alignment, of which only the
// part after its first n characters is drawn, where it stands in the whole.
void DrawCaptionTail(cmcCellCapsule& capsule, const std::string& caption, int n)
{
    const cmcCellCapsule::Rect* rect = capsule.drawRect ? capsule.drawRect : capsule.cellRect;
    if (!rect) {
        capsule.displayText = caption;
        return;
    }
    cuiCanvas& canvas = *capsule.canvas;
    int width = 0, height = 0;
    MeasureTextLines(canvas, caption.c_str(), width, height);
    const int left = CalcTextLeft(*rect, capsule.cell->HAlign(), capsule.drawScale, width);
    int top = CalcTextTop(*rect, capsule.cell->VAlign(), capsule.drawScale, height);
    const std::size_t cut = LeadingBytes(caption, static_cast<std::size_t>(std::max(n, 0))).size();
    canvas.SetBrushStyle(cuiCanvas::BrushStyle::Clear);
    for (std::size_t start = 0;;) {
        std::size_t end = caption.find('\n', start);
        if (end == std::string::npos)
            end = caption.size();
        const std::string_view line = std::string_view(caption).substr(start, end - start);
        if (end >= cut) {
            const std::size_t from = cut > start ? cut - start : 0;
            if (from < line.size())
                canvas.TextOut(left + canvas.TextWidth(line.substr(0, from)), top, line.substr(from));
        }
        top += canvas.TextHeight(line);
        if (end == caption.size())
            break;
        start = end + 1;
    }
}

// The caption of the cell `offset` rows away in the same column of the
// sheet; none when that row or the column is outside the sheet.
std::optional<std::string> CaptionRowsAway(cuiSheet& sheet, int column, int row, int offset)
{
    const long target = static_cast<long>(row) + offset;
    if (column < 0 || column >= sheet.ColCount() || target < 0 || target >= sheet.RowCount())
        return std::nullopt;
    return sheet.GetCell(column, static_cast<int>(target))->GetCaption();
}

void AlignedLabel(stCellRun& run)
{
    cmcCellCapsule& c = run.capsule;
    const std::string& caption = run.cell.GetCaption();
    if (!c.canvas || !run.cell.HasKeyText()) {
        c.displayText = caption;
        return;
    }
    const std::string& argument = run.cell.GetKeyText();
    switch (run.cellId) {
    case CL_SP1: DrawCaptionTail(c, caption, LeadingInt(argument)); return;
    case CL_SP2: {
        if (!run.sheet) {
            c.displayText = caption;
            return;
        }
        const std::optional<std::string> reference = CaptionRowsAway(*run.sheet, c.column, c.row, LeadingInt(argument));
        DrawCellTextAligned(c, caption, reference ? &*reference : nullptr);
        return;
    }
    default: DrawCellTextAligned(c, caption, &argument); return;
    }
}

// ---- top page ----------------------------------------------------------------------------

void TopVersion(stCellRun& run)
{
    run.capsule.displayText = FormatCatalogText(CatalogLine("GI_Sys_TopPage", 0), {indMain::Instance().GetVersionText()});
}

void TopCopyright(stCellRun& run)
{
    run.capsule.displayText = FormatCatalogText(CatalogLine("GI_Sys_TopPage", 1), {indMain::Instance().GetYearText()});
}

// The page of a tree item whose pages are its children: row 0 asks to choose
// one. Under "Memory CH" of a document without memory groups there is nothing
// to choose yet, so rows 0 and 1 say how to add a group instead.
void TreeTopHint(stCellRun& run)
{
    const bool noGroup = run.treeId == indMain::kGroupParentNode && run.image && GetMemGroupCount(run.image) == 0;
    if (noGroup)
        run.capsule.displayText = CatalogLine("GI_Sys_TreeTopHint", run.index == 0 ? 1 : 2);
    else
        run.capsule.displayText = run.index == 0 ? CatalogLine("GI_Sys_TreeTopHint", 0) : std::string();
}

}  // namespace

std::string FormatRadioSerialNumber(const std::uint8_t* reply)
{
    const std::optional<std::uint32_t> a = HexField(reply + cloneproto::info::kSerial1, cloneproto::info::kSerial1Length);
    const std::optional<std::uint32_t> b = HexField(reply + cloneproto::info::kSerial2, cloneproto::info::kSerial2Length);
    const std::optional<std::uint32_t> c = HexField(reply + cloneproto::info::kSerial3, cloneproto::info::kSerial3Length);
    if (!a || !b || !c)
        return " ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u%02u%06u", *a, *b, *c % 1000000u);
    return buf;
}

void RegisterInfoCells(cmcCellCaseTable& cases, stHubServices&)
{
    cases.Register(CL_Check_MemoryCH, CL_Check_CallCh, &CheckItem);
    cases.Register(CL_Check_ScanEdge, CL_Check_CommonSet, &CheckItem);

    cases.Register(CL_CloneInfo_Esn, &CloneInfoSerial);
    cases.Register(CL_CloneInfo_Comment, &CloneInfoComment);

    cases.Register(CL_SP1, CL_SP3, &AlignedLabel);

    cases.Register(CL_Misc_ChNo_1Base, &RowNumberFrom1);
    cases.Register(CL_Misc_ChNo_Edge, &EdgeNumber);
    cases.Register(CL_Misc_ChNo_New, &NewOrNumber);
    cases.Register(CL_Misc_PchNo, &EdgePairNumber);
    cases.Register(CL_Misc_ChNo_PLink, &ScanLinkPosition);
    cases.Register(CL_Misc_BankNm, &BankLetter);
    cases.Register(CL_Misc_GroupNm, &GroupNumber);
    cases.Register(CL_Misc_Band_No, &BandNumber);
    cases.Register(CL_Sepa_Filter, &NoText);

    cases.Register(CL_Top_Version, &TopVersion);
    cases.Register(CL_Top_Copyright, &TopCopyright);
    cases.Register(CL_Top_TreeTopHint, &TreeTopHint);
}
