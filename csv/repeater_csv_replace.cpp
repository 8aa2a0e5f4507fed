// The two methods of the repeater-list import that replace the range (one
// group, or the whole list with "All") with the file's lines in file order:
// "Rewrite all", and "Keep USE (FROM) settings", which gives each new entry
// the USE(FROM) flag of the same repeater in the replaced range. Both keep
// the home channel's DR repeater on its repeater when the file still holds it.
#include "csv/repeater_csv.h"

#include <algorithm>
#include <cstring>

#include "csv/rpt_status_keep.h"
#include "image/dstar.h"
#include "model/indmain.h"
#include "model/list_refs.h"
#include "model/record_checks.h"

namespace {

struct stRange {
    int first;
    int count;
};

stRange TargetRange(const std::uint8_t* image, const stCsvInfo& request)
{
    if (request.all)
        return {0, GetRptListCount(image)};
    return {GetRptGroupFirst(image, request.group), GetRptGroupCount(image, request.group)};
}

}  // namespace

void ImportRptCsvReplace(stCsvReadResult& result, cmcCsvReader& lines, const stCsvInfo& request, bool keepUseFrom)
{
    cmcEeprom& current = indMain::Instance().CurrentImage();
    std::uint8_t* image = current.Bytes();
    const stRange old = TargetRange(image, request);
    indRptStatusKeep keeper;
    keeper.SetOldList(current, old.first, old.count);
    RemoveRptCsvRange(image, old.first, old.count);

    if (request.all) {
        for (int g = 0; g < layout::kRptGroupCount; ++g)
            std::memset(RptGroupNameAt(image, g), ' ', kRptGroupNameLen);
    } else {
        std::memset(RptGroupNameAt(image, request.group), ' ', kRptGroupNameLen);
    }

    const datCh defaults = GetDefaultRptCsvRecord();
    datCh record(image);
    char groupName[kRptGroupNameLen];
    int position = old.first;
    stCsvLine line;
    while (lines.Next(line)) {
        record.CopyFrom(defaults);
        std::memset(groupName, ' ', sizeof groupName);
        int corrections = 0;
        const bool repeater = ParseRptCsvLine(line, record, groupName, corrections, defaults);
        if (result.Stop(line))
            return;
        if (!repeater)
            continue;
        if (GetRptListCount(image) >= kRptCsvListLimit) {
            const bool groupHasRoom = GetRptGroupCount(image, request.group) < kRptCsvListLimit;
            result.overflow = !request.all && groupHasRoom ? 1 : 2;
            result.stored = std::max(result.stored, 1);  // the overflow box, not "nothing imported"
            break;
        }
        StoreCsvRecord(record, position++, request);
        result.corrected += corrections != 0 ? 1 : 0;
        ++result.stored;
        char* name = RptGroupNameAt(image, request.all ? record.rptGroup : request.group);
        if (IsBlankRptGroupName(name))
            std::memcpy(name, groupName, kRptGroupNameLen);
    }
    if (result.Stop(line))
        return;
    PostRptGroupLabels();

    const stRange now = TargetRange(image, request);
    if (now.count == 0)
        return;
    keeper.SetNewList(image, now.first, now.count);
    if (keepUseFrom && old.count > 0)
        keeper.RestoreUseFrom();
    if (request.all || keeper.IsHomeChRptInGroup(request.group)) {
        const int home = keeper.FindHomeChRpt();
        if (home != 65535)
            SetHmchRepeater(image, home);
        else
            ClearHmchRepeater(image);
    }
}
