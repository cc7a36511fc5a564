// SPDX-License-Identifier: Apache-2.0
// Named, and known by its soname as, libjava.so, but without the file-name
// functions of a JVM's own.
#include <jni.h>

extern "C" JNIEXPORT jint JNICALL bareLibjavaVersion() { return JNI_VERSION_1_8; }
