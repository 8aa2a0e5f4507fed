/*
 * Maps tree node ids to list kinds and back, and builds stGroupId index ranges for each kind.
 * BuildGroupIdOfTreeId does all the building. It turns the node id into a kind, takes the group
 * number from the node id or from the open list sheet over the event bus, and reads the counts and
 * first and last indices from the image. The two Make…Of wrappers always pass askSheet false, so
 * they never query the bus. Results of {0, 0, 0, 0} and the all -1 descriptor both occur, and
 * callers must tell them apart with IsNone.
 */
#include "model/group_id.h"

#include <algorithm>
#include <optional>

#include "bus/evman.h"
#include "image/chtype.h"
#include "image/dstar.h"
#include "image/gps.h"
#include "image/memgroup.h"
#include "model/list_records.h"

namespace {

stGroupId Make(int group, int first, int last, int count) { return {group, first, last, count}; }

// The open list sheet's answer to bus question 64: (group, rows in use).
std::optional<cmcEvAns> AskListGroup() { return cmcEvMan::Instance().Ask(ev::AskListGroup, 0, 0); }

}  // namespace

// Fixed ids are tested before the ranges; none of them lies inside a range. Ids 0, 1 and 102 all
// give the memory-group kind, and ids 2..101 give kChMemory.
int TreeIdToChType(int id)
{
    if (id == 0 || id == 1 || id == 102)
        return kChMemGroup;
    if (id >= 2 && id <= 101)
        return kChMemory;
    switch (id) {
    case 103: return kChSkip;
    case 104: return kChCall;
    case 105: return kChScanEdge;
    case 117:
    case 118: return kChRadioGroup;
    case 146: return kChYourCall;
    case 147:
    case 148: return kChRptGroup;
    case 210: return kChTxHisFromDv;
    case 211: return kChTxHisFromFm;
    case 213: return kChTxHisTo;
    case 215: return kChTxHisReflector;
    case 216: return kChRxHis;
    case 250:
    case 251: return kChGpsGroup;
    default: break;
    }
    if (id >= 107 && id <= 116)
        return kChScanLink;
    if (id >= 119 && id <= 144)
        return kChRadio;
    if (id >= 149 && id <= 198)
        return kChRepeater;
    if (id >= 252 && id <= 278)
        return kChGps;
    return kChNone;
}

// For grouped kinds the id is base + g; for example, kChScanLink group 3 gives 110. Kinds reached
// from two ids (memory groups, radio groups, repeater groups, GPS groups) return one of them.
int ChTypeToTreeId(int kind, int g)
{
    switch (kind) {
    case kChMemGroup: return 0;
    case kChMemory: return g + 2;
    case kChSkip: return 103;
    case kChCall: return 104;
    case kChScanEdge: return 105;
    case kChScanLink: return g + 107;
    case kChRadioGroup: return 117;
    case kChRadio: return g + 119;
    case kChGpsGroup: return 250;
    case kChGps: return g + 252;
    case kChRptGroup: return 147;
    case kChRepeater: return g + 149;
    case kChYourCall: return 146;
    case kChTxHisFromDv: return 210;
    case kChTxHisFromFm: return 211;
    case kChTxHisTo: return 213;
    case kChTxHisReflector: return 215;
    case kChRxHis: return 216;
    default: return kNoTreeNode;
    }
}

// Radio ids give doubled numbers: node 121 gives group 4. The radio builder halves that again (g /
// 2) when counting entries.
int TreeIdToGroupNumber(int id)
{
    switch (TreeIdToChType(id)) {
    case kChMemory:
    case kChSkip:
    case kChCall: return TreeIdToMemGroup(id);
    case kChScanLink: return id - 107;
    case kChRadio: return 2 * (id - 119);
    case kChGps: return id - 252;
    case kChRepeater: return id - 149;
    default: return -1;
    }
}

