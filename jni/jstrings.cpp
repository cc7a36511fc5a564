// SPDX-License-Identifier: Apache-2.0
#include "jstrings.h"

#include <cstring>

namespace xel {

bool takeString(JNIEnv* env, jstring s, NameString& out) {
    if (s == nullptr) return false;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) return false;
    // The copy may fail for want of memory; the guard releases the characters
    // on that path too, once the copy is done or abandoned.
    struct Release {
        JNIEnv* env;
        jstring s;
        const char* chars;
        ~Release() { env->ReleaseStringUTFChars(s, chars); }
    } release{env, s, chars};
    assignName(out, std::string_view(chars, std::strlen(chars)));
    return true;
}

jstring giveString(JNIEnv* env, const NameString& name) { return env->NewStringUTF(name.c_str()); }

}  // namespace xel
