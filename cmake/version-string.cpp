// SPDX-License-Identifier: Apache-2.0
// The version and commit a shipped library was built from, as a string of
// its own, linked into each one by xel_ship_library()
// (cmake/shipped-library.cmake): a library found on a customer's disk, with
// no BUILDINFO beside it, still says what it is to
//   strings libXelJNI.so | grep 'libXelJNI version'
// Nothing reads it, so it is kept by the attributes alone: used for the
// compiler, and on ELF retain for a linker that drops the sections nothing
// refers to (zig's).
#include "xel_build_version.h"

#if defined(__ELF__)
#define XEL_KEPT gnu::used, gnu::retain
#else
#define XEL_KEPT gnu::used
#endif

[[XEL_KEPT]] static const char kBuildVersion[] = "libXelJNI version " XEL_BUILD_VERSION ", commit " XEL_BUILD_COMMIT;
