/*
 * Keeps a registry as an in-memory tree of keys, reached by UTF-8 paths through the helper methods
 * or by handles through open, query, set, removeValue and close, which work in platform status
 * codes. Names and paths are folded before a search, while the entries keep their names as
 * written. Handles and a 256-slot cache hold raw key pointers, good only while keysMayHaveGone_
 * stands still. removeKey advances it, and a handle then finds its key again by path and serial
 * number. Changes to the tree advance changeCount.
 */
#include "sim/registry.h"

#include <algorithm>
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
        // Steps over the backslash. After the last name end is path.size(), so start lands one
        // past it and the loop ends.
        start = end + 1;
    }
    return true;
}

// A name or a key path in the form the registry looks it up by: folded, and for a path
// without its empty names. Kept on the stack when it is short, as nearly every one is, so
// that a lookup allocates nothing.
class LookupForm {
public:
    LookupForm(std::u16string_view text, bool path) {
        fill(text.size(), path, [&](std::size_t i) { return text[i]; });
    }
    // UTF-8 text, as tests and device folders name keys and values: read byte for byte, and
    // read again as UTF-16 when it was not all ASCII (as nearly all is).
    struct Utf8 {
        std::string_view text;
    };
    LookupForm(Utf8 utf8, bool path) {
        // Gathers the bits of every byte during the first pass. A result below 0x80 means all were
        // ASCII, so widening them one by one was exact.
        uint8_t seen = 0;
        fill(utf8.text.size(), path, [&](std::size_t i) {
            seen |= uint8_t(utf8.text[i]);
            return char16_t(uint8_t(utf8.text[i]));
        });
        if (seen < 0x80) return;
        const std::u16string text = Utf8ToUtf16(utf8.text);
        // Overwrites the first pass whole, size and hash included. If that pass needed heap_,
        // units() stays on it, and a buffer sized for the bytes is long enough, since the text has
        // no more UTF-16 units than it had UTF-8 bytes.
        fill(text.size(), path, [&](std::size_t i) { return text[i]; });
    }

    // Points into this object, so it must not outlive it. A temporary used inside a find call
    // lives until that whole expression ends.
    std::u16string_view view() const { return {units(), size_}; }
    std::u16string text() const { return std::u16string(view()); }
    std::size_t longestName() const { return longestName_; }       // of a path
    uint64_t hash() const { return hash_ * 0x9E3779B97F4A7C15u; }  // of the folded text, high bits mixed best

private:
    static constexpr std::size_t kOnStack = 128;

    // A path's names go joined by one backslash each: one goes in after each name, and the
    // last is taken back. Folding leaves the backslashes where they are, since no unit
    // folds to one.
    template <class UnitAt>
    void fill(std::size_t count, bool path, UnitAt unitAt) {
        // count is enough room: each unit read writes at most one, the joining backslash taking
        // the place of one that was read.
        if (count > kOnStack) heap_.resize(count);
        char16_t* const out = units();
        std::size_t size = 0, nameStart = 0, longest = 0;
        uint64_t hash = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t unit = unitAt(i);
            if (unit == u'\\' && path) {
                if (size != nameStart) {
                    longest = std::max(longest, size - nameStart);
                    out[size++] = u'\\';
                    nameStart = size;
                }
                continue;
            }
            out[size++] = FoldCaseUnit(unit);
        }
        // The last name has no backslash after it to measure it in the loop. A text that is not a
        // path is measured here as one name.
        if (size != nameStart) {
            longest = std::max(longest, size - nameStart);
        } else if (size > 0) {
            --size;
        }
        // Four units at a time: a path's hash costs little beside its folding.
        std::size_t i = 0;
        for (; i + 4 <= size; i += 4) {
            uint64_t word;
            // Copied rather than read through a cast pointer, because the units need not be
            // aligned for a 64-bit read.
            std::memcpy(&word, out + i, sizeof word);
            hash = (hash ^ word) * 0x100000001B3u;
        }
        for (; i < size; ++i) hash = (hash ^ out[i]) * 0x100000001B3u;
        size_ = size;
        longestName_ = longest;
        hash_ = hash;
    }
    // Chosen anew on each call, so no stored pointer is left aiming at another object's buffer
    // after a copy.
    char16_t* units() { return heap_.empty() ? onStack_ : heap_.data(); }
    const char16_t* units() const { return heap_.empty() ? onStack_ : heap_.data(); }

    // Left uninitialised; only the first size_ units mean anything, and none do once heap_ is in
    // use.
    char16_t onStack_[kOnStack];
    std::u16string heap_;
    std::size_t size_ = 0;
    std::size_t longestName_ = 0;
    uint64_t hash_ = 0;
};

