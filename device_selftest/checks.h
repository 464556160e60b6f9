// The device-only assumptions the self-test checks, one function each; every one writes its
// lines to the report and leaves the device as it found it.
#pragma once

#include "library.h"
#include "report.h"

namespace selftest {

// The sixteen exports resolve by ordinal 1 to 16 to the entries of their names.
void CheckExportsByOrdinal(Report& report, const Library& library);
// The library's scrambler, compiled for the device, stores a profile's key as the known answer.
void CheckScrambler(Report& report, const Library& library);
// RegDeleteKeyW deletes a tree; and what it does to a key the process holds open.
void CheckRegistryTreeDelete(Report& report);
// NKDbgPrintfW takes the library's longest debug line and a piece of the size it splits at.
void CheckDebugPrint(Report& report);
// On \Nand, MoveFileW refuses an existing target and the library's replace works.
void CheckNandReplace(Report& report);
// The library's named profile mutex is one object for two processes.
void CheckProfileMutex(Report& report);

// The second process of CheckProfileMutex (command line kMutexChildArgument): its findings
// as its exit code.
extern const WCHAR kMutexChildArgument[];
int MutexChild();

}  // namespace selftest
