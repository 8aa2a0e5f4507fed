#pragma once
// The channel clipboard: decoded copies of list rows between a copy and a
// paste of the list sheets. A paste re-encodes each held record for its target
// position, so rows can go into another, compatible list.
#include <cstdint>
#include <vector>

#include "image/channel.h"

class cmcClipCh {
public:
    cmcClipCh() = default;
    virtual ~cmcClipCh() = default;
    cmcClipCh(const cmcClipCh&) = delete;
    cmcClipCh& operator=(const cmcClipCh&) = delete;

    virtual void Clear();
    // Holds count rows of kind from index first on.
    virtual void Copy(std::uint8_t* image, int kind, int first, int count);
    virtual void ReadChannel(std::uint8_t* image, int kind, int index, datCh& record);
    // A kind is held and equals the given kind.
    virtual bool CanPaste(int kind) const;
    // Writes the held rows at first, first + 1, ... (at most n of them).
    virtual void Paste(std::uint8_t* image, int kind, int first, int n);
    virtual void WriteChannel(std::uint8_t* image, int kind, int index, datCh& record);

    int GetKind() const { return kind; }
    int GetFirst() const { return first; }
    int GetCount() const { return count; }

protected:
    std::vector<datCh> records;
    int kind = 0;
    int first = 0;
    int count = 0;
};

// The program's clipboard: pastes between the kinds of one compatibility set,
// and reads each target row into a work record before it is overwritten.
class datClipCh : public cmcClipCh {
public:
    datClipCh();

    bool CanPaste(int kind) const override;
    void WriteChannel(std::uint8_t* image, int kind, int index, datCh& record) override;

    // Paste with the pasting flag set; the list edit commands paste through it.
    void PasteRecords(std::uint8_t* image, int kind, int first, int n);
    bool IsPasting() const { return pasting != 0; }
    // Copies the contents of held record i into out (out keeps its kind, index
    // and image); false when there is no such record.
    bool GetRecord(datCh& out, int i) const;
    // The target row as it was before the last paste write.
    const datCh& GetTargetRecord() const { return work[0]; }

    // Flags and a word kept for the list edit commands, cleared on creation.
    std::uint8_t userFlags[4] = {};
    std::uint32_t userWord = 0;

private:
    void BuildPasteSets();

    int pasting = 0;
    datCh work[2];
    std::vector<std::vector<int>> pasteSets;
};
