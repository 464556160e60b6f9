// libZN_WLanAPI.so runs the exports on a simulated handheld of its own, made when the
// first export needs it.
#include "sim/device.h"

namespace {

sim::Device& EmbeddedDevice() {
    static sim::Device device;
    return device;
}

struct InstallProvider {
    InstallProvider() { sim::SetProvider(&EmbeddedDevice); }
} installProvider;

}  // namespace
