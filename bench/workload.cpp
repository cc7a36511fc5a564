#include "workload.h"

#include <unistd.h>

#include <system_error>

#include "linked_exports.h"

namespace xelbench {

Workload::Workload(Export e, std::string_view stem, int k) : export_(e) {
    std::string base;
    std::string extension;
    switch (e) {
        case Export::V5OutFileName:
            input_ = std::string(stem) + ".CATPart";
            base = std::string(stem) + "_CATPart";
            extension = ".prt";
            break;
        case Export::UpdateNameOfV5File:
            input_ = "in\\" + std::string(stem) + ".prt";
            outDir_ = "out";
            base = outDir_ + "\\" + std::string(stem);
            extension = ".CATProduct";
            scratch_.writePart(input_, 1);
            break;
    }
    candidates_.push_back(base + extension);
    for (int n = 1; n <= k; ++n) candidates_.push_back(base + '-' + std::to_string(n) + extension);
    for (int n = 0; n < k; ++n) scratch_.touch(candidates_[n]);
}

void Workload::enter() const {
    if (::chdir(scratch_.folder().c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot enter " + scratch_.folder().string());
}

// The export taken from the support layer's table rather than called by its
// name: a lookup by name on every call would be timed with it.
jstring Workload::call(JNIEnv* env, jstring input, jstring outDir) const {
    if (export_ == Export::V5OutFileName) return testsupport::kLinkedExports.getV5OutFileName(env, nullptr, input);
    return testsupport::kLinkedExports.updateNameOfV5File(env, nullptr, input, outDir);
}

}  // namespace xelbench
