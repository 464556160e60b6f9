// The IP helper's adapter list, read into a buffer of the size the device would give it.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

#ifndef ZNWLAN_OWN_CE_DECLARATIONS
#include <iphlpapi.h>
#endif

namespace platform {
namespace {

void CopyText(char* target, std::size_t targetBytes, const char* source, std::size_t sourceBytes) {
    std::size_t length = 0;
    while (length + 1 < targetBytes && length < sourceBytes && source[length] != 0) ++length;
    std::memcpy(target, source, length);
    std::memset(target + length, 0, targetBytes - length);
}

}  // namespace

long ListAdapters(uint32_t bufferBytes, AdapterAddress* adapters, std::size_t maxCount, std::size_t* count) {
    // GetAdaptersInfo lays its entries out in the caller's buffer, so the buffer is the
    // caller's size in whole, aligned entries (malloc aligns for any of them); the size told
    // to it is the caller's.
    const std::size_t entries = (bufferBytes + sizeof(IP_ADAPTER_INFO) - 1) / sizeof(IP_ADAPTER_INFO);
    IP_ADAPTER_INFO* buffer = NULL;
    if (entries > 0) {
        buffer = static_cast<IP_ADAPTER_INFO*>(std::malloc(entries * sizeof(IP_ADAPTER_INFO)));
        if (buffer == NULL) return ERROR_NOT_ENOUGH_MEMORY;
    }
    ULONG length = bufferBytes;
    const ULONG status = ::GetAdaptersInfo(buffer, &length);
    std::size_t n = 0;
    for (const IP_ADAPTER_INFO* adapter = status == ERROR_SUCCESS ? buffer : NULL; adapter != NULL && n < maxCount;
         adapter = adapter->Next) {
        AdapterAddress& out = adapters[n++];
        CopyText(out.name, sizeof out.name, adapter->AdapterName, sizeof adapter->AdapterName);
        CopyText(out.ipAddress, sizeof out.ipAddress, adapter->IpAddressList.IpAddress.String,
                 sizeof adapter->IpAddressList.IpAddress.String);
    }
    std::free(buffer);
    if (status != ERROR_SUCCESS) return long(status);
    *count = n;
    return kSuccess;
}

}  // namespace platform
