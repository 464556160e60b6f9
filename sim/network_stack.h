// The device's network stack: the NDIS device "NDS0:" that takes rebind requests, and the
// adapter list that the IP helper reports.
//
// A rebind makes the stack read the adapter's key "Comm\<adapter>\Parms\TcpIp" again: with
// "EnableDHCP" 0 the adapter takes its "IpAddress", otherwise the lease of the access point
// the radio is authenticated with, or no address while it is not.
//
// The radio's adapter also asks for a lease when the radio reports media connect (switched
// on, reconnected, a profile applied, a roam, its access point back) and gives that address
// up at media disconnect; a static address is taken only at a rebind, and stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/device_node.h"
#include "sim/recent_log.h"

namespace sim {

class Registry;
class RadioWorld;

class NetworkStack : public DeviceNode {
public:
    static constexpr uint32_t kRebindCode = 0x17002E;

    struct Adapter {
        std::string name;
        std::string ipAddress;  // first IPv4 address as text, "0.0.0.0" when none
    };

    NetworkStack(const Registry& registry, const RadioWorld& world) : registry_(registry), world_(world) {}

    bool control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                 uint32_t* returned) override;

    // What the IP helper lists: the adapters, in order. The module that the DIP switch
    // "Wifi" 2 says is fitted brings its adapter "SDCSD30AG1", added at the end of the list
    // when it is not there yet.
    const std::vector<Adapter>& adapterList();

    // As the stack binds its adapters when the handheld starts: each takes the address a
    // rebind would give it.
    void bringUp();

    // The radio reports media connect (true) or disconnect (false) for its adapter.
    void mediaChanged(bool connected);

    RecentLog<std::vector<std::string>> rebinds;  // adapter names of each rebind, in order
    std::vector<Adapter> adapters;

private:
    std::string addressAfterRebind(const std::string& adapter) const;

    const Registry& registry_;
    const RadioWorld& world_;
};

}  // namespace sim
