#include "workload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "exports.h"

namespace fs = std::filesystem;

namespace xelbench {
namespace {

void touch(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
    ::close(fd);
}

}  // namespace

jstring callExport(Export e, JNIEnv* env, jstring first, jstring second) {
    switch (e) {
        case Export::V5OutFileName: return Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(env, nullptr, first);
        case Export::UpdateNameOfV5File:
            return Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(env, nullptr, first, second);
    }
    return nullptr;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "xel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

Workload::Workload(Export e, std::string_view stem, int k) : call_(e), taken_(k) {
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
            std::ofstream(fs::path(folder_.path()) / input_) << "instance bearing\n";
            break;
    }
    candidates_.push_back(base + extension);
    for (int n = 1; n <= k; ++n) candidates_.push_back(base + '-' + std::to_string(n) + extension);
    for (int n = 0; n < k; ++n) touch(fs::path(folder_.path()) / candidates_[n]);
}

void Workload::enter() const {
    if (::chdir(folder_.path().c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot enter " + folder_.path());
}

}  // namespace xelbench
