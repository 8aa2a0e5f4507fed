/*
 * Stores string-to-int32 entries in singly linked chains, each new entry at the head of its
 * bucket; Add rejects any key Find already sees, and the destructor frees every chain.
 */
#include "base/hashtab.h"

#include "platform/fatal.h"

cmcHash::cmcHash(std::uint32_t buckets) : buckets_(buckets == 0 ? 1031 : buckets, nullptr) {}

cmcHash::~cmcHash()
{
    for (Entry* e : buckets_)
        while (e) {
            Entry* next = e->next;
            delete e;
            e = next;
        }
}

// Bytes count as signed chars; s starts at half the bucket count, halves when the next byte is odd
// and resets at 0. With 1031 buckets, "ab" gives 612, then 1837, so bucket 806.
std::uint32_t cmcHash::HashKey(const std::string& key) const
{
    const std::uint32_t n = BucketCount();
    std::uint32_t h = 0;
    std::uint32_t s = n / 2;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(key[i])));
        h = 2 * h + s + c;
        const unsigned char after = i + 1 < key.size() ? static_cast<unsigned char>(key[i + 1]) : 0;
        if (after & 1) {
            s /= 2;
            if (s == 0)
                s = n / 2;
        }
    }
    return h % n;
}

void cmcHash::Add(const std::string& key, std::int32_t value)
{
    if (Find(key))
        platform::Fatal(DuplicateMessage());
    Entry*& head = buckets_[HashKey(key)];
    head = new Entry{key, value, head};
}

const cmcHash::Entry* cmcHash::Find(const std::string& key) const
{
    for (const Entry* e = buckets_[HashKey(key)]; e; e = e->next)
        if (e->key == key)
            return e;
    return nullptr;
}
