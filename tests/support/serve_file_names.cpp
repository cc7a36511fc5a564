// SPDX-License-Identifier: Apache-2.0
// Compiled into each program that plays a JVM with its libjava: the program
// links the fake libjava, and the fake JVM serves its file names from before
// main, as a JVM's libjava is there before any library is loaded.
#include "fake_jvm.h"
#include "fake_libjava.h"

namespace {

[[maybe_unused]] const bool kServed =
    (fakeLibjavaServe(fakejvm::FakeJvm::spellFileName, fakejvm::FakeJvm::releaseFileName), true);

}  // namespace
