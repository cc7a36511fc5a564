// SPDX-License-Identifier: Apache-2.0
// The library's exports, as the JVM binds them for the native methods of
// com.xel.runtime.XelJNIRunTime. Declared here so that tests and benchmarks
// can call them through a JNIEnv of their own.
#pragma once

#include <jni.h>

extern "C" {

JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_getOutFileName(JNIEnv* env, jclass, jstring path);
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(JNIEnv* env, jclass, jstring path);
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(JNIEnv* env, jclass, jstring partPath,
                                                                                jstring outDir);

}  // extern "C"
