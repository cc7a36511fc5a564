// SPDX-License-Identifier: Apache-2.0
// JavaFileLookup on a POSIX system (java_file_lookup.h says what it answers):
// java.io names a file by the bytes the JVM spells its normalised path in,
// so the lookup holds the call's JNIEnv and what the JVM last spelled.
#pragma once

#include <jni.h>
#include <limits.h>
#include <sys/stat.h>

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

#include "mutf8.h"

namespace xel {

// lstat, not stat: a dangling symbolic link still occupies the name, and
// writing through it would create a file somewhere else.
inline bool somethingAt(const char* path) {
    struct stat status;
    return ::lstat(path, &status) == 0;
}

// Whether java.io opens the file named by `bytes` as they stand: plain ASCII,
// which every encoding a JVM names files in spells as it stands, and as
// java.io normalises it for lstat. The kernel reads a run of '/' as one, so
// of that normalisation only a last '/' dropped changes what lstat finds,
// and runs collapsed in a path the kernel would refuse as too long.
inline bool opensAsItStands(std::string_view bytes) {
    return isPlainAscii(bytes) && (bytes.empty() || bytes.back() != '/') && bytes.size() < PATH_MAX;
}

class JavaFileLookup {
public:
    JavaFileLookup(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage)
        : env_(env), normal_(storage), spelled_(storage), spelledStart_(storage) {}

    // Most names open as they stand, which the search inlines.
    bool operator()(std::string_view javaString) {
        return opensAsItStands(javaString) ? somethingAt(javaString.data()) : lookUp(javaString);
    }

    class Numbered;
    Numbered numbered(std::string_view head);

private:
    // What java.io hands the kernel for a Java string.
    enum class Opening {
        kAsItStands,  // its bytes, as they stand
        kNormal,      // normal_: its bytes, normalised where they were not
        kSpelled,     // spelled_: those as the JVM spells them
        kNoFile,      // nothing: no file can be there
    };
    Opening open(std::string_view javaString);
    bool lookUp(std::string_view javaString);
    void spell(std::string_view path);

    JNIEnv* env_;
    std::pmr::string normal_;         // a path as java.io normalises it,
    std::pmr::string spelled_;        // as the JVM spells it,
    std::pmr::string spelledStart_;   // the start of it the JVM spelled,
    std::size_t spellingLength_ = 0;  // and that spelling's length in spelled_
};

// The lookup of a search's numbered candidates: what the head they share
// opens as was worked out once, and each candidate's tail, ASCII without a
// '/', follows it as it stands, whatever the encoding and the normalisation.
// The search inlines the usual case, a head that opens as it stands, so
// that little stands between it and the system call.
class JavaFileLookup::Numbered {
public:
    bool operator()(std::string_view candidate) {
        // A tail may make the candidate too long for the kernel where the
        // head's runs of '/' stand; java.io collapses them.
        if (opening_ == Opening::kAsItStands && candidate.size() < PATH_MAX) return somethingAt(candidate.data());
        return lookUp(candidate);
    }

private:
    friend class JavaFileLookup;
    Numbered(JavaFileLookup& lookup, Opening opening, std::size_t head, std::pmr::string& opened)
        : lookup_(lookup), opening_(opening), head_(head), opened_(opened), openedHead_(opened.size()) {}

    bool lookUp(std::string_view candidate);

    JavaFileLookup& lookup_;
    Opening opening_;
    std::size_t head_;          // the head's length in each candidate,
    std::pmr::string& opened_;  // and as it opens, normalised or spelled
    std::size_t openedHead_;
};

}  // namespace xel
