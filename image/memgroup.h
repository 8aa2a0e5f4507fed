#pragma once
// Memory groups: the working slot tables of the 100 memory groups over the
// pool of 1,000 memory channels, the skip (101) and call (102) channel groups,
// the chains written back into the radio's memory, the per-band bookkeeping of
// the current group and channel, index conversions, group captions and the
// small channel-edit helpers of the memory-channel cells.
//
// Image = the program image's bytes (layout::kImageSize). Counts and slot
// entries come from files and radios: they are clamped on reading, so a count
// is never negative and a total never exceeds its pool.
#include <cstdint>
#include <string>
#include <vector>

class cmcClipCh;
class datClipCh;
class cmcCellCapsule;
struct datCh;
template <class T>
struct cmcRange;

// Memory-group numbers beside the memory groups 0..99.
constexpr int kGroup100 = 100;
constexpr int kSkipGroup = 101;
constexpr int kCallGroup = 102;
constexpr int kNoCurrentGroup = 255;
constexpr int kNoChannel = 65535;  // empty slot, no free channel

// The model controller's changed flags: set here when a band's current memory
// channel, its current call channel or the current radio memory was changed,
// moved or removed; the correction pass reads them and the controller clears
// them after every load, reset and save.
struct stDirtyFlags {
    bool bandGroup[2] = {false, false};
    bool bandCallCh[2] = {false, false};
    bool radioCh = false;

    void Clear() { *this = stDirtyFlags{}; }
};

// The flags the memory-group functions set. The controller installs its own
// (null returns to the built-in instance, which tests use).
void SetDirtyFlags(stDirtyFlags* flags);
stDirtyFlags& GetDirtyFlags();

// ---- counts and look-ups ----------------------------------------------------------
int GetMemGroupCount(const std::uint8_t* image);          // 0..100
void SetMemGroupCount(std::uint8_t* image, int n);
int GetMemGroupChCount(const std::uint8_t* image, int g); // 0..100; 0 outside 0..99
void SetMemGroupChCount(std::uint8_t* image, int g, int n);
int GetMemChTotal(const std::uint8_t* image);             // at most 1,000
int CountUsedSkipChs(const std::uint8_t* image);
int CountUsedCallChs(const std::uint8_t* image);
int FindFreeMemCh(const std::uint8_t* image);             // kNoChannel when none

// Slot table entry of group 0..99 (kNoChannel when empty, out of range or not a channel).
int GetMemSlot(const std::uint8_t* image, int g, int slot);
void SetMemSlot(std::uint8_t* image, int g, int slot, int ch);

// Channels in slot order (groups 0..99: the filled slots; 100..102: the
// channels in use, ascending), padded with all-ones to the pool's size.
std::vector<std::uint32_t> GetGroupChannelList(const std::uint8_t* image, int g);
// Free channels ascending (pool 0..99: the memory channels; 100..102 their own),
// padded likewise.
std::vector<std::uint32_t> GetFreeChannelList(const std::uint8_t* image, int pool);
// Number of channels of a pool: 1,000 for 0..99, 10, 100 and 4; 0 otherwise.
int GetPoolSize(int pool);

bool IsMemSlotUnused(const std::uint8_t* image, int g, int slot);
bool IsMemGroupBlank(const std::uint8_t* image, int g);
int CountBlankMemGroups(const std::uint8_t* image, int first, int n);
bool IsGroupUnused(const std::uint8_t* image, int g);
// Empty-slot bits of groups 0..99, 100, 101 and 102.
bool IsGroupSlotEmpty(const std::uint8_t* image, int g, int slot);
void SetGroupSlotEmpty(std::uint8_t* image, int g, int slot, bool empty);

// The 16-character name of group 0..99 as text (trailing blanks kept).
std::string GetMemGroupNameText(const std::uint8_t* image, int g);
void SetMemGroupName(std::uint8_t* image, int g, const std::string& name);

// ---- slot operations on group 0..99 (slots first .. first + n - 1 within 0..99) ----
int AllocMemSlots(std::uint8_t* image, int g, int first, int n);
int FreeMemSlots(std::uint8_t* image, int g, int first, int n);
int AllocMemSlotsAndRefresh(std::uint8_t* image, int g, int first, int n);
int AllocMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n);
int ClearMemSlots(std::uint8_t* image, int g, int first, int n);
int DeleteMemSlots(std::uint8_t* image, int g, int first, int n);
void InsertMemSlots(std::uint8_t* image, int g, int first, int n);
// Rotates the block one slot towards direction (-1 or +1).
void MoveMemSlots(std::uint8_t* image, int g, int first, int n, int direction);
int ClearMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n);
int DeleteMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n);
void InsertMemSlotsAndNotify(std::uint8_t* image, int g, int first, int n);
void CopyMemSlotsToClip(cmcClipCh& clip, std::uint8_t* image, int g, int first, int n);
// True when all n rows were placed.
bool PasteMemSlotsFromClip(datClipCh& clip, std::uint8_t* image, int g, int first, int n);

