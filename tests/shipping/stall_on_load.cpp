// SPDX-License-Identifier: Apache-2.0
// Linked into a libhostsvc, makes it hang as the system loader loads it, so
// that a JVM loading libXelJNI stops inside the load, its copy of the
// library made and not yet loaded: the test kills it there, as a JVM that
// ends at the worst moment, and sees what the next load does with the copy.
#include <unistd.h>

namespace {

[[gnu::constructor]] void stallWhileLoading() {
    for (;;) ::pause();
}

}  // namespace
