#pragma once
// The record checks of the warning check: the validators of the image model
// combined into one test per record kind, the loop over a group of records,
// and the checks of the set-mode fields that name a frequency, a memory
// channel or a repeater (scope fixed frequencies, home channel).
//
// Level 0 tests the warning rules, level 1 the error rules; every check
// returns nonzero when the record breaks a rule of its level. Image = the
// program image's bytes that the records are read from.
#include <cstdint>
#include <memory>

#include "model/group_id.h"

struct datCh;

constexpr int kCheckWarning = 0;
constexpr int kCheckError = 1;

int CheckChannelRecord(const datCh& record, int level);   // kinds 2..4
int CheckScanEdgeRecord(const datCh& record, int level);  // kind 5
int CheckRadioRecord(const datCh& record, int level);     // kind 8
int CheckRepeaterRecord(const datCh& record, int level);  // kind 12
int CheckUrRecord(const datCh& record, int level);        // kind 13

// Reads every record of the group's index range (memory-channel indexes of
// the group for kinds 2 and 4) and runs the kind's check. Without countAll
// the result of the first record that fires, else how many fired.
int CheckGroupRecords(std::uint8_t* image, int kind, const stGroupId& group, int level, bool countAll);
// The record at a position of memory group 0..99, 101 or 102; 0 for any
// other group and for a position outside the group's slots.
int CheckMemChannelAt(std::uint8_t* image, int group, int channel, int level);
// Level 1: the repeater's error check; level 0: 1 when it is not usable for DR.
int CheckRepeaterAt(std::uint8_t* image, int group, int position, int level);

// The four scope fixed frequencies (entry 0 only when band 1 is allowed,
// entry 2 only when band 6 or 7 is; other n: 0).
int CheckScopeFixFreq(const std::uint8_t* image, int n, int level);
int CheckScopeFixFreqAll(const std::uint8_t* image, int level);
// The home channel: its VFO frequency (0 = not set), its memory channel and
// its DR repeater (65535 = none).
int CheckHmchVfo(std::uint8_t* image, int level);
int CheckHmchMemory(std::uint8_t* image, int level);
int CheckHmchRepeater(std::uint8_t* image, int level);
void ClearHmchVfo(std::uint8_t* image);
void ClearHmchMemory(std::uint8_t* image);
void ClearHmchRepeater(std::uint8_t* image);
// The part of the home channel a cell of it shows: its VFO frequency, its
// memory channel (group, channel, information line) or its DR repeater.
enum class HmchPart { None, Vfo, Memory, Repeater };
HmchPart HmchPartOfCell(int cellId);
// Whether that part holds anything (None: false).
bool IsHmchPartSet(const std::uint8_t* image, HmchPart part);

// While it lives, the repeater duplicate test of the checks on its image uses
// an index of the list's call signs built once, instead of searching all
// earlier entries for each one. The list must not change meanwhile.
class cmcRepeaterCheckCache {
public:
    explicit cmcRepeaterCheckCache(const std::uint8_t* image);
    ~cmcRepeaterCheckCache();
    cmcRepeaterCheckCache(const cmcRepeaterCheckCache&) = delete;
    cmcRepeaterCheckCache& operator=(const cmcRepeaterCheckCache&) = delete;

    struct Index;

private:
    std::unique_ptr<Index> index_;
    Index* previous_;
};
// IsRptEntryDuplicate, through the cache of the record's image when one lives.
bool IsRepeaterDuplicate(const datCh& record);

class cmcCellCapsule;
// The warning-check items (cells 107..109 and 112..190): sets the capsule's
// warning and error marks for the records of the item's sheet.
void ExecuteCheckCell(cmcCellCapsule& capsule, std::uint8_t* image);
