// Must not compile: a compile-time check whose condition is false stops the build. The
// checks that hold, at each scope the macro is used in, must not be what stops it.
#include "common/compile_check.h"

ZNWLAN_COMPILE_CHECK(sizeof(int) >= 2, int_holds_16_bits);

struct Record {
    char bytes[4];
    ZNWLAN_COMPILE_CHECK(sizeof(char) == 1, char_is_one_byte);
};

void Function() { ZNWLAN_COMPILE_CHECK(sizeof(Record) == 4, record_is_4_bytes); }

ZNWLAN_COMPILE_CHECK(sizeof(Record) == 5, record_is_5_bytes);
