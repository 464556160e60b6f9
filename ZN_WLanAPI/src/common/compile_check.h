// ZNWLAN_COMPILE_CHECK(condition, name): a fact the code rests on (a record's size, a field's
// offset, a constant's range) that the compiler proves or the build stops. A false condition
// makes an array of negative size, which no compiler accepts, so the error stands at the
// check's line; name is any identifier unique in its scope and says what is checked. Usable
// at namespace, class and function scope.
//
// The condition is an array bound, not a template argument: Visual C++ 2008's offsetof (an
// address cast to size_t) is a constant it takes as an array bound, as its own C_ASSERT does.
#pragma once

#define ZNWLAN_COMPILE_CHECK(condition, name) enum { compile_check_##name = sizeof(char[(condition) ? 1 : -1]) }
