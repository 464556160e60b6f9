// Applications may import the library's exports by ordinal (ZN_WLanAPI.def numbers them 1 to
// 16 in alphabetical order); the device's loader must find by each number the entry of the
// name, as the linker that built the DLL laid them out.
#include "checks.h"

namespace selftest {

void CheckExportsByOrdinal(Report& report, const Library& library) {
    Line detail;
    for (int i = 0; i < kExportCount; ++i) {
        const FARPROC byName = library.ByName(kExportNames[i]);
        const FARPROC byOrdinal = library.ByOrdinal(i + 1);
        if (byName == NULL || byOrdinal != byName) {
            detail << "ordinal " << long(i + 1) << " (" << kExportNames[i] << "): "
                   << (byName == NULL ? "no export of that name" : byOrdinal == NULL ? "no export of that ordinal"
                                                                                      : "another entry than the name's");
            report.Result(kFailed, "exports by ordinal", detail);
            return;
        }
    }
    detail << "ordinals 1 to 16 give the entries of the sixteen names";
    report.Result(kPassed, "exports by ordinal", detail);
}

}  // namespace selftest
