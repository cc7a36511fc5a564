#include "jstrings.h"

#include <cstring>

#include "naming.h"

namespace xel {

bool takeString(JNIEnv* env, jstring s, std::string& out) {
    if (s == nullptr) return false;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (chars == nullptr) return false;
    // Released before anything else can fail, the copy's allocation included.
    struct Release {
        JNIEnv* env;
        jstring s;
        const char* chars;
        ~Release() { env->ReleaseStringUTFChars(s, chars); }
    } release{env, s, chars};
    const std::size_t length = std::strlen(chars);
    out.reserve(length + kRoomToGrow);
    out.assign(chars, length);
    return true;
}

jstring giveString(JNIEnv* env, const std::string& name) { return env->NewStringUTF(name.c_str()); }

}  // namespace xel
