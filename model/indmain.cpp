/*
 * Implements the model-specific controller on top of cuiMain. It loads images from clone files and
 * from the radio, keeps the memory-group nodes of the tree in step with the image, runs the
 * warning check from catalog lines, and handles bus events. Instance returns the installed
 * controller, or a detached static one when none is installed. The constructor registers
 * OnEventEntry with the bus and the destructor removes it, so OnEvent runs only while the object
 * lives. groupNodes_ follows the group nodes added to the tree, and pending_ holds a name typed
 * into an empty row until OnPendingChannelInput creates the channel.
 */
#include "model/indmain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "base/textutil.h"
#include "bus/evman.h"
#include "catalog/cellnames.h"
#include "catalog/cellobj.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/layout.h"
#include "image/versions.h"
#include "image/worktables.h"
#include "link/clonedrv.h"
#include "link/vqdfile.h"
#include "model/record_checks.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/language.h"
#include "settings/msgbox.h"

namespace {

// Returns a reference, so Install and the destructor assign through it.
indMain*& Installed()
{
    static indMain* controller = nullptr;
    return controller;
}

// The folder of a path, with its trailing delimiter.
std::string FolderOf(const std::string& path)
{
    // Only '/' is searched for; a path without one gives an empty folder.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Keeps the first n bytes of an image (n = the layout's size).
void CutImage(cmcEeprom& image, int n)
{
    // An image already of size n is left as it is. Otherwise a new image of size n receives the
    // first min(n, size) bytes and replaces it.
    if (image.GetSize() == n)
        return;
    cmcEeprom cut;
    cut.SetSize(n);
    std::memcpy(cut.Bytes(), image.Bytes(), static_cast<std::size_t>(std::min(n, image.GetSize())));
    image = cut;
}

// The 32-bit data words an event carries.
std::vector<std::int32_t> EventWords(const stEvent& event)
{
    // Trailing bytes beyond a multiple of four are dropped: a 26-byte payload gives 6 words.
    std::vector<std::int32_t> words(static_cast<std::size_t>(event.length()) / 4);
    if (!words.empty())
        std::memcpy(words.data(), event.data.data(), words.size() * 4);
    return words;
}

constexpr const char* kGroupNodeCallKey = "GI_MemoryGrpOpe_SearchTreeNode";

// Whether a call text opens the sheet "GI_Sheet_" + name.
bool CallsSheet(const std::string& call, const char* name)
{
    // Matches anywhere in the call text, so the first table entry that matches wins.
    return call.find(std::string("GI_Sheet_") + name) != std::string::npos;
}

// Image ranges of the operating settings (CopyCurrentState), in table order.
struct StateRange {
    int first;
    int length;
};
// Copied from the default image in table order by CopyCurrentState, which also applies two special
// rules.
constexpr StateRange kStateRanges[] = {
    {0x3C9DF, 2},   {0x3CA82, 1},   {0x3CA94, 5},   {0x3CA9A, 10}, {0x3CAA5, 9},  {0x3CC9B, 666},
    {0x3CF54, 5},   {0x3E4C0, 1138}, {0x3E934, 16}, {0x3E986, 10}, {0x3E9A4, 3},  {0x3EA00, 1},
    {0x3EA30, 16},
};

}  // namespace

// Blanks are trimmed first. An empty or missing field, a lone '-', or any non-digit after an
// optional leading minus gives otherwise. So " -12 " gives -12 and "1a" gives otherwise.
int CallField(const std::string& call, int n, int otherwise)
{
    const std::optional<std::string> field = GetField(call, ',', n);
    if (!field)
        return otherwise;
    std::string text = *field;
    TrimBlanks(text);
    // The search starts after a leading '-', so a minus is allowed only in the first place.
    const std::size_t digits = text.find_first_not_of("0123456789", !text.empty() && text[0] == '-' ? 1 : 0);
    if (text.empty() || text == "-" || digits != std::string::npos)
        return otherwise;
    return LeadingInt(text);
}

void SendLanguageChangedEvent() { cmcEvMan::Instance().Post(ev::SwitchLanguage, 0, 0); }

// The image is at least 0x40000 bytes, and editState_ is bound to it from the start. The bus
// listener is registered last, after the pending input and the dirty-flag pointer are set.
indMain::indMain() : cuiMain("PG7700AX", std::max(0x40000, kImageSize)), editState_(CurrentBytes())
{
    pending_.text.clear();
    // Named with its class, so this class's version runs; it runs the base version first.
    indMain::InitModelParameters();
    ClearPendingInput();
    SetDirtyFlags(&dirty_);
    cmcEvMan::Instance().Listen(&indMain::OnEventEntry, this);
}

indMain::~indMain()
{
    cmcEvMan::Instance().Unlisten(&indMain::OnEventEntry, this);
    // The pointer is cleared only while it still points at these flags, so another controller's
    // registration stays in place.
    if (&GetDirtyFlags() == &dirty_)
        SetDirtyFlags(nullptr);
    if (Installed() == this)
        Installed() = nullptr;
}

// When none is installed, one detached controller is made on first use and returned on every later
// call.
indMain& indMain::Instance()
{
    if (Installed())
        return *Installed();
    static indMain detached;
    return detached;
}

// Returns the previous controller so that the caller can put it back; passing null makes Instance
// fall back to the detached one.
indMain* indMain::Install(indMain* controller)
{
    indMain* previous = Installed();
    Installed() = controller;
    return previous;
}

void indMain::InitModelParameters()
{
    cuiMain::InitModelParameters();
    cloneLastAddress_ = kCloneLastAddress;
    modelCode_ = kModelCode;
    modelNumber_ = kModelNumber;
    digestKey_ = Environ().vqdDigestKey;
}

void indMain::BuildTree()
{
    cuiMain::BuildTree();
    if (GetUi())
        GetUi()->SetupModelTree(cmcGTex::Instance().GetLine("GI_AppInd_Model", 0));
}

void indMain::OnImageLoaded(cmcEeprom& image)
{
    const cmcEeprom& def = DefaultImage();
    // When both images reach the layout size, the bytes from kTemplateCh up to kMemGroupUsed are
    // taken from the default image. This happens before the flags are cleared and the tables are
    // built.
    if (image.GetSize() >= layout::kImageSize && def.GetSize() >= layout::kImageSize)
        std::memcpy(image.Bytes() + layout::kTemplateCh, def.Bytes() + layout::kTemplateCh,
                    layout::kMemGroupUsed - layout::kTemplateCh);
    ClearStateFlags();
    PrepareLoadedImage(image);
    // Channels are corrected only after the work and order tables are built.
    CorrectChannels(image);
    DropGroupSheetPositions(0);
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
}

void indMain::BuildWorkTables(cmcEeprom& image) { ::BuildWorkTables(image); }
void indMain::ApplyOrderTables(cmcEeprom& image) { ::ApplyOrderTables(image); }

void indMain::PrepareLoadedImage(cmcEeprom& image)
{
    BuildWorkTables(image);
    ApplyOrderTables(image);
}

void indMain::BuildOrderTables(cmcEeprom& image) { ::BuildOrderTables(image); }

void indMain::ClearStateFlags() { dirty_.Clear(); }

// A new selection ends snapshot and last-channel tracking, so a snapshot never carries over to a
// channel opened later.
void indMain::OnTreeSelectionChanged()
{
    cuiMain::OnTreeSelectionChanged();
    editState_.DropSnapshot();
    editState_.ClearLastChannel();
}

// ---- warning check -------------------------------------------------------------------

std::string indMain::FormatGroupCheckLine(int n) const
{
    // The catalog line receives n + 2 and n: the group's tree node id (memory nodes start at 2)
    // and its group number.
    return FormatCatalogText(cmcGTex::Instance().GetLine("GI_WarningCheckList_Mch", 0), {n + 2, n});
}

void indMain::RunWarningCheck(std::uint32_t* errors, std::uint32_t* warnings)
{
    // Counts are reset first, so a caller gets zeros even when there is no tree to check.
    if (errors)
        *errors = 0;
    if (warnings)
        *warnings = 0;
    cuiMainUi* ui = GetUi();
    if (!ui || !ui->HasTree())
        return;
    std::vector<std::string> errorList, warningList;
    const cmcRepeaterCheckCache repeaters(CurrentBytes());
    // Each line is parsed into a fresh cell. An index of 0 or more replaces the parsed index with
    // the group's position in groupNodes_. An error takes precedence over a warning on the same
    // cell.
    const auto run = [&](const std::string& line, int index) {
        cmcCellObj cell;
        cell.Parse(line, nullptr, nullptr);
        if (index >= 0)
            cell.index = index;
        cmcCellCapsule capsule;
        capsule.cell = &cell;
        ExecuteCheckCell(capsule, CurrentBytes());
        if (capsule.stateFlags & cmcCellCapsule::kStateError) {
            errorList.push_back(cell.GetKeyText());
            if (errors)
                ++*errors;
        } else if (capsule.stateFlags & cmcCellCapsule::kStateWarning) {
            warningList.push_back(cell.GetKeyText());
            if (warnings)
                ++*warnings;
        }
    };
    cmcGTex& catalog = cmcGTex::Instance();
    // Lines are read until one starting with '#'; nothing else ends the loop, and empty lines are
    // run too.
    for (int i = 0;; ++i) {
        const std::string line = catalog.GetLine("GI_WarningCheckList", i);
        if (!line.empty() && line[0] == '#')
            break;
        run(line, -1);
    }
    // The group lines are checked after the fixed list, one for each group node.
    for (std::size_t i = 0; i < groupNodes_.size(); ++i)
        run(FormatGroupCheckLine(groupNodes_[i]), static_cast<int>(i));
    // Every run clears the old marks, also when nothing was checked.
    ui->ApplyCheckMarks(warningList, errorList);
}

// ---- file commands --------------------------------------------------------------------------

int indMain::NewFile()
{
    // Returns 1 when StartNewDocument fails, leaving the sheet positions and listeners untouched.
    if (!StartNewDocument())
        return 1;
    DropGroupSheetPositions(0);
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    return 0;
}

namespace {

// A clone-file reader for this model: its words, digest key and the checks
// of the version, the map revision and the destination data.
void SetUpReader(cmcVqdFile& reader, cmcEeprom& image, const cuiMain& controller)
{
    reader.SetImage(&image);
    reader.SetModelWord(controller.GetModelCode());
    reader.SetVersionWord(controller.GetModelNumber());
    reader.SetDigest(false, controller.GetDigestKey());
    // The checks are lambdas over cuiMain's static rules, which the reader calls back while it
    // reads.
    reader.SetVersionCheck([](int version) { return cuiMain::IsKnownVersionWord(version); });
    reader.SetMapRevCheck([](int version, int mapRev) { return cuiMain::IsKnownMapVersion(version, mapRev); });
    reader.SetEtcDataCheck([](int etcData, stDestInfo& dest) { return cuiMain::CheckFileEtcData(etcData, dest); });
}

// Reads a clone file and checks its format tag and its coverage; the error
// is shown and false returned when it does not pass.
bool ReadCloneFile(cmcVqdFile& reader, const std::string& path, const cmcEeprom& image)
{
    VqdResult code = reader.Read(path);
    // A true result from CheckCloneFormatTag is turned into a Data failure. Coverage against the
    // map ranges of the file's version and revision is checked only after that passes. Any failure
    // is shown once.
    if (code == VqdResult::Ok && cuiMain::CheckCloneFormatTag(image, true, reader.GetVersionWord(), reader.GetMapRev()))
        code = VqdResult::Data;
    if (code == VqdResult::Ok)
        code = reader.CheckCoverage(GetMapFileRanges(reader.GetVersionWord(), reader.GetMapRev()));
    if (code != VqdResult::Ok)
        ShowVqdFileError(code);
    return code == VqdResult::Ok;
}

// A file's destination may be taken when it has a built-in image, or when
// the file names none (saved while no destination was stored).
bool IsAdoptableDestination(const stDestInfo& dest)
{
    // A code from 0 to kMaxCode, or kUnset, passes.
    return (dest.code >= 0 && dest.code <= stDestInfo::kMaxCode) || dest.code == stDestInfo::kUnset;
}

}  // namespace

int indMain::OpenFile(const std::string& path)
{
    // Reopening the document's own path (ASCII case ignored) passes 1 to AskSaveChanges;
    // cancelling leaves everything as it was.
    if (AskSaveChanges(EqualsIgnoringAsciiCase(path, GetDocumentPath()) ? 1 : 0) == platform::kIdCancel)
        return 1;
    cmcEeprom scratch;
    // The scratch image is sized for the largest map, then cut to the file's map size once the
    // version and revision are known.
    scratch.SetSize(GetMaxMapImageSize());
    cmcVqdFile reader;
    SetUpReader(reader, scratch, *this);
    if (!ReadCloneFile(reader, path, scratch))
        return 1;
    const int fileModel = reader.GetVersionWord();
    const int fileMapRev = reader.GetMapRev();
    CutImage(scratch, GetMapImageSize(fileModel, fileMapRev));

    const stDestInfo fileDest = reader.GetDestInfo();
    bool takeDestination = false;
    bool untitled = false;
    // Only a destination that differs from the stored one asks. An unusable one is an error. Yes
    // adopts it. No keeps the current destination and loads the data as an untitled, modified
    // document.
    if (Environ().CompareDestination(fileDest) != 0) {
        if (!IsAdoptableDestination(fileDest)) {
            ShowVqdFileError(VqdResult::Data);
            return 1;
        }
        cuiMainUi* ui = GetUi();
        const int answer = ShowAppMessageBox(ui ? ui->ActiveWindow() : nullptr,
                                             GetCatalogText(cmcGTex::Instance(), "GI_AppMess_ChangeModel_VQD"),
                                             platform::kMbYesNoCancel | platform::kMbIconExclamation |
                                                 platform::kMbDefButton2);
        if (answer == platform::kIdCancel)
            return 1;
        takeDestination = answer == platform::kIdYes;
        untitled = !takeDestination;
    }
    if (takeDestination)
        ApplyFileDestination(nullptr, fileDest, 2);
    cmcEeprom converted;
    // Converts from the file's model and map revision to the current ones, using the default
    // image.
    ConvertMapVersion(converted, scratch, kModelCurrent, kMapRevCurrent, fileModel, fileMapRev, DefaultImage());

    SetInitialFolder(FolderOf(path));
    SetSaveFormat(fileModel, fileMapRev);
    SetFileName(untitled ? "" : path);
    Environ().recent.AddFront(path);
    // The converted image replaces the current one before OnImageLoaded runs on it.
    CurrentImage() = converted;
    OnImageLoaded(CurrentImage());
    // Only for files of another model word, when the destination code is 8 and has no option.
    if (fileModel != kModelCurrent && Environ().destination.GetCode() == 8 && !Environ().destination.HasOption())
        PurgeDisallowedFrequencies(CurrentImage());
    if (untitled)
        MarkModified();
    else
        MarkSaved();
    CloseSheet();
    DropGroupSheetPositions(0);
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    return 0;
}

// Unlike OpenFile, this adopts the destination without asking and does not load the file's data as
// the document. The converted image goes only to ApplyFileDestination, and then the image is
// reset.
int indMain::TakeDestinationFromFile(const std::string& path)
{
    cmcEeprom scratch;
    scratch.SetSize(CurrentImage().GetSize());
    cmcVqdFile reader;
    SetUpReader(reader, scratch, *this);
    if (!ReadCloneFile(reader, path, scratch))
        return 1;
    const stDestInfo fileDest = reader.GetDestInfo();
    if (!IsAdoptableDestination(fileDest)) {
        ShowVqdFileError(VqdResult::Data);
        return 1;
    }
    cmcEeprom converted;
    ConvertMapVersion(converted, scratch, kModelCurrent, kMapRevCurrent, reader.GetVersionWord(), reader.GetMapRev(),
                      DefaultImage());
    ApplyFileDestination(&converted, fileDest, 2);
    ResetImage();
    MarkSaved();
    SetInitialFolder(FolderOf(path));
    cmcEvMan::Instance().Send(ev::SetupFromFileDone, 0, 0);
    return 0;
}

void indMain::ApplyCloneReadImage(dst_CDrv_Result& result)
{
    // On failure only the sheet is redrawn and the check rerun, with its counts discarded.
    if (result.code != CloneResult::Ok) {
        cmcEvMan::Instance().Send(ev::RedrawSheet, 0, 0);
        RunWarningCheck(nullptr, nullptr);
        return;
    }
    const stDestInfo remembered = RememberedDestination();
    ApplyReadDestination(&CurrentImage(), remembered, Environ().CompareDestination(remembered));
    // Byte 1 of the identify reply gives the radio's map revision, which the data is converted
    // from.
    const int radioMapRev = GetIdentifyReply()[1];
    ConvertMapVersion(CurrentImage(), result.image, kModelCurrent, kMapRevCurrent, kModelCurrent, radioMapRev,
                      DefaultImage());
    OnImageLoaded(CurrentImage());
    SetSaveFormat(kModelCurrent, radioMapRev);
    // Data read from the radio starts untitled and modified.
    MarkModified();
    SetFileName("");
    BuildTree();
    CloseSheet();
    DropGroupSheetPositions(0);
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
}

void indMain::CopyCurrentState(cmcEeprom& image)
{
    std::uint8_t* img = image.Bytes();
    const std::uint8_t* def = DefaultImage().Bytes();
    // Nothing is copied if either image is missing or shorter than the radio memory.
    if (!img || !def || image.GetSize() < layout::kRadioMemorySize || DefaultImage().GetSize() < layout::kRadioMemorySize)
        return;
    for (const StateRange& range : kStateRanges) {
        // This range is skipped whenever the byte just before it is nonzero.
        if (range.first == 0x3CF54 && img[0x3CF53] != 0)
            continue;
        std::memcpy(img + range.first, def + range.first, static_cast<std::size_t>(range.length));
        // 0x3CAA3 is the last byte of the ten-byte range at 0x3CA9A, so bit 3 is set right after
        // that copy and replaces the default's value with the destination option.
        if (range.first == 0x3CA9A)
            SetBit(img + 0x3CAA3, 3, Environ().destination.option != 0);
    }
}

int indMain::GetHelpContextId(const cmcCellCapsule& capsule) const
{
    // Looks up the cell's name in the tab-separated catalog list. Returns 0 when there is no cell,
    // no name, or no match before the '#' line.
    if (!capsule.cell)
        return 0;
    const std::string name = GetCellName(capsule.cell->cellId);
    if (name.empty())
        return 0;
    cmcHelpGTex& topics = cmcHelpGTex::Instance();
    for (int i = 0;; ++i) {
        const std::string line = topics.GetLine("GI_AppItem_CellName_to_ContextID", i);
        if (!line.empty() && line[0] == '#')
            return 0;
        if (GetFieldString(line, '\t', 0) == name)
            return LeadingInt(GetFieldString(line, '\t', 1));
    }
}

// ---- tree closures -----------------------------------------------------------------------------

std::string indMain::GetNodeEditText(const std::string& nodeText, const std::string& call) const
{
    // The caption's prefix: "nn: " of memory and repeater groups, "n: " of
    // scan links, radio and GPS groups; the first sheet found counts.
    static constexpr std::pair<const char*, std::size_t> kPrefixes[] = {
        {"MemoryCH", 4}, {"ScanLink", 3}, {"Radio_Fm", 3}, {"RepeaterList", 4}, {"GPS_BankCH", 3},
    };
    // For example, a MemoryCH call with caption "05: Name" gives "Name"; a caption shorter than
    // the prefix gives an empty string.
    for (const auto& [sheet, length] : kPrefixes)
        if (CallsSheet(call, sheet))
            return nodeText.substr(std::min(length, nodeText.size()));
    return nodeText;
}

void indMain::GetEditedNodeCell(cmcCellObj& cell, const std::string& call) const
{
    struct Rename {
        const char* sheet;
        int cellId;
        int field;     // the call text's field that gives the index
        int nodeBase;  // subtracted from it
    };
    static constexpr Rename kRenames[] = {
        {"MemoryCH", cell::CL_Mch_GrpOpe_Name, 2, 0},  {"ScanLink", cell::CL_PgLink_Name, 1, 107},
        {"Radio_Fm", cell::CL_Radio_Bank_Name, 1, 119}, {"RepeaterList", cell::CL_Group_Name, 1, 149},
        {"GPS_BankCH", cell::CL_Gps_Bank_Name, 1, 253},
    };
    // Only the first matching sheet sets the cell. For example, a ScanLink call whose field 1 is
    // 110 gives index 3. A call matching none leaves the cell unchanged.
    for (const Rename& rename : kRenames) {
        if (!CallsSheet(call, rename.sheet))
            continue;
        cell.cellId = rename.cellId;
        cell.index = CallField(call, rename.field, 0) - rename.nodeBase;
        return;
    }
}

void indMain::GetDblClickNodeCell(cmcCellObj& cell, const std::string& call) const
{
    // A missing field gives -1, which is never the parent node.
    if (CallField(call, 1, -1) == kGroupParentNode)
        cell.cellId = cell::CL_TMenu_Mch_Add;
}

// ---- memory-group nodes --------------------------------------------------------------------------

std::string indMain::FormatGroupNodeCall(int g) const
{
    // The call carries the node id g + kFirstGroupNode and the group number g, which
    // AdjustGroupSheetPositions reads back from field 2.
    return FormatCatalogText(cmcGTex::Instance().GetLine(kGroupNodeCallKey, 1), {g + kFirstGroupNode, g});
}

std::string indMain::GetGroupParentCall() const { return cmcGTex::Instance().GetLine(kGroupNodeCallKey, 0); }

std::string indMain::FormatGroupNodeMarkup(int g, int channelCount) const
{
    char number[16];
    // Two digits: group 5 shows as "05". A group with channels gets kGroupImage.
    std::snprintf(number, sizeof number, "%02d", g);
    return FormatCatalogText(cmcGTex::Instance().GetLine("GI_MemoryGrpOpe_AddTreeNode", 0),
                             {std::string(number), channelCount != 0 ? kGroupImage : kEmptyGroupImage,
                              g + kFirstGroupNode, g});
}

int indMain::SetMemoryGroupNodeCount(int n)
{
    // Returns the signed difference: positive appends nodes, negative removes them from the end.
    const int d = n - GetGroupNodeCount();
    if (d < 0)
        RemoveGroupNodes(-d);
    else if (d > 0)
        AddGroupNodes(d);
    return d;
}

int indMain::AddGroupNodes(int d)
{
    std::vector<std::string> lines;
    for (int k = 0; k < d; ++k) {
        // The group number is read again on each pass after the previous push, and the tree
        // receives all new lines in one call.
        const int g = GetGroupNodeCount();
        lines.push_back(FormatGroupNodeMarkup(g, GetMemGroupChCount(CurrentBytes(), g)));
        groupNodes_.push_back(g);
    }
    if (GetUi() && !lines.empty())
        GetUi()->AddTreeNodes(GetGroupParentCall(), lines);
    return d;
}

int indMain::RemoveGroupNodes(int d)
{
    std::vector<std::string> calls;
    // Stops early when groupNodes_ runs out, but still returns d.
    for (int k = 0; k < d && !groupNodes_.empty(); ++k) {
        calls.push_back(FormatGroupNodeCall(groupNodes_.back()));
        groupNodes_.pop_back();
    }
    if (GetUi() && !calls.empty())
        GetUi()->DeleteTreeNodes(calls);
    return d;
}

int indMain::RemoveAllGroupNodes()
{
    const int count = GetGroupNodeCount();
    std::vector<std::string> calls;
    // Deletes the calls of groups 0..count - 1 by number rather than walking groupNodes_.
    for (int g = 0; g < count; ++g)
        calls.push_back(FormatGroupNodeCall(g));
    groupNodes_.clear();
    if (GetUi() && !calls.empty())
        GetUi()->DeleteTreeNodes(calls);
    return count;
}

int indMain::GetCurrentGroupNumber() const
{
    std::string call;
    if (!GetUi() || !GetUi()->GetSelectedCall(call))
        return kNoTreeNode;
    // Field 1 of the selected node's call; kNoTreeNode when nothing is selected or the field is
    // not a number.
    return CallField(call, 1, kNoTreeNode);
}

void indMain::ShiftGroupNodeMarks(int mode, int first, const std::int32_t* data, int dataCount)
{
    cuiMainUi* ui = GetUi();
    if (!ui || dataCount < 1)
        return;
    // Skip and call groups have their own nodes, 103 and 104; clearing them resets data[0]
    // overlays counted from that node.
    if (mode == ev::kGroupsCleared && (first == kSkipGroup || first == kCallGroup)) {
        const int at = ui->FindNodeIndex(first == kSkipGroup ? 103 : 104);
        for (int k = 0; at >= 0 && k < data[0]; ++k)
            ui->SetNodeOverlay(at + k, kNoOverlay);
        return;
    }
    const int at = ui->FindNodeIndex(kFirstGroupNode);
    if (at < 0)
        return;
    const int inUse = GetMemGroupCount(CurrentBytes());
    const auto mark = [&](int g) { return ui->GetNodeOverlay(at + g); };
    const auto setMark = [&](int g, int overlay) { ui->SetNodeOverlay(at + g, overlay); };
    const int n = data[0];
    switch (mode) {
    case ev::kGroupsInserted:
        // Walks down from the last group in use, so no mark is overwritten before it is read. For
        // first 2, n 1 and 5 groups in use: 4 takes 3, 3 takes 2, and 2 is blanked.
        for (int g = inUse - 1; g >= first + n; --g)
            setMark(g, mark(g - n));
        for (int g = first; g < first + n; ++g)
            setMark(g, kNoOverlay);
        break;
    case ev::kGroupsDeleted: {
        // Without data[1], the old count is the count in use plus n, because the image already
        // holds the reduced count.
        const int oldCount = dataCount >= 2 ? data[1] : inUse + n;
        for (int g = first; g < inUse; ++g)
            setMark(g, mark(g + n));
        for (int g = std::max(inUse, first); g < oldCount; ++g)
            setMark(g, kNoOverlay);
        break;
    }
    case ev::kGroupsMoved:
        // n >= 0 moves the mark at first + n to first and shifts the block up by one. For first 2,
        // n 3: the mark at 5 goes to 2, and 2..4 go to 3..5.
        if (n >= 0) {
            const int moved = mark(first + n);
            for (int g = first + n; g > first; --g)
                setMark(g, mark(g - 1));
            setMark(first, moved);
        } else {
            const int size = -n;
            const int moved = mark(first - 1);
            for (int g = first - 1; g <= first + size - 2; ++g)
                setMark(g, mark(g + 1));
            setMark(first + size - 1, moved);
        }
        break;
    case ev::kGroupsCleared:
        for (int g = first; g < first + n; ++g)
            setMark(g, kNoOverlay);
        break;
    default: break;
    }
}

void indMain::AdjustGroupSheetPositions(int mode, int start, int count)
{
    const std::string groupZero = FormatGroupNodeCall(0);
    // Stored positions are recognized by the group-zero call's text up to and including its first
    // comma; others keep g = -1 and are left alone.
    const std::string prefix = groupZero.substr(0, groupZero.find(',') + 1);
    auto& positions = SheetPositions();
    for (auto it = positions.begin(); it != positions.end();) {
        const int g = it->call.compare(0, prefix.size(), prefix) == 0 ? CallField(it->call, 2, -1) : -1;
        int h = g;
        bool drop = false;
        if (g >= 0) {
            switch (mode) {
            case kPlacesInsert:
                if (g >= start)
                    h = g + count;
                break;
            case kPlacesDelete:
                // For start 3 and count 2: groups 3 and 4 are dropped and group 5 becomes 3.
                if (g >= start + count)
                    h = g - count;
                else if (g >= start)
                    drop = true;
                break;
            case kPlacesMove:
                // Matches ShiftGroupNodeMarks. A negative count moves start - 1 behind the block
                // and shifts the block down; a positive count moves start + count to start and
                // shifts the block up.
                if (count < 0) {
                    const int n = -count;
                    if (g == start - 1)
                        h = g + n;
                    else if (g >= start && g < start + n)
                        h = g - 1;
                } else {
                    if (g == start + count)
                        h = g - count;
                    else if (g >= start && g < start + count)
                        h = g + 1;
                }
                break;
            default: break;
            }
        }
        if (drop) {
            it = positions.erase(it);
            continue;
        }
        // Only changed entries are rewritten, with a freshly formatted call.
        if (h != g)
            it->call = FormatGroupNodeCall(h);
        ++it;
    }
}

void indMain::RefreshGroupNodeTexts(int firstGroup)
{
    cuiMainUi* ui = GetUi();
    const int at = ui ? ui->FindNodeIndex(kFirstGroupNode) : -1;
    if (at < 0)
        return;
    const std::uint8_t* img = CurrentBytes();
    const int inUse = GetMemGroupCount(img);
    // A negative firstGroup starts at 0; captions pass through FilterJapaneseText.
    for (int g = std::max(firstGroup, 0); g < inUse; ++g) {
        std::string label;
        FormatMemGroupLabel(label, img, g, 0);
        ui->SetNodeCaption(at + g, FilterJapaneseText(label));
        ui->SetNodeImage(at + g, GetMemGroupChCount(img, g) != 0 ? kGroupImage : kEmptyGroupImage);
    }
}

void indMain::DeleteGroupOfNode(int nodeId)
{
    cuiMainUi* ui = GetUi();
    // The node id minus kFirstGroupNode is the group. Menus, column cuts and the selection are
    // updated only when at least one group was deleted.
    if (!ui || ui->DeleteMemoryGroups(nodeId - kFirstGroupNode, 1, true) <= 0)
        return;
    cmcEvMan::Instance().Send(ev::RefreshMenus, 0, 0);
    cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0);
    ui->NotifyTreeSelectionChanged();
}

