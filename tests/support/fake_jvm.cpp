// SPDX-License-Identifier: Apache-2.0
#include "fake_jvm.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "allocations.h"
#include "modified_utf8.h"

namespace fakejvm {
namespace {

// A JVM sets the process's locale as it starts, and the library spells file
// names for the locale in force. The tests make their names as java.io
// spells them on a UTF-8 system, so a program playing the JVM starts in
// C.UTF-8.
[[maybe_unused]] const bool kStartedUnderUtf8 = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;

constexpr std::size_t kSlots = sizeof(JNINativeInterface_) / sizeof(void*);

// Every slot but three leads to one of these, each knowing its own number.
// It aborts before returning, so how many arguments the caller pushed and
// who pops them does not matter.
template <std::size_t Slot>
[[noreturn]] void forbiddenJniCall() {
    std::fprintf(stderr, "fake JVM: the library called slot %zu of the JNI function table, which it must not use\n",
                 Slot);
    std::abort();
}

template <std::size_t... Slots>
void fillWithTraps(void** slots, std::index_sequence<Slots...>) {
    const auto put = [slots](std::size_t slot, void (*trap)()) { std::memcpy(&slots[slot], &trap, sizeof trap); };
    (put(Slots, forbiddenJniCall<Slots>), ...);
}

// The character a 4-byte UTF-8 sequence at p spells; 0 when none starts there.
char32_t fourByteCharacterAt(const unsigned char* p, const unsigned char* end) {
    if ((p[0] & 0xF8) != 0xF0 || end - p < 4) return 0;
    for (int i = 1; i < 4; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    const char32_t code = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    return code >= 0x10000 && code <= 0x10FFFF ? code : 0;
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const char32_t code = fourByteCharacterAt(p, end);
        if (*p == 0) {
            appendModifiedUtf8Unit(out, 0);
            ++p;
        } else if (code != 0) {
            appendModifiedUtf8Unit(out, 0xD800 + ((code - 0x10000) >> 10));
            appendModifiedUtf8Unit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            p += 4;
        } else {
            out += static_cast<char>(*p++);
        }
    }
    return out;
}

FakeJvm::FakeJvm() : holder_{{&table_}, this} {
    fillWithTraps(reinterpret_cast<void**>(&table_), std::make_index_sequence<kSlots>());
    table_.NewStringUTF = newStringUtf;
    table_.GetStringUTFChars = getStringUtfChars;
    table_.ReleaseStringUTFChars = releaseStringUtfChars;
}

FakeJvm::~FakeJvm() {
    for (const char* chars : outstanding_) std::free(const_cast<char*>(chars));
}

JNIEnv* FakeJvm::env() { return &holder_.env; }

FakeJvm& FakeJvm::of(JNIEnv* env) { return *reinterpret_cast<Holder*>(env)->self; }

jstring FakeJvm::newString(std::string_view modifiedUtf8) {
    strings_.push_back(std::make_unique<std::string>(modifiedUtf8));
    return reinterpret_cast<jstring>(strings_.back().get());
}

jstring FakeJvm::string(const std::optional<std::string>& modifiedUtf8) {
    return modifiedUtf8 ? newString(*modifiedUtf8) : nullptr;
}

std::optional<std::string> FakeJvm::bytesOf(jstring s) const {
    if (s == nullptr) return std::nullopt;
    return *reinterpret_cast<const std::string*>(s);
}

void FakeJvm::clearStrings() { strings_.clear(); }

void FakeJvm::record(const char* call) const {
    if (log_.empty()) return;
    if (std::FILE* f = std::fopen(log_.c_str(), "ab")) {
        std::fprintf(f, "%s\n", call);
        std::fclose(f);
    }
}

jstring JNICALL FakeJvm::newStringUtf(JNIEnv* env, const char* bytes) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = of(env);
    if (bytes == nullptr) {
        std::fputs("fake JVM: NewStringUTF given null\n", stderr);
        std::abort();
    }
    jvm.record("NewStringUTF");
    ++jvm.stringsCreated_;
    return jvm.newString(bytes);
}

const char* JNICALL FakeJvm::getStringUtfChars(JNIEnv* env, jstring s, jboolean* isCopy) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = of(env);
    if (s == nullptr) {
        std::fputs("fake JVM: GetStringUTFChars given null\n", stderr);
        std::abort();
    }
    jvm.record("GetStringUTFChars");
    if (jvm.failGetChars_) return nullptr;
    const std::string& text = *reinterpret_cast<const std::string*>(s);
    char* chars = static_cast<char*>(std::malloc(text.size() + 1));
    if (chars == nullptr) return nullptr;
    std::memcpy(chars, text.c_str(), text.size() + 1);
    if (isCopy != nullptr) *isCopy = JNI_TRUE;
    jvm.outstanding_.push_back(chars);
    ++jvm.charsTaken_;
    return chars;
}

void JNICALL FakeJvm::releaseStringUtfChars(JNIEnv* env, jstring, const char* chars) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = of(env);
    auto it = std::find(jvm.outstanding_.begin(), jvm.outstanding_.end(), chars);
    if (it == jvm.outstanding_.end()) {
        std::fputs("fake JVM: ReleaseStringUTFChars of characters not taken, or released twice\n", stderr);
        std::abort();
    }
    jvm.record("ReleaseStringUTFChars");
    jvm.outstanding_.erase(it);
    std::free(const_cast<char*>(chars));
    ++jvm.charsReleased_;
}

}  // namespace fakejvm
