// The single-byte ANSI code pages (874 and 1250 to 1258) as compiled into the simulator.
#pragma once

#include <array>
#include <cstdint>

namespace sim {

// The units of bytes 0x80 to 0xFF of a single-byte page, 0 for a byte that is no character;
// the bytes below are ASCII on every such page. Null for any other page.
const std::array<char16_t, 128>* SingleBytePageUpperHalf(uint32_t page);

}  // namespace sim
