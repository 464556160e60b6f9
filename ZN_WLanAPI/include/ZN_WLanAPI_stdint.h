/* ZN_WLanAPI_stdint.h: the fixed-width integers of <stdint.h> for every compiler that builds
 * or calls the library.
 *
 * Visual C++ before 2010 (_MSC_VER 1600), among them the smart-device compilers of Visual
 * Studio 2005 and 2008 that build the handheld's DLLs, has no <stdint.h>. For those the types
 * are defined here from that compiler's own sizes: char 8, short 16, int 32 bits, pointers as
 * wide as the target's. Everyone else takes <stdint.h>. The library uses no 64-bit integers.
 * Valid C89 and C++03.
 */
#ifndef ZN_WLANAPI_STDINT_H
#define ZN_WLANAPI_STDINT_H

#if defined(_MSC_VER) && _MSC_VER < 1600
#include <stddef.h> /* intptr_t and uintptr_t, where the compiler's run-time defines them */

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef int int32_t;
typedef unsigned int uint32_t;

#ifndef _INTPTR_T_DEFINED
#ifdef _WIN64
typedef __int64 intptr_t;
#else
typedef int intptr_t;
#endif
#define _INTPTR_T_DEFINED
#endif

#ifndef _UINTPTR_T_DEFINED
#ifdef _WIN64
typedef unsigned __int64 uintptr_t;
#else
typedef unsigned int uintptr_t;
#endif
#define _UINTPTR_T_DEFINED
#endif

#else
#include <stdint.h>
#endif

#endif /* ZN_WLANAPI_STDINT_H */
