// SPDX-License-Identifier: Apache-2.0
// One way to call the library's exports by the name of their Java method,
// whether the program links the library (linked_exports.h) or binds the
// exports at run time as a JVM does (the JNI harness).
#pragma once

#include <jni.h>

#include <string_view>

namespace testsupport {

using OneString = jstring(JNICALL*)(JNIEnv*, jclass, jstring);
using TwoStrings = jstring(JNICALL*)(JNIEnv*, jclass, jstring, jstring);

/// Where the native methods of com.xel.runtime.XelJNIRunTime are.
struct Exports {
    OneString getOutFileName;
    OneString getV5OutFileName;
    TwoStrings updateNameOfV5File;
};

/// The Java names of the three methods, in the order of Exports.
inline constexpr std::string_view kMethods[] = {"getOutFileName", "getV5OutFileName", "updateNameOfV5File"};

/// Calls `method` as the JVM calls a static native method, with no class
/// object; `second` goes to updateNameOfV5File only. Throws
/// std::invalid_argument for a name that is none of the three.
jstring callExport(const Exports& exports, std::string_view method, JNIEnv* env, jstring first,
                   jstring second = nullptr);

}  // namespace testsupport
