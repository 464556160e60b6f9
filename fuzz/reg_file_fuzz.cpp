// Any bytes as registry.reg: refused with the line named and the registry untouched, or read
// into a registry that the writer gives back exactly and stably.
#include "fuzz/fuzz_check.h"
#include "devicefolder/reg_file.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    sim::Registry registry, untouched;
    for (sim::Registry* r : {&registry, &untouched}) r->setDword("Kept\\Key", "Value", 1);
    std::string error;
    if (!devicefolder::ParseRegFile(input, registry, &error)) {
        fuzzcheck::CheckRefusal(input, error);
        Check(registry == untouched, "a refused file changed the registry");
        return 0;
    }
    const std::vector<uint8_t> file = devicefolder::FormatRegFile(registry);
    sim::Registry again;
    Check(devicefolder::ParseRegFile(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), again, &error),
          "the written file is refused");
    Check(again == registry, "the round trip changed the registry");
    Check(devicefolder::FormatRegFile(again) == file, "the written file is not stable");
    return 0;
}
