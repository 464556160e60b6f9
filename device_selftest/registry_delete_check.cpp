// The library deletes a profile's key with whatever subkeys it has in one RegDeleteKeyW, as
// Windows CE's reference says that call does ("recursively deletes all subkeys"). What CE
// does when a handle to a key of that tree is still open (the radio driver may hold one) the
// reference does not say; the self-test tells what it sees. Its keys live under a key of its
// own in HKEY_LOCAL_MACHINE\Software and go again at the end.
#include "checks.h"

namespace selftest {
namespace {

const WCHAR kBase[] = L"Software\\ZN_WLanAPI self-test";
const WCHAR kTree[] = L"Software\\ZN_WLanAPI self-test\\Tree";
const WCHAR kChild[] = L"Software\\ZN_WLanAPI self-test\\Tree\\Child";
const WCHAR kGrandchild[] = L"Software\\ZN_WLanAPI self-test\\Tree\\Child\\Grandchild";

// A key with one value in it; the handle stays open when held is given.
LONG MakeKey(const WCHAR* path, HKEY* held) {
    HKEY key = NULL;
    DWORD disposition = 0;
    LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, NULL, REG_OPTION_NON_VOLATILE, 0, NULL, &key,
                                  &disposition);
    if (status != ERROR_SUCCESS) return status;
    const DWORD value = 1;
    status = RegSetValueExW(key, L"Marker", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (held != NULL && status == ERROR_SUCCESS)
        *held = key;
    else
        RegCloseKey(key);
    return status;
}

LONG MakeTree() {
    LONG status = MakeKey(kTree, NULL);
    if (status == ERROR_SUCCESS) status = MakeKey(kChild, NULL);
    if (status == ERROR_SUCCESS) status = MakeKey(kGrandchild, NULL);
    return status;
}

bool Exists(const WCHAR* path) {
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void DeletedTree(Report& report) {
    Line detail;
    const LONG made = MakeTree();
    if (made != ERROR_SUCCESS) {
        detail << "could not make the test keys under HKLM\\" << kBase << ": error " << made;
        report.Result(kFailed, "RegDeleteKeyW", detail);
        return;
    }
    const LONG deleted = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTree);
    const bool gone = !Exists(kTree) && !Exists(kChild) && !Exists(kGrandchild);
    if (deleted == ERROR_SUCCESS && gone) {
        detail << "deletes a key with its subkeys";
        report.Result(kPassed, "RegDeleteKeyW", detail);
    } else {
        detail << "returned " << deleted << " for a key with two levels of subkeys; "
               << (gone ? "the keys are gone" : "keys of the tree are still there");
        report.Result(kFailed, "RegDeleteKeyW", detail);
    }
}

void DeletedTreeWithKeyHeld(Report& report) {
    Line detail;
    HKEY held = NULL;
    LONG made = MakeTree();
    if (made == ERROR_SUCCESS) made = MakeKey(kChild, &held);
    if (made != ERROR_SUCCESS) {
        detail << "could not make the test keys: error " << made;
        report.Result(kFailed, "RegDeleteKeyW, a subkey held open", detail);
        return;
    }
    const LONG deleted = RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTree);
    const bool gone = !Exists(kTree);
    DWORD value = 0;
    DWORD bytes = sizeof value;
    const LONG read = RegQueryValueExW(held, L"Marker", NULL, NULL, reinterpret_cast<BYTE*>(&value), &bytes);
    RegCloseKey(held);
    detail << "returned " << deleted << ", the tree " << (gone ? "is gone" : "is still there")
           << "; the open handle then read the subkey's value with result " << read;
    report.Result(kObserved, "RegDeleteKeyW, a subkey held open", detail);
}

}  // namespace

void CheckRegistryTreeDelete(Report& report) {
    DeletedTree(report);
    DeletedTreeWithKeyHeld(report);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kBase);
}

}  // namespace selftest
