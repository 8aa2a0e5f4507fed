#pragma once
// indMain: the main controller of the HT-7700AX. It sets the model's
// parameters and fills in the model operations of cuiMain: the correction
// passes, the working tables, the warning check, opening clone files, taking
// over an image read from the radio, the memory-group nodes of the tree with
// their marks and remembered positions, the pending channel input and the
// channel edit state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/memgroup.h"
#include "model/cuimain.h"
#include "model/edit_state.h"

class cmcCellCapsule;
class cmcCellObj;

// Field n of a sheet call text split at commas, as a number (field 1 is the
// tree node id); `otherwise` when the field is missing or not a number.
int CallField(const std::string& call, int n, int otherwise);

// Asks the main window to switch to the language now stored in the settings
// (posts event 37); the language cells call it.
void SendLanguageChangedEvent();

class indMain : public cuiMain {
public:
    static constexpr int kImageSize = 302815;
    static constexpr int kCloneLastAddress = 0x3EA3F;
    static constexpr int kModelCode = 0x3867;
    static constexpr int kModelNumber = 2;
    // Memory-group nodes: group g is node g + 2 under the parent node 102.
    static constexpr int kFirstGroupNode = 2;
    static constexpr int kGroupParentNode = 102;
    static constexpr int kGroupImage = 2;       // node image of a group with channels
    static constexpr int kEmptyGroupImage = 4;  // and of an empty one
    static constexpr int kNoOverlay = -1;
    static constexpr int kErrorOverlay = 0;
    static constexpr int kWarningOverlay = 1;

    indMain();
    ~indMain() override;

    // The program's controller. Start-up installs it; until then a detached
    // one, made on first use, stands in. Install returns the previous one.
    static indMain& Instance();
    static indMain* Install(indMain* controller);

    // ---- model operations
    void InitModelParameters() override;
    void BuildTree() override;
    void OnImageLoaded(cmcEeprom& image) override;
    void CorrectChannels(cmcEeprom& image) override;
    bool CorrectRecords(cmcEeprom& image) override;
    bool CorrectAndNotify(cmcEeprom& image) override;
    void BuildWorkTables(cmcEeprom& image) override;
    void ApplyOrderTables(cmcEeprom& image) override;
    void PrepareLoadedImage(cmcEeprom& image) override;
    void BuildOrderTables(cmcEeprom& image) override;
    void RunWarningCheck(std::uint32_t* errors, std::uint32_t* warnings) override;
    void ClearStateFlags() override;
    int NewFile() override;
    int OpenFile(const std::string& path) override;
    void ApplyCloneReadImage(dst_CDrv_Result& result) override;
    void OnTreeSelectionChanged() override;

    // Removes channels and scan edges whose frequencies the destination does
    // not allow (files of the older model under destination 8 without option).
    void PurgeDisallowedFrequencies(cmcEeprom& image);
    // The Initial Setup's destination from a clone file: 0 done, 1 failed.
    int TakeDestinationFromFile(const std::string& path);
    // The operating settings of the image back to the default image's.
    void CopyCurrentState(cmcEeprom& image);
    // Help topic number of the capsule's cell; 0 when none.
    int GetHelpContextId(const cmcCellCapsule& capsule) const;

    // ---- tree closures (label edit and double click)
    std::string GetNodeEditText(const std::string& nodeText, const std::string& call) const;
    void GetEditedNodeCell(cmcCellObj& cell, const std::string& call) const;
    void GetDblClickNodeCell(cmcCellObj& cell, const std::string& call) const;

    // ---- warning check
    std::string FormatGroupCheckLine(int n) const;

    // ---- memory-group nodes and remembered positions
    int SetMemoryGroupNodeCount(int n);
    int AddGroupNodes(int d);
    int RemoveGroupNodes(int d);
    int RemoveAllGroupNodes();
    int GetGroupNodeCount() const { return static_cast<int>(groupNodes_.size()); }
    // Node id of the selected node; 322 without tree, selection or number.
    int GetCurrentGroupNumber() const;
    std::string FormatGroupNodeCall(int g) const;
    std::string FormatGroupNodeMarkup(int g, int channelCount) const;
    std::string GetGroupParentCall() const;
    // Event 55: marks follow groups inserted (0), deleted (1), moved (2) or
    // cleared (3) from `first`; data as the event carries it.
    void ShiftGroupNodeMarks(int mode, int first, const std::int32_t* data, int dataCount);
    // The remembered sheet places of the memory groups follow `count` groups
    // inserted or deleted at `start`, or moved (count < 0: up by -count).
    static constexpr int kPlacesInsert = 1;
    static constexpr int kPlacesDelete = 2;
    static constexpr int kPlacesMove = 3;
    void AdjustGroupSheetPositions(int mode, int start, int count);
    void DropGroupSheetPositions(int start) { AdjustGroupSheetPositions(kPlacesDelete, start, 100); }

    // ---- pending channel input
    void SetPendingInput(const std::string& text, int index);
    void ClearPendingInput();
    bool IsInputPending() const { return pending_.flag != 0; }
    int GetPendingIndex() const { return pending_.index; }
    bool HasPendingText() const { return pending_.flag != 0 && !pending_.text.empty(); }
    const std::string& GetPendingText() const { return pending_.text; }
    std::string* PendingTextForNewChannel() { return HasPendingText() ? &pending_.text : nullptr; }

    stChEditState& EditState() { return editState_; }
    stDirtyFlags& DirtyFlags() { return dirty_; }

private:
    static void OnEventEntry(void* context, const stEvent& event);
    void OnEvent(const stEvent& event);
    void OnPendingChannelInput(const stEvent& event);
    void RefreshGroupNodeTexts(int firstGroup);
    void DeleteGroupOfNode(int nodeId);
    void MoveGroupOfNode(int nodeId, bool down);
    void RefreshGroupNodeImage(int nodeId);
    void RecountGroups();

    // Correction passes, step by step. The passes need whole program images.
    bool CanCorrect(const cmcEeprom& image);
    void CorrectChannelRecords(std::uint8_t* image, const std::uint8_t* def, bool d8);
    void CorrectRepeaterList(std::uint8_t* image);
    void CorrectBandState(std::uint8_t* image, const std::uint8_t* def, int band, bool d0,
                          const std::function<bool()>& anyRepeaterFails);
    void CorrectDrSelections(std::uint8_t* image, const std::uint8_t* def, bool repeatersFail);
    void CorrectBroadcastReceiver(std::uint8_t* image, const std::uint8_t* def);
    void RemoveFailingRecords(std::uint8_t* image, bool (*fails)(const datCh& record));
    void RepairScopeAndHomeVfo(std::uint8_t* image);

    stTempEditSheet pending_;
    stChEditState editState_;
    std::vector<int> groupNodes_;
    stDirtyFlags dirty_;
};
