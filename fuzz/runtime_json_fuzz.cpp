// Any bytes as runtime.json: refused with the line named and the file untouched, or read into
// a state that the writer gives back exactly.
#include "devicefolder/runtime_state.h"
#include "fuzz/fuzz_check.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    devicefolder::RuntimeFile file;
    file.registry = "as it was";  // so that a refusal that reset the file would show
    const std::string before = devicefolder::FormatRuntimeJson(file);
    std::string error;
    if (!devicefolder::ParseRuntimeJson(input, file, &error)) {
        fuzzcheck::CheckRefusal(input, error);
        Check(devicefolder::FormatRuntimeJson(file) == before, "a refused document changed the file");
        return 0;
    }
    const std::string written = devicefolder::FormatRuntimeJson(file);
    devicefolder::RuntimeFile again;
    Check(devicefolder::ParseRuntimeJson(written, again, &error), "the written document is refused");
    Check(devicefolder::FormatRuntimeJson(again) == written, "the round trip changed the state");
    return 0;
}