void indMain::MoveGroupOfNode(int nodeId, bool down)
{
    cuiMainUi* ui = GetUi();
    // The selection follows the group only when it moved.
    if (!ui || !ui->MoveMemoryGroups(nodeId - kFirstGroupNode, 1, down))
        return;
    // The selection follows the group toward the direction of the move.
    ui->FollowMovedGroup(!down);
    cmcEvMan::Instance().Send(ev::RedisplayLists, 0, 0);
}

void indMain::RefreshGroupNodeImage(int nodeId)
{
    cuiMainUi* ui = GetUi();
    // Only nodes of groups 0..kMemGroupCount - 1 are handled.
    if (!ui || nodeId < kFirstGroupNode || nodeId >= kFirstGroupNode + layout::kMemGroupCount)
        return;
    const int at = ui->FindNodeIndex(nodeId);
    if (at >= 0)
        ui->SetNodeImage(at, GetMemGroupChCount(CurrentBytes(), nodeId - kFirstGroupNode) != 0 ? kGroupImage
                                                                                              : kEmptyGroupImage);
}

void indMain::RecountGroups()
{
    std::uint8_t* img = CurrentBytes();
    int n = 0;
    // The count is one past the highest non-blank group, found scanning downward, so blank groups
    // below it still count: non-blank groups 0 and 3 give 4.
    for (int g = layout::kMemGroupCount - 1; g >= 0; --g) {
        if (!IsMemGroupBlank(img, g)) {
            n = g + 1;
            break;
        }
    }
    // Nothing changes when the count already matches the node count.
    if (n == GetGroupNodeCount())
        return;
    SetMemGroupCount(img, n);
    SetMemoryGroupNodeCount(n);
    cmcEvMan::Instance().Send(ev::ReselectCell, 0, 0);
    if (GetUi())
        GetUi()->NotifyTreeSelectionChanged();
    if (n < layout::kMemGroupCount)
        DropGroupSheetPositions(n);
}

