// SPDX-License-Identifier: Apache-2.0
// The JVM's side of a call at the least it could cost, so that what the
// benchmarks show is the library and not its stand-in: GetStringUTFChars
// hands out the string's own bytes, ReleaseStringUTFChars does nothing, and
// NewStringUTF copies the result into one slot that every result reuses (a
// JVM copies it too). Every other JNI function aborts: the library uses none.
#pragma once

#include <jni.h>

#include <deque>
#include <string>
#include <string_view>

namespace xelbench {

class MinimalJni {
public:
    MinimalJni();
    MinimalJni(const MinimalJni&) = delete;
    MinimalJni& operator=(const MinimalJni&) = delete;

    JNIEnv* env() { return &holder_.env; }

    /// A Java string whose GetStringUTFChars bytes are `modifiedUtf8`; it
    /// lives as long as this JNIEnv.
    jstring newString(std::string_view modifiedUtf8);

    /// The bytes of a result, valid until the next NewStringUTF.
    std::string bytesOf(jstring s) const;

private:
    static jstring JNICALL newStringUtf(JNIEnv* env, const char* bytes);
    static const char* JNICALL getStringUtfChars(JNIEnv* env, jstring s, jboolean* isCopy);
    static void JNICALL releaseStringUtfChars(JNIEnv* env, jstring s, const char* chars);

    struct Holder {
        JNIEnv_ env;  // first, so that the JNIEnv* the library is handed leads back here
        MinimalJni* self;
    };
    static MinimalJni& of(JNIEnv* env) { return *reinterpret_cast<Holder*>(env)->self; }

    JNINativeInterface_ table_;
    Holder holder_;
    std::deque<std::string> strings_;  // a deque never moves what it holds
    std::string result_;
};

}  // namespace xelbench
