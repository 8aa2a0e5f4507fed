#pragma once
// What the radio stores beside its lists, after a row command changed a
// list: each band's current skip and call channel, the radio memory's
// current channel and the two DR selection records (a FROM repeater, a TO
// repeater and a your call sign by list index) are reset to the default
// image's or left as they are, as the edit affected them. The home channel's
// references are kept by list_refs.h.
#include <cstdint>
#include <memory>

#include "image/cmc_range.h"
#include "image/memgroup.h"  // stChAddress

struct datCh;

// One list edit: the command (the row commands' cell ids: 220 paste, 221 up
// or down with the direction in aux, 222 read as 221, 223 clear, 224 delete,
// 225 insert), the rows (positions in the group for memory channels,
// repeater-list groups and call channels; record indexes otherwise), their
// number, whether they are whole memory groups, and whether an insert made
// them.
struct clOpeInfo {
    int command = 0;
    int aux = 0;
    cmcRange<int> rows;
    int count = 0;
    bool groupFlag = false;
    bool insertFlag = false;

    clOpeInfo(int cmd, cmcRange<int> r, int n, bool group) : command(cmd), rows(r), count(n), groupFlag(group) {}
    clOpeInfo(int cmd, int direction, cmcRange<int> r, bool group)
        : command(cmd), aux(direction), rows(r), count(Span(r)), groupFlag(group)
    {
    }
    clOpeInfo(int cmd, cmcRange<int> r, bool group) : command(cmd), rows(r), count(Span(r)), groupFlag(group) {}
    clOpeInfo(int cmd, cmcRange<int> r, bool group, bool insert)
        : command(cmd), rows(r), count(Span(r)), groupFlag(group), insertFlag(insert)
    {
    }
    clOpeInfo(int cmd, cmcRange<int> r, int n, bool group, bool insert)
        : command(cmd), rows(r), count(n), groupFlag(group), insertFlag(insert)
    {
    }

    static int Span(const cmcRange<int>& r) { return r.high - r.low + 1; }
};

// The edited list and row; {0, -1, -1} when none.
inline stChAddress EmptyChAddress() { return {0, -1, -1}; }

// A stored list index that an edit may invalidate, walked field by field:
// every operation works on the current field's index.
class clCorrectedObject {
public:
    clCorrectedObject(std::uint8_t* image, const datCh* row) : image_(image), row_(row) {}
    virtual ~clCorrectedObject() = default;

    virtual int GetFieldCount() const = 0;
    virtual int GetGroup() const = 0;
    virtual int GetIndex() const = 0;
    virtual int EchoValue(int x) const = 0;
    virtual bool IsSet() const = 0;
    virtual bool IsInGroup(int group) const = 0;
    virtual bool HasGroups() const = 0;
    virtual bool IsValidGroup(int group) const = 0;
    virtual int ZeroValue() const = 0;
    virtual bool IsGroupInRange(const cmcRange<int>& range) const = 0;
    virtual bool HasValidGroup() const = 0;
    virtual bool IsIndexInRange(const cmcRange<int>& range) const = 0;
    virtual void Shift(bool groupFlag, int delta) = 0;
    virtual void ResetToDefault() = 0;

    void SetField(int field) { field_ = field; }
    int Field() const { return field_; }

protected:
    std::uint8_t* image_;
    const datCh* row_;  // kept for the correctors; none reads it
    int field_ = -1;
};

// The your call sign of the two DR selection records (fields 0 and 1). Any
// move resets it to the default image's.
class clCorrectedDrUrSel : public clCorrectedObject {
public:
    using clCorrectedObject::clCorrectedObject;

    int GetFieldCount() const override { return 2; }
    int GetGroup() const override { return -1; }
    int GetIndex() const override { return Value(); }
    int EchoValue(int x) const override { return x; }
    bool IsSet() const override;
    bool IsInGroup(int) const override { return true; }
    bool HasGroups() const override { return false; }
    bool IsValidGroup(int) const override { return true; }
    int ZeroValue() const override { return 0; }
    bool IsGroupInRange(const cmcRange<int>&) const override { return true; }
    bool HasValidGroup() const override { return true; }
    bool IsIndexInRange(const cmcRange<int>& range) const override;
    void Shift(bool groupFlag, int delta) override;
    void ResetToDefault() override;

private:
    int Value() const;
};

// The repeaters of the two DR selection records: field f is record f / 2,
// its FROM repeater when f is even, its TO repeater when odd. Groups and
// positions are those of the repeater list. Any move resets it to the
// default image's.
class clCorrectedDrRptSel : public clCorrectedObject {
public:
    using clCorrectedObject::clCorrectedObject;

    int GetFieldCount() const override { return 4; }
    int GetGroup() const override;
    int GetIndex() const override;
    int EchoValue(int x) const override { return x; }
    bool IsSet() const override;
    bool IsInGroup(int group) const override { return GetGroup() == group; }
    bool HasGroups() const override { return true; }
    bool IsValidGroup(int group) const override;
    int ZeroValue() const override { return 0; }
    bool IsGroupInRange(const cmcRange<int>& range) const override;
    bool HasValidGroup() const override { return IsValidGroup(GetGroup()); }
    bool IsIndexInRange(const cmcRange<int>& range) const override;
    void Shift(bool groupFlag, int delta) override;
    void ResetToDefault() override;

private:
    int Value() const;
};

// Whether the corrector's current index lies in the edited rows.
bool IsRefInEditedBlock(const clCorrectedObject& corrector, const clOpeInfo& op, const stChAddress& address);
// Walks every set field: one in the edited rows shifts by the direction, the
// neighbour that changed places with them by the block's size. The range is
// unused.
void RunCorrector(std::unique_ptr<clCorrectedObject> corrector, const clOpeInfo& op, const stChAddress& address,
                  const cmcRange<int>& listRange);

// The corrections of one edit, chosen by its command and the list's kind.
void CorrectAfterListEdit(std::uint8_t* image, const datCh* row, const clOpeInfo& op, const stChAddress& address,
                          const cmcRange<int>& listRange);
