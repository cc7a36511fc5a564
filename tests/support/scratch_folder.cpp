// SPDX-License-Identifier: Apache-2.0
#include "scratch_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace testsupport {
namespace {

fs::path makeFreshFolder() {
#ifdef _WIN32
    // No mkdtemp here; create_directory makes the folder or reports that it
    // was there already, never both, so a name in use is passed over.
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = fs::temp_directory_path() / ("xel-" + std::to_string(seed()));
        if (fs::create_directory(folder)) return folder;
    }
    throw std::runtime_error("cannot make a fresh folder in " + fs::temp_directory_path().string());
#else
    std::string pattern = (fs::temp_directory_path() / "xel-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    return pattern;
#endif
}

// A test may have taken permissions away; removal needs them back.
void restorePermissions(const fs::path& folder) {
    std::error_code ignored;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

}  // namespace

ScratchFolder::ScratchFolder(Enter enter) : folder_(makeFreshFolder()) {
    if (enter == Enter::kYes) {
        previous_ = fs::current_path();
        fs::current_path(folder_);
        entered_ = true;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (entered_) fs::current_path(previous_, ignored);
    restorePermissions(folder_);
    fs::remove_all(folder_, ignored);
}

std::string ScratchFolder::path(const std::string& name) const { return folder_.u8string() + "/" + name; }

fs::path ScratchFolder::resolve(const std::string& name) const {
    const fs::path path = folder_ / fs::u8path(name);
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    return path;
}

void ScratchFolder::touch(const std::string& name) const {
    std::ofstream file(resolve(name), std::ios::binary);
    if (!file.put('x')) throw std::runtime_error("cannot create " + name);
}

void ScratchFolder::mkdir(const std::string& name) const {
    if (!fs::create_directory(resolve(name))) throw std::runtime_error("already there: " + name);
}

void ScratchFolder::link(const std::string& name, const std::string& target) const {
    fs::create_symlink(fs::u8path(target), resolve(name));
}

void ScratchFolder::writePart(const std::string& name, int instances) const {
    std::ofstream file(resolve(name), std::ios::binary);
    for (int i = 0; i < instances; ++i) file << "instance component" << i << "\n";
    if (!file) throw std::runtime_error("cannot write " + name);
}

void ScratchFolder::clear() const {
    restorePermissions(folder_);
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
}

}  // namespace testsupport
