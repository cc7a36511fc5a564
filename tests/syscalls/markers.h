// SPDX-License-Identifier: Apache-2.0
// The names the driver tests just before and just after its one export call.
// No file has them; in a trace they fence off the calls the library made.
#pragma once

namespace syscalls {

inline constexpr const char* kBeginMarker = "xel-syscall-driver: call begins";
inline constexpr const char* kEndMarker = "xel-syscall-driver: call ends";

}  // namespace syscalls
