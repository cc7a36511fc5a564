// SPDX-License-Identifier: Apache-2.0
// The fake libjava.so: what a JVM's libjava offers the library (the spelling
// of a String as a file name, which java.io asks for every path it opens),
// served by the fake JVM of the program that links it.
#pragma once

#include <jni.h>

namespace fakejvm {

using SpellFileName = const char*(JNICALL*)(JNIEnv* env, jstring s, jboolean* isCopy);
using ReleaseFileName = void(JNICALL*)(JNIEnv* env, jstring s, const char* spelled);

}  // namespace fakejvm

extern "C" {

/// From now on the fake libjava's JNU_GetStringPlatformChars and
/// JNU_ReleaseStringPlatformChars call these.
JNIEXPORT void fakeLibjavaServe(fakejvm::SpellFileName spell, fakejvm::ReleaseFileName release);

}  // extern "C"
