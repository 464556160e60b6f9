/*
 * Reads and writes the driver's registry values as 32-bit numbers, narrow text and scrambled
 * blocks. The functions that take a profile index build the key path with ConfigKeyPath; the
 * numbers and texts then go on to the functions that take a path. Each access opens its key and
 * closes it again through OpenKey, so no handle outlives a call. Keys are only opened, not
 * created: writing below a missing key fails.
 */
#include "radiocfg/registry_access.h"

#include <cstring>

#include "common/byte_image.h"
#include "common/text_builder.h"
#include "common/wide_name.h"
#include "platform/platform.h"
#include "radiocfg/scrambler.h"

namespace znwlan {

const char kConfigsKey[] = "Comm\\SDCCF10G1\\Parms\\Configs";

namespace {

// A stored text is read into 240 units; a text written here has at most 239 characters.
const std::size_t kTextUnits = 240;

// Holds one key open for a scope, so that the early returns below close it as well. Test ok()
// before using get().
class OpenKey {
public:
    // key_ must stay declared before ok_: members are initialised in that order, and the open that
    // sets ok_ also fills key_, which a later key_(0) would wipe.
    OpenKey(const char* path, platform::KeyAccess::Value access)
        : key_(0), ok_(platform::RegOpenKey(WideName(path), access, &key_) == platform::kSuccess) {}
    ~OpenKey() {
        if (ok_) platform::RegCloseKey(key_);
    }
    bool ok() const { return ok_; }
    platform::RegKey get() const { return key_; }

private:
    // Copying is declared but not defined, because two owners would close the same handle twice.
    OpenKey(const OpenKey&);
    OpenKey& operator=(const OpenKey&);

    platform::RegKey key_;
    bool ok_;
};

RadioResult SetValue(const char* keyPath, const char* name, uint32_t type, const void* data, uint32_t size) {
    OpenKey key(keyPath, platform::KeyAccess::All);
    if (!key.ok()) return RADIO_FAIL;
    return platform::RegSetValue(key.get(), WideName(name), type, data, size) == platform::kSuccess ? RADIO_SUCCESS
                                                                                          : RADIO_FAIL;
}

}  // namespace

// Index 3 gives Config03, while -1, 0 and 100 have named keys. With scrambledMapping, index 0 goes
// to Config00 instead, so the blocks of index 0 lie in a different key from its numbers and texts.
void ConfigKeyPath(int32_t index, bool scrambledMapping, char (&path)[kConfigKeyPathUnits]) {
    TextBuilder text(path, sizeof path);
    text.text(kConfigsKey);
    if (index == -1) text.text("\\GlobalConfig");
    else if (index == 0 && !scrambledMapping) text.text("\\ThirdPartyConfig");
    else if (index == 100) text.text("\\DefaultConfigSettings");
    else text.text("\\Config").number(index, 2);
}

// At most units - 1 characters are copied, and the terminator always fits. A null source leaves
// the destination untouched.
void WidenText(const char* source, WideChar* destination, std::size_t units) {
    if (source == NULL || units == 0) return;
    std::size_t i = 0;
    // The byte's sign extension, worked out on the byte itself: plain char is signed on some
    // machines and unsigned on others (the handheld's ARM), and converting a byte above 0x7F
    // to a signed type is the compiler's choice before C++20.
    for (; i + 1 < units && source[i] != 0; ++i) {
        const uint8_t byte = uint8_t(source[i]);
        // Byte 0x41 becomes 0x0041 and byte 0xE9 becomes 0xFFE9.
        destination[i] = WideChar(byte < 0x80 ? byte : 0xFF00u | byte);
    }
    destination[i] = 0;
}

// Keeps the low byte of each unit, which undoes WidenText: 0xFFE9 becomes 0xE9 again. Other high
// bytes are lost, so 0x20AC becomes 0xAC.
void NarrowText(const WideChar* source, char* destination, std::size_t bytes) {
    if (source == NULL || bytes == 0) return;
    std::size_t i = 0;
    for (; i + 1 < bytes && source[i] != 0; ++i) destination[i] = char(source[i] & 0xFF);
    destination[i] = 0;
}

// A result of n means that no terminator was found; the validators use this to refuse unterminated
// fields without reading past them.
std::size_t BoundedLength(const void* bytes, std::size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] == 0) return i;
    return n;
}

