#pragma once
// Chained string hash tables from a name to a 32-bit value (front insertion,
// a prime number of buckets). cmcHash2 is the same table as its own type,
// with its own duplicate message.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cmcHash {
public:
    struct Entry {
        std::string key;
        std::int32_t value;
        Entry* next;
    };

    explicit cmcHash(std::uint32_t buckets = 0);  // 0 gives 1031
    virtual ~cmcHash();
    cmcHash(const cmcHash&) = delete;
    cmcHash& operator=(const cmcHash&) = delete;

    // A key already in the table is fatal ("Overlapped Hash table.").
    void Add(const std::string& key, std::int32_t value);
    // The entry whose key equals `key` byte for byte, or null.
    const Entry* Find(const std::string& key) const;
    std::uint32_t HashKey(const std::string& key) const;
    std::uint32_t BucketCount() const { return static_cast<std::uint32_t>(buckets_.size()); }

protected:
    virtual const char* DuplicateMessage() const { return "Overlapped Hash table."; }

private:
    std::vector<Entry*> buckets_;
};

class cmcHash2 : public cmcHash {
public:
    using cmcHash::cmcHash;

protected:
    const char* DuplicateMessage() const override { return "Overlapped Hash2 table."; }
};
