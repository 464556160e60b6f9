// Single-value reads and writes under the radio driver's keys. Every operation opens its
// key, does one thing and closes it again; the registry operations return RADIO_SUCCESS
// or RADIO_FAIL, and a failed read leaves the caller's variable exactly as it was. Key paths
// and value names are ASCII, widened at the registry.
#pragma once

#include <cstddef>

#include "ZN_WLanAPI_stdint.h"
#include "common/wide_name.h"
#include "radiocfg/result_codes.h"

namespace znwlan {

// "Comm\SDCCF10G1\Parms\Configs": the list key of the driver's profiles.
extern const char kConfigsKey[];

// Index -1 GlobalConfig, 0 ThirdPartyConfig, 100 DefaultConfigSettings, any other n
// "Config%02d". The scrambled-block operations use the narrower mapping (0 gives Config00).
const std::size_t kConfigKeyPathUnits = 120;
void ConfigKeyPath(int32_t index, bool scrambledMapping, char (&path)[kConfigKeyPathUnits]);

// Text conversions of this layer: each byte widens by sign extension (0x80 to 0xFF become
// U+FF80 to U+FFFF); each unit narrows to its low byte. A null source does nothing.
// `units` / `bytes` bound the destination, terminator included; longer text is cut.
void WidenText(const char* source, WideChar* destination, std::size_t units);
void NarrowText(const WideChar* source, char* destination, std::size_t bytes);

// Position of the first zero byte among the first n bytes, or n when there is none.
std::size_t BoundedLength(const void* bytes, std::size_t n);

RadioResult RegReadDword(const char* keyPath, const char* name, uint32_t* value);
RadioResult RegWriteDword(const char* keyPath, const char* name, uint32_t value);
// Reads a text into text[bytes]; a stored text longer than the buffer is cut to
// bytes - 1 characters with its terminator kept.
RadioResult RegReadString(const char* keyPath, const char* name, char* text, std::size_t bytes);
// A null text is stored as the empty string.
RadioResult RegWriteString(const char* keyPath, const char* name, const char* text);

RadioResult ReadConfigDword(int32_t index, const char* name, uint32_t* value);
RadioResult WriteConfigDword(int32_t index, const char* name, uint32_t value);
RadioResult ReadConfigString(int32_t index, const char* name, char* text, std::size_t bytes);
RadioResult WriteConfigString(int32_t index, const char* name, const char* text);

// 128-byte REG_BINARY values stored scrambled under the value's own seed. A stored size
// other than exactly 128 bytes is rejected as a whole.
RadioResult ReadScrambledBlock(int32_t index, const char* name, uint8_t* block, uint32_t seed);
RadioResult WriteScrambledBlock(int32_t index, const char* name, const uint8_t* block, uint32_t seed);

}  // namespace znwlan
