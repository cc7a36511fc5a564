// SPDX-License-Identifier: Apache-2.0
// The existence test the search asks: is anything there under the file that
// java.io would open for this Java string? java.io normalises the path first
// (java_io_paths.h), then names the file as the platform wants it: on Windows
// by the String's UTF-16 units, on a POSIX system by the bytes the JVM spells
// them in. One implementation per platform.
#pragma once

#include <jni.h>

#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

/// Thrown by a JavaFileLookup that cannot tell which file Java would open for
/// a name: the JVM could not spell it (it ran out of memory, and its
/// exception is pending, if it raised one), or its libjava lacks a function
/// to spell it with, which `missingFunction` then names. The call then has
/// no name it may give back.
struct JvmCannotSpell {
    const char* missingFunction;  // null when the JVM itself failed
};

/// One search's existence test, made at the JNI boundary for the call's
/// JNIEnv: true when anything (a file, a folder, a link, dangling or not) is
/// there under the path java.io opens for the Java string whose modified
/// UTF-8 is `javaString`, whose bytes are followed by a zero (as every
/// candidate of findFreeName's is). A string holding U+0000 names nothing,
/// as java.io says of it. The scratch room it reuses from one candidate to
/// the next comes from `storage`.
///   "customer/"  -> is anything at customer
///   "g\xC3\xA9ar.prt" on POSIX -> is anything at the bytes the JVM spells g\u00E9ar.prt in
class JavaFileLookup {
public:
    JavaFileLookup(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage);

    bool operator()(std::string_view javaString);

private:
    // Each platform uses its own members alone.
    [[maybe_unused]] JNIEnv* env_;  // POSIX: the JVM spells names
    std::pmr::string path_;         // POSIX: the normalised path,
    std::pmr::string head_;         // the head last spelled,
    std::pmr::string spelledHead_;  // that spelling,
    std::pmr::string asked_;        // and what lstat is asked about
    std::pmr::wstring units_;       // Windows: the String's UTF-16 units,
    std::pmr::wstring normal_;      // normalised,
    std::pmr::wstring full_;        // as a full path,
    std::pmr::wstring wideAsked_;   // and what the API is asked about
};

}  // namespace xel
