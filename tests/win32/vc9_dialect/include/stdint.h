/* Visual C++ 2008 has no <stdint.h>: in the dialect check this stands for its absence, so that
 * a source that includes it (or the integer header's branch for later compilers) stops there. */
#error "Visual C++ 2008 has no <stdint.h>: ZN_WLanAPI_stdint.h's branch for _MSC_VER < 1600 gives the types"
