// ZNWLAN_COMPILE_CHECK(condition, name): a fact the code rests on (a record's size, a field's
// offset, a constant's range) that the compiler proves or the build stops. A false condition
// asks for the size of CompileCheck<false>, which is never defined, so the error names the
// check at its line; name is any identifier unique in its scope and says what is checked.
// Usable at namespace, class and function scope.
#pragma once

namespace znwlan {

template <bool Holds>
struct CompileCheck;
template <>
struct CompileCheck<true> {};

}  // namespace znwlan

#define ZNWLAN_COMPILE_CHECK(condition, name) \
    enum { compile_check_##name = sizeof(::znwlan::CompileCheck<bool(condition)>) }
