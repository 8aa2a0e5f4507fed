#pragma once
// The memory image: one flat byte array holding the radio's whole memory
// followed by the program's working tables.
#include <cstdint>
#include <vector>

class cmcEeprom {
public:
    cmcEeprom() = default;
    cmcEeprom(const cmcEeprom& src) { Assign(src); }
    cmcEeprom& operator=(const cmcEeprom& src) { return Assign(src); }
    ~cmcEeprom() = default;

    // Sizes the buffer to n bytes and clears every byte to 0 (also when the
    // size does not change). n <= 0 leaves the object empty.
    void SetSize(int n);
    int GetSize() const { return size; }
    bool IsValidAddress(int addr) const { return addr >= 0 && addr < size; }

    void Fill(std::uint8_t value);

    // Bounds-checked single-byte access: an address outside the image is an
    // internal consistency error.
    void SetByte(int addr, std::uint8_t value);
    std::uint8_t GetByte(int addr) const;

    // Copy n bytes in or out; silently nothing unless the whole range lies
    // inside the image.
    void SetBytes(int addr, const std::uint8_t* src, int n);
    void GetBytes(int addr, std::uint8_t* dst, int n) const;

    cmcEeprom& Assign(const cmcEeprom& src);
    bool IsEqual(const cmcEeprom& other) const;
    bool IsDifferent(const cmcEeprom& other) const { return !IsEqual(other); }

    // The byte buffer (null when empty): most image code works on it directly.
    std::uint8_t* Bytes() { return size > 0 ? bytes.data() : nullptr; }
    const std::uint8_t* Bytes() const { return size > 0 ? bytes.data() : nullptr; }

private:
    bool FitsRange(int addr, int n) const;

    int size = 0;
    std::vector<std::uint8_t> bytes;
};
