// SPDX-License-Identifier: Apache-2.0
#include "minimal_jni.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xelbench {
namespace {

// It aborts before returning, so how many arguments the caller pushed does
// not matter.
[[noreturn]] void forbiddenJniCall() {
    std::fputs("minimal JNI: the library called a JNI function other than the three it may use\n", stderr);
    std::abort();
}

}  // namespace

MinimalJni::MinimalJni() : holder_{{&table_}, this} {
    void (*trap)() = forbiddenJniCall;
    auto* slots = reinterpret_cast<void**>(&table_);
    for (std::size_t i = 0; i < sizeof table_ / sizeof(void*); ++i) std::memcpy(&slots[i], &trap, sizeof trap);
    table_.NewStringUTF = newStringUtf;
    table_.GetStringUTFChars = getStringUtfChars;
    table_.ReleaseStringUTFChars = releaseStringUtfChars;
    result_.assign(4095, '\0');  // results of the usual lengths never allocate
}

jstring MinimalJni::newString(std::string_view modifiedUtf8) {
    strings_.emplace_back(modifiedUtf8);
    return reinterpret_cast<jstring>(&strings_.back());
}

std::string MinimalJni::bytesOf(jstring s) const {
    if (s == nullptr) return "(null)";
    return reinterpret_cast<const std::string*>(s)->c_str();
}

// Modified UTF-8 holds no zero byte, so a result ends at its first one and
// the slot keeps its size; only a result longer than the slot reallocates.
jstring JNICALL MinimalJni::newStringUtf(JNIEnv* env, const char* bytes) {
    std::string& slot = of(env).result_;
    const std::size_t size = std::strlen(bytes);
    if (size < slot.size()) {
        std::memcpy(slot.data(), bytes, size + 1);
    } else {
        slot.assign(bytes, size);
    }
    return reinterpret_cast<jstring>(&slot);
}

const char* JNICALL MinimalJni::getStringUtfChars(JNIEnv*, jstring s, jboolean* isCopy) {
    if (isCopy != nullptr) *isCopy = JNI_FALSE;
    return reinterpret_cast<const std::string*>(s)->c_str();
}

void JNICALL MinimalJni::releaseStringUtfChars(JNIEnv*, jstring, const char*) {}

}  // namespace xelbench
