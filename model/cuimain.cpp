/*
 * Implements the controller: construction sets up the catalog, the cell cache, the clone manager's
 * result callbacks, the default image, the locale settings and the timer, and registers with the
 * event manager. The destructor undoes the timer, the listener and the default channel image.
 * Document state moves between three images: ResetImage copies default_ into current_, MarkSaved
 * copies current_ into snapshot_, and IsModified compares the two. Window work goes through ui_;
 * without it, commands do nothing or return a fixed fallback. Identify and read results from the
 * clone manager pass through CheckIdentifyReply and CheckReadImage, which may rewrite the result
 * code before it is handled.
 */
#include "model/cuimain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <span>

#include "base/linereader.h"
#include "base/textutil.h"
#include "bus/evman.h"
#include "bus/task.h"
#include "catalog/fcache.h"
#include "catalog/gtex.h"
#include "image/channel.h"
#include "image/default_image.h"
#include "image/destination.h"
#include "image/layout.h"
#include "image/versions.h"
#include "link/cloneman.h"
#include "link/usbsearch.h"
#include "platform/locale.h"
#include "platform/msgbox.h"
#include "settings/environ.h"
#include "settings/language.h"

namespace {

// QFile::encodeName gives the 8-bit local file-name encoding used for fopen and the stored folder.
std::string ToLocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The file-name part of a path.
std::string FileNamePart(const std::string& path)
{
    // "dir/sub/name.ext" gives "name.ext"; a path with no slash comes back whole, and one ending
    // in a slash gives an empty string.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The short date format scan: one run per letter (y, m, d), the position of
// each run's last character, and whether the format is usable.
struct DateRuns {
    // seen: a letter of this field appeared; ended: its run was closed by another character; last:
    // index of the run's last letter, -1 when never seen.
    struct Run {
        bool seen = false;
        bool ended = false;
        int last = -1;
    };
    Run year, month, day;
    bool bad = false;

    // Case-insensitive; null for any character that is not a field letter.
    Run* Of(char c)
    {
        switch (c) {
        case 'y':
        case 'Y': return &year;
        case 'm':
        case 'M': return &month;
        case 'd':
        case 'D': return &day;
        default: return nullptr;
        }
    }
};

// For "yyyy/MM/dd" the year's last is 3, the month's 6 and the day's 9, with bad false. The day
// letters are counted across the whole format, so "ddd" marks it bad.
DateRuns ScanDateFormat(const std::string& format)
{
    DateRuns runs;
    DateRuns::Run* current = nullptr;
    int dayLetters = 0;
    const auto endRun = [&current] {
        if (current)
            current->ended = true;
        current = nullptr;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Once all three runs have ended, any later characters are not looked at, so letters in
        // trailing text cannot spoil the result.
        if (runs.year.ended && runs.month.ended && runs.day.ended)
            break;
        const char c = format[i];
        // A quote ends the current run and skips to the closing quote; an unclosed quote consumes
        // the rest of the format.
        if (c == '\'') {
            endRun();
            // Inside quotes nothing counts; two quotes stand for one.
            for (++i; i < format.size(); ++i) {
                if (format[i] != '\'')
                    continue;
                if (i + 1 < format.size() && format[i + 1] == '\'')
                    ++i;
                else
                    break;
            }
            continue;
        }
        DateRuns::Run* run = runs.Of(c);
        if (!run) {
            endRun();
            // The byte after a lead byte is skipped so that it is never read as a field letter.
            if (IsSjisLeadByte(static_cast<unsigned char>(c)))
                ++i;
            continue;
        }
        // A letter that differs from the current run starts a new run; if that field's run had
        // already ended, as in "dd/MM/yyyy dd", the format is unusable.
        if (run != current) {
            endRun();
            if (run->ended)
                runs.bad = true;  // the letter's run starts again
            run->seen = true;
            current = run;
        }
        run->last = static_cast<int>(i);
        if (run == &runs.day && ++dayLetters > 2)
            runs.bad = true;
    }
    // Closes a run that reaches the end of the format.
    endRun();
    return runs;
}

}  // namespace

cuiMain::cuiMain(const std::string& /*productWord*/, int imageSize) : imageSize_(imageSize)
{
    // The catalog is selected first because later steps here, such as LoadVersionTexts, read lines
    // from it.
    SelectCatalog(cmcGTex::Instance(), IsJapaneseLanguageOption(), IsJapaneseSystem());
    cmcHelpGTex::Instance().SetSource(BuiltinCatalog(CatalogTableId::HelpTopics));

    cellCache_ = std::make_unique<cmcFCache>();
    usbSearch_ = std::make_unique<cuiUsbComSrch>();

    InitDocumentFolder();
    fileName_.clear();

    cloneMan_ = std::make_unique<indCloneMan>();
    // The callbacks capture this; they live in cloneMan_, which this object owns and destroys with
    // itself.
    cloneMan_->SetOnIdentified([this](dst_CDrv_Result& result) { CheckIdentifyReply(result); });
    cloneMan_->SetOnRead([this](dst_CDrv_Result& result) { CheckReadImage(result); });

    firstIdentify = 1;
    secondIdentify = 0;
    saveModel_ = saveMapRev_ = 2;

    // current_ gets the image size before default_ is copied from it, so both have imageSize_
    // bytes; default_'s bytes are then registered as the default channel image.
    current_.SetSize(imageSize_);
    modified_ = 0;
    default_ = current_;
    SetDefaultChannelImage(default_.Bytes());

    InitSeparators();
    InitDateFormat();
    LoadVersionTexts();

    // timer_ is a raw pointer, released by cmcTask::Dispose in the destructor; the event listener
    // gets this as its context, which OnEventEntry casts back.
    timer_ = new cmcTask;
    timer_->SetCallback([this](cmcTask*) { OnTimer(); });
    cmcEvMan::Instance().Listen(&cuiMain::OnEventEntry, this);

    // Called from the constructor, so this class's own version runs even when a derived class
    // overrides it.
    InitModelParameters();
}

cuiMain::~cuiMain()
{
    cmcTask::Dispose(timer_);
    cmcEvMan::Instance().Unlisten(&cuiMain::OnEventEntry, this);
    // Only unregisters the default channel image while it still points at this object's bytes,
    // leaving any other registration in place.
    if (GetDefaultChannelImage() == default_.Bytes())
        SetDefaultChannelImage(nullptr);
}

void cuiMain::InitModelParameters()
{
    // Base values; CheckIdentifyReply compares a reply's words against modelCode_ and
    // modelNumber_.
    cloneLastAddress_ = 0;
    blockSize_ = 16;
    modelCode_ = 0;
    modelNumber_ = 0;
    digestKey_ = kPlaceholderDigestKey;
}

void cuiMain::BuildTree()
{
    // Without a window nothing is built. The warning check runs with no counters before the old
    // sheet is closed (which remembers its place), and then the tree is shown and DataSetChanged
    // is sent.
    if (!ui_)
        return;
    ui_->CreateTree();
    RunWarningCheck(nullptr, nullptr);
    CloseSheet();
    ui_->ShowTree();
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
}

void cuiMain::OnImageLoaded(cmcEeprom& /*image*/) {}

int cuiMain::NewFile()
{
    // Returns 1 even when the user cancelled; the event is sent only when a new document was
    // started.
    if (StartNewDocument())
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    return 1;
}

bool cuiMain::StartNewDocument()
{
    // AskSaveChanges gives Yes for an unmodified document, so only a cancel stops here.
    if (AskSaveChanges(0) == platform::kIdCancel)
        return false;
    SetSaveFormat(kModelCurrent, kMapRevCurrent);
    ResetImage();
    MarkSaved();
    SetFileName("");
    CloseSheet();
    return true;
}

int cuiMain::OpenFile(const std::string& /*path*/) { return 0; }

void cuiMain::ShowCloneInfo(dst_CDrv_Result& result)
{
    // DestinationDiffers is sent for every successful identify.
    const bool identified = result.code == CloneResult::Ok && result.mode == indCloneMan::kIdentify;
    if (identified)
        cmcEvMan::Instance().Send(ev::DestinationDiffers, 0, 0);
    // With the main form visible and the setup dialog closed, the info dialog runs only for a
    // successful result whose destination matches the stored one; any other result does nothing
    // here.
    if (ui_ && ui_->IsMainFormVisible() && !setupDialogOpen) {
        if (result.code != CloneResult::Ok || Environ().CompareInfoWithDestination(identifyReply_) != 0)
            return;
        ui_->RunCommand(MainCommand::CloneInfoDialog, 0);
        CloseSheet();
        cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
    } else if (identified) {
        cmcEvMan::Instance().Send(ev::SetupFromRadioDone, 0, 0);
    }
}

void cuiMain::OnTreeSelectionChanged()
{
    // While a sheet executes a cell, busyCounter_ is 1 and each selection change only counts up;
    // OnCellEditState replays one change when the count reached 2 or more.
    if (busyCounter_ != 0) {
        ++busyCounter_;  // a sheet executes a cell; replayed at its end
        return;
    }
    std::string selected, open;
    if (!ui_ || !ui_->GetSelectedCall(selected))
        return;
    // Reselecting the call whose sheet is already open does not rebuild it.
    if (ui_->GetSheetCall(open) && open == selected)
        return;
    ui_->RunSelectedNode();
}

// ---- document state -----------------------------------------------------------

void cuiMain::ResetImage()
{
    current_ = default_;
    ClearStateFlags();
    PrepareLoadedImage(current_);
}

void cuiMain::MarkSaved()
{
    snapshot_ = current_;
    modified_ = 0;
    UpdateTitle();
}

void cuiMain::MarkModified()
{
    modified_ = 1;
    UpdateTitle();
}

int cuiMain::IsModified()
{
    // Compares only while the flag is clear; once set it stays set until MarkSaved.
    if (modified_ == 0 && current_.IsDifferent(snapshot_))
        MarkModified();
    return modified_;
}

void cuiMain::SetFileName(const std::string& name)
{
    fileName_ = name;
    UpdateTitle();
}

std::string cuiMain::GetDocumentPath() const
{
    if (!fileName_.empty())
        return fileName_;
    // An empty folder gives "/" followed by the untitled name.
    std::string path = initialFolder_;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + cmcGTex::Instance().GetLine("GI_VQD_New_File_Name", 0);
}

std::string cuiMain::ComposeTitle() const
{
    std::string title = FileNamePart(GetDocumentPath());
    // The old-model suffix takes precedence, so the old-version suffix appears only when the save
    // model is current; the result is "name[suffix] - program title".
    if (saveModel_ < kModelCurrent)
        title += cmcGTex::Instance().GetLine("GI_Sys_AppTitle_OldModel", 0);
    else if (saveMapRev_ < kMapRevCurrent)
        title += cmcGTex::Instance().GetLine("GI_Sys_AppTitle_OldVer", 0);
    return title + " - " + cmcGTex::Instance().GetLine("GI_Sys_AppTitle", 0);
}

void cuiMain::UpdateTitle()
{
    if (ui_)
        ui_->SetTitle(ComposeTitle());
}

void cuiMain::EndCellEditing() { cmcEvMan::Instance().Send(ev::EndEditing, 0, 0); }

void cuiMain::SetSaveFormat(int model, int mapRev)
{
    saveModel_ = model;
    saveMapRev_ = mapRev;
}

// ---- warning-check refresh and the timer ---------------------------------------------

void cuiMain::RequestCheckRefresh()
{
    if (!checkCountdown_)
        checkCountdown_ = std::make_unique<cmcTick>();
    // Each call restarts the countdown, so a burst of cell actions runs the check once, 250 ms
    // after the last of them.
    checkCountdown_->Start(kCheckDelayMs);
}

void cuiMain::OnTimer()
{
    // Each tick reopens a sheet when none is open.
    if (!IsSheetOpen())
        OpenDefaultSheet();
    if (checkCountdown_ && checkCountdown_->GetRemaining() == 0) {
        // The countdown is released before the check, so IsCheckPending is already false while it
        // runs.
        checkCountdown_.reset();
        RunWarningCheck(nullptr, nullptr);
        cmcEvMan::Instance().Post(ev::RefreshDebugGrid, 0, 0);
    }
}

void cuiMain::StartTimer() { timer_->SetInterval(kTimerIntervalMs); }
// An interval of -1 stops the timer.
void cuiMain::StopTimer() { timer_->SetInterval(-1); }

// ---- destination --------------------------------------------------------------------

void cuiMain::LoadDefaultImage()
{
    const int code = stDestInfo::ResolveCode(Environ().destination.GetCode());
    indDestination(code).LoadBandTables();
    // Resized only when the image size differs; the built-in image is loaded after that, and its
    // bytes are registered again before the preparation and correction passes.
    if (default_.GetSize() != imageSize_)
        default_.SetSize(imageSize_);
    LoadBuiltInDefaultImage(default_, code);
    SetDefaultChannelImage(default_.Bytes());
    PrepareLoadedImage(default_);
    CorrectChannels(default_);
}

void cuiMain::ApplyFileDestination(cmcEeprom* image, const stDestInfo& record, int compareResult)
{
    Environ().SetDestination(record);
    AdaptToDestination(image, compareResult);
}

void cuiMain::ApplyReadDestination(cmcEeprom* image, const stDestInfo& record, int compareResult)
{
    ApplyFileDestination(image, record, compareResult);
}

void cuiMain::AdoptRadioDestination(const std::uint8_t* reply, int compareResult, bool isRead)
{
    // reply must hold at least kIdentifyReplySize bytes; reply[1] is the radio's map revision.
    const std::span<const std::uint8_t> info(reply, kIdentifyReplySize);
    if (isRead) {
        indEnviron::ReadInfoDestination(rememberedDest_, info);
        rememberedMapRev_ = reply[1];
        return;
    }
    // Taken before the destination changes, because only a document that was untitled and
    // unmodified at this point is replaced.
    const bool untouched = IsUntitled() && modified_ == 0;
    Environ().TakeDestinationFromInfo(info);
    AdaptToDestination(&current_, compareResult);
    if (untouched) {
        // ResetImage now copies the new destination's default image.
        ResetImage();
        MarkSaved();
    }
}

void cuiMain::AdaptToDestination(cmcEeprom* image, int compareResult)
{
    LoadDefaultImage();
    // Any compare result other than 2 only reloads the default image.
    if (compareResult != 2)
        return;
    clipboard_.Clear();
    if (image)
        CorrectChannels(*image);
    BuildTree();
    CloseSheet();
    cmcEvMan::Instance().Send(ev::DataSetChanged, 0, 0);
}

// ---- checks ------------------------------------------------------------------------

bool cuiMain::IsKnownMapVersion(int model, int mapRev)
{
    // Accepted pairs are the current model with revision 1 or 2 and the old model with revision 3;
    // every other pair is unknown.
    return mapRev >= 1 && ((model == kModelCurrent && (mapRev == 1 || mapRev == 2)) || (model == kModelOld && mapRev == 3));
}

int cuiMain::CheckCloneFormatTag(const cmcEeprom& image, bool checkTag, int model, int mapRev)
{
    // 0 means the image passes; 1 means it fails.
    if (!IsKnownMapVersion(model, ReadImageMapRev(image, model, mapRev)))
        return 1;
    if (!checkTag)
        return 0;
    const std::uint8_t* tag = GetImageFormatTag(image, model, mapRev);
    const std::string_view expected = layout::kCloneFormatTagText;
    // A null tag fails; otherwise the first expected.size() bytes must match the tag text exactly.
    return tag && std::memcmp(tag, expected.data(), expected.size()) == 0 ? 0 : 1;
}

bool cuiMain::CheckFileEtcData(int etcData, stDestInfo& record)
{
    if (!indEnviron::DecodeEtcData(static_cast<std::uint32_t>(etcData), record))
        return false;
    // Negative codes, and codes above kUnset, are rejected even when decoding succeeded.
    return record.code >= 0 && record.code <= stDestInfo::kUnset;  // 16: saved while none was stored
}

void cuiMain::CheckIdentifyReply(dst_CDrv_Result& result)
{
    // Only successful identify results are checked. The first mismatching word sets the code:
    // word1 gives NoAnswer and word2 gives WrongModel.
    if (result.mode != indCloneMan::kIdentify || result.code != CloneResult::Ok)
        return;
    if (result.word1 != modelCode_) {
        result.code = CloneResult::NoAnswer;
        return;
    }
    if (result.word2 != modelNumber_) {
        result.code = CloneResult::WrongModel;
        return;
    }
    const int count = result.info.GetCount();
    // The info must have at least 45 bytes, and its first byte must equal its total count; for
    // example, 45 bytes starting with 45 pass.
    if (count < kIdentifyReplySize || result.info.GetData()[0] != count) {
        result.code = CloneResult::BadInfo;
        return;
    }
    // Only the first 45 bytes are kept, and CheckReadImage later reads the map revision from them.
    std::memcpy(identifyReply_.data(), result.info.GetData(), kIdentifyReplySize);
    if (!IsKnownMapVersion(modelNumber_, identifyReply_[1])) {
        result.code = CloneResult::WrongModel;
        return;
    }
    // During the first identify the reply is only validated and stored.
    if (firstIdentify)
        return;
    // The second identify compares against the destination remembered for a read; otherwise
    // against the stored one. A remembered map revision of 0 is ignored.
    const int differs = secondIdentify ? indEnviron::CompareInfoDestination(identifyReply_, rememberedDest_)
                                       : Environ().CompareInfoWithDestination(identifyReply_);
    const bool otherRevision = rememberedMapRev_ != 0 && rememberedMapRev_ != identifyReply_[1];
    if ((differs != 0 || otherRevision) && ui_ && ui_->IsMainFormVisible() && !setupDialogOpen)
        result.code = CloneResult::OtherRadio;
}

void cuiMain::CheckReadImage(dst_CDrv_Result& result)
{
    if (result.mode != indCloneMan::kRead || result.code != CloneResult::Ok)
        return;
    // Uses the map revision from the last identify reply, so a read relies on an identify having
    // filled identifyReply_.
    if (CheckCloneFormatTag(result.image, true, kModelCurrent, identifyReply_[1]))
        result.code = CloneResult::BadTag;
}

// ---- commands -------------------------------------------------------------------------

int cuiMain::AskSaveChanges(int flag)
{
    EndCellEditing();
    // modified_ is read directly, not through IsModified, so a difference that has not yet been
    // flagged does not prompt.
    if (modified_ == 0)
        return platform::kIdYes;
    // Nobody can save without the window: unsaved changes are never dropped.
    return ui_ ? ui_->RunCommand(MainCommand::AskSaveChanges, flag) : platform::kIdCancel;
}

// Without a window both return 1.
int cuiMain::ShowOpenDialog() { return ui_ ? ui_->RunCommand(MainCommand::OpenDialog, 0) : 1; }
int cuiMain::SaveFile(bool saveAs) { return ui_ ? ui_->RunCommand(MainCommand::SaveFile, saveAs ? 1 : 0) : 1; }

void cuiMain::PrintSheet()
{
    EndCellEditing();
    if (ui_)
        ui_->RunCommand(MainCommand::PrintSheet, 0);
}

void cuiMain::PrintAllSheets()
{
    EndCellEditing();
    if (ui_)
        ui_->RunCommand(MainCommand::PrintAllSheets, 0);
}

void cuiMain::ShowComPortDialog()
{
    if (ui_)
        ui_->RunCommand(MainCommand::ComPortDialog, 0);
}

void cuiMain::BeginCloneRead()
{
    if (ui_)
        ui_->RunCommand(MainCommand::CloneRead, 0);
}

void cuiMain::BeginCloneWrite()
{
    if (ui_)
        ui_->RunCommand(MainCommand::CloneWrite, 0);
}

int cuiMain::BeginCloneInfo() { return ui_ ? ui_->RunCommand(MainCommand::CloneInfo, 0) : 1; }

void cuiMain::ShowAboutDialog()
{
    if (ui_)
        ui_->RunCommand(MainCommand::AboutDialog, 0);
}

void cuiMain::ShowHelp(int topic)
{
    if (ui_)
        ui_->RunCommand(MainCommand::Help, topic);
}

void cuiMain::ToggleToolBar()
{
    if (ui_)
        ui_->RunCommand(MainCommand::ToggleToolBar, 0);
}

void cuiMain::ShowInitialSetupDialog(bool fromMenu)
{
    if (ui_)
        ui_->RunCommand(MainCommand::InitialSetupDialog, fromMenu ? 1 : 0);
}

// Without a window the answer is 0, which stops the import.
int cuiMain::AskRepeaterImportMode() { return ui_ ? ui_->RunCommand(MainCommand::AskRepeaterImport, 0) : 0; }

// ---- sheets and remembered positions ---------------------------------------------

void cuiMain::OpenSheet(const std::string& call)
{
    // Closing first saves the old sheet's place before the new one is looked up.
    CloseSheet();
    if (!ui_)
        return;
    stSheetPosition start;
    const bool remembered = FindSheetPosition(call, start.column, start.row, start.leftColumn, start.topRow) != 0;
    start.call = call;
    // A nonzero sheetStartByte asks for a relayout and is used only once.
    const bool relayout = sheetStartByte != 0;
    sheetStartByte = 0;
    ui_->OpenSheet(call, remembered ? &start : nullptr, relayout);
}

void cuiMain::CloseSheet()
{
    if (!ui_)
        return;
    RememberSheetPosition();
    ui_->CloseSheet();
}

bool cuiMain::IsSheetOpen() const
{
    std::string call;
    return ui_ && ui_->GetSheetCall(call);
}

void cuiMain::OpenDefaultSheet()
{
    if (!ui_ || !ui_->IsMainFormVisible())
        return;
    // Without a tree, the most recently remembered sheet is reopened, since AddSheetPosition keeps
    // the newest at the front.
    if (ui_->HasTree())
        ui_->RunSelectedNode();
    else if (!sheetPositions_.empty())
        OpenSheet(std::string(sheetPositions_.front().call));
}

void cuiMain::RememberSheetPosition()
{
    stSheetPosition position;
    if (ui_ && ui_->GetSheetPosition(position))
        AddSheetPosition(position);
}

void cuiMain::RestoreSheetPosition()
{
    std::string call;
    if (!ui_ || !ui_->GetSheetCall(call))
        return;
    stSheetPosition position;
    position.call = call;
    const bool remembered =
        FindSheetPosition(call, position.column, position.row, position.leftColumn, position.topRow) != 0;
    ui_->RestoreSheetPosition(remembered ? &position : nullptr);
}

void cuiMain::AddSheetPosition(const stSheetPosition& position)
{
    sheetPositions_.push_front(position);
    // Removes only the first older entry with the same call: [B, A] plus A gives [A, B, A] and
    // then [A, B], keeping one entry per call.
    for (auto it = std::next(sheetPositions_.begin()); it != sheetPositions_.end(); ++it) {
        if (it->call == position.call) {
            sheetPositions_.erase(it);
            break;
        }
    }
}

int cuiMain::FindSheetPosition(const std::string& call, int& column, int& row, int& leftColumn, int& topRow) const
{
    // Searches front to back, so the newest place for a call wins.
    for (const stSheetPosition& p : sheetPositions_) {
        if (p.call == call) {
            column = p.column;
            row = p.row;
            leftColumn = p.leftColumn;
            topRow = p.topRow;
            return 1;
        }
    }
    column = row = leftColumn = topRow = 0;
    return 0;
}

void cuiMain::OnCellEditState(int p1)
{
    // A nonzero p1 resets the counter to 1 and discards earlier counts.
    if (p1 != 0) {
        busyCounter_ = 1;
        return;
    }
    const bool replay = busyCounter_ >= 2;
    busyCounter_ = 0;
    if (replay)
        OnTreeSelectionChanged();
}

void cuiMain::OnEventEntry(void* context, const stEvent& event) { static_cast<cuiMain*>(context)->OnEvent(event); }

void cuiMain::OnEvent(const stEvent& event)
{
    switch (event.id) {
    // Keeps a copy of the current image for later comparison.
    case ev::TakeDebugBase: debugCompare_ = current_; break;
    case ev::CellEditState: OnCellEditState(event.p1); break;
    default: break;
    }
}

// ---- settings taken at construction -------------------------------------------------

void cuiMain::InitDocumentFolder()
{
    // The stored "Current Directory" wins; otherwise the documents folder, or the working
    // directory when none is reported.
    if (!Environ().currentDirectory.empty()) {
        initialFolder_ = Environ().currentDirectory;
        return;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    initialFolder_ = ToLocalPath(documents.isEmpty() ? QDir::currentPath() : documents);
}

void cuiMain::SetInitialFolder(const std::string& folder)
{
    initialFolder_ = folder;
    Environ().currentDirectory = folder;
}

void cuiMain::InitSeparators()
{
    const platform::SystemLocale& locale = platform::GetSystemLocale();
    // Only ',' or '.' is taken as the decimal separator, and only ';' or ',' as the list
    // separator; a comma for both turns the list separator into ';'.
    decimalSeparator_ = locale.decimalSeparator == ',' ? ',' : '.';
    listSeparator_ = locale.listSeparator == ';' ? ';' : ',';
    if (listSeparator_ == decimalSeparator_)
        listSeparator_ = ';';
}

void cuiMain::InitDateFormat()
{
    const platform::SystemLocale& locale = platform::GetSystemLocale();
    timeFormat_ = "hh:nn:ss";
    std::string format = locale.shortDateFormat;

    // The date separator: the first character between the fields.
    char separator = '/';
    for (char c : format) {
        // The first ASCII character that is not a quote, a field letter or a lead byte, so
        // "dd.MM.yyyy" gives '.'.
        if (c != '\'' && !DateRuns().Of(c) && !IsSjisLeadByte(static_cast<unsigned char>(c)) &&
            static_cast<unsigned char>(c) < 0x80) {
            separator = c;
            break;
        }
    }
    // Any other separator is replaced by '/' before scanning, and the output uses '/'.
    if (separator != '/' && separator != '.' && separator != '-') {
        for (char& c : format)
            if (c == separator)
                c = '/';
        separator = '/';
    }

    const DateRuns runs = ScanDateFormat(format);
    const int y = runs.year.last, m = runs.month.last, d = runs.day.last;
    bool bad = runs.bad || !runs.year.seen || !runs.month.seen || !runs.day.seen;
    if (!bad) {
        // Order by each run's last position: "dd.MM.yyyy" has d=1, m=4, y=9, giving order 2. The
        // third case also accepts a day first with the year in the middle.
        if (y < m && m < d) {
            dateOrder_ = 0;
            shortDateFormat_ = "yyyy/mm/dd";
        } else if (m < d && d < y) {
            dateOrder_ = 1;
            shortDateFormat_ = "mm/dd/yyyy";
        } else if (d < m && d < y) {
            dateOrder_ = 2;
            shortDateFormat_ = "dd/mm/yyyy";
        } else {
            bad = true;
        }
    }
    if (bad) {
        // The fallback keeps '/' as the separator, whatever the locale used.
        dateOrder_ = locale.japanese ? 0 : 1;
        shortDateFormat_ = locale.japanese ? "yyyy/mm/dd" : "mm/dd/yyyy";
        return;
    }
    // For example, "dd/mm/yyyy" with '.' becomes "dd.mm.yyyy".
    for (char& c : shortDateFormat_)
        if (c == '/')
            c = separator;
}

void cuiMain::LoadVersionTexts()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application instance, the version file is looked for in ".".
    LoadVersionTexts(app ? ToLocalPath(QCoreApplication::applicationDirPath()) : std::string("."));
}

void cuiMain::LoadVersionTexts(const std::string& folder)
{
    cmcGTex& catalog = cmcGTex::Instance();
    versionText_ = catalog.GetLine("GI_Version_Default", 0);
    yearText_ = catalog.GetLine("GI_Version_Default", 1);
    const std::string path = folder + "/" + catalog.GetLine("GI_Version_File", 0);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    // The file's first line replaces the version text and its second the year text, each only when
    // it is non-blank after trimming.
    for (std::string* text : {&versionText_, &yearText_}) {
        int bytesRead = 0;
        std::string line = ReadFileLine(file, bytesRead);
        TrimBlanks(line);
        if (!line.empty())
            *text = line;
    }
    std::fclose(file);
}

// References obtained earlier from CellCache() refer to the destroyed cache after this call.
void cuiMain::RenewCellCache() { cellCache_ = std::make_unique<cmcFCache>(); }
