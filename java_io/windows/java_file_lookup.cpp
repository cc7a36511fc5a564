// SPDX-License-Identifier: Apache-2.0
// Windows names files in UTF-16, and Java opens a file by handing its
// String's UTF-16 units to the wide API. The ANSI API would read JNI's bytes
// in the machine's code page and look up some other name for anything
// outside ASCII: a taken name would read as free and be overwritten.
#include <windows.h>

#include <cstring>

#include "java_file_lookup.h"
#include "java_io_paths.h"
#include "mutf8.h"

namespace xel {
namespace {

// The full path of `path` in `full`; false when there is none (the empty
// name, among others).
bool makeFullPath(const std::pmr::wstring& path, std::pmr::wstring& full) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    full.resize(needed);
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return false;
    full.resize(length);
    return true;
}

}  // namespace

// Windows names files without the JVM's help.
JavaFileLookup::JavaFileLookup(JNIEnv*, std::pmr::polymorphic_allocator<char> storage)
    : units_(storage), normal_(storage), full_(storage), asked_(storage) {}

bool JavaFileLookup::operator()(std::string_view javaString) {
    // A zero byte would cut the path short and test some other file.
    if (std::memchr(javaString.data(), 0, javaString.size()) != nullptr) return false;
    units_.clear();
    bool holdsNul = false;
    const bool decoded = forEachModifiedUtf8Unit(javaString, [&](char16_t unit) {
        holdsNul = holdsNul || unit == 0;
        units_ += static_cast<wchar_t>(unit);
    });
    // No JVM hands out such bytes, so no Java program can have created a
    // file by them, nor can any decoding say which file they mean. Calling
    // them taken never hands out a name that may be in use; every numbered
    // variant keeps the same bytes, so the search ends with its exhaustion
    // message.
    if (!decoded) return true;
    // java.io refuses a path holding U+0000, so nothing is there.
    if (holdsNul) return false;
    normalizeWindowsPath(units_, normal_);
    // Nothing can be under a longer path, and some implementations of the API
    // do not refuse one but wrap its length, and would answer for another name.
    if (normal_.size() > kLongestWindowsPath) return false;
    if (!makeFullPath(normal_, full_) || !windowsApiPath(normal_, full_, asked_)) return false;
    return ::GetFileAttributesW(asked_.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace xel
