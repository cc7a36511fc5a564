// SPDX-License-Identifier: Apache-2.0
// The version and commit a shipped library was built from, as a string of
// its own, linked into each one by xel_ship_library()
// (cmake/shipped-library.cmake): a library found on a customer's disk, with
// no BUILDINFO beside it, still says what it is to
//   strings libXelJNI.so | grep 'libXelJNI version'
// Nothing reads it, so it is kept by the attribute alone.
#include "xel_build_version.h"

[[gnu::used]] static const char kBuildVersion[] = "libXelJNI version " XEL_BUILD_VERSION ", commit " XEL_BUILD_COMMIT;
