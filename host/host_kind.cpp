// SPDX-License-Identifier: Apache-2.0
#include "host_kind.h"

#include "hostsvc.h"

namespace xel {

OutputKind kindForChildren(int status, int count) {
    return status == 0 && count > 0 ? OutputKind::kV5Product : OutputKind::kV5Part;
}

OutputKind askHostForKind(const char* partPath) {
    // The host may write to its argument vector, so it gets writable storage
    // and, as C programs expect, a null entry after the last argument.
    char program[] = "relayOut";
    char* argv[] = {program, nullptr};
    HSV_start_program(1, argv);
    CMP_setup();
    // A host that reports success without filling the count names a part.
    int count = 0;
    const int status = CMP_get_children(partPath, &count, nullptr, nullptr, nullptr);
    return kindForChildren(status, count);
}

}  // namespace xel
