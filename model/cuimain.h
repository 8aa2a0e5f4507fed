#pragma once
// The main controller: the data set being edited (a set of memory images),
// its document state (file name, save format, modified flag), the timer that
// runs the warning check after cell actions, and the commands of the program.
// Everything that needs the window goes through the installed cuiMainUi.
//
// cuiMain is model-independent; indMain (model/indmain.h) fills in the
// operations of this radio model.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "image/clipch.h"
#include "image/eeprom.h"
#include "model/main_ui.h"
#include "settings/destinfo.h"

class cmcFCache;
class cmcTask;
class cmcTick;
class cuiUsbComSrch;
class indCloneMan;
struct dst_CDrv_Result;
struct stEvent;

class cuiMain {
public:
    static constexpr int kIdentifyReplySize = 45;
    static constexpr int kTimerIntervalMs = 50;
    static constexpr std::uint32_t kCheckDelayMs = 250;
    // The base's digest key until the model sets its own.
    static constexpr const char* kPlaceholderDigestKey = "000000000000";

    // productWord is not used.
    cuiMain(const std::string& productWord, int imageSize);
    virtual ~cuiMain();
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    // The window layers (not owned; null: none).
    void SetUi(cuiMainUi* ui) { ui_ = ui; }
    cuiMainUi* GetUi() const { return ui_; }

    // ---- the model's operations (slots 0..16)
    virtual void InitModelParameters();
    virtual void BuildTree();
    virtual void OnImageLoaded(cmcEeprom& image);
    virtual void CorrectChannels(cmcEeprom& image) = 0;
    virtual bool CorrectRecords(cmcEeprom& image) = 0;
    virtual bool CorrectAndNotify(cmcEeprom& image) = 0;
    virtual void BuildWorkTables(cmcEeprom& image) = 0;
    virtual void ApplyOrderTables(cmcEeprom& image) = 0;
    virtual void PrepareLoadedImage(cmcEeprom& image) = 0;
    virtual void BuildOrderTables(cmcEeprom& image) = 0;
    // Either counter may be null.
    virtual void RunWarningCheck(std::uint32_t* errors, std::uint32_t* warnings) = 0;
    virtual void ClearStateFlags() = 0;
    virtual int NewFile();
    virtual int OpenFile(const std::string& path);
    virtual void ApplyCloneReadImage(dst_CDrv_Result& result) = 0;
    virtual void ShowCloneInfo(dst_CDrv_Result& result);
    virtual void OnTreeSelectionChanged();

    // ---- document state
    // Current image := default image; slot 11; slot 8 on it.
    void ResetImage();
    // Snapshot := current image, not modified, title.
    void MarkSaved();
    void MarkModified();
    // Sets the flag (and the title) when the current image differs from the
    // snapshot; only MarkSaved clears it.
    int IsModified();
    void SetFileName(const std::string& name);
    bool IsUntitled() const { return fileName_.empty(); }
    const std::string& GetFileName() const { return fileName_; }
    // The file name, or the initial folder and the untitled name.
    std::string GetDocumentPath() const;
    // Name, format suffix and program title; shown through the window.
    std::string ComposeTitle() const;
    void UpdateTitle();
    // Sends event 27: editing in sheets ends, drop-down editors close.
    void EndCellEditing();
    int GetSaveModel() const { return saveModel_; }
    int GetSaveMapRev() const { return saveMapRev_; }
    void SetSaveFormat(int model, int mapRev);

    // ---- warning-check refresh and the controller timer
    // (Re)starts the 250 ms countdown after a cell action.
    void RequestCheckRefresh();
    bool IsCheckPending() const { return checkCountdown_ != nullptr; }
    // One tick of the 50 ms timer.
    void OnTimer();
    void StartTimer();
    void StopTimer();
    cmcTask& Timer() { return *timer_; }

    // ---- destination
    // The default image of the stored destination, with working tables and
    // the correction pass.
    void LoadDefaultImage();
    // Stores the record as the program's destination and adapts to it.
    void ApplyFileDestination(cmcEeprom* image, const stDestInfo& record, int compareResult);
    void ApplyReadDestination(cmcEeprom* image, const stDestInfo& record, int compareResult);
    // The radio of an identify reply has another destination and the user
    // took it: for a read it is remembered with the radio's map revision
    // (the read applies it); for a write and the information request it
    // becomes the program's destination and the document adapts to it (an
    // untouched untitled document becomes the new default data).
    void AdoptRadioDestination(const std::uint8_t* reply, int compareResult, bool isRead);
    // New default image; for a changed destination (2) also: clipboard
    // cleared, slot 3 on the image, tree rebuilt, sheet closed, event 36.
    void AdaptToDestination(cmcEeprom* image, int compareResult);

    // ---- checks handed to the clone manager and the clone-file reader
    static bool IsKnownVersionWord(int version) { return version >= 1 && version <= 2; }
    static bool IsKnownMapVersion(int model, int mapRev);
    // 1 when the image's map revision is unknown or (with checkTag) its
    // clone-format tag is not this program's.
    static int CheckCloneFormatTag(const cmcEeprom& image, bool checkTag, int model, int mapRev);
    // A clone file's extra data: its count bits match and its code is 0..15
    // or 16 (unset); the record gets the destination it holds.
    static bool CheckFileEtcData(int etcData, stDestInfo& record);
    void CheckIdentifyReply(dst_CDrv_Result& result);
    void CheckReadImage(dst_CDrv_Result& result);

