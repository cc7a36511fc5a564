// SPDX-License-Identifier: Apache-2.0
// The floor lives here, apart from the loops that time it, so that the
// compiler cannot fold it into them: like the export, it is a call away.
#include "workload.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace xelbench {

Workload::Workload(std::string_view stem, std::string_view stemOnDisk, int k)
    : input_(std::string(stem) + ".CATPart"),
      expected_(std::string(stem) + "_CATPart" + (k == 0 ? "" : "-" + std::to_string(k)) + ".prt") {
    const std::string base = std::string(stemOnDisk) + "_CATPart";
    candidates_.push_back(base + ".prt");
    for (int n = 1; n <= k; ++n) candidates_.push_back(base + '-' + std::to_string(n) + ".prt");
    for (int n = 0; n < k; ++n) scratch_.touch(candidates_[n]);
    for (const std::string& name : candidates_) names_.push_back(name.c_str());
}

void Workload::enter() const {
    if (::chdir(scratch_.folder().c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot enter " + scratch_.folder().string());
}

jstring floor(JNIEnv* env, jstring input, const std::vector<const char*>& names) {
    const char* chars = env->GetStringUTFChars(input, nullptr);
    struct stat status;
    for (const char* name : names) ::lstat(name, &status);
    env->ReleaseStringUTFChars(input, chars);
    return env->NewStringUTF(names.back());
}

}  // namespace xelbench
