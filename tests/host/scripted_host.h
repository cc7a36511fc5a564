// SPDX-License-Identifier: Apache-2.0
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

/// What CMP_get_children answers from now on: this status, with *count left
/// as the caller had it, as a host may leave it even when it succeeds.
HOSTSVC_API void scripted_host_answer_leaving_count(int status);

/// How many calls of the three functions have been made so far.
HOSTSVC_API int scripted_host_calls(void);

/// How HSV_start_program was last called, as a C program's services see it.
typedef struct scripted_host_start {
    int starts;       /* calls of HSV_start_program so far */
    int argc;         /* the last call's argc */
    char argv0[64];   /* its argv[0], cut short if need be; empty when null */
    int endsWithNull; /* whether argv[argc] was null, as C programs rely on */
} scripted_host_start;

HOSTSVC_API scripted_host_start scripted_host_last_start(void);

#ifdef __cplusplus
}
#endif
