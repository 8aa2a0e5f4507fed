/*
 * Keeps the channel-editing memory used by the controller: a snapshot of a channel taken when its
 * mode cell changes, and the id of the last channel written. Commit is the write path. A mode-cell
 * edit either stores the record with the group of its old mode, or restores the snapshot's tone,
 * DTCS, canceller, squelch and call-sign fields when the same channel returns to that group. Any
 * other cell drops the snapshot. Both datCh records point into one image and must be rebound
 * through SetImage when that image moves.
 */
#include "model/edit_state.h"

#include <cstring>

#include "image/channel.h"
#include "image/memgroup.h"

// Commit compares this result with the group stored in the snapshot's mode field, so both sides of
// that test come from here. For example, modes 10 and 12 both give 8 and count as a return to the
// same group.
int GetModeGroup(int mode)
{
    switch (mode) {
    case 1: return 0;
    case 3: return 2;
    case 5: return 4;
    case 7: return 6;
    case 9:
    case 10:
    case 11:
    case 12: return 8;
    case 14: return 13;
    default: return mode;
    }
}

namespace {

// The fields that belong to a mode: tone, DTCS, canceller, digital squelch
// and the three call signs.
void CopyModeFields(datCh& to, const datCh& from)
{
    to.toneMode = from.toneMode;
    to.toneFreqIdx = from.toneFreqIdx;
    to.dtcsCode = from.dtcsCode;
    to.dtcsPolarity = from.dtcsPolarity;
    to.tsqlFreqIdx = from.tsqlFreqIdx;
    to.cancelFreq = from.cancelFreq;
    to.dvSql = from.dvSql;
    to.dvCsqlCode = from.dvCsqlCode;
    // The call signs are copied with the size of the destination field, so any bytes after a
    // shorter text come from the snapshot too.
    std::memcpy(to.urCall, from.urCall, sizeof to.urCall);
    std::memcpy(to.rpt1Call, from.rpt1Call, sizeof to.rpt1Call);
    std::memcpy(to.rpt2Call, from.rpt2Call, sizeof to.rpt2Call);
}

}  // namespace

// Both records start out not in use, so HasSnapshot is false until the first mode-cell commit, and
// lastValid_ starts at 0.
stChEditState::stChEditState(std::uint8_t* image)
    : snapshot_(std::make_unique<datCh>(image)), last_(std::make_unique<datCh>(image))
{
    snapshot_->SetInUse(false);
    last_->SetInUse(false);
}

stChEditState::~stChEditState() = default;

void stChEditState::SetImage(std::uint8_t* image)
{
    snapshot_->SetImage(image);
    last_->SetImage(image);
}

bool stChEditState::HasSnapshot() const { return snapshot_->IsInUse(); }

void stChEditState::DropSnapshot() { snapshot_->SetInUse(false); }

// An invalid call clears only the flag; the old kind and index stay in last_ and LastChannel still
// returns them.
void stChEditState::SetLastChannel(bool valid, int kind, int index)
{
    lastValid_ = valid ? 1 : 0;
    if (valid) {
        last_->kind = kind;
        last_->index = index;
    }
}

void stChEditState::Commit(datCh& record, int cellId, int oldMode)
{
    if (cellId == kModeCellId) {
        datCh& snap = *snapshot_;
        // The snapshot is used only for the channel it was taken from (same kind and index); a
        // mode change on any other channel replaces it.
        if (HasSnapshot() && snap.kind == record.kind && snap.index == record.index) {
            // Say the old mode was 3, so group 2 was stored. A later change to mode 2 or 3
            // restores the tone and call-sign fields. A change to mode 5 (group 4) leaves the
            // record as edited and keeps the snapshot.
            if (GetModeGroup(record.mode) == snap.mode)
                CopyModeFields(record, snap);
        } else {
            // The record already holds the new mode, so after the copy the mode field is replaced
            // with the group of oldMode; the in-use flag, kind and index are set after the copy.
            snap.CopyContents(record);
            snap.mode = static_cast<std::uint8_t>(GetModeGroup(oldMode));
            snap.SetInUse(true);
            snap.kind = record.kind;
            snap.index = record.index;
        }
    } else {
        DropSnapshot();
    }
    // Runs after the snapshot step, so any restored fields reach the image together with the edit.
    record.WriteAndReread();
    switch (record.kind) {
    // Memory indices are group * 100 + slot: index 1234 marks group 12, channel 34.
    case kChMemory: MarkBandDirtyIfCurrentCh(record.image, record.index / 100, record.index % 100); break;
    case kChSkip: MarkBandDirtyIfCurrentCh(record.image, kSkipGroup, record.index); break;
    case kChCall: MarkBandDirtyIfCurrentCallCh(record.image, record.index); break;
    default: break;
    }
}
