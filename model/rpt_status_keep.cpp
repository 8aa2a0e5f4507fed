/*
 * Carries user settings from a saved copy of the old repeater list into its replacement.
 * RestoreUseFrom copies USE(FROM) onto each new entry that matches an old one, and FindHomeChRpt
 * finds the new index of the old home-channel DR repeater. Both need SetOldList and SetNewList to
 * have run first; until then they do nothing and return 65535.
 */
#include "model/rpt_status_keep.h"

#include <algorithm>

#include "image/channel.h"
#include "image/dstar.h"
#include "image/dstar_route.h"
#include "model/list_refs.h"

void indRptStatusKeep::SetOldList(const cmcEeprom& image, int first, int last)
{
    old_.Assign(image);
    oldFirst_ = first;
    // An inverted range collapses to the single index first, so the loop still visits that one
    // entry.
    oldLast_ = std::max(first, last);
}

void indRptStatusKeep::SetNewList(cmcEeprom& image, int first, int last)
{
    new_ = &image;
    newFirst_ = first;
    newLast_ = std::max(first, last);
}

void indRptStatusKeep::RestoreUseFrom()
{
    // Nothing to do until both images are set and hold bytes.
    if (!new_ || !new_->Bytes() || !old_.Bytes())
        return;
    datCh fresh(new_->Bytes());
    datCh before(old_.Bytes());
    for (int n = newFirst_; n <= newLast_; ++n) {
        fresh.Read(kChRepeater, n);
        for (int o = oldFirst_; o <= oldLast_; ++o) {
            before.Read(kChRepeater, o);
            if (IsSameRpt(before, fresh)) {
                fresh.useFrom = before.useFrom;
                // WriteBack stores the copied flag into the new image; the break keeps the first
                // old match in index order.
                fresh.WriteBack();
                break;
            }
        }
    }
}

int indRptStatusKeep::FindHomeChRpt() const
{
    if (!new_ || !new_->Bytes() || !old_.Bytes())
        return kNoHmchRepeater;
    std::uint8_t* oldBytes = old_.Bytes();
    // The home repeater index is read from the old copy, where it names an entry of the old list.
    const int home = GetHmchRepeater(oldBytes);
    if (home == kNoHmchRepeater)
        return kNoHmchRepeater;
    datCh before(oldBytes);
    before.Read(kChRepeater, home);
    datCh fresh(new_->Bytes());
    for (int n = newFirst_; n <= newLast_; ++n) {
        if (IsSameRpt(before, fresh.Read(kChRepeater, n)))
            return n;
    }
    return kNoHmchRepeater;
}

bool indRptStatusKeep::IsHomeChRptInGroup(int g) const
{
    const std::uint8_t* oldBytes = old_.Bytes();
    return oldBytes && GetRptGroupOfIndex(oldBytes, GetHmchRepeater(oldBytes)) == g;
}
