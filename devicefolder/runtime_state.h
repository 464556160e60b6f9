// What a handheld holds at run time beside its registry: the radio driver's association, the
// supplicant's changes still to come, the network stack's adapter addresses and the device
// clock. A device folder keeps it in runtime.json, so that the radio stays associated after
// the program that connected it exits, as on the device.
//
// runtime.json names the registry.reg it goes with by a digest of its bytes, and keeps the
// state that went with the registry before, so that a program killed between writing the
// two files leaves a pair that still fits: the next program takes the state whose digest
// matches registry.reg. A registry.reg that matches neither (edited by hand) gets the state a
// handheld comes up with from its registry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/device.h"

namespace devicefolder {

struct RuntimeState {
    uint64_t clockMs = 0;
    sim::RadioWorld::RunState radio;
    std::vector<sim::NetworkStack::Adapter> adapters;
    bool operator==(const RuntimeState& other) const;
};

RuntimeState CaptureRuntime(const sim::Device& device);
// Only while no thread of the device sleeps.
void ResumeRuntime(const RuntimeState& state, sim::Device& device);
// The state a handheld comes up with from its registry: the driver's radio and profile,
// the adapters bound, the clock where it stood.
void BringUpFromRegistry(sim::Device& device, uint64_t clockMs);

// The digest by which runtime.json names a registry.reg.
std::string RegistryDigest(const std::vector<uint8_t>& registryFile);

struct RuntimeFile {
    std::string registry;  // the digest of the registry.reg that state goes with
    RuntimeState state;
    struct Previous {
        std::string registry;
        RuntimeState state;
    };
    std::optional<Previous> previous;

    // The state that goes with a registry.reg of this digest, if any.
    const RuntimeState* stateFor(const std::string& digest) const;
};

std::string FormatRuntimeJson(const RuntimeFile& file);
// A malformed file is refused with error naming the line; file is left as it was.
bool ParseRuntimeJson(std::string_view text, RuntimeFile& file, std::string* error);

}  // namespace devicefolder
