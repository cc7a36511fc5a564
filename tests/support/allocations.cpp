// SPDX-License-Identifier: Apache-2.0
#include "allocations.h"

namespace testsupport {
namespace {

// Plain values only: operator new reads them, and must not allocate to do so.
thread_local int notOursDepth = 0;
thread_local bool watching = false;
thread_local std::size_t seen = 0;
thread_local std::size_t failAtCount = 0;
thread_local bool failed = false;
thread_local void (*onFailure)() = nullptr;

}  // namespace

NotOurs::NotOurs() { ++notOursDepth; }
NotOurs::~NotOurs() { --notOursDepth; }

void watchAllocations(std::size_t failAt, void (*atFailure)()) {
    seen = 0;
    failAtCount = failAt;
    failed = false;
    onFailure = atFailure;
    watching = true;
}

void stopWatching() { watching = false; }

std::size_t allocationsSeen() { return seen; }

bool allocationFailed() { return failed; }

bool countAllocationAndFail() {
    if (!watching || notOursDepth > 0) return false;
    if (++seen != failAtCount) return false;
    failed = true;
    if (onFailure != nullptr) {
        const NotOurs quiet;
        onFailure();
    }
    return true;
}

}  // namespace testsupport
