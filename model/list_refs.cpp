/*
 * Keeps the references into edited lists in step with the row and group commands: the home
 * channel's memory reference (a group byte and a 16-bit big-endian position), its DR repeater
 * index, each band's memory-group flag bits and each scan link's edge bits. Each Correct function
 * takes the pop-up command and the edited block, either a range of groups (groupFlag set) or a
 * range of positions inside one group. It then moves, clears or keeps the reference the way the
 * command moves the rows. The Follow pair does the same for single repeater inserts and removes.
 */
#include "model/list_refs.h"

#include <algorithm>

#include "base/numutil.h"
#include "catalog/cellnames.h"
#include "image/layout.h"
#include "image/memgroup.h"
#include "model/record_checks.h"

using namespace cell;  // the row commands' cell ids

namespace {

using layout::kHmchGroup;
using layout::kHmchPosition;

// Memory-group flag set of each band: 13 bytes, bit g for memory group g.
constexpr int kGroupFlagBits = 0x3E944;
// 13 bytes hold 104 bits, so groups 0..99 fit; each scan link's 4-byte set holds edges 0..24.
constexpr int kGroupFlagBitsSize = 13;
constexpr int kLastFlaggedGroup = 99;
constexpr int kLastLinkedEdge = 24;
constexpr int kLinkSetSize = 4;

// With a non-negative low..high, a negative value turns into a large unsigned number and fails the
// check, so one comparison per side covers both ends.
bool InUnsigned(int value, int low, int high)
{
    return static_cast<unsigned>(low) <= static_cast<unsigned>(value) &&
           static_cast<unsigned>(value) <= static_cast<unsigned>(high);
}

// Moves the memory reference by delta: its group byte for a group operation,
// else its position.
void ShiftReference(std::uint8_t* image, bool groupFlag, int delta)
{
    // The group byte wraps modulo 256 and the position modulo 65536, so a negative delta never
    // goes below zero in the image.
    if (groupFlag)
        image[kHmchGroup] = static_cast<std::uint8_t>(image[kHmchGroup] + delta);
    else
        PutBe16(image + kHmchPosition, static_cast<std::uint32_t>(GetBe16(image + kHmchPosition) + delta) & 0xFFFF);
}

}  // namespace

stHmchMemoryRef GetHmchMemory(const std::uint8_t* image) { return {image[kHmchGroup], GetBe16(image + kHmchPosition)}; }

int GetHmchRepeater(const std::uint8_t* image)
{
    const int index = GetBe16(image + layout::kHmchRepeater);
    // Any stored index at or past the repeater count reads as no repeater.
    return index < layout::kRptCount ? index : kNoHmchRepeater;
}

void SetHmchRepeater(std::uint8_t* image, int index)
{
    PutBe16(image + layout::kHmchRepeater, static_cast<std::uint32_t>(index) & 0xFFFF);
}

bool IsRefInBlock(bool groupFlag, int firstGroup, int lastGroup, int firstPos, int lastPos, int group, int refGroup,
                  int refPos)
{
    // A group operation matches on the group alone; a row operation needs the edited group and a
    // position inside firstPos..lastPos.
    if (groupFlag)
        return InUnsigned(refGroup, firstGroup, lastGroup);
    return refGroup == group && InUnsigned(refPos, firstPos, lastPos);
}

int GetEditBlockSize(bool groupFlag, int firstGroup, int lastGroup, int firstPos, int lastPos)
{
    return groupFlag ? lastGroup - firstGroup + 1 : lastPos - firstPos + 1;
}

// For a row operation, size is the block's row count. For example, block 5..7 gives size 3, and a
// reference at 4 carried up becomes 7 because the row above moves below the block.
void CorrectHmchMemory(std::uint8_t* image, int command, int /*listFirst*/, int listLast, int count, bool groupFlag,
                       int firstGroup, int lastGroup, int firstPos, int lastPos, int group, int /*index*/)
{
    const stHmchMemoryRef r = GetHmchMemory(image);
    // A group operation moves memory groups only: a reference into the skip
    // or call group stays, unless that group itself is cleared.
    if (groupFlag && !IsMemGroup(r.group) && command != CL_PMenu_Clear)
        return;
    const bool inBlock = IsRefInBlock(groupFlag, firstGroup, lastGroup, firstPos, lastPos, group, r.group, r.position);
    const int size = GetEditBlockSize(groupFlag, firstGroup, lastGroup, firstPos, lastPos);
    const bool inGroup = r.group == group;  // row operations: the reference lies in the edited group
    switch (command) {
    case CL_PMenu_Paste:
        // After a paste, a reference to a slot that the paste left unused is cleared; a group
        // paste keeps it.
        if (!groupFlag && IsMemSlotUnused(image, r.group, r.position))
            ClearHmchMemory(image);
        return;
    case CL_PMenu_CarryUp:
    case CL_PMenu_CarryDown: {
        const int d = command == CL_PMenu_CarryUp ? -1 : 1;
        // Carry down on block 5..7: a reference at 6 goes to 7, and one at 8 goes to 5.
        if (inBlock)
            ShiftReference(image, groupFlag, d);
        else if (d < 0 && (groupFlag ? r.group == firstGroup - 1 : inGroup && r.position == firstPos - 1))
            ShiftReference(image, groupFlag, size);
        else if (d > 0 && (groupFlag ? r.group == lastGroup + 1 : inGroup && r.position == lastPos + 1))
            ShiftReference(image, groupFlag, -size);
        return;
    }
    case CL_PMenu_Clear:
        if (inBlock)
            ClearHmchMemory(image);
        return;
    case CL_PMenu_Delete:
        if (inBlock)
            ClearHmchMemory(image);
        else if (groupFlag ? r.group > lastGroup : inGroup && r.position > lastPos)
            ShiftReference(image, groupFlag, -size);
        return;
    case CL_PMenu_Insert:
        if (groupFlag) {
            // A group insert shifts by count, not by the block size.
            if (r.group >= firstGroup)
                ShiftReference(image, true, count);
        } else if (inGroup && r.position >= firstPos) {
            // With listLast 99, inserting 3 rows at 97 clears a reference at 98 (98 + 3 > 99). A
            // reference at 96 lies before the block and stays.
            if (r.position + size > listLast)
                ClearHmchMemory(image);  // pushed out of the group
            else
                ShiftReference(image, false, size);
        }
        return;
    default: return;
    }
}

