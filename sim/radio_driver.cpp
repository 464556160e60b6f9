#include "sim/radio_driver.h"

#include <cstring>

#include "common/byte_image.h"

namespace sim {
namespace {

// The codes the driver knows, with the request word and the whole buffer length each needs.
struct KnownCode {
    uint32_t code;
    bool command;
    uint32_t bufferBytes;
};
constexpr KnownCode kKnownCodes[] = {
    {0xFFFEDA40, true, 8},     // apply a profile, -1 the global settings
    {0xFFFEDA41, true, 8},     // radio off or on
    {0xFFFEDA42, false, 8},    // one answer word
    {0xFFFEDA43, true, 24},    // test mode: five words
    {0xFFFEDA44, false, 135},  // status: 131 bytes
    {0xFFFEDA45, true, 8},     // the settings marker
    {0xFFFEDA47, true, 24},    // five words
};

const KnownCode* Find(uint32_t code) {
    for (const KnownCode& known : kKnownCodes)
        if (known.code == code) return &known;
    return nullptr;
}

}  // namespace

bool RadioDriver::control(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                          uint32_t* returned) {
    const bool hasWord = out != nullptr && outSize >= 4;
    requests.push_back({code, hasWord ? znwlan::LoadLe32(out) : 0,
                        hasWord ? std::vector<uint8_t>(out + 4, out + outSize) : std::vector<uint8_t>()});
    if (returned) *returned = 0;
    if (!wellFormed(code, in, inSize, out, outSize)) return false;
    if (refuseAll || refuseCodes.count(code) != 0) return false;
    act(code, out + 4);
    if (returned && code == kGetStatus) *returned = outSize;
    return true;
}

// The request travels in the output buffer; the input buffer stays absent.
bool RadioDriver::wellFormed(uint32_t code, const uint8_t* in, uint32_t inSize, const uint8_t* out,
                             uint32_t outSize) const {
    const KnownCode* known = Find(code);
    if (known == nullptr || in != nullptr || inSize != 0) return false;
    if (out == nullptr || outSize != known->bufferBytes) return false;
    return znwlan::LoadLe32(out) == (known->command ? kCommandWord : 0u);
}

void RadioDriver::act(uint32_t code, uint8_t* payload) {
    if (code == kApplyConfig && onApplyConfig) onApplyConfig(int32_t(znwlan::LoadLe32(payload)));
    if (code == kSetRadio && onSetRadio) onSetRadio(znwlan::LoadLe32(payload));
    if (code == kGetStatus) {
        if (fillStatus)
            fillStatus(payload);
        else
            std::memcpy(payload, status.data(), status.size());
    }
}

}  // namespace sim
