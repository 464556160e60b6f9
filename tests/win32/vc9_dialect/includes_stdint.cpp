// Must not compile in the dialect of Visual C++ 2008, which has no <stdint.h>.
#include <stdint.h>

int32_t Value() { return 0; }
