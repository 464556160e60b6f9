// The IP helper's adapter list, read into a buffer of the size the device would give it.
#include <cstring>
#include <memory>
#include <new>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

#include <iphlpapi.h>

namespace platform {
namespace {

template <std::size_t N>
void CopyText(char (&target)[N], const char* source, std::size_t sourceBytes) {
    std::size_t length = 0;
    while (length + 1 < N && length < sourceBytes && source[length] != 0) ++length;
    std::memcpy(target, source, length);
    std::memset(target + length, 0, N - length);
}

}  // namespace

long ListAdapters(uint32_t bufferBytes, AdapterAddress* adapters, std::size_t maxCount, std::size_t* count) {
    // GetAdaptersInfo lays its entries out in the caller's buffer, so the buffer is the
    // caller's size in whole, aligned entries; the size told to it is the caller's.
    const std::size_t entries = (bufferBytes + sizeof(IP_ADAPTER_INFO) - 1) / sizeof(IP_ADAPTER_INFO);
    std::unique_ptr<IP_ADAPTER_INFO[]> buffer(entries > 0 ? new (std::nothrow) IP_ADAPTER_INFO[entries] : nullptr);
    if (entries > 0 && buffer == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    ULONG length = bufferBytes;
    const ULONG status = ::GetAdaptersInfo(buffer.get(), &length);
    if (status != ERROR_SUCCESS) return long(status);
    std::size_t n = 0;
    for (const IP_ADAPTER_INFO* adapter = buffer.get(); adapter != nullptr && n < maxCount; adapter = adapter->Next) {
        AdapterAddress& out = adapters[n++];
        CopyText(out.name, adapter->AdapterName, sizeof adapter->AdapterName);
        CopyText(out.ipAddress, adapter->IpAddressList.IpAddress.String, sizeof adapter->IpAddressList.IpAddress.String);
    }
    *count = n;
    return kSuccess;
}

}  // namespace platform
