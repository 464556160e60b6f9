// The administrator's interface to the backup files: both read field by field, as the library
// reads them.
#include <algorithm>
#include <iterator>

#include "deviceadmin/admin_records.h"
#include "devicefolder/folder_volumes.h"

namespace deviceadmin {
namespace {

namespace layout = backuplayout;

// Low byte first: 2C 01 00 00 gives 300. Each byte is widened to uint32_t before its shift, so a
// high top byte does not run into the sign of an int. The caller must see to it that four bytes
// exist at this offset.
int32_t Le32At(const std::vector<uint8_t>& bytes, std::size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

// A text that fills its field has no closing zero; strnlen then stops at the field's end instead
// of running into the next field.
std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t field) {
    const char* text = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(text, strnlen(text, field));
}

// Counts in 16-bit units, low byte first, so the field spans twice as many bytes as units. It ends
// at the first zero unit or at the field's end.
std::u16string WideAt(const std::vector<uint8_t>& bytes, std::size_t at, std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = char16_t(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// The file's bytes, as the library reads them: a short file leaves the rest zero.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& file, std::size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    std::copy_n(file.begin(), std::min(file.size(), size), bytes.begin());
    return bytes;
}

// Reads a whole record at fixed offsets without checking them against the file's size, so it needs
// the buffer that Padded has brought to full length. The index is only carried into the record;
// the caller counts it from 1.
ProfileRecord ProfileAt(const std::vector<uint8_t>& file, std::size_t at, int32_t index) {
    ProfileRecord record;
    record.index = index;
    record.name = TextAt(file, at + layout::kNameAt, layout::kNameBytes);
    record.ssid = TextAt(file, at + layout::kSsidAt, layout::kNameBytes);
    record.clientName = TextAt(file, at + layout::kClientNameAt, layout::kClientNameBytes);
    // These must stand in the order of layout::kProfileIntegers, since the loop pairs them by
    // position. The static_assert catches a changed number of fields, but not a changed order.
    int32_t* integers[] = {&record.txPower, &record.authType, &record.eapType, &record.powerSave,
                           &record.wepType, &record.bitRate,  &record.radioMode};
    static_assert(std::size(layout::kProfileIntegers) == 7, "seven integers in a profile record");
    for (std::size_t i = 0; i < std::size(layout::kProfileIntegers); ++i)
        *integers[i] = Le32At(file, at + layout::kProfileIntegers[i].at);
    record.preSharedKey = BlockText(file.data() + at + layout::kSave3At);
    record.wepKeys = BlockWepKeys(file.data() + at + layout::kSave4At);
    return record;
}

// Like ProfileAt, this relies on a padded buffer. The addresses are paired by position: AddressOf
// must number the setting's members as layout::kEntryAddresses does.
StaticSetting EntryAt(const std::vector<uint8_t>& file, std::size_t at) {
    StaticSetting setting;
    setting.profile = WideAt(file, at + layout::kEntryProfileAt, layout::kEntryProfileUnits);
    // Any value but 0 counts as DHCP switched on.
    setting.dhcp = Le32At(file, at + layout::kEntryDhcpAt) != 0;
    static_assert(std::size(layout::kEntryAddresses) == 7, "seven addresses in an entry");
    for (std::size_t i = 0; i < std::size(layout::kEntryAddresses); ++i)
        *AddressOf(setting, i) = WideAt(file, at + layout::kEntryAddresses[i].at, layout::kEntryAddressUnits);
    setting.profileList = Le32At(file, at + layout::kEntryProfileListAt);
    return setting;
}

constexpr const char* kSummitPath = "\\Nand\\ZN_summit.cfg";
constexpr const char* kStaticIpPath = "\\Nand\\ZN_staticIP.cfg";

// A file of another size than the layout's is not one an export wrote: cut short, the library
// would take zeros for what is missing; longer, it would ignore the rest.
std::string SizeProblem(std::size_t bytes, std::size_t expected) {
    if (bytes == expected) return {};
    return std::to_string(bytes) + " bytes where an export writes " + std::to_string(expected) + ": " +
           (bytes < expected ? "it is cut short" : "it is longer than a backup file");
}

// The summit file's count and the records it counts, read only inside the file.
std::string SummitProblem(const std::vector<uint8_t>& file) {
    // The size comes first: once it matches, the fixed offsets used below lie inside the file.
    if (std::string size = SizeProblem(file.size(), layout::kSummitBytes); !size.empty()) return size;
    const int32_t count = Le32At(file, layout::kCountAt);
    // The bound on the count keeps the loop below within the record table. A count of 0 passes and
    // leaves no record to look at.
    if (count < 0 || count > int32_t(layout::kProfileRecords))
        return "its profile count is " + std::to_string(count) + ", and the file has room for " +
               std::to_string(layout::kProfileRecords);
    for (int32_t i = 0; i < count; ++i)
        if (file[layout::kProfilesAt + std::size_t(i) * layout::kProfileBytes + layout::kNameAt] == 0)
            return "it counts " + std::to_string(count) + " profiles, but record " + std::to_string(i + 1) +
                   " has no name";
    return {};
}

}  // namespace

// Gives one check for each of the two paths, the summit file first, whether or not the file
// exists. A missing file shows as present being false, with its problem left empty; only a file
// that could be read is examined.
std::vector<BackupFileCheck> Session::checkBackupFiles() const {
    std::vector<BackupFileCheck> checks;
    OnDevice(*host_, [&](sim::Device& device) {
        for (const char* path : {kSummitPath, kStaticIpPath}) {
            BackupFileCheck check;
            check.devicePath = path;
            const std::u16string wide(path, path + std::char_traits<char>::length(path));
            if (const auto host = device.files.hostPath(wide)) check.hostPath = host->string();
            const std::optional<std::vector<uint8_t>> bytes = devicefolder::ReadVolumeFile(device, path);
            check.present = bytes.has_value();
            if (bytes) {
                check.bytes = bytes->size();
                // Compares the pointers, not the texts; this works because the loop runs over the
                // two constants themselves. The static IP file is judged by its size alone.
                check.problem = path == kSummitPath ? SummitProblem(*bytes) : SizeProblem(bytes->size(), layout::kStaticBytes);
            }
            checks.push_back(check);
        }
    });
    return checks;
}

// Gives a backup only when both files can be read. A file of the wrong size is not refused here
// but padded or cut and then parsed; checkBackupFiles is what reports it.
std::optional<BackupFiles> Session::readBackupFiles() const {
    std::optional<std::vector<uint8_t>> summit, staticIp;
    OnDevice(*host_, [&](sim::Device& device) {
        summit = devicefolder::ReadVolumeFile(device, kSummitPath);
        staticIp = devicefolder::ReadVolumeFile(device, kStaticIpPath);
    });
    if (!summit || !staticIp) return std::nullopt;
    // From here on both buffers have the layout's full size, so the reads at fixed offsets need no
    // checks of their own.
    const std::vector<uint8_t> first = Padded(*summit, layout::kSummitBytes);
    const std::vector<uint8_t> second = Padded(*staticIp, layout::kStaticBytes);

    BackupFiles backup;
    for (const auto& field : layout::kGlobalIntegers) backup.globalIntegers[field.name] = Le32At(first, field.at);
    backup.certPath = TextAt(first, layout::kCertPathAt, layout::kCertPathBytes);
    // Taken as unsigned, so that a negative length in the file becomes a huge one and is cut to
    // the block's size below: -1 turns into 4294967295, then kBlockDataBytes. A zero byte within
    // that length still ends the password early.
    const uint32_t length = uint32_t(Le32At(first, layout::kAdminPasswordAt));
    backup.adminPassword = TextAt(first, layout::kAdminPasswordAt + layout::kBlockDataAt,
                                  std::min<uint32_t>(length, layout::kBlockDataBytes));
    backup.thirdPartyClientName = TextAt(first, layout::kThirdPartyAt, layout::kThirdPartyClientNameBytes);
    for (const auto& field : layout::kThirdPartyIntegers)
        backup.thirdPartyIntegers[field.name] = Le32At(first, layout::kThirdPartyAt + field.at);
    // Kept just as the file has it, while the loop stops at the table's end. The count may
    // therefore be larger than the number of profiles, and a negative one gives no profiles at
    // all.
    backup.profileCount = Le32At(first, layout::kCountAt);
    for (int32_t i = 0; i < backup.profileCount && i < int32_t(layout::kProfileRecords); ++i)
        backup.profiles.push_back(ProfileAt(first, layout::kProfilesAt + std::size_t(i) * layout::kProfileBytes, i + 1));
    // Goes through the whole table, as no count is read for it, and skips entries without a
    // profile name. Each entry kept carries its place in the file: with only the first and third
    // in use, the numbers are 1 and 3.
    for (std::size_t i = 0; i < layout::kStaticBytes / layout::kStaticRecordBytes; ++i) {
        StaticSetting entry = EntryAt(second, i * layout::kStaticRecordBytes);
        if (!entry.profile.empty()) backup.staticEntries.push_back({int(i) + 1, entry});
    }
    return backup;
}

}  // namespace deviceadmin
