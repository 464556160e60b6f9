// The registry helpers of the portable fixture: platform.h calls only, so that they mean
// the same on the simulated handheld and on Windows.
#include "portable/platform_test.h"

namespace portable {

// Registry writes funnel through SetValue, which takes raw bytes: SetDword and SetString encode
// their values with LeBytes and WideBytes first. Reads mirror this, with Dword and String decoding
// what Bytes returns, so the two directions must keep the same little-endian layout. A short-lived
// Key holds the registry handle for each helper except DeleteKey, and text reaches platform.h as a
// temporary Seam, whose pointer is valid only until the end of the full expression that creates
// it.
Seam::Seam(const char16_t* text) {
    for (; *text != 0; ++text) units_.push_back(platform::WideChar(*text));
    units_.push_back(0);
}

namespace {

// Opens a key for one helper and closes it again.
class Key {
public:
    // Readers pass false and get query access only, so looking at a missing key does not create
    // it.
    Key(const char16_t* path, bool create) {
        status_ = create ? platform::RegCreateKey(Seam(path), &key_)
                         : platform::RegOpenKey(Seam(path), platform::KeyAccess::Query, &key_);
    }
    ~Key() {
        if (ok()) platform::RegCloseKey(key_);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool ok() const { return status_ == platform::kSuccess; }
    long status() const { return status_; }
    platform::RegKey get() const { return key_; }

private:
    platform::RegKey key_ = 0;
    long status_ = platform::kFileNotFound;
};

}  // namespace

void PlatformTest::CreateKey(const char16_t* path) {
    Key key(path, true);
    EXPECT_TRUE(key.ok()) << "RegCreateKey failed with " << key.status();
}

void PlatformTest::SetValue(const char16_t* path, const char16_t* name, uint32_t type,
                            const std::vector<uint8_t>& data) {
    Key key(path, true);
    // A failed ASSERT returns from this helper only; the calling test runs on, already marked as
    // failed.
    ASSERT_TRUE(key.ok()) << "RegCreateKey failed with " << key.status();
    EXPECT_EQ(platform::RegSetValue(key.get(), Seam(name), type, data.data(), uint32_t(data.size())), platform::kSuccess);
}

void PlatformTest::SetDword(const char16_t* path, const char16_t* name, uint32_t value) {
    SetValue(path, name, platform::kRegDword, LeBytes(value));
}

void PlatformTest::SetString(const char16_t* path, const char16_t* name, const std::u16string& text) {
    // The stored size counts the terminator: "ab" becomes 6 bytes.
    SetValue(path, name, platform::kRegSz, WideBytes(text, true));
}

void PlatformTest::DeleteKey(const char16_t* path) { EXPECT_EQ(platform::RegDeleteKey(Seam(path)), platform::kSuccess); }

bool PlatformTest::KeyExists(const char16_t* path) { return Key(path, false).ok(); }

std::optional<platform::RegType> PlatformTest::Type(const char16_t* path, const char16_t* name) {
    Key key(path, false);
    uint32_t type = 0;
    uint32_t size = 0;
    // With no data buffer the query yields just the type and size.
    if (!key.ok() || platform::RegQueryValue(key.get(), Seam(name), &type, nullptr, &size) != platform::kSuccess)
        return std::nullopt;
    return platform::RegType(type);
}

std::optional<std::vector<uint8_t>> PlatformTest::Bytes(const char16_t* path, const char16_t* name) {
    Key key(path, false);
    uint32_t type = 0;
    uint32_t size = 0;
    if (!key.ok() || platform::RegQueryValue(key.get(), Seam(name), &type, nullptr, &size) != platform::kSuccess)
        return std::nullopt;
    std::vector<uint8_t> data(size);
    if (platform::RegQueryValue(key.get(), Seam(name), &type, data.data(), &size) != platform::kSuccess) return std::nullopt;
    // The second query sets size again, so the buffer is cut to what was really delivered.
    data.resize(size);
    return data;
}

std::optional<uint32_t> PlatformTest::Dword(const char16_t* path, const char16_t* name) {
    auto data = Bytes(path, name);
    // The size is checked but not the type, so a four-byte binary value is read too, while a
    // one-byte value gives nullopt.
    if (!data || data->size() != 4) return std::nullopt;
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
    return uint32_t((*data)[0]) | uint32_t((*data)[1]) << 8 | uint32_t((*data)[2]) << 16 | uint32_t((*data)[3]) << 24;
}

std::optional<std::u16string> PlatformTest::String(const char16_t* path, const char16_t* name) {
    auto data = Bytes(path, name);
    if (!data) return std::nullopt;
    std::u16string text;
    // Testing i + 1 skips an odd last byte and copes with empty data, where size() - 1 would wrap
    // around.
    for (std::size_t i = 0; i + 1 < data->size(); i += 2) {
        // Low byte first: 0xAC, 0x20 gives U+20AC.
        const char16_t unit = char16_t((*data)[i] | (*data)[i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::optional<std::vector<uint8_t>> PlatformTest::FileBytes(const char16_t* path) {
    platform::FileHandle file = 0;
    if (!platform::FileOpenRead(Seam(path), &file)) return std::nullopt;
    std::vector<uint8_t> content;
    uint8_t piece[4096];
    uint32_t got = 0;
    bool ok = true;
    // A successful read of 0 bytes is the end of the file; ok stays apart from got so that a
    // failed read is not mistaken for it.
    while ((ok = platform::FileRead(file, piece, sizeof piece, &got)) && got > 0)
        content.insert(content.end(), piece, piece + got);
    EXPECT_TRUE(ok) << "reading the file failed";
    EXPECT_TRUE(platform::FileClose(file));
    return content;
}

void PlatformTest::PutFile(const char16_t* path, const std::vector<uint8_t>& bytes) {
    platform::FileHandle file = 0;
    ASSERT_TRUE(platform::FileCreate(Seam(path), &file));
    uint32_t written = 0;
    EXPECT_TRUE(platform::FileWrite(file, bytes.data(), uint32_t(bytes.size()), &written));
    EXPECT_EQ(written, bytes.size());
    EXPECT_TRUE(platform::FileClose(file));
}

std::vector<uint8_t> LeBytes(uint32_t value) {
    // 2 becomes 02 00 00 00, whatever the host's byte order.
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

std::vector<uint8_t> WideBytes(const std::u16string& text, bool withTerminator) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(uint8_t(unit));
        bytes.push_back(uint8_t(unit >> 8));
    }
    if (withTerminator) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

}  // namespace portable