// What the platform refuses in a key path: a leading "\\" (the path is relative to
// HKEY_LOCAL_MACHINE) and a key name longer than 255 units.
constexpr std::size_t kMaxKeyNameUnits = 255;

// The leading backslash has to be looked for in the path as given, because folding drops it. The
// length is checked on the names themselves: 255 units pass, 256 do not.
long CheckPath(std::u16string_view path, const LookupForm& folded) {
    if (!path.empty() && path.front() == u'\\') return platform::kBadPathname;
    return folded.longestName() <= kMaxKeyNameUnits ? platform::kSuccess : platform::kInvalidParameter;
}

bool IsString(uint32_t type) {
    return type == platform::kRegSz || type == platform::kRegExpandSz || type == platform::kRegMultiSz;
}

// One counter serves every registry in the process and starts at 1. A key made again at an old
// path gets a new number, which is how keyOf tells it from the one deleted.
uint64_t NextKeySerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

// Matches entries by folded name, so neither spelling nor serial numbers count. With equal sizes,
// finding each entry of a in b is enough; b cannot hold an extra one.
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
        // The lead byte gives the number of bytes to follow, and the mask strips its length bits.
        // For E2 82 AC, extra is 2 and the mask 0x0F, so c goes from 2 to 0x82 to 0x20AC.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        if (extra > 0) c &= 0x3F >> extra;
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) c = (c << 6) | (uint8_t(utf8[i]) & 0x3F);
        if (c >= 0x10000) {
            // Beyond 16 bits a character takes two units: U+1F600 leaves 0xF600, whose high ten
            // bits give D83D and low ten DE00.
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
            // Undoes the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The
            // partner is then skipped so that it is not read again as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        // The size of c decides between one and four bytes; 0x20AC takes three, E2 82 AC.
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

// Expects a path already folded, as it compares names as they come. An empty path gives the root,
// and the first missing name gives null.
Registry::Key* Registry::find(std::u16string_view foldedPath) const {
    Key* key = root_.get();
    const bool found = ForEachName(foldedPath, [&](std::u16string_view name) {
        auto it = key->subkeys.find(name);
        if (it == key->subkeys.end()) return false;
        key = it->second.get();
        return true;
    });
    return found ? key : nullptr;
}

// Takes the path unfolded and folds name by name, so that a new key keeps its spelling. Each key
// made counts as a change: with only A there, A\B\C adds two. Existing keys do not move, so
// keysMayHaveGone_ need not advance.
Registry::Key* Registry::findOrCreate(std::u16string_view path) {
    Key* key = root_.get();
    ForEachName(path, [&](std::u16string_view name) {
        const LookupForm folded(name, false);
        auto it = key->subkeys.find(folded.view());
        if (it == key->subkeys.end()) {
            it = key->subkeys.emplace(folded.text(), std::make_unique<Key>()).first;
            it->second->name = name;
            ++changeCount;
        }
        key = it->second.get();
        return true;
    });
    return key;
}

// Profits from the cache that open fills but adds nothing to it, which lets it stay const.
Registry::Key* Registry::keyAt(std::string_view path) const {
    const LookupForm folded(LookupForm::Utf8{path}, true);
    return lookup(folded.view(), folded.hash());
}

// The pointer leads into the tree itself, so it must be used before the value or its key is
// changed or removed.
const RegValue* Registry::valueAt(std::string_view path, std::string_view name) const {
    const Key* key = keyAt(path);
    if (key == nullptr) return nullptr;
    auto it = key->values.find(LookupForm(LookupForm::Utf8{name}, false).view());
    return it == key->values.end() ? nullptr : &it->second.second;
}

Registry::Key::Key() : serial(NextKeySerial()) {}

// Turns a handle into its key. While no key has been deleted since the last check, the stored
// pointer is used as it is; otherwise the path is walked once more and the pointer refreshed. A
// handle whose key is gone stays in handles_ until it is closed.
long Registry::keyOf(uintptr_t handle, Key** key) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) return platform::kInvalidHandle;
    OpenKey& open = it->second;
    if (open.seen != keysMayHaveGone_) {
        // A key deleted since the open is gone for good, even when its path is made again.
        Key* found = find(open.path);
        if (found == nullptr || found->serial != open.serial) return platform::kKeyDeleted;
        open.key = found;
        open.seen = keysMayHaveGone_;
    }
    *key = open.key;
    return platform::kSuccess;
}

