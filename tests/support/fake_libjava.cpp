// SPDX-License-Identifier: Apache-2.0
// A shared library named, and known by its soname as, libjava.so, so that the
// library finds it as it finds a JVM's own.
#include "fake_libjava.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<fakejvm::SpellFileName> served_spell{nullptr};
std::atomic<fakejvm::ReleaseFileName> served_release{nullptr};

template <typename Function>
Function served(const std::atomic<Function>& function) {
    const Function f = function.load();
    if (f == nullptr) {
        std::fputs("fake libjava: no fake JVM serves file names in this program\n", stderr);
        std::abort();
    }
    return f;
}

}  // namespace

extern "C" {

JNIEXPORT void fakeLibjavaServe(fakejvm::SpellFileName spell, fakejvm::ReleaseFileName release) {
    served_spell = spell;
    served_release = release;
}

JNIEXPORT const char* JNICALL JNU_GetStringPlatformChars(JNIEnv* env, jstring s, jboolean* isCopy) {
    return served(served_spell)(env, s, isCopy);
}

JNIEXPORT void JNICALL JNU_ReleaseStringPlatformChars(JNIEnv* env, jstring s, const char* spelled) {
    served(served_release)(env, s, spelled);
}

}  // extern "C"
