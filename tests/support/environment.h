// SPDX-License-Identifier: Apache-2.0
// Setting a variable in the process environment, which POSIX and the
// Windows C runtime spell differently. On Windows every module of the process
// shares the C runtime DLL, so a DLL's getenv sees the change too.
#pragma once

#include <cstdlib>

namespace testenv {

inline void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    ::_putenv_s(name, value);
#else
    ::setenv(name, value, 1);
#endif
}

inline void unsetVariable(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, "");  // an empty value removes it
#else
    ::unsetenv(name);
#endif
}

}  // namespace testenv
