#include "lean_jvm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xelbench {
namespace {

[[noreturn]] void forbiddenJniCall() {
    std::fputs("lean JVM: the library called a JNI function it must not use\n", stderr);
    std::abort();
}

}  // namespace

LeanJvm::LeanJvm() : holder_{{&table_}, this} {
    void (*trap)() = forbiddenJniCall;
    auto* slots = reinterpret_cast<void**>(&table_);
    for (std::size_t i = 0; i < sizeof table_ / sizeof(void*); ++i) std::memcpy(&slots[i], &trap, sizeof trap);
    table_.NewStringUTF = newStringUtf;
    table_.GetStringUTFChars = getStringUtfChars;
    table_.ReleaseStringUTFChars = releaseStringUtfChars;
    result_.assign(4095, '\0');  // results of the usual lengths never allocate
}

jstring LeanJvm::newString(std::string_view modifiedUtf8) {
    return reinterpret_cast<jstring>(&strings_.emplace_back(modifiedUtf8));
}

std::string_view LeanJvm::bytesOf(jstring s) { return reinterpret_cast<const std::string*>(s)->c_str(); }

jstring JNICALL LeanJvm::newStringUtf(JNIEnv* env, const char* bytes) {
    // The slot keeps its size; the result ends at its zero byte, as modified
    // UTF-8 holds no other. Only a result longer than the slot reallocates.
    std::string& result = reinterpret_cast<Holder*>(env)->self->result_;
    const std::size_t size = std::strlen(bytes);
    if (size < result.size()) {
        std::memcpy(result.data(), bytes, size + 1);
    } else {
        result.assign(bytes, size);
    }
    return reinterpret_cast<jstring>(&result);
}

const char* JNICALL LeanJvm::getStringUtfChars(JNIEnv*, jstring s, jboolean* isCopy) {
    if (isCopy != nullptr) *isCopy = JNI_FALSE;
    return reinterpret_cast<const std::string*>(s)->c_str();
}

void JNICALL LeanJvm::releaseStringUtfChars(JNIEnv*, jstring, const char*) {}

}  // namespace xelbench
