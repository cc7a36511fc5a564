// SPDX-License-Identifier: Apache-2.0
// JavaFileLookup on a POSIX system (java_file_lookup.h says what it answers):
// java.io names a file by the bytes the JVM spells its normalised path in,
// so the lookup holds the call's JNIEnv and what the JVM last spelled.
#pragma once

#include <jni.h>

#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

class JavaFileLookup {
public:
    JavaFileLookup(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage);

    bool operator()(std::string_view javaString);

private:
    JNIEnv* env_;                   // the JVM spells names,
    std::pmr::string path_;         // the normalised path,
    std::pmr::string head_;         // the head last spelled,
    std::pmr::string spelledHead_;  // that spelling,
    std::pmr::string asked_;        // and what lstat is asked about
};

}  // namespace xel
