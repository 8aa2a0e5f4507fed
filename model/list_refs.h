#pragma once
// References the radio keeps to list rows outside the lists, kept pointing at
// the same data (or cleared) after rows are pasted, moved, cleared, deleted
// or inserted: the home channel's memory reference (group and position) and
// its DR repeater (a repeater-list index), the memory-group flag set of each
// band (bit g for memory group g) and the edge set of each scan link (bit e
// for program scan edge e).
//
// Commands are the row commands' cell ids: 220 paste, 221 up, 222 down,
// 223 clear, 224 delete, 225 insert; any other changes nothing. A group
// operation (group flag set) edits whole memory groups firstGroup..lastGroup;
// a row operation edits positions firstPos..lastPos of one group.
#include <cstdint>

// The home channel's memory reference and DR repeater; all-ones when none.
// A stored repeater index beyond the list's 2,500 entries names none too.
constexpr int kNoHmchRepeater = 0xFFFF;
struct stHmchMemoryRef {
    int group = 0xFF;     // memory group 0..99, 101 skip, 102 call
    int position = 0xFFFF;
};
stHmchMemoryRef GetHmchMemory(const std::uint8_t* image);
int GetHmchRepeater(const std::uint8_t* image);
void SetHmchRepeater(std::uint8_t* image, int index);

// Whether the reference (refGroup, refPos) lies in the edited block: for a
// group operation its group in firstGroup..lastGroup, else its group the
// edited one and its position in firstPos..lastPos (unsigned comparisons).
bool IsRefInBlock(bool groupFlag, int firstGroup, int lastGroup, int firstPos, int lastPos, int group, int refGroup,
                  int refPos);
// lastGroup - firstGroup + 1 for a group operation, else lastPos - firstPos + 1.
int GetEditBlockSize(bool groupFlag, int firstGroup, int lastGroup, int firstPos, int lastPos);

// The home channel's memory reference after a row or group command. listLast:
// the last position of the edited list (an insert that pushes the reference
// past it clears it); count: the groups a group insert adds. Row commands
// pass the sheet's group and -1 for firstGroup and lastGroup; group
// operations pass -1 for the positions and the group. A reference in the skip
// or call group never follows a group operation, and is cleared only when
// that group is cleared. The last argument is unused.
void CorrectHmchMemory(std::uint8_t* image, int command, int listFirst, int listLast, int count, bool groupFlag,
                       int firstGroup, int lastGroup, int firstPos, int lastPos, int group, int index);
// The home channel's DR repeater after moving repeater rows firstIdx..lastIdx
// up (221) or down (222); other commands and the group flag change nothing.
void CorrectHmchRepeater(std::uint8_t* image, int command, int listFirst, int listLast, int count, bool groupFlag,
                         int firstGroup, int lastGroup, int firstIdx, int lastIdx, int group, int index);
// The home channel's DR repeater when one repeater entry is inserted at, or
// removed from, list index `index`: it follows its entry; removing the entry
// itself clears it.
void FollowHmchRepeaterInsert(std::uint8_t* image, int index);
void FollowHmchRepeaterRemove(std::uint8_t* image, int index);

// Both bands' memory-group flag sets after memory groups first..last were
// moved (221, 222), deleted (224: the sets close up, set bits come in at the
// top) or inserted (225: set bits come in, bits pushed past group 99 go).
void CorrectGroupFlagBits(std::uint8_t* image, int command, int first, int last);
// Every scan link's edge set after program scan edges first..last were moved
// (221, 222), cleared (223), deleted (224) or inserted (225); new bits are
// clear and bits 25..31 are not touched.
void CorrectScanLinkEdgeBits(std::uint8_t* image, int command, int first, int last);