    // ---- commands done by the window layers
    int AskSaveChanges(int flag);
    int ShowOpenDialog();
    int SaveFile(bool saveAs);
    void PrintSheet();
    void PrintAllSheets();
    void ShowComPortDialog();
    void BeginCloneRead();
    void BeginCloneWrite();
    int BeginCloneInfo();
    void ShowAboutDialog();
    void ShowHelp(int topic);
    void ToggleToolBar();
    void ShowInitialSetupDialog(bool fromMenu);
    // How a repeater list is imported from a CSV file: 1 after OK (the
    // choice is then the "Repeater Import" setting), 0 to stop the import.
    int AskRepeaterImportMode();

    // ---- sheets and remembered positions
    void OpenSheet(const std::string& call);
    // Remembers the open sheet's place and closes it.
    void CloseSheet();
    void CloseSheetCommand() { CloseSheet(); }
    bool IsSheetOpen() const;
    void OpenDefaultSheet();
    void RememberSheetPosition();
    void RestoreSheetPosition();
    // Puts a place at the front, dropping an older one of the same call.
    void AddSheetPosition(const stSheetPosition& position);
    // 1 and the place when the call is remembered; 0 and zeros otherwise.
    int FindSheetPosition(const std::string& call, int& column, int& row, int& leftColumn, int& topRow) const;
    std::list<stSheetPosition>& SheetPositions() { return sheetPositions_; }
    // Event 9: a sheet starts (p1 != 0) or ends executing a cell.
    void OnCellEditState(int p1);

    // ---- settings taken at construction
    void InitDocumentFolder();
    void InitSeparators();
    void InitDateFormat();
    // From the catalog defaults, then the version file in the program's folder.
    void LoadVersionTexts();
    void LoadVersionTexts(const std::string& folder);
    const std::string& GetInitialFolder() const { return initialFolder_; }
    // Also the stored "Current Directory" setting.
    void SetInitialFolder(const std::string& folder);
    const std::string& GetVersionText() const { return versionText_; }
    const std::string& GetYearText() const { return yearText_; }
    int GetDateOrder() const { return dateOrder_; }
    const std::string& GetShortDateFormat() const { return shortDateFormat_; }
    const std::string& GetTimeFormat() const { return timeFormat_; }
    char GetDecimalSeparator() const { return decimalSeparator_; }
    char GetListSeparator() const { return listSeparator_; }

    // ---- images and owned objects
    int GetImageSize() const { return imageSize_; }
    cmcEeprom& CurrentImage() { return current_; }
    std::uint8_t* CurrentBytes() { return current_.Bytes(); }
    cmcEeprom& DefaultImage() { return default_; }
    cmcEeprom& SavedImage() { return snapshot_; }
    cmcEeprom& WriteImage() { return writeScratch_; }
    cmcEeprom& DebugCompareImage() { return debugCompare_; }
    datClipCh& Clipboard() { return clipboard_; }
    indCloneMan& CloneManager() { return *cloneMan_; }
    cmcFCache& CellCache() { return *cellCache_; }
    void RenewCellCache();
    cuiUsbComSrch& UsbSearch() { return *usbSearch_; }

    // ---- model parameters
    int GetCloneLastAddress() const { return cloneLastAddress_; }
    int GetBlockSize() const { return blockSize_; }
    int GetModelCode() const { return modelCode_; }
    int GetModelNumber() const { return modelNumber_; }
    const std::string& GetDigestKey() const { return digestKey_; }

    // ---- clone state
    const std::array<std::uint8_t, kIdentifyReplySize>& GetIdentifyReply() const { return identifyReply_; }
    stDestInfo& RememberedDestination() { return rememberedDest_; }
    int GetRememberedMapRev() const { return rememberedMapRev_; }
    void SetRememberedMapRev(int mapRev) { rememberedMapRev_ = mapRev; }
    bool setupDialogOpen = false;  // the Initial Setup dialog is up
    std::uint8_t firstIdentify = 1;
    std::uint8_t secondIdentify = 0;
    // Handed to the next sheet built, then cleared.
    std::uint8_t sheetStartByte = 0;

    // New: asks to save changes, then the untitled default data in the
    // current format with no sheet open; false when the user cancelled.
    bool StartNewDocument();

protected:
    int cloneLastAddress_ = 0;
    int blockSize_ = 16;
    int modelCode_ = 0;
    int modelNumber_ = 0;
    std::string digestKey_;

private:
    static void OnEventEntry(void* context, const stEvent& event);
    void OnEvent(const stEvent& event);

    cuiMainUi* ui_ = nullptr;
    int imageSize_;
    stDestInfo rememberedDest_;
    int rememberedMapRev_ = 0;
    std::string initialFolder_;
    std::string fileName_;
    int modified_ = 0;
    int busyCounter_ = 0;
    std::unique_ptr<cmcTick> checkCountdown_;
    std::list<stSheetPosition> sheetPositions_;
    std::unique_ptr<indCloneMan> cloneMan_;
    std::array<std::uint8_t, kIdentifyReplySize> identifyReply_{};
    int saveModel_ = 2;
    int saveMapRev_ = 2;
    datClipCh clipboard_;
    cmcEeprom current_;
    cmcEeprom default_;
    cmcEeprom snapshot_;
    cmcEeprom writeScratch_;
    cmcEeprom debugCompare_;
    std::string versionText_;
    std::string yearText_;
    int dateOrder_ = 0;
    std::string shortDateFormat_ = "yyyy/mm/dd";
    std::string timeFormat_ = "hh:nn:ss";
    char decimalSeparator_ = '.';
    char listSeparator_ = ',';
    cmcTask* timer_;
    std::unique_ptr<cmcFCache> cellCache_;
    std::unique_ptr<cuiUsbComSrch> usbSearch_;
};
