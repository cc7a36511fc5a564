// SPDX-License-Identifier: Apache-2.0
#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "modified_utf8.h"
#include "platform.h"

namespace fs = std::filesystem;

namespace harness {
namespace {

fs::path spelled(const std::string& name) {
    const fs::path path = fakejvm::javaIoFileNameOf(name);
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    return path;
}

}  // namespace

const char* platformWord() { return "linux"; }

std::string mapDrive(const std::string& name) { return name; }

void* loadLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW: every symbol, the host library's included, is bound at load,
    // as the JVM's own System.load binds them.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = ::dlerror();
    return library;
}

void* findNativeMethod(void* library, const std::string& jniName, int) { return ::dlsym(library, jniName.c_str()); }

std::string absolute(const std::string& name) { return fs::absolute(name).string(); }

void makeFile(const std::string& name, const std::string& content) {
    if (!(std::ofstream(spelled(name), std::ios::binary) << content)) throw std::runtime_error("cannot create " + name);
}

void makeFolder(const std::string& name) { fs::create_directory(spelled(name)); }

void makeLink(const std::string& name, const std::string& target) { fs::create_symlink(target, spelled(name)); }

std::set<std::string> listTree(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_symlink() && entry.is_directory() && !fs::is_empty(entry.path())) continue;
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

std::string listedName(const std::string& name) { return fakejvm::javaIoFileNameOf(name); }

void clearTree(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

void enterFolder(const std::string& folder) {
    fs::create_directories(folder);
    fs::current_path(folder);
}

}  // namespace harness
