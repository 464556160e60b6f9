/*
 * Takes a request whose word and payload arrive in the output buffer, logs it, and unless
 * refuseAll is set hands it to the hook for its code, which may write an answer into that same
 * buffer.
 */
#include "sim/radio_driver.h"

#include "common/byte_image.h"

namespace sim {

bool RadioDriver::control(uint32_t code, const uint8_t*, uint32_t, uint8_t* out, uint32_t outSize,
                          uint32_t* returned) {
    // A buffer without room for the request word is refused unlogged.
    if (out == nullptr || outSize < 4) return false;
    requests.push_back({code, znwlan::LoadLe32(out), std::vector<uint8_t>(out + 4, out + outSize)});
    if (returned) *returned = 0;
    if (refuseAll) return false;
    if (code == 0xFFFEDA40 && outSize >= 8 && onApplyConfig) onApplyConfig(int32_t(znwlan::LoadLe32(out + 4)));
    if (code == 0xFFFEDA41 && outSize >= 8 && onSetRadio) onSetRadio(znwlan::LoadLe32(out + 4));
    if (code == 0xFFFEDA44 && outSize >= 4 + 131 && fillStatus) fillStatus(out + 4);
    return true;
}

}  // namespace sim
