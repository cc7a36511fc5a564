// The least a JVM could charge for the three JNI calls the exports make, so
// that a benchmark's ratio against the bare system calls shows the library's
// own cost and nothing of its stand-in: GetStringUTFChars hands out the
// string's own bytes, ReleaseStringUTFChars does nothing, and NewStringUTF
// copies into one slot that every result reuses. Every other slot aborts.
// Strings are modified UTF-8, which holds no zero byte: each ends at its first.
//
// The fake JVM of the tests is a checker (a heap copy per string taken, every
// release matched, every result kept) and would cost more than a real JVM's
// own calls in its place. This one checks nothing; it is for benchmarks only.
// It is to become a lean mode of that one fake JVM once the tests' support
// layer has a place for it.
#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <string_view>

namespace xelbench {

class LeanJvm {
public:
    LeanJvm();
    LeanJvm(const LeanJvm&) = delete;
    LeanJvm& operator=(const LeanJvm&) = delete;

    JNIEnv* env() { return &holder_.env; }

    /// A Java string whose GetStringUTFChars bytes are exactly `modifiedUtf8`;
    /// it lives as long as this JVM.
    jstring newString(std::string_view modifiedUtf8);

    /// The bytes of a string made here or returned by the library; a result
    /// holds only until the next NewStringUTF.
    static std::string_view bytesOf(jstring s);

private:
    struct Holder {
        JNIEnv_ env;
        LeanJvm* self;
    };

    static jstring JNICALL newStringUtf(JNIEnv* env, const char* bytes);
    static const char* JNICALL getStringUtfChars(JNIEnv* env, jstring s, jboolean* isCopy);
    static void JNICALL releaseStringUtfChars(JNIEnv* env, jstring s, const char* chars);

    JNINativeInterface_ table_;
    Holder holder_;
    std::deque<std::string> strings_;  // a deque never moves what it holds
    std::string result_;
};

}  // namespace xelbench
