// Little-endian fields at unaligned offsets of the packed records that meet the driver,
// the registry and the backup files. Always through these, never through a pointer cast.
#pragma once

#include <cstdint>
#include <cstring>

namespace znwlan {

inline uint32_t LoadLe32(const void* at) {
    const auto* b = static_cast<const uint8_t*>(at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline void StoreLe32(void* at, uint32_t value) {
    auto* b = static_cast<uint8_t*>(at);
    b[0] = uint8_t(value);
    b[1] = uint8_t(value >> 8);
    b[2] = uint8_t(value >> 16);
    b[3] = uint8_t(value >> 24);
}

// A 32-bit little-endian field inside a packed record: one byte array, read and written
// through LoadLe32 / StoreLe32 so that its offset may be odd.
struct Le32 {
    uint8_t bytes[4];
    int32_t get() const { return int32_t(LoadLe32(bytes)); }
    uint32_t getUnsigned() const { return LoadLe32(bytes); }
    void set(int32_t value) { StoreLe32(bytes, uint32_t(value)); }
    void setUnsigned(uint32_t value) { StoreLe32(bytes, value); }
};
static_assert(sizeof(Le32) == 4 && alignof(Le32) == 1, "Le32 is a plain 4-byte field");

}  // namespace znwlan