RadioResult RegReadDword(const char* keyPath, const char* name, uint32_t* value) {
    OpenKey key(keyPath, platform::KeyAccess::Query);
    if (!key.ok()) return RADIO_FAIL;
    // Zeroed so that a value shorter than four bytes still gives a defined number. The registry
    // type is not checked.
    uint8_t word[4] = {0, 0, 0, 0};
    uint32_t size = sizeof word;
    uint32_t type = 0;
    if (platform::RegQueryValue(key.get(), WideName(name), &type, word, &size) != platform::kSuccess) return RADIO_FAIL;
    *value = LoadLe32(word);
    return RADIO_SUCCESS;
}

RadioResult RegWriteDword(const char* keyPath, const char* name, uint32_t value) {
    uint8_t word[4];
    // The byte order is fixed here, whatever the machine's own is.
    StoreLe32(word, value);
    return SetValue(keyPath, name, platform::kRegDword, word, sizeof word);
}

RadioResult RegReadString(const char* keyPath, const char* name, char* text, std::size_t bytes) {
    OpenKey key(keyPath, platform::KeyAccess::Query);
    if (!key.ok()) return RADIO_FAIL;
    // One unit more than the query may fill: a full 480 bytes put the terminator at index 240, the
    // last element.
    WideChar stored[kTextUnits + 1] = {};
    uint32_t size = kTextUnits * sizeof(WideChar);
    uint32_t type = 0;
    if (platform::RegQueryValue(key.get(), WideName(name), &type, stored, &size) != platform::kSuccess)
        return RADIO_FAIL;
    // A text stored without its terminator ends where the data read ends.
    stored[size / sizeof(WideChar)] = 0;
    // A text longer than the caller's buffer is cut to bytes - 1 characters and still counts as
    // success.
    NarrowText(stored, text, bytes);
    return RADIO_SUCCESS;
}

RadioResult RegWriteString(const char* keyPath, const char* name, const char* text) {
    WideChar wide[kTextUnits] = {};
    WidenText(text == NULL ? "" : text, wide, kTextUnits);
    std::size_t length = 0;
    while (wide[length] != 0) ++length;
    // The size is in bytes and includes the terminator: "abc" is stored as 4 units, 8 bytes.
    return SetValue(keyPath, name, platform::kRegSz, wide, uint32_t((length + 1) * sizeof(WideChar)));
}

RadioResult ReadConfigDword(int32_t index, const char* name, uint32_t* value) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    return RegReadDword(path, name, value);
}

RadioResult WriteConfigDword(int32_t index, const char* name, uint32_t value) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    return RegWriteDword(path, name, value);
}

RadioResult ReadConfigString(int32_t index, const char* name, char* text, std::size_t bytes) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    return RegReadString(path, name, text, bytes);
}

RadioResult WriteConfigString(int32_t index, const char* name, const char* text) {
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, false, path);
    return RegWriteString(path, name, text);
}

// The block is unscrambled in a local buffer and copied out last, so on failure the caller's block
// is unchanged.
RadioResult ReadScrambledBlock(int32_t index, const char* name, uint8_t* block, uint32_t seed) {
    if (block == NULL) return RADIO_FAIL;
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, true, path);
    // Larger than a block, so that a somewhat longer value can be read whole and then refused by
    // its size.
    uint8_t stored[140];
    uint32_t size = sizeof stored;
    {
        OpenKey key(path, platform::KeyAccess::Query);
        if (!key.ok()) return RADIO_FAIL;
        uint32_t type = 0;
        if (platform::RegQueryValue(key.get(), WideName(name), &type, stored, &size) != platform::kSuccess)
            return RADIO_FAIL;
    }
    // Only the exact size is accepted; a shorter value would leave part of the buffer unset.
    if (size != kScrambledBlockBytes) return RADIO_FAIL;
    UnscrambleBlock(stored, seed);
    std::memcpy(block, stored, kScrambledBlockBytes);
    return RADIO_SUCCESS;
}

RadioResult WriteScrambledBlock(int32_t index, const char* name, const uint8_t* block, uint32_t seed) {
    if (block == NULL) return RADIO_FAIL;
    char path[kConfigKeyPathUnits];
    ConfigKeyPath(index, true, path);
    // ScrambleBlock works in place, so it gets a copy and the caller's record stays readable.
    uint8_t copy[kScrambledBlockBytes];
    std::memcpy(copy, block, sizeof copy);
    ScrambleBlock(copy, seed);
    return SetValue(path, name, platform::kRegBinary, copy, sizeof copy);
}

}  // namespace znwlan
