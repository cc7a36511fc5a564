// SPDX-License-Identifier: Apache-2.0
// Another libhostsvc, told apart from the stand-in by its answer: every part
// holds seven instances, readable or not. It shows which library the loader
// bound.
#include "hostsvc.h"

extern "C" {

HOSTSVC_API int HSV_start_program(int, char**) { return 0; }
HOSTSVC_API void CMP_setup(void) {}
HOSTSVC_API int CMP_get_children(const char*, int* count, const char***, const char***, CMP_child_data_s**) {
    *count = 7;
    return 0;
}

}  // extern "C"
