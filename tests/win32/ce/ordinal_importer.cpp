// A DLL that imports Sleep and RegCloseKey from coredll.dll by ordinal alone
// (coredll_by_ordinal.def), for the tests of the import check. Nothing loads or runs it.
extern "C" void __stdcall Sleep(unsigned long milliseconds);
extern "C" long __stdcall RegCloseKey(void* key);

extern "C" int __stdcall OrdinalImporterEntry(void*, unsigned long, void*) {
    Sleep(0);
    RegCloseKey(0);
    return 1;
}
