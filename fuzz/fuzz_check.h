// What every fuzz target insists on, whatever the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzcheck {

inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// A refusal starts "line N: " with N a line the input has.
inline void CheckRefusal(std::string_view input, const std::string& error) {
    Check(error.rfind("line ", 0) == 0, "a refusal names no line");
    const unsigned long line = std::strtoul(error.c_str() + 5, nullptr, 10);
    std::size_t lines = 1;
    for (char c : input) lines += c == '\n';
    Check(line >= 1 && line <= lines, "a refusal names a line the input does not have");
}

}  // namespace fuzzcheck
