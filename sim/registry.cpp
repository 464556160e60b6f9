#include "sim/registry.h"

#include <atomic>
#include <cstring>

#include "platform/platform.h"

namespace sim {
namespace {

// Calls visit with each key name of a backslash-separated path (empty names, from a
// trailing or doubled backslash, are no names); stops when visit says false.
template <class Visit>
bool ForEachName(std::u16string_view path, Visit visit) {
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start && !visit(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// Folding works unit by unit, so the whole path folds at once; then only its names are kept.
std::u16string FoldPath(std::u16string_view path) {
    std::u16string folded;
    folded.reserve(path.size());
    ForEachName(path, [&](std::u16string_view name) {
        if (!folded.empty()) folded.push_back(u'\\');
        folded.append(name);
        return true;
    });
    return FoldCase(folded);
}

// What the platform refuses in a key path: a leading "\\" (the path is relative to
// HKEY_LOCAL_MACHINE) and a key name longer than 255 units.
constexpr std::size_t kMaxKeyNameUnits = 255;

long CheckPath(std::u16string_view path) {
    if (!path.empty() && path.front() == u'\\') return platform::kBadPathname;
    const bool fit = ForEachName(path, [](std::u16string_view name) { return name.size() <= kMaxKeyNameUnits; });
    return fit ? platform::kSuccess : platform::kInvalidParameter;
}

bool IsString(uint32_t type) {
    return type == platform::kRegSz || type == platform::kRegExpandSz || type == platform::kRegMultiSz;
}

uint64_t NextKeySerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

bool KeysEqual(const Registry::Key& a, const Registry::Key& b) {
    if (a.values.size() != b.values.size() || a.subkeys.size() != b.subkeys.size()) return false;
    for (const auto& [folded, entry] : a.values) {
        auto it = b.values.find(folded);
        if (it == b.values.end() || !(it->second.second == entry.second)) return false;
    }
    for (const auto& [folded, key] : a.subkeys) {
        auto it = b.subkeys.find(folded);
        if (it == b.subkeys.end() || !KeysEqual(*key, *it->second)) return false;
    }
    return true;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        uint32_t c = uint8_t(utf8[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (extra > 0) c &= 0x3F >> extra;
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) c = (c << 6) | (uint8_t(utf8[i]) & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

// Always well-formed UTF-8: a surrogate without its partner, which UTF-8 cannot hold,
// becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        uint32_t c = utf16[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

Registry::Registry() : root_(std::make_unique<Key>()) {}

Registry::Key* Registry::find(const std::u16string& foldedPath) const {
    Key* key = root_.get();
    const bool found = ForEachName(foldedPath, [&](std::u16string_view name) {
        auto it = key->subkeys.find(name);
        if (it == key->subkeys.end()) return false;
        key = it->second.get();
        return true;
    });
    return found ? key : nullptr;
}

Registry::Key* Registry::findOrCreate(const std::u16string& path) {
    Key* key = root_.get();
    ForEachName(path, [&](std::u16string_view name) {
        auto& slot = key->subkeys[FoldCase(name)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = name;
            ++changeCount;
        }
        key = slot.get();
        return true;
    });
    return key;
}

Registry::Key::Key() : serial(NextKeySerial()) {}

long Registry::keyOf(uintptr_t handle, Key** key) const {
    auto it = handles_.find(handle);
    if (it == handles_.end()) return platform::kInvalidHandle;
    // A key deleted since the open is gone for good, even when its path is made again.
    Key* found = find(it->second.path);
    if (found == nullptr || found->serial != it->second.serial) return platform::kKeyDeleted;
    *key = found;
    return platform::kSuccess;
}

bool Registry::keyExists(std::string_view path) const { return find(FoldPath(Utf8ToUtf16(path))) != nullptr; }

void Registry::createKey(std::string_view path) { findOrCreate(Utf8ToUtf16(path)); }

bool Registry::deleteKey(std::string_view path) { return removeKey(Utf8ToUtf16(path).c_str()) == platform::kSuccess; }

void Registry::setValue(std::string_view path, std::string_view name, uint32_t type, std::vector<uint8_t> data) {
    Key* key = findOrCreate(Utf8ToUtf16(path));
    std::u16string wideName = Utf8ToUtf16(name);
    key->values[FoldCase(wideName)] = {wideName, RegValue{type, std::move(data)}};
    ++changeCount;
}

void Registry::setDword(std::string_view path, std::string_view name, uint32_t value) {
    setValue(path, name, platform::kRegDword,
             {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
}

void Registry::setString(std::string_view path, std::string_view name, std::string_view utf8) {
    std::u16string wide = Utf8ToUtf16(utf8);
    std::vector<uint8_t> data((wide.size() + 1) * 2, 0);
    std::memcpy(data.data(), wide.data(), wide.size() * 2);
    setValue(path, name, platform::kRegSz, std::move(data));
}

void Registry::setMultiString(std::string_view path, std::string_view name, const std::vector<std::string>& strings) {
    std::vector<uint8_t> data;
    for (const auto& s : strings) {
        for (char16_t c : Utf8ToUtf16(s)) {
            data.push_back(uint8_t(c));
            data.push_back(uint8_t(c >> 8));
        }
        data.push_back(0);
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(0);
    setValue(path, name, platform::kRegMultiSz, std::move(data));
}

bool Registry::deleteValue(std::string_view path, std::string_view name) {
    Key* key = find(FoldPath(Utf8ToUtf16(path)));
    if (key == nullptr || key->values.erase(FoldCase(Utf8ToUtf16(name))) == 0) return false;
    ++changeCount;
    return true;
}

std::optional<RegValue> Registry::value(std::string_view path, std::string_view name) const {
    Key* key = find(FoldPath(Utf8ToUtf16(path)));
    if (key == nullptr) return std::nullopt;
    auto it = key->values.find(FoldCase(Utf8ToUtf16(name)));
    if (it == key->values.end()) return std::nullopt;
    return it->second.second;
}

std::optional<uint32_t> Registry::dword(std::string_view path, std::string_view name) const {
    auto v = value(path, name);
    if (!v || v->data.size() != 4) return std::nullopt;
    return uint32_t(v->data[0]) | uint32_t(v->data[1]) << 8 | uint32_t(v->data[2]) << 16 | uint32_t(v->data[3]) << 24;
}

std::optional<std::string> Registry::string(std::string_view path, std::string_view name) const {
    auto v = value(path, name);
    if (!v) return std::nullopt;
    std::u16string wide;
    for (std::size_t i = 0; i + 1 < v->data.size(); i += 2) {
        char16_t c = char16_t(v->data[i] | v->data[i + 1] << 8);
        if (c == 0) break;
        wide.push_back(c);
    }
    return Utf16ToUtf8(wide);
}

std::vector<std::string> Registry::valueNames(std::string_view path) const {
    std::vector<std::string> names;
    if (Key* key = find(FoldPath(Utf8ToUtf16(path))))
        for (const auto& [folded, entry] : key->values) names.push_back(Utf16ToUtf8(entry.first));
    return names;
}

std::vector<std::string> Registry::subkeyNames(std::string_view path) const {
    std::vector<std::string> names;
    if (Key* key = find(FoldPath(Utf8ToUtf16(path))))
        for (const auto& [folded, sub] : key->subkeys) names.push_back(Utf16ToUtf8(sub->name));
    return names;
}

bool Registry::operator==(const Registry& other) const { return KeysEqual(*root_, *other.root_); }

void Registry::failOpen(std::string_view path) { failingOpens_.insert(FoldPath(Utf8ToUtf16(path))); }

void Registry::failSet(std::string_view path, std::string_view name) {
    failingSets_.insert({FoldPath(Utf8ToUtf16(path)), FoldCase(Utf8ToUtf16(name))});
}

void Registry::clearFaults() {
    failingOpens_.clear();
    failingSets_.clear();
}

uint64_t Registry::queriesOf(std::string_view name) const {
    auto it = counters.valueQueries.find(FoldCase(Utf8ToUtf16(name)));
    return it == counters.valueQueries.end() ? 0 : it->second;
}

long Registry::open(std::u16string_view path, bool create, uintptr_t* handle) {
    ++counters.opens;
    if (const long refused = CheckPath(path); refused != platform::kSuccess) return refused;
    std::u16string folded = FoldPath(path);
    if (failingOpens_.count(folded)) return platform::kAccessDenied;
    Key* key = create ? findOrCreate(std::u16string(path)) : find(folded);
    if (key == nullptr) return platform::kFileNotFound;
    *handle = nextHandle_++;
    handles_[*handle] = OpenKey{folded, key->serial};
    return platform::kSuccess;
}

long Registry::query(uintptr_t handle, std::u16string_view name, uint32_t* type, void* data, uint32_t* size) {
    ++counters.queries;
    const std::u16string folded = FoldCase(name);
    ++counters.valueQueries[folded];
    if (data != nullptr && size == nullptr) return platform::kInvalidParameter;
    Key* key = nullptr;
    if (const long status = keyOf(handle, &key); status != platform::kSuccess) return status;
    // A query for the size alone reports 0 until it finds the value.
    if (data == nullptr && size != nullptr) *size = 0;
    auto it = key->values.find(folded);
    if (it == key->values.end()) return platform::kFileNotFound;
    const RegValue& stored = it->second.second;
    if (type != nullptr) *type = stored.type;
    const uint32_t storedSize = uint32_t(stored.data.size());
    if (data == nullptr) {
        if (size != nullptr) *size = storedSize;
        return platform::kSuccess;
    }
    const uint32_t offered = *size;
    *size = storedSize;
    if (offered < storedSize) return platform::kMoreData;
    auto* out = static_cast<uint8_t*>(data);
    if (storedSize > 0) std::memcpy(out, stored.data.data(), storedSize);
    // A string stored without its terminating NUL gets one when the caller's buffer has room
    // for a whole unit after it; the size reported stays the stored one.
    if (IsString(stored.type) && storedSize >= 2 && offered >= storedSize + 2 &&
        (out[storedSize - 2] != 0 || out[storedSize - 1] != 0)) {
        out[storedSize] = 0;
        out[storedSize + 1] = 0;
    }
    return platform::kSuccess;
}

long Registry::set(uintptr_t handle, std::u16string name, uint32_t type, const void* data, uint32_t size) {
    ++counters.sets;
    if (data == nullptr && size != 0) return platform::kNoAccess;
    Key* key = nullptr;
    if (const long status = keyOf(handle, &key); status != platform::kSuccess) return status;
    if (failingSets_.count({handles_.at(handle).path, FoldCase(name)})) return platform::kAccessDenied;
    const auto* bytes = static_cast<const uint8_t*>(data);
    RegValue value{type, std::vector<uint8_t>(bytes, bytes + (bytes ? size : 0))};
    const std::u16string folded = FoldCase(name);
    // Writing what is already stored changes nothing a reader could see, so a device folder
    // need not be saved for it (the library rewrites whole tables as a matter of course).
    if (auto stored = key->values.find(folded); stored != key->values.end() && stored->second.second == value)
        return platform::kSuccess;
    auto& slot = key->values[folded];
    if (slot.first.empty()) slot.first = std::move(name);
    slot.second = std::move(value);
    ++changeCount;
    return platform::kSuccess;
}

long Registry::removeValue(uintptr_t handle, std::u16string_view name) {
    Key* key = nullptr;
    if (const long status = keyOf(handle, &key); status != platform::kSuccess) return status;
    if (key->values.erase(FoldCase(name)) == 0) return platform::kFileNotFound;
    ++changeCount;
    return platform::kSuccess;
}

long Registry::removeKey(std::u16string_view path) {
    if (const long refused = CheckPath(path); refused != platform::kSuccess) return refused;
    const std::u16string folded = FoldPath(path);
    if (folded.empty()) return platform::kAccessDenied;
    const std::size_t last = folded.rfind(u'\\');
    const std::u16string parentPath = last == std::u16string::npos ? std::u16string() : folded.substr(0, last);
    Key* parent = find(parentPath);
    const std::u16string name = last == std::u16string::npos ? folded : folded.substr(last + 1);
    if (parent == nullptr || parent->subkeys.erase(name) == 0) return platform::kFileNotFound;
    ++changeCount;
    return platform::kSuccess;
}

void Registry::close(uintptr_t handle) { handles_.erase(handle); }

}  // namespace sim