// ---- pending channel input -----------------------------------------------------------------------

void indMain::SetPendingInput(const std::string& text, int index)
{
    pending_.flag = 1;
    pending_.index = index;
    pending_.text = text;
}

void indMain::ClearPendingInput()
{
    pending_.flag = 0;
    pending_.index = -1;
    pending_.text.clear();
}

void indMain::OnPendingChannelInput(const stEvent& event)
{
    if (!IsInputPending())
        return;
    const std::vector<std::int32_t> words = EventWords(event);
    // With fewer than six words the event is ignored and the input stays pending.
    if (words.size() < 6)
        return;
    const int category = words[0], row = words[1], cellId = words[2], group = words[3], band = words[4];
    const int kind = words[5];
    cuiMainUi* ui = GetUi();
    if (ui && ui->EditPendingFrequency(category, row, cellId))
        return;  // the frequency cell creates the channel with the pending name

    // Otherwise the channel is built at the row. A memory row must first be added to its group; if
    // that fails, the pending name is dropped and the sheet redrawn.
    datCh record(CurrentBytes());
    record.SetInUse(false);
    record.kind = kind;
    record.index = GroupSlotToIndex(kind, group, row);
    if (kind == kChMemory && !(ui && ui->AddChannelToGroup(group, row))) {
        ClearPendingInput();
        cmcEvMan::Instance().Post(ev::RedrawSheet, 0, 0);
        return;
    }
    if (kind == kChSkip)
        ResetMemGroupCurrentCh(CurrentBytes(), kSkipGroup);
    // The pending text is read here, so ClearPendingInput must follow this call. If the call
    // fails, the input stays pending.
    if (!SetChannelInUse(record, 0, band, PendingTextForNewChannel()))
        return;
    ClearPendingInput();
    editState_.SetLastChannel(true, kind, record.index);
    // Committed as a name-cell edit, which is not the mode cell, so any mode snapshot is dropped;
    // the new channel becomes the last channel.
    editState_.Commit(record, cell::CL_Mch_Name, -1);
    cmcEvMan::Instance().Post(ev::RecomputeColumnCuts, 1, 0);
    cmcEvMan::Instance().Post(ev::RedrawSheet, 0, 0);
}

// ---- bus listener ------------------------------------------------------------------------------------

void indMain::OnEventEntry(void* context, const stEvent& event) { static_cast<indMain*>(context)->OnEvent(event); }

// p1 and p2 carry the node id, group or mode; for GroupsChanged the payload words are passed as
// the data array. Ids not listed are ignored.
void indMain::OnEvent(const stEvent& event)
{
    switch (event.id) {
    case ev::PendingChannelInput: OnPendingChannelInput(event); break;
    case ev::RefreshGroupNodes: RefreshGroupNodeTexts(event.p1); break;
    case ev::DeleteGroupNode: DeleteGroupOfNode(event.p1); break;
    case ev::MoveGroupNode: MoveGroupOfNode(event.p1, event.p2 != 0); break;
    case ev::RefreshGroupImage: RefreshGroupNodeImage(event.p1); break;
    case ev::GroupsChanged: {
        const std::vector<std::int32_t> words = EventWords(event);
        ShiftGroupNodeMarks(event.p1, event.p2, words.data(), static_cast<int>(words.size()));
        break;
    }
    case ev::RecountGroups: RecountGroups(); break;
    default: break;
    }
}
