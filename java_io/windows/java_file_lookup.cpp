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

// The full path of `path` in `full`, in one call unless the full path is
// longer than the room first offered; false when there is none (the empty
// name, among others).
bool makeFullPath(const std::pmr::wstring& path, std::pmr::wstring& full) {
    const std::size_t room = path.size() + MAX_PATH;
    full.resize(full.capacity() > room ? full.capacity() : room);
    DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {  // too little room: what it needs, its terminating zero included
        full.resize(length);
        length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length >= full.size()) return false;
    }
    if (length == 0) return false;
    full.resize(length);
    return true;
}

bool somethingAt(const wchar_t* path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// Windows names files without the JVM's help.
JavaFileLookup::JavaFileLookup(JNIEnv*, std::pmr::polymorphic_allocator<char> storage)
    : units_(storage), normal_(storage), full_(storage), asked_(storage), long_(storage) {}

bool JavaFileLookup::operator()(std::string_view javaString) {
    switch (read(javaString)) {
        case Reading::kPath: return somethingAtNormal();
        case Reading::kNoFile: return false;
        case Reading::kTaken: break;
    }
    return true;
}

// The head of a search's numbered candidates ends in the separator before
// their number, and their tail holds no separator, no ':' and nothing past
// ASCII: java.io normalises a candidate to the head normalised and the tail.
// GetFullPathNameW resolves the current folder, '.' and '..' before a path's
// last component and leaves that as it stands, unless it ends in dots or
// spaces, which neither a head nor a candidate does, or begins with a
// device's name (NUL, COM1 ...) before a '.' of the head's own, which makes
// the full path of the head and of every candidate the device's, short of
// MAX_PATH alike. So a candidate's full path is the head's with the tail
// after it, or short as the head's is, and the API is asked what it would
// be asked for the candidate alone.
JavaFileLookup::Numbered JavaFileLookup::numbered(std::string_view head) {
    switch (read(head)) {
        case Reading::kPath: break;
        case Reading::kNoFile: return Numbered(*this, Numbered::How::kNoFile, 0);
        case Reading::kTaken: return Numbered(*this, Numbered::How::kTaken, 0);
    }
    // Every candidate is longer still.
    if (normal_.size() > kLongestWindowsPath) return Numbered(*this, Numbered::How::kNoFile, 0);
    // Should the head have no full path, each candidate is resolved alone.
    if (!makeFullPath(normal_, full_)) return Numbered(*this, Numbered::How::kEachAlone, 0);
    windowsLongPath(full_, long_);
    return Numbered(*this, Numbered::How::kAfterHead, head.size());
}

JavaFileLookup::Reading JavaFileLookup::read(std::string_view javaString) {
    // A zero byte would cut the path short and test some other file.
    if (std::memchr(javaString.data(), 0, javaString.size()) != nullptr) return Reading::kNoFile;
    units_.clear();
    bool holdsNul = false;
    const bool decoded = forEachModifiedUtf8Unit(javaString, [&](char16_t unit) {
        holdsNul = holdsNul || unit == 0;
        units_ += static_cast<wchar_t>(unit);
    });
    // No JVM hands out such bytes, so no Java program can have created a
    // file by them, nor can any decoding say which file they mean. Calling
    // them taken never hands out a name that may be in use; a numbered
    // candidate keeps the bytes before the name's last '.', so where those
    // do not decode the search ends with its exhaustion message.
    if (!decoded) return Reading::kTaken;
    // java.io refuses a path holding U+0000, so nothing is there.
    if (holdsNul) return Reading::kNoFile;
    normalizeWindowsPath(units_, normal_);
    return Reading::kPath;
}

bool JavaFileLookup::somethingAtNormal() {
    // Nothing can be under a longer path, and some implementations of the API
    // do not refuse one but wrap its length, and would answer for another name.
    if (normal_.size() > kLongestWindowsPath) return false;
    if (!makeFullPath(normal_, full_) || !windowsApiPath(normal_, full_, asked_)) return false;
    return somethingAt(asked_.c_str());
}

JavaFileLookup::Numbered::Numbered(JavaFileLookup& lookup, How how, std::size_t head)
    : lookup_(lookup), how_(how), head_(head), normalHead_(lookup.normal_.size()), fullHead_(lookup.full_.size()),
      longHead_(lookup.long_.size()) {}

bool JavaFileLookup::Numbered::operator()(std::string_view candidate) {
    switch (how_) {
        case How::kAfterHead: break;
        case How::kEachAlone: return lookup_(candidate);
        case How::kNoFile: return false;
        case How::kTaken: return true;
    }
    const std::string_view tail = candidate.substr(head_);
    if (normalHead_ + tail.size() > kLongestWindowsPath) return false;
    // As windowsApiPath() has it: the path as Java passes it short of
    // MAX_PATH, the long form of its full path past it.
    const bool plain = fullHead_ + tail.size() < kWindowsMaxPath;
    std::pmr::wstring& asked = plain ? lookup_.normal_ : lookup_.long_;
    asked.resize(plain ? normalHead_ : longHead_);
    for (const char byte : tail) asked += static_cast<wchar_t>(byte);
    return asked.size() <= kLongestWindowsPath && somethingAt(asked.c_str());
}

}  // namespace xel
