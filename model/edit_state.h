#pragma once
// Two pieces of the model controller's channel-editing state:
// - the pending channel input: a name typed into an empty memory-channel row
//   waits there until the channel is created (by its frequency, or when the
//   user leaves the row);
// - the channel edit state: a snapshot taken at a mode change, so that the
//   tone and D-STAR settings of a mode come back when the channel returns to
//   it, and the id of the last channel written.
#include <cstdint>
#include <memory>
#include <string>

struct datCh;

struct stTempEditSheet {
    std::uint8_t flag = 0;   // 1 while an input is pending
    std::int32_t index = -1; // the row it belongs to
    std::string text;        // the typed name
};

// Modes that differ only in filter width or variant share a group: 1 -> 0,
// 3 -> 2, 5 -> 4, 7 -> 6, 9..12 -> 8, 14 -> 13; any other mode is its own.
int GetModeGroup(int mode);

class stChEditState {
public:
    // Both records are bound to the image (the controller's current image).
    explicit stChEditState(std::uint8_t* image);
    ~stChEditState();
    stChEditState(const stChEditState&) = delete;
    stChEditState& operator=(const stChEditState&) = delete;

    // Cell id of the memory-channel mode cell (CL_Mch_Mode).
    static constexpr int kModeCellId = 274;

    // Writes a channel edited through a cell. For the mode cell (oldMode =
    // the mode before the edit; the record holds the new one) the snapshot
    // is taken, or its mode-dependent fields come back when the channel
    // returns to the snapshot's mode group; any other cell drops the
    // snapshot. The record is then written and reread, and the band whose
    // current channel it is marked changed.
    void Commit(datCh& record, int cellId, int oldMode);
    void DropSnapshot();
    void SetLastChannel(bool valid, int kind, int index);
    void ClearLastChannel() { lastValid_ = 0; }

    bool HasSnapshot() const;
    const datCh& Snapshot() const { return *snapshot_; }
    bool HasLastChannel() const { return lastValid_ != 0; }
    const datCh& LastChannel() const { return *last_; }
    // Binds both records to another image (the current image moved).
    void SetImage(std::uint8_t* image);

private:
    std::unique_ptr<datCh> snapshot_;
    std::unique_ptr<datCh> last_;
    std::uint8_t lastValid_ = 0;
};
