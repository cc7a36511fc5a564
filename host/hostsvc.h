// SPDX-License-Identifier: Apache-2.0
// The three calls this library makes into the host application's services
// library, declared from what the library relies on and nothing more. Plain
// C linkage, the platform's default C calling convention, undecorated names.
#pragma once

#if defined(_WIN32)
#if defined(HOSTSVC_EXPORTS)
#define HOSTSVC_API __declspec(dllexport)
#else
#define HOSTSVC_API __declspec(dllimport)
#endif
#else
#define HOSTSVC_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// Per-child details the host can hand back; never asked for here.
typedef struct CMP_child_data_s CMP_child_data_s;

/// Prepares the host's services for a program of the name argv[0]. Must be
/// harmless to repeat.
HOSTSVC_API int HSV_start_program(int argc, char** argv);

/// Prepares the component module for CMP_get_children. Must be harmless to
/// repeat.
HOSTSVC_API void CMP_setup(void);

/// Status 0: *count holds the number of component instances in partFile.
/// Any other status is a failure. With the three optional outputs null,
/// nothing is allocated for the caller.
HOSTSVC_API int CMP_get_children(const char* partFile, int* count, const char*** list1, const char*** list2,
                                 CMP_child_data_s** data);

#ifdef __cplusplus
}
#endif
