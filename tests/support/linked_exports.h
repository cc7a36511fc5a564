// SPDX-License-Identifier: Apache-2.0
// callExport for programs that link libXelJNI (they get exports.h from it).
#pragma once

#include "call_export.h"
#include "exports.h"

namespace testsupport {

inline const Exports kLinkedExports = {
    Java_com_xel_runtime_XelJNIRunTime_getOutFileName,
    Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName,
    Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File,
};

inline jstring callExport(std::string_view method, JNIEnv* env, jstring first, jstring second = nullptr) {
    return callExport(kLinkedExports, method, env, first, second);
}

}  // namespace testsupport
