// SPDX-License-Identifier: Apache-2.0
#include <atomic>
#include <cstring>

#include "scripted_host.h"

namespace {

std::atomic<int> answerStatus{0};
std::atomic<int> answerCount{0};
std::atomic<bool> writeCount{true};
std::atomic<int> calls{0};
scripted_host_start lastStart{};

}  // namespace

extern "C" {

HOSTSVC_API int HSV_start_program(int argc, char** argv) {
    ++calls;
    ++lastStart.starts;
    lastStart.argc = argc;
    lastStart.argv0[0] = '\0';
    if (argc > 0 && argv[0] != nullptr) {
        std::strncpy(lastStart.argv0, argv[0], sizeof lastStart.argv0 - 1);
        lastStart.argv0[sizeof lastStart.argv0 - 1] = '\0';
    }
    // A host that walks its arguments up to the null entry would run past
    // the end of a vector without one.
    lastStart.endsWithNull = argc >= 0 && argv[argc] == nullptr;
    return 0;
}

HOSTSVC_API void CMP_setup(void) { ++calls; }

HOSTSVC_API int CMP_get_children(const char*, int* count, const char***, const char***, CMP_child_data_s**) {
    ++calls;
    if (writeCount) *count = answerCount;
    return answerStatus;
}

HOSTSVC_API void scripted_host_answer(int status, int count) {
    answerStatus = status;
    answerCount = count;
    writeCount = true;
}

HOSTSVC_API void scripted_host_answer_leaving_count(int status) {
    answerStatus = status;
    writeCount = false;
}

HOSTSVC_API int scripted_host_calls(void) { return calls; }

HOSTSVC_API scripted_host_start scripted_host_last_start(void) { return lastStart; }

}  // extern "C"