void CorrectHmchRepeater(std::uint8_t* image, int command, int, int, int, bool groupFlag, int, int, int firstIdx,
                         int lastIdx, int, int)
{
    const int r = GetHmchRepeater(image);
    // Only row carries move the DR repeater; other commands and group operations leave it as it
    // is.
    if (r == kNoHmchRepeater || (command != CL_PMenu_CarryUp && command != CL_PMenu_CarryDown) || groupFlag)
        return;
    const int n = lastIdx - firstIdx + 1;
    // Block 10..12 carried up: a repeater at 11 goes to 10, and one at 9 goes to 12.
    if (r >= firstIdx && r <= lastIdx)
        SetHmchRepeater(image, command == CL_PMenu_CarryUp ? r - 1 : r + 1);
    else if (command == CL_PMenu_CarryUp && r == firstIdx - 1)
        SetHmchRepeater(image, r + n);
    else if (command == CL_PMenu_CarryDown && r == lastIdx + 1)
        SetHmchRepeater(image, r - n);
}

void FollowHmchRepeaterInsert(std::uint8_t* image, int index)
{
    const int r = GetHmchRepeater(image);
    // An insert at the repeater's own index pushes it one place down with its entry.
    if (r != kNoHmchRepeater && r >= index)
        SetHmchRepeater(image, r + 1);
}

void FollowHmchRepeaterRemove(std::uint8_t* image, int index)
{
    const int r = GetHmchRepeater(image);
    if (r == kNoHmchRepeater || r < index)
        return;
    // Removing the repeater's own entry clears it rather than pointing it at the neighbour.
    if (r == index)
        ClearHmchRepeater(image);
    else
        SetHmchRepeater(image, r - 1);
}

void CorrectGroupFlagBits(std::uint8_t* image, int command, int first, int last)
{
    for (int band = 0; band < layout::kBandCount; ++band) {
        // Each band has its own 13-byte set, laid out one after another.
        std::uint8_t* bits = image + kGroupFlagBits + kGroupFlagBitsSize * band;
        switch (command) {
        case CL_PMenu_CarryUp: CarryBitBlock(bits, 0, kLastFlaggedGroup, first, last, -1); break;
        case CL_PMenu_CarryDown: CarryBitBlock(bits, 0, kLastFlaggedGroup, first, last, 1); break;
        case CL_PMenu_Delete: DeleteBitBlock(bits, 0, kLastFlaggedGroup, first, last, 1); break;
        case CL_PMenu_Insert: InsertBitBlock(bits, 0, kLastFlaggedGroup, first, last, 1); break;
        // A Clear, like any other command not named here, leaves every band's flags unchanged.
        default: return;
        }
    }
}

void CorrectScanLinkEdgeBits(std::uint8_t* image, int command, int first, int last)
{
    for (int link = 0; link < layout::kScanLinkCount; ++link) {
        std::uint8_t* bits = image + layout::kScanLinkMembers + kLinkSetSize * link;
        switch (command) {
        case CL_PMenu_CarryUp: CarryBitBlock(bits, 0, kLastLinkedEdge, first, last, -1); break;
        case CL_PMenu_CarryDown: CarryBitBlock(bits, 0, kLastLinkedEdge, first, last, 1); break;
        case CL_PMenu_Clear:
            // A Clear zeroes the cleared edges' bits, limited to edges 0..24, in every link.
            for (int e = std::max(first, 0); e <= last && e <= kLastLinkedEdge; ++e)
                SetBit(bits, e, 0);
            break;
        case CL_PMenu_Delete: DeleteBitBlock(bits, 0, kLastLinkedEdge, first, last, 0); break;
        case CL_PMenu_Insert: InsertBitBlock(bits, 0, kLastLinkedEdge, first, last, 0); break;
        default: return;
        }
    }
}
