// SPDX-License-Identifier: Apache-2.0
// JavaFileLookup on Windows (java_file_lookup.h says what it answers): Java
// opens a file by its String's UTF-16 units, which the lookup decodes,
// normalises and resolves to a full path as the wide API takes it.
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
    std::pmr::wstring units_;   // the String's UTF-16 units,
    std::pmr::wstring normal_;  // normalised,
    std::pmr::wstring full_;    // as a full path,
    std::pmr::wstring asked_;   // and what the API is asked about
};

}  // namespace xel
