// The number of elements of a fixed array, for loops over the library's tables.
#pragma once

#include <cstddef>

namespace znwlan {

template <typename T, std::size_t N>
std::size_t CountOf(const T (&)[N]) {
    return N;
}

}  // namespace znwlan
