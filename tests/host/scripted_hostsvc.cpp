#include <atomic>

#include "scripted_host.h"

namespace {

std::atomic<int> answerStatus{0};
std::atomic<int> answerCount{0};
std::atomic<int> calls{0};

}  // namespace

extern "C" {

HOSTSVC_API int HSV_start_program(int, char**) {
    ++calls;
    return 0;
}

HOSTSVC_API void CMP_setup(void) { ++calls; }

HOSTSVC_API int CMP_get_children(const char*, int* count, const char***, const char***, CMP_child_data_s**) {
    ++calls;
    *count = answerCount;
    return answerStatus;
}

HOSTSVC_API void scripted_host_answer(int status, int count) {
    answerStatus = status;
    answerCount = count;
}

HOSTSVC_API int scripted_host_calls(void) { return calls; }

}  // extern "C"
