#pragma once
// Growable byte buffer with a consumable front. Frames, received bytes and
// pending output all live in one of these. Bytes added by growth read as 0.
// An index outside the buffer is an internal consistency error.
#include <cstdint>
#include <memory>

class cmcBuff {
public:
    cmcBuff();
    cmcBuff(const cmcBuff& other);
    cmcBuff& operator=(const cmcBuff& other);
    ~cmcBuff();

    // Frees the block and starts again with an empty one-byte block.
    void Clear();
    // Sets the count; growth beyond the capacity reallocates with a quarter
    // of the old count as headroom. Added bytes read as the fill byte (0).
    void SetCount(int n);
    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    int GetCapacity() const { return capacity_; }
    std::uint8_t* GetData() { return block_.get() + start_; }
    const std::uint8_t* GetData() const { return block_.get() + start_; }
    bool IsEmpty() const { return count_ == 0; }

    // Pointer to byte i; a bad index ends the process.
    std::uint8_t* At(int i);
    const std::uint8_t* At(int i) const;

    void AddByte(std::uint8_t b);
    void Assign(const std::uint8_t* bytes, int n);
    void AssignBuff(const cmcBuff& other);
    void Append(const std::uint8_t* bytes, int n);
    void AppendBuff(const cmcBuff& other);
    void AppendFill(std::uint8_t value, int n);

    // Removes and returns the first byte, -1 when empty.
    int PopFront();
    // Removes the first n bytes (fewer when the buffer is shorter).
    void DropFront(int n);
    // Moves the bytes into an exactly sized block.
    void Compact();

private:
    std::unique_ptr<std::uint8_t[]> block_;
    int start_ = 0;     // offset of the first unconsumed byte in the block
    int count_ = 0;
    int capacity_ = 0;  // bytes available from start_
    std::uint8_t fill_ = 0;
};
