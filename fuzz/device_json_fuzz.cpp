// Any bytes as device.json: refused with the line named and the world untouched, or read into
// a world that the writer gives back exactly.
#include "fuzz/fuzz_check.h"
#include "devicefolder/device_world.h"

using fuzzcheck::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    devicefolder::DeviceWorld world;
    world.realTime = true;  // unlike the default, so that a refusal that reset it would show
    const std::string before = devicefolder::FormatDeviceJson(world);
    std::string error;
    if (!devicefolder::ParseDeviceJson(input, world, &error)) {
        fuzzcheck::CheckRefusal(input, error);
        Check(devicefolder::FormatDeviceJson(world) == before, "a refused document changed the world");
        return 0;
    }
    const std::string written = devicefolder::FormatDeviceJson(world);
    devicefolder::DeviceWorld again;
    Check(devicefolder::ParseDeviceJson(written, again, &error), "the written document is refused");
    Check(devicefolder::FormatDeviceJson(again) == written, "the round trip changed the world");
    return 0;
}
