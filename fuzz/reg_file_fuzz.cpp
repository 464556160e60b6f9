// Any bytes as registry.reg: refused with the line named and the registry untouched, or read
// into a registry that the writer gives back exactly and stably.
#include "fuzz/fuzz_check.h"
#include "sim/reg_file.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    sim::Registry registry, untouched;
    for (sim::Registry* r : {&registry, &untouched}) r->setDword("Kept\\Key", "Value", 1);
    std::string error;
    if (!sim::ParseRegFile(input, registry, &error)) {
        fuzzcheck::CheckRefusal(input, error);
        Check(registry == untouched, "a refused file changed the registry");
        return 0;
    }
    const std::vector<uint8_t> file = sim::FormatRegFile(registry);
    sim::Registry again;
    Check(sim::ParseRegFile(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), again, &error),
          "the written file is refused");
    Check(again == registry, "the round trip changed the registry");
    Check(sim::FormatRegFile(again) == file, "the written file is not stable");
    return 0;
}
