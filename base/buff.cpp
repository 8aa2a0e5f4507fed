/*
 * Keeps bytes in block_ from offset start_, with count_ of them valid and capacity_ usable from
 * start_. Every growth goes through SetCount, which reallocates only when the new count exceeds
 * capacity_. Front removals only advance start_ until it passes a threshold, and then Compact
 * copies the rest into an exact block. A pointer from GetData or At can go stale after any call
 * that reallocates.
 */
#include "base/buff.h"

#include <algorithm>
#include <cstring>

#include "platform/fatal.h"

namespace {
// Consumed bytes at the front after which the block is compacted.
constexpr int kCompactAfterConsumed = 4097;
}  // namespace

// Clear leaves a one-byte zeroed block, so GetData never yields null, even for an empty buffer.
cmcBuff::cmcBuff() { Clear(); }

cmcBuff::cmcBuff(const cmcBuff& other)
{
    Clear();
    AssignBuff(other);
}

cmcBuff& cmcBuff::operator=(const cmcBuff& other)
{
    if (this != &other)
        AssignBuff(other);
    return *this;
}

cmcBuff::~cmcBuff() = default;

void cmcBuff::Clear()
{
    block_ = std::make_unique<std::uint8_t[]>(1);
    block_[0] = 0;
    start_ = 0;
    count_ = 0;
    capacity_ = 1;
    fill_ = 0;
}

void cmcBuff::SetCount(int n)
{
    if (n < 0)
        n = 0;
    if (n > capacity_) {
        // Headroom is a quarter of the old count: with count 8 and capacity 8, SetCount(9)
        // allocates 9 + 2 = 11 bytes and restarts at offset 0.
        const int size = n + count_ / 4;
        auto block = std::make_unique<std::uint8_t[]>(size);
        std::memcpy(block.get(), GetData(), count_);
        block_ = std::move(block);
        start_ = 0;
        capacity_ = size;
    }
    // Bytes exposed by growth, even within the existing capacity, are set to fill_, which stays 0
    // in this code.
    if (n > count_)
        std::memset(GetData() + count_, fill_, n - count_);
    count_ = n;
}

std::uint8_t* cmcBuff::At(int i)
{
    if (i < 0 || i >= count_)
        platform::Fatal("Out of cmcBuff element !");
    return GetData() + i;
}

const std::uint8_t* cmcBuff::At(int i) const { return const_cast<cmcBuff*>(this)->At(i); }

void cmcBuff::AddByte(std::uint8_t b)
{
    SetCount(count_ + 1);
    GetData()[count_ - 1] = b;
}

void cmcBuff::Assign(const std::uint8_t* bytes, int n)
{
    SetCount(n);
    if (n > 0)
        std::memmove(GetData(), bytes, n);
}

void cmcBuff::AssignBuff(const cmcBuff& other)
{
    if (this != &other)
        Assign(other.GetData(), other.count_);
}

void cmcBuff::Append(const std::uint8_t* bytes, int n)
{
    if (n <= 0)
        return;
    const int old = count_;
    SetCount(old + n);
    std::memcpy(GetData() + old, bytes, n);
}

void cmcBuff::AppendBuff(const cmcBuff& other)
{
    // Appending to itself copies first, since SetCount may free the block that other's data points
    // into.
    if (this == &other) {
        const cmcBuff copy(other);
        Append(copy.GetData(), copy.count_);
    } else {
        Append(other.GetData(), other.count_);
    }
}

void cmcBuff::AppendFill(std::uint8_t value, int n)
{
    if (n <= 0)
        return;
    const int old = count_;
    SetCount(old + n);
    std::memset(GetData() + old, value, n);
}

int cmcBuff::PopFront()
{
    if (count_ < 1)
        return -1;
    const int b = GetData()[0];
    ++start_;
    // capacity_ is measured from start_, so it shrinks with each consumed byte; memory is only
    // reclaimed by Compact.
    --capacity_;
    --count_;
    if (start_ >= kCompactAfterConsumed)
        Compact();
    return b;
}

void cmcBuff::DropFront(int n)
{
    n = std::clamp(n, 0, count_);
    start_ += n;
    capacity_ -= n;
    count_ -= n;
    if (start_ >= kCompactAfterConsumed)
        Compact();
}

void cmcBuff::Compact()
{
    // At least one byte, so an emptied buffer still has a non-null block like the one Clear
    // leaves.
    const int size = std::max(count_, 1);
    if (start_ == 0 && capacity_ == size)
        return;  // already exact
    auto block = std::make_unique<std::uint8_t[]>(size);
    block[0] = 0;
    std::memcpy(block.get(), GetData(), count_);
    block_ = std::move(block);
    start_ = 0;
    capacity_ = size;
}
