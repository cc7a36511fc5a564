// SPDX-License-Identifier: Apache-2.0
// A stand-in for the JVM at the JNI boundary, for tests and fuzz targets that
// call the exports directly. It serves the three JNI functions the library is
// allowed to use and aborts on any other, naming its slot in the JNI function
// table. Character arrays it hands out are heap copies, so a read after
// release or a double release shows up under a sanitizer or valgrind, and are
// counted, so a leak shows up in a test. Its own allocations are never ours
// to fail (allocations.h): a JVM's functions do not throw into the library.
#pragma once

#include <jni.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fakejvm {

/// Java's encoding of a string for JNI: UTF-16 units written one by one, so
/// a 4-byte UTF-8 sequence becomes two 3-byte surrogate sequences and U+0000
/// becomes C0 80. Bytes that are not UTF-8 pass through unchanged.
std::string toModifiedUtf8(std::string_view utf8);

class FakeJvm {
public:
    FakeJvm();
    ~FakeJvm();
    FakeJvm(const FakeJvm&) = delete;
    FakeJvm& operator=(const FakeJvm&) = delete;

    JNIEnv* env();

    /// A Java string whose GetStringUTFChars bytes are exactly `modifiedUtf8`.
    jstring newString(std::string_view modifiedUtf8);

    /// newString of the bytes, or a null jstring for nullopt.
    jstring string(const std::optional<std::string>& modifiedUtf8);

    /// The bytes of a string the library returned; nullopt for null.
    std::optional<std::string> bytesOf(jstring s) const;

    /// From now on GetStringUTFChars fails as a JVM out of memory does.
    void failGetStringUTFChars(bool fail) { failGetChars_ = fail; }

    int charsTaken() const { return charsTaken_; }
    int charsReleased() const { return charsReleased_; }
    int stringsCreated() const { return stringsCreated_; }

    /// Appends the name of every JNI call to this file, one a line, so a test
    /// can see it in order with what another library logs to the same file.
    void recordCallsTo(std::string path) { log_ = std::move(path); }

    /// Forgets every string made so far, so a long run keeps flat memory.
    void clearStrings();

private:
    struct Holder {
        JNIEnv_ env;
        FakeJvm* self;
    };

    static FakeJvm& of(JNIEnv* env);
    void record(const char* call) const;
    static jstring JNICALL newStringUtf(JNIEnv* env, const char* bytes);
    static const char* JNICALL getStringUtfChars(JNIEnv* env, jstring s, jboolean* isCopy);
    static void JNICALL releaseStringUtfChars(JNIEnv* env, jstring s, const char* chars);

    JNINativeInterface_ table_;
    Holder holder_;
    std::vector<std::unique_ptr<std::string>> strings_;
    std::vector<const char*> outstanding_;
    std::string log_;
    bool failGetChars_ = false;
    int charsTaken_ = 0;
    int charsReleased_ = 0;
    int stringsCreated_ = 0;
};

}  // namespace fakejvm
