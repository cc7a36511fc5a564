// SPDX-License-Identifier: Apache-2.0
// JavaFileLookup on Windows (java_file_lookup.h says what it answers): Java
// opens a file by its String's UTF-16 units, which the lookup decodes,
// normalises and resolves to a full path as the wide API takes it.
#pragma once

#include <jni.h>

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

class JavaFileLookup {
public:
    JavaFileLookup(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage);

    bool operator()(std::string_view javaString);

    class Numbered;
    Numbered numbered(std::string_view head);

private:
    // What a Java string's bytes read as.
    enum class Reading {
        kPath,    // normal_: its units, normalised as java.io does
        kNoFile,  // nothing: no file can be there
        kTaken,   // bytes no JVM sends: no one can say which file they mean
    };
    Reading read(std::string_view javaString);
    bool somethingAtNormal();

    std::pmr::wstring units_;   // a Java string's UTF-16 units,
    std::pmr::wstring normal_;  // normalised,
    std::pmr::wstring full_;    // as a full path,
    std::pmr::wstring asked_;   // what the API is asked about,
    std::pmr::wstring long_;    // and a full path in the long form
};

// The lookup of a search's numbered candidates: their head is read,
// normalised and resolved to a full path once, and each candidate's tail,
// ASCII without a separator, follows it in each form.
class JavaFileLookup::Numbered {
public:
    bool operator()(std::string_view candidate);

private:
    friend class JavaFileLookup;
    enum class How {
        kAfterHead,  // the head's forms, each with the tail after it
        kEachAlone,  // each candidate read and resolved as any name
        kNoFile,
        kTaken,
    };
    Numbered(JavaFileLookup& lookup, How how, std::size_t head);

    JavaFileLookup& lookup_;
    How how_;
    std::size_t head_;        // the head's length in each candidate,
    std::size_t normalHead_;  // normalised (in lookup_.normal_),
    std::size_t fullHead_;    // as a full path (in lookup_.full_),
    std::size_t longHead_;    // and that in the long form (in lookup_.long_)
};

}  // namespace xel
