// A libhostsvc for tests, whose answer the test sets and which counts the
// calls made into it, without allocating anything: it stays exact while the
// test makes allocations fail.
#pragma once

#include "hostsvc.h"

#ifdef __cplusplus
extern "C" {
#endif

/// What CMP_get_children answers from now on: this status, and this count
/// written whatever the status (as a careless host might).
HOSTSVC_API void scripted_host_answer(int status, int count);

/// How many calls of the three functions have been made so far.
HOSTSVC_API int scripted_host_calls(void);

#ifdef __cplusplus
}
#endif
