// The double-byte ANSI code pages of the handhelds sold in Japan, China, Taiwan and Korea,
// each with a profile name, an SSID and a passphrase in its script and their bytes there:
// what the suites of names on a double-byte code page take and expect, on both platforms.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace portable {

struct DoubleBytePage {
    uint32_t page;
    const char* label;
    const char16_t* name;     // 16 characters of two bytes: the store's whole 32-byte name
    const char* nameHex;      // its bytes in the code page
    const char16_t* ssid;     // ASCII and double-byte characters mixed
    const char* ssidHex;
    const char16_t* key;      // a passphrase
    const char* keyHex;
    char16_t unicodeDefault;  // what a sequence the code page lacks becomes
};

// The bytes are those of the code pages' published tables.
inline const DoubleBytePage kDoubleBytePages[] = {
    // A trail byte of 0x5C, the backslash, in "ソ", and trail bytes in the ASCII letters.
    {932, "Japanese", u"倉庫の無線ＬＡＮ設定ソフト用名前",
     "91718cc982cc96b390fc826b8260826d90dd92e8835c83748367977096bc914f", u"Lager-倉庫2", "4c616765722d91718cc932",
     u"秘密のパスワード123", "94e996a782cc83708358838f815b8368313233",
     u'\u30FB'},
    {936, "SimplifiedChinese", u"仓库的无线局域网设置测试用名字啊",
     "b2d6bfe2b5c4cedecfdfbed6d3f2cdf8c9e8d6c3b2e2cad4d3c3c3fbd7d6b0a1", u"Lager-仓库2", "4c616765722db2d6bfe232",
     u"秘密的密码口令123", "c3d8c3dcb5c4c3dcc2ebbfdac1ee313233",
     u'?'},
    {949, "Korean", u"창고의무선랜설정시험용이름입니다",
     "c3a2b0edc0c7b9abbcb1b7a3bcb3c1a4bdc3c7e8bfebc0ccb8a7c0d4b4cfb4d9", u"Lager-창고2", "4c616765722dc3a2b0ed32",
     u"비밀의암호입니다123", "baf1b9d0c0c7becfc8a3c0d4b4cfb4d9313233",
     u'?'},
    {950, "TraditionalChinese", u"倉庫的無線區域網路設定測試用名字",
     "addcae77aabab54cbd75b0cfb0ecbaf4b8f4b35da977b4fab8d5a5cea657a672", u"Lager-倉庫2", "4c616765722daddcae7732",
     u"秘密的密碼口令123", "afb5b14baabab14bbd58a466a54f313233",
     u'?'},
};

inline void PrintTo(const DoubleBytePage& page, std::ostream* out) { *out << "code page " << page.page; }

inline std::string FromHex(const char* hex) {
    std::string bytes;
    for (std::size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2)
        bytes.push_back(char(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return bytes;
}

// The driver's registry holds each byte of a name widened by sign extension.
inline std::u16string Widened(const std::string& bytes) {
    std::u16string units;
    for (char c : bytes) units.push_back(char16_t(int16_t(int8_t(c))));
    return units;
}

}  // namespace portable
