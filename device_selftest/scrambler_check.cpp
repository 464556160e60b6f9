// The credential scrambler is the library's own code, and its stored form is what other
// handhelds and earlier releases read back: compiled for the device's processor it must give
// the stored form our builds give. Through the device's own DLL, as an application would: a
// profile with a known pre-shared key is added, its key's stored value read from the radio
// driver's registry key and compared with the known answer, and the profile deleted again.
#include <cstring>

#include "checks.h"
#include "known_answers.h"

namespace selftest {
namespace {

const WCHAR kProfile[] = L"ZN-SELFTEST";
const char kCheck[] = "scrambler";

void CopyWide(ZNWCHAR* target, const WCHAR* source) {
    while ((*target++ = *source++) != 0) {
    }
}

void CopyNarrow(ZNWCHAR* target, const char* source) {
    while ((*target++ = ZNWCHAR(static_cast<unsigned char>(*source++))) != 0) {
    }
}

bool SameText(const WCHAR* a, const WCHAR* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The stored value of the profile named kProfile: false when no profile key holds it.
bool ReadStoredKey(unsigned char (&stored)[kKnownAnswerBytes], DWORD* storedBytes, long* index) {
    for (int i = 1; i <= 20; ++i) {
        WCHAR path[64] = L"Comm\\SDCCF10G1\\Parms\\Configs\\Config";
        int end = 0;
        while (path[end] != 0) ++end;
        path[end] = WCHAR('0' + i / 10);
        path[end + 1] = WCHAR('0' + i % 10);
        path[end + 2] = 0;
        HKEY key = NULL;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, 0, &key) != ERROR_SUCCESS) continue;
        WCHAR name[40];
        DWORD type = 0;
        DWORD bytes = sizeof name - sizeof(WCHAR);
        std::memset(name, 0, sizeof name);
        const bool named = RegQueryValueExW(key, L"ConfigName", NULL, &type, reinterpret_cast<BYTE*>(name), &bytes) ==
                               ERROR_SUCCESS &&
                           SameText(name, kProfile);
        bool read = false;
        if (named) {
            *storedBytes = sizeof stored;
            read = RegQueryValueExW(key, kKnownAnswerValue, NULL, &type, stored, storedBytes) == ERROR_SUCCESS;
            *index = i;
        }
        RegCloseKey(key);
        if (named) return read;
    }
    return false;
}

}  // namespace

void CheckScrambler(Report& report, const Library& library) {
    const InitFunction init = library.Export<InitFunction>(L"ZNAPIWLAN_Init");
    const CloseFunction close = library.Export<CloseFunction>(L"ZNAPIWLAN_Close");
    const AddConfigFunction add = library.Export<AddConfigFunction>(L"ZNAPIWLAN_AddConfig");
    const DeleteConfigFunction remove = library.Export<DeleteConfigFunction>(L"ZNAPIWLAN_DeleteConfig");
    Line detail;
    if (init == NULL || close == NULL || add == NULL || remove == NULL) {
        detail << "the DLL lacks ZNAPIWLAN_Init, _Close, _AddConfig or _DeleteConfig";
        report.Result(kFailed, kCheck, detail);
        return;
    }
    if (init() != 1) {
        detail << "ZNAPIWLAN_Init returned 0: the module gate is closed (QARN\\DIPSW \"Wifi\")";
        report.Result(kFailed, kCheck, detail);
        return;
    }
    // A run cut short may have left its profile behind.
    remove(kProfile);

    AddConfigInfo info;
    std::memset(&info, 0, sizeof info);
    CopyWide(info.SSID, kProfile);
    info.securityType = ZNWLAN_SECURITY_PSK;
    CopyNarrow(info.securityKey, kKnownPassphrase);
    info.useDHCP = 1;
    const int32_t added = add(kProfile, &info);
    unsigned char stored[kKnownAnswerBytes];
    std::memset(stored, 0, sizeof stored);
    DWORD storedBytes = 0;
    long index = 0;
    const bool found = added == RADIO_SUCCESS && ReadStoredKey(stored, &storedBytes, &index);
    const int32_t removed = added == RADIO_SUCCESS ? remove(kProfile) : RADIO_SUCCESS;
    close();

    if (added != RADIO_SUCCESS) {
        detail << "ZNAPIWLAN_AddConfig of the test profile returned " << long(added);
        report.Result(kFailed, kCheck, detail);
    } else if (!found || storedBytes != DWORD(kKnownAnswerBytes)) {
        detail << "no " << long(kKnownAnswerBytes) << "-byte value Save3 in the key of the test profile";
        report.Result(kFailed, kCheck, detail);
    } else {
        int first = 0;
        while (first < kKnownAnswerBytes && stored[first] == kKnownAnswer[first]) ++first;
        if (first == kKnownAnswerBytes) {
            detail << "a profile's pre-shared key is stored as the known answer (Save3 of Config" << index << ")";
            report.Result(kPassed, kCheck, detail);
        } else {
            detail << "the stored key differs from the known answer at byte " << long(first) << ": "
                   << Line().Hex(stored[first], 1).text() << " for " << Line().Hex(kKnownAnswer[first], 1).text();
            report.Result(kFailed, kCheck, detail);
        }
    }
    if (removed != RADIO_SUCCESS) {
        Line left;
        left << "ZNAPIWLAN_DeleteConfig returned " << long(removed) << ": delete the profile ZN-SELFTEST by hand";
        report.Result(kFailed, "scrambler clean-up", left);
    }
}

}  // namespace selftest
