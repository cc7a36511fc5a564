// SPDX-License-Identifier: Apache-2.0
#include "call_export.h"

#include <stdexcept>
#include <string>

namespace testsupport {

jstring callExport(const Exports& exports, std::string_view method, JNIEnv* env, jstring first, jstring second) {
    if (method == "getOutFileName") return exports.getOutFileName(env, nullptr, first);
    if (method == "getV5OutFileName") return exports.getV5OutFileName(env, nullptr, first);
    if (method == "updateNameOfV5File") return exports.updateNameOfV5File(env, nullptr, first, second);
    throw std::invalid_argument("no native method " + std::string(method));
}

}  // namespace testsupport