// ---- group operations (groups in use are 0 .. count - 1) ----------------------------
// A band's current memory group stays on its group as the groups move; a band
// on a deleted or cleared group loses its current group.
int InsertMemGroups(std::uint8_t* image, int at, int n);
int DeleteMemGroups(std::uint8_t* image, int at, int n);
int MoveMemGroups(std::uint8_t* image, int first, int n, int direction);
int ClearMemGroups(std::uint8_t* image, int first, int n);

// ---- current-channel bookkeeping -----------------------------------------------------
void ResetMemGroupCurrentCh(std::uint8_t* image, int g);
void ClearBandCurrentGroups(std::uint8_t* image);
void ClearBandCurrentGroup(std::uint8_t* image, int g);
void MarkBandDirtyIfCurrentCh(const std::uint8_t* image, int g, int slot);
void MarkBandDirtyIfCurrentCallCh(const std::uint8_t* image, int callCh);
void MarkAllBandsCallChDirty(const std::uint8_t* image);
void ResetRadioCurrentChIfGroup(std::uint8_t* image, int g);
void ClearRadioCurrentGroup(std::uint8_t* image);
void MarkRadioDirtyIfCurrentCh(const std::uint8_t* image, int g, int ch);
int GetBandRememberedSlot(const std::uint8_t* image, int g, int band);
void SetBandRememberedSlot(std::uint8_t* image, int g, int slot, int band);
int GetBandCurrentGroup(const std::uint8_t* image, int band);
void SetBandCurrentGroup(std::uint8_t* image, int band, int g);

// ---- chains ------------------------------------------------------------------------
// Group 0..99, 100, 101 or 102.
void WriteGroupChain(std::uint8_t* image, int g);
// Pool 0..99 (memory channels), 101 or 102.
void WriteFreeChain(std::uint8_t* image, int pool);

// ---- conversions ---------------------------------------------------------------------
int MemGroupSlotToIndex(int g, int slot);
int GroupSlotToIndex(int kind, int g, int slot);
int MemGroupToChType(int g);
int TreeIdToMemGroup(int id);
bool IsMemGroup(int g);
bool IsMemGroupChType(int kind);
bool IsMemChKind(int kind);
int SplitMemIndex(int index, int& group);
int IndexToSlot(int kind, int index, int& group);
void GetSelRangeInGroup(cmcRange<int>& range, const cmcCellCapsule& capsule, const datCh& record);
void ToRangeInGroup(cmcRange<int>& out, const cmcRange<int>& range, const datCh& record);
struct stChAddress {
    int kind;
    int group;
    int slot;
};
void SplitChAddress(stChAddress& out, const datCh& record, int group);

// " 05: name" (leading blank when leadingBlank is 1).
void FormatNumberedLabel(std::string& out, int number, const char* name16, int leadingBlank);
void FormatMemGroupLabel(std::string& out, const std::uint8_t* image, int g, int leadingBlank);

// ---- channel edit helpers of the memory-channel cells ----------------------------------
// The grey-out helpers style a cell through the cell style services
// (catalog/cellstyle.h); without them installed they only report.

// Whether a cell applies to a record (the tables behind the grey-out helpers).
bool MchToneCellApplies(int cellId, const datCh& record);
bool MchModeCellApplies(int cellId, const datCh& record);
int GreyOutMchToneCell(cmcCellCapsule& capsule, const datCh& record);
int GreyOutMchModeCell(cmcCellCapsule& capsule, const datCh& record, int flag);
int DashMchModeCell(cmcCellCapsule& capsule, const datCh& record);

void TakeTemplateIfUnused(datCh& record, std::uint32_t freq, int bandIndex);
// Marks the record in use (taking the band's template first when it is not)
// with freq, or its own frequency when freq is 0, fitted to the step grid
// (SnapFrequency). pendingText: the controller's pending input (null when
// none); it becomes the name and is cleared.
int SetChannelInUse(datCh& record, std::uint32_t freq, int bandIndex, std::string* pendingText = nullptr);
