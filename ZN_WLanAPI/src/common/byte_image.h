// Little-endian fields at unaligned offsets of the packed records that meet the driver,
// the registry and the backup files. Always through these, never through a pointer cast.
#pragma once

#include <cstddef>
#include <cstring>

#include "ZN_WLanAPI_stdint.h"
#include "common/compile_check.h"

namespace znwlan {

inline uint32_t LoadLe32(const void* at) {
    const uint8_t* b = static_cast<const uint8_t*>(at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline void StoreLe32(void* at, uint32_t value) {
    uint8_t* b = static_cast<uint8_t*>(at);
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
ZNWLAN_COMPILE_CHECK(sizeof(Le32) == 4, Le32_is_4_bytes);
// Byte aligned: a field right after a single byte starts at offset 1.
struct Le32AfterOneByte {
    uint8_t before;
    Le32 field;
};
ZNWLAN_COMPILE_CHECK(offsetof(Le32AfterOneByte, field) == 1, Le32_is_byte_aligned);

}  // namespace znwlan
