#include "workload.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "exports.h"

namespace fs = std::filesystem;

namespace xelbench {

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "xel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    folder_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void ScratchFolder::touch(const std::string& name) const {
    std::ofstream file(folder_ / name, std::ios::binary);
    if (!file.put('x')) throw std::runtime_error("cannot create " + name);
}

void ScratchFolder::writePart(const std::string& name, int instances) const {
    std::ofstream file(folder_ / name, std::ios::binary);
    for (int i = 0; i < instances; ++i) file << "instance bearing-" << i << '\n';
    if (!file) throw std::runtime_error("cannot write " + name);
}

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

// The export bound once, not looked up by name on every call, which would be
// timed with it.
jstring Workload::call(JNIEnv* env, jstring input, jstring outDir) const {
    if (export_ == Export::V5OutFileName)
        return Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(env, nullptr, input);
    return Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(env, nullptr, input, outDir);
}

}  // namespace xelbench
