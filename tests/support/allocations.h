// SPDX-License-Identifier: Apache-2.0
// Watching the allocations a call makes through operator new, and making the
// nth of them fail, on the calling thread only. The program must link the
// target xel_failing_new, which replaces operator new; without it nothing is
// counted and nothing fails.
#pragma once

#include <cstddef>

namespace testsupport {

/// While one lives on a thread, that thread's allocations are not ours: they
/// are neither counted nor failed. The fake JVM serves its calls under one,
/// since a JVM's functions never throw into the library (they return null
/// with an exception pending instead).
class NotOurs {
public:
    NotOurs();
    ~NotOurs();
    NotOurs(const NotOurs&) = delete;
    NotOurs& operator=(const NotOurs&) = delete;
};

/// From now on this thread's allocations are counted, and the `failAt`th one
/// (from 1; 0 for none) throws std::bad_alloc; `atFailure`, when given, is
/// called just before it throws.
void watchAllocations(std::size_t failAt, void (*atFailure)() = nullptr);

/// Ends the watch; what it saw stays readable.
void stopWatching();

/// How many allocations of ours the last watch saw, the failed one included.
std::size_t allocationsSeen();

/// Whether the last watch made an allocation fail.
bool allocationFailed();

/// For the replaced operator new: counts an allocation of this thread and
/// says whether it must fail.
bool countAllocationAndFail();

}  // namespace testsupport
