/*
 * Maps cell categories to list kinds, forwards the model's group-descriptor builders to the
 * controller's current image, and decides whether a row index lies past a list's used entries or
 * starts a new entry. Each wrapper fetches the image through Image() on every call, so a change of
 * the current image takes effect on the next call.
 */
#include "model_ui/hub/cell_groups.h"

#include "catalog/cellnames.h"
#include "image/chtype.h"
#include "model/indmain.h"
#include "platform/fatal.h"

namespace {

std::uint8_t* Image() { return indMain::Instance().CurrentBytes(); }

}  // namespace

// The null and pop-up menu categories map to no list, so their cells never read a row record. Any
// category not listed ends the program through platform::Fatal instead of returning.
int CategoryToChType(int category)
{
    switch (category) {
    case cell::CT_Null:
    case cell::CT_PopupMenu:
    case kNoCategory: return kChNone;
    case cell::CT_MchGroup: return kChMemGroup;
    case cell::CT_Conv: return kChMemory;
    case cell::CT_Skip: return kChSkip;
    case cell::CT_Call: return kChCall;
    case cell::CT_Prog: return kChScanEdge;
    case cell::CT_Prog_Link: return kChScanLink;
    case cell::CT_Radio_Fm: return kChRadio;
    case cell::CT_Urlist: return kChYourCall;
    case cell::CT_Rptlist: return kChRepeater;
    case cell::CT_TxHisFromDv: return kChTxHisFromDv;
    case cell::CT_TxHisFromFm: return kChTxHisFromFm;
    case cell::CT_TxHisToDv: return kChTxHisTo;
    case cell::CT_TxHisRef: return kChTxHisReflector;
    case cell::CT_RxHis: return kChRxHis;
    case cell::CT_Gps: return kChGps;
    default: platform::Fatal("Unknown Cell Category.");
    }
}

stGroupId BuildGroupIdOfTreeId(int treeId, int number, bool allGroups, bool askSheet)
{
    return BuildGroupIdOfTreeId(Image(), treeId, number, allGroups, askSheet);
}

// Number 0 with the sheet asked, so the node's open sheet supplies its own group.
stGroupId MakeGroupIdOfTreeId(int treeId, bool allGroups) { return BuildGroupIdOfTreeId(treeId, 0, allGroups, true); }

stGroupId MakeGroupIdOfTreeNumber(int treeId, int number, bool allGroups)
{
    return MakeGroupIdOfTreeNumber(Image(), treeId, number, allGroups);
}

stGroupId MakeGroupIdOfChType(int kind, int number, bool allGroups)
{
    return MakeGroupIdOfChType(Image(), kind, number, allGroups);
}

stGroupId MakeGroupIdOfSelectedNode(bool allGroups)
{
    // The controller's current group number stands in the place of the tree id.
    return BuildGroupIdOfTreeId(indMain::Instance().GetCurrentGroupNumber(), 0, allGroups, true);
}

stGroupId MakeYourCallGroupId() { return MakeYourCallGroupId(Image()); }

stGroupId MakeRepeaterGroupId(int g) { return MakeRepeaterGroupId(Image(), g); }

bool IsRowBeyondList(int kind, int index, const stGroupId& group)
{
    switch (kind) {
    case kChMemGroup:
    case kChRadio:
    case kChGps:
    case kChRepeater:
    // With count 0, every row is beyond, whatever last holds. Otherwise, with last 4, rows 5 and
    // up are beyond.
    case kChYourCall: return index > group.last || group.count == 0;
    default: return false;
    }
}

bool IsNewListRow(int kind, int index, const stGroupId& group)
{
    if (kind == kChMemGroup)
        return index == group.count;
    if (kind == kChGps)
        return IsRowBeyondList(kind, index, group);
    return false;
}

cmcRange<int> MakeRangeOfGroupId(const stGroupId& group) { return cmcRange<int>(group.first, group.last); }
