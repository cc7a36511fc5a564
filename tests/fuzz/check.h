// SPDX-License-Identifier: Apache-2.0
// A broken property must stop the fuzzer with the input that broke it, in
// every build type, so it is checked with abort() rather than assert().
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

inline bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