bool Registry::keyExists(std::string_view path) const { return keyAt(path) != nullptr; }

void Registry::createKey(std::string_view path) { findOrCreate(Utf8ToUtf16(path)); }

// The subkeys go with the key. False covers a missing key, a refused path and the root, which
// cannot be deleted.
bool Registry::deleteKey(std::string_view path) { return removeKey(Utf8ToUtf16(path).c_str()) == platform::kSuccess; }

// Makes the keys that are missing. Unlike set, it takes over the new spelling of the name and
// counts a change even when the data is the same.
void Registry::setValue(std::string_view path, std::string_view name, uint32_t type, std::vector<uint8_t> data) {
    Key* key = findOrCreate(Utf8ToUtf16(path));
    std::u16string wideName = Utf8ToUtf16(name);
    key->values[FoldCase(wideName)] = {wideName, RegValue{type, std::move(data)}};
    ++changeCount;
}

// Stored low byte first, so 0x00030105 becomes 05 01 03 00.
void Registry::setDword(std::string_view path, std::string_view name, uint32_t value) {
    setValue(path, name, platform::kRegDword,
             {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
}

void Registry::setString(std::string_view path, std::string_view name, std::string_view utf8) {
    std::u16string wide = Utf8ToUtf16(utf8);
    // The extra unit stays zero as the terminating NUL: "AB" is stored in six bytes.
    std::vector<uint8_t> data((wide.size() + 1) * 2, 0);
    std::memcpy(data.data(), wide.data(), wide.size() * 2);
    setValue(path, name, platform::kRegSz, std::move(data));
}

// Each string ends in a NUL unit and the list in one more: "A" and "B" take ten bytes, an empty
// list two.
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
    Key* key = keyAt(path);
    if (key == nullptr) return false;
    auto it = key->values.find(LookupForm(LookupForm::Utf8{name}, false).view());
    if (it == key->values.end()) return false;
    key->values.erase(it);
    // No key goes away with a value, so handles and cached pointers stay good and only changeCount
    // moves.
    ++changeCount;
    return true;
}

std::optional<RegValue> Registry::value(std::string_view path, std::string_view name) const {
    const RegValue* value = valueAt(path, name);
    if (value == nullptr) return std::nullopt;
    return *value;
}

std::optional<uint32_t> Registry::dword(std::string_view path, std::string_view name) const {
    const RegValue* v = valueAt(path, name);
    // The length decides, not the stored type: four bytes of any type are read as a number, and
    // any other length gives nothing.
    if (v == nullptr || v->data.size() != 4) return std::nullopt;
    return uint32_t(v->data[0]) | uint32_t(v->data[1]) << 8 | uint32_t(v->data[2]) << 16 | uint32_t(v->data[3]) << 24;
}

std::optional<std::string> Registry::string(std::string_view path, std::string_view name) const {
    const RegValue* v = valueAt(path, name);
    if (v == nullptr) return std::nullopt;
    std::u16string wide;
    // Reads whole units up to the first NUL, whatever the type, so a multi-string yields its first
    // string. An odd last byte is left out, and a missing terminator does no harm.
    for (std::size_t i = 0; i + 1 < v->data.size(); i += 2) {
        char16_t c = char16_t(v->data[i] | v->data[i + 1] << 8);
        if (c == 0) break;
        wide.push_back(c);
    }
    return Utf16ToUtf8(wide);
}

// Gives the names as written, not folded. A missing key and a key without values both give an
// empty list.
std::vector<std::string> Registry::valueNames(std::string_view path) const {
    std::vector<std::string> names;
    if (Key* key = keyAt(path))
        for (const auto& [folded, entry] : key->values) names.push_back(Utf16ToUtf8(entry.first));
    return names;
}

std::vector<std::string> Registry::subkeyNames(std::string_view path) const {
    std::vector<std::string> names;
    if (Key* key = keyAt(path))
        for (const auto& [folded, sub] : key->subkeys) names.push_back(Utf16ToUtf8(sub->name));
    return names;
}

// Compares the trees alone; open handles, counters and planned faults play no part.
bool Registry::operator==(const Registry& other) const { return KeysEqual(*root_, *other.root_); }

// Makes open refuse this one path, however its case is written, until clearFaults. Its subkeys
// still open, and the helpers that take a path are not affected.
void Registry::failOpen(std::string_view path) {
    failingOpens_.insert(LookupForm(LookupForm::Utf8{path}, true).text());
}

// Acts on set through a handle; setValue still writes. Both parts are folded to match what set
// looks up.
void Registry::failSet(std::string_view path, std::string_view name) {
    failingSets_.insert(
        {LookupForm(LookupForm::Utf8{path}, true).text(), LookupForm(LookupForm::Utf8{name}, false).text()});
}

void Registry::clearFaults() {
    failingOpens_.clear();
    failingSets_.clear();
}

// Counts by value name across all keys, failed queries included, because query counts before it
// checks anything.
uint64_t Registry::queriesOf(std::string_view name) const {
    auto it = counters.valueQueries.find(LookupForm(LookupForm::Utf8{name}, false).view());
    return it == counters.valueQueries.end() ? 0 : it->second;
}

Registry::Key* Registry::lookup(std::u16string_view foldedPath, uint64_t hash) const {
    if (found_) {
        // The top eight bits of the hash pick one of 256 slots. Different paths can share a slot,
        // so the whole path is compared, and the pointer is not used if a key has been deleted
        // since it was stored.
        const FoundKey& slot = (*found_)[hash >> 56];
        if (slot.key != nullptr && slot.seen == keysMayHaveGone_ && slot.path.size() == foldedPath.size() &&
            std::memcmp(slot.path.data(), foldedPath.data(), 2 * foldedPath.size()) == 0)
            return slot.key;
    }
    return find(foldedPath);
}

// Looks up like lookup, but also remembers the key, pushing out whatever path held the slot. A
// miss is not remembered, so creating a key later leaves no wrong answer behind.
Registry::Key* Registry::foundAt(std::u16string_view foldedPath, uint64_t hash) {
    Key* key = lookup(foldedPath, hash);
    if (key == nullptr) return nullptr;
    if (!found_) found_ = std::make_unique<std::array<FoundKey, 256>>();
    FoundKey& slot = (*found_)[hash >> 56];
    if (slot.key != key || slot.seen != keysMayHaveGone_) {
        slot.path.assign(foldedPath);
        slot.key = key;
        slot.seen = keysMayHaveGone_;
    }
    return key;
}

long Registry::open(std::u16string_view path, bool create, uintptr_t* handle) {
    ++counters.opens;
    const LookupForm folded(path, true);
    if (const long refused = CheckPath(path, folded); refused != platform::kSuccess) return refused;
    // Comes before the search, so a planned fault refuses a missing key too and keeps create from
    // making it.
    if (!failingOpens_.empty() && failingOpens_.count(folded.view())) return platform::kAccessDenied;
    Key* key = foundAt(folded.view(), folded.hash());
    // Gets the path as the caller wrote it, because the folded form would lose the spelling of new
    // keys.
    if (key == nullptr && create) key = findOrCreate(path);
    if (key == nullptr) return platform::kFileNotFound;
    *handle = nextHandle_++;
    // Handles only grow, so each goes in at the end; in the node of the last one closed, as
    // the library closes each key before it opens the next.
    if (closed_) {
        closed_.key() = *handle;
        OpenKey& open = closed_.mapped();
        // The reused node still describes the key closed before, so all four fields must be
        // replaced; assign can reuse the memory of the old path.
        open.path.assign(folded.view());
        open.serial = key->serial;
        open.key = key;
        open.seen = keysMayHaveGone_;
        handles_.insert(handles_.end(), std::move(closed_));
    } else {
        handles_.emplace_hint(handles_.end(), *handle, OpenKey{folded.text(), key->serial, key, keysMayHaveGone_});
    }
    return platform::kSuccess;
}

// Reads a value in the usual two steps: without data it reports the size, with data it copies if
// *size is large enough. The type is written as soon as the value is found, even when the answer
// is kMoreData.
long Registry::query(uintptr_t handle, std::u16string_view name, uint32_t* type, void* data, uint32_t* size) {
    ++counters.queries;
    const LookupForm folded(name, false);
    if (auto counted = counters.valueQueries.find(folded.view()); counted != counters.valueQueries.end()) {
        ++counted->second;
    } else {
        counters.valueQueries.emplace(folded.text(), 1);
    }
    if (data != nullptr && size == nullptr) return platform::kInvalidParameter;
    Key* key = nullptr;
    if (const long status = keyOf(handle, &key); status != platform::kSuccess) return status;
    // A query for the size alone reports 0 until it finds the value.
    if (data == nullptr && size != nullptr) *size = 0;
    auto it = key->values.find(folded.view());
    if (it == key->values.end()) return platform::kFileNotFound;
    const RegValue& stored = it->second.second;
    if (type != nullptr) *type = stored.type;
    const uint32_t storedSize = uint32_t(stored.data.size());
    if (data == nullptr) {
        if (size != nullptr) *size = storedSize;
        return platform::kSuccess;
    }
    // Must be read before *size is overwritten with the stored size, which tells the caller how
    // much room to bring when this call falls short.
    const uint32_t offered = *size;
    *size = storedSize;
    if (offered < storedSize) return platform::kMoreData;
    auto* out = static_cast<uint8_t*>(data);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (storedSize > 0) std::memcpy(out, stored.data.data(), storedSize);
    // A string stored without its terminating NUL gets one when the caller's buffer has room
    // for a whole unit after it; the size reported stays the stored one.
    if (IsString(stored.type) && storedSize >= 2 && offered >= storedSize + 2 &&
        (out[storedSize - 2] != 0 || out[storedSize - 1] != 0)) {
        // "AB" stored in four bytes without a NUL gets one in a buffer of six, while *size still
        // says four. A buffer of four or five gets just the four bytes.
        out[storedSize] = 0;
        out[storedSize + 1] = 0;
    }
    return platform::kSuccess;
}

long Registry::set(uintptr_t handle, std::u16string_view name, uint32_t type, const void* data, uint32_t size) {
    ++counters.sets;
    // Null data is accepted with size 0 and stores an empty value.
    if (data == nullptr && size != 0) return platform::kNoAccess;
    Key* key = nullptr;
    if (const long status = keyOf(handle, &key); status != platform::kSuccess) return status;
    const LookupForm folded(name, false);
    // keyOf has just found the handle, so at cannot throw here. The path kept with it is folded,
    // as failSet keeps its own.
    if (!failingSets_.empty() && failingSets_.count({handles_.at(handle).path, folded.text()}))
        return platform::kAccessDenied;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const std::size_t length = bytes ? size : 0;
    auto stored = key->values.find(folded.view());
    // Writing what is already stored changes nothing a reader could see, so a device folder
    // need not be saved for it (the library rewrites whole tables as a matter of course).
    if (stored != key->values.end()) {
        const RegValue& was = stored->second.second;
        const bool same = was.type == type && was.data.size() == length &&
                          (length == 0 || std::memcmp(was.data.data(), bytes, length) == 0);
        // Leaves changeCount alone, though counters.sets has already counted the call.
        if (same) return platform::kSuccess;
    } else {
        // The name is kept as first written, as the device keeps it.
        stored = key->values.emplace(folded.text(), std::make_pair(std::u16string(name), RegValue{})).first;
    }
    // Replaces type and data but not the name beside them. A value just added is still empty here
    // and gets its contents from this line.
    stored->second.second = RegValue{type, std::vector<uint8_t>(bytes, bytes + length)};
    ++changeCount;
    return platform::kSuccess;
}

long Registry::removeValue(uintptr_t handle, std::u16string_view name) {
    Key* key = nullptr;
    if (const long status = keyOf(handle, &key); status != platform::kSuccess) return status;
    auto it = key->values.find(LookupForm(name, false).view());
    if (it == key->values.end()) return platform::kFileNotFound;
    key->values.erase(it);
    ++changeCount;
    return platform::kSuccess;
}

long Registry::removeKey(std::u16string_view path) {
    const LookupForm form(path, true);
    if (const long refused = CheckPath(path, form); refused != platform::kSuccess) return refused;
    const std::u16string_view folded = form.view();
    // An empty folded path means the root, which has no parent to be removed from.
    if (folded.empty()) return platform::kAccessDenied;
    const std::size_t last = folded.rfind(u'\\');
    // Splits off the last name: A\B\C looks for C under A\B, while a single name is looked for
    // under the root, which the empty path finds.
    Key* parent = find(last == std::u16string_view::npos ? std::u16string_view() : folded.substr(0, last));
    if (parent == nullptr) return platform::kFileNotFound;
    auto it = parent->subkeys.find(last == std::u16string_view::npos ? folded : folded.substr(last + 1));
    if (it == parent->subkeys.end()) return platform::kFileNotFound;
    parent->subkeys.erase(it);
    // The erase destroyed the key and all its subkeys. Without this step, handles and cache slots
    // would go on using pointers to them; now each is checked again before its next use.
    ++keysMayHaveGone_;
    ++changeCount;
    return platform::kSuccess;
}

void Registry::close(uintptr_t handle) {
    // An unknown handle extracts nothing and leaves closed_ as it was. Otherwise the node is kept
    // for the next open, and one kept earlier is released.
    if (auto node = handles_.extract(handle)) closed_ = std::move(node);
}

}  // namespace sim