stGroupId BuildGroupIdOfTreeId(const std::uint8_t* image, int treeId, int number, bool allGroups, bool askSheet)
{
    const int kind = TreeIdToChType(treeId);
    // The group number of steps 2, 5 and 6: from the open sheet or the node id.
    const auto groupNumber = [&]() -> int {
        if (!askSheet)
            return TreeIdToGroupNumber(treeId);
        const std::optional<cmcEvAns> answer = AskListGroup();
        // A missing answer gives -1, which every group-based case treats as no group.
        return answer ? answer->value1 : -1;
    };
    switch (kind) {
    case kChMemGroup: {
        const int n = GetMemGroupCount(image);
        // With no groups in use n is 0, and last is clamped to 0, so the result is {0, 0, 0, 0}
        // rather than last -1.
        return Make(0, 0, std::max(n - 1, 0), n);
    }
    case kChMemory: {
        // allGroups covers all 100 memory groups of 100 channels as one range 0..9999, whatever
        // the node.
        if (allGroups)
            return Make(0, 0, 9999, 10000);
        const int g = groupNumber();
        // A group outside 0..99 gives the all -1 descriptor.
        return g >= 0 && g < 100 ? Make(g, 0, 99, 100) : stGroupId{};
    }
    case kChSkip: return Make(kSkipGroup, 0, 99, 100);
    case kChCall: return Make(kCallGroup, 0, 3, 4);
    case kChScanEdge: return Make(0, 0, 24, 25);
    case kChScanLink: {
        const int g = groupNumber();
        // Scan-link groups lie 26 indices apart, with 25 records starting one past the base: group
        // 2 covers 53..77.
        return g >= 0 ? Make(g, 26 * g + 1, 26 * g + 25, 25) : stGroupId{};
    }
    case kChRadio: {
        const int g = groupNumber();
        // Here a missing group gives {0, 0, 0, 0}, not the all -1 descriptor.
        if (g < 0)
            return Make(0, 0, 0, 0);
        const int n = CountRadioGroupEntries(image, g / 2);
        // Radio groups lie 50 indices apart: group 4 with n entries covers 200..199 + n, and n = 0
        // gives last = first - 1.
        return Make(g, 50 * g, 50 * g + n - 1, n);
    }
    case kChGps: {
        int g = -1, n = 0;
        // From the sheet both the group and the count come from the answer; from the node id the
        // count is read from the image.
        if (askSheet) {
            if (const std::optional<cmcEvAns> answer = AskListGroup()) {
                g = answer->value1;
                n = answer->value2;
            }
        } else {
            g = TreeIdToGroupNumber(treeId);
            n = GetGpsGroupCount(image, g);
        }
        if (g < 0)
            return stGroupId{};
        const int f = GetGpsGroupFirst(image, g);
        // With n = 0, last is f - 1.
        return Make(g, f, f + n - 1, n);
    }
    case kChRepeater: {
        // Without the sheet, number chooses the repeater group, not the node id.
        if (!askSheet)
            return MakeRepeaterGroupId(image, number);
        const std::optional<cmcEvAns> answer = AskListGroup();
        return answer ? MakeRepeaterGroupId(image, answer->value1) : Make(0, 0, 0, 0);
    }
    case kChYourCall: return MakeYourCallGroupId(image);
    case kChTxHisFromDv:
    case kChTxHisFromFm:
    case kChTxHisTo:
    case kChTxHisReflector:
    // These fixed lists depend only on the kind, not on the image.
    case kChRxHis: return MakeFixedListGroupId(kind);
    default: return Make(0, 0, 0, 0);
    }
}

stGroupId MakeGroupIdOfTreeNumber(const std::uint8_t* image, int treeId, int number, bool allGroups)
{
    return BuildGroupIdOfTreeId(image, treeId, number, allGroups, false);
}

stGroupId MakeGroupIdOfChType(const std::uint8_t* image, int kind, int number, bool allGroups)
{
    // Goes through the node id so that the same rules apply; kChScanLink with number 2 becomes
    // node 109, which gives group 2 again.
    return BuildGroupIdOfTreeId(image, ChTypeToTreeId(kind, number), number, allGroups, false);
}

stGroupId MakeRepeaterGroupId(const std::uint8_t* image, int g)
{
    if (g < 0 || g >= 50)
        return Make(0, 0, 0, 0);
    return Make(g, GetRptGroupFirst(image, g), GetRptGroupLast(image, g), GetRptGroupCount(image, g));
}

stGroupId MakeYourCallGroupId(const std::uint8_t* image)
{
    // With no entries n is 0 and last is -1.
    const int n = GetUrListCount(image);
    return Make(0, 0, n - 1, n);
}

stGroupId MakeFixedListGroupId(int kind)
{
    return Make(0, GetChTypeFirstIndex(kind), GetChTypeLastIndex(kind), GetChTypeCount(kind));
}
