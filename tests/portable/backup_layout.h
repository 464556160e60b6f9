// Where things lie in the two backup files on "\Nand", as the tests read and write them.
#pragma once

#include <cstddef>

namespace backuplayout {

// ZN_summit.cfg: the global settings, the ThirdPartyConfig settings, the profile count, then
// 20 profile records.
constexpr std::size_t kSummitBytes = 12890;
constexpr std::size_t kThirdPartyAt = 393;
constexpr std::size_t kCountAt = 426;
constexpr std::size_t kProfilesAt = 430;
constexpr std::size_t kProfileBytes = 623;

// ZN_staticIP.cfg: 20 records of 393 bytes, each a 300-byte static IPv4 entry and the first
// 93 bytes of the next one.
constexpr std::size_t kStaticBytes = 7860;
constexpr std::size_t kStaticRecordBytes = 393;
constexpr std::size_t kEntryBytes = 300;

}  // namespace backuplayout
