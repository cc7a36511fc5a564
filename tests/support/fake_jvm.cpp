// SPDX-License-Identifier: Apache-2.0
#include "fake_jvm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>

#include "allocations.h"
#include "modified_utf8.h"

namespace fakejvm {
namespace {

// A JVM sets the process's locale as it starts, and takes its file-name
// encoding from it. This one spells file names as java.io does on a UTF-8
// system unless told otherwise, so a program playing it starts in C.UTF-8;
// one that plays another locale sets it itself.
[[maybe_unused]] const bool kStartedUnderUtf8 = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;

constexpr std::size_t kSlots = sizeof(JNINativeInterface_) / sizeof(void*);

// The classes the library may look up, each with a handle of its own; any
// other it has no business with.
constexpr const char* kClasses[] = {"java/lang/System", "java/lang/OutOfMemoryError", "java/lang/UnsatisfiedLinkError",
                                    "com/xel/runtime/OutputFiles"};
constexpr std::size_t kSystem = 0;
constexpr std::size_t kOutputFiles = 3;
char classHandles[std::size(kClasses)];

jclass classHandle(std::size_t index) { return reinterpret_cast<jclass>(&classHandles[index]); }

std::size_t classIndex(jclass type) {
    const auto* handle = reinterpret_cast<const char*>(type);
    if (handle < classHandles || handle >= classHandles + std::size(classHandles)) {
        std::fputs("fake JVM: a class it did not hand out\n", stderr);
        std::abort();
    }
    return static_cast<std::size_t>(handle - classHandles);
}

// The methods the library may call: System.exit and OutputFiles.noFreeName.
char methodHandles[2];
const jmethodID kSystemExit = reinterpret_cast<jmethodID>(&methodHandles[0]);
const jmethodID kNoFreeName = reinterpret_cast<jmethodID>(&methodHandles[1]);

// Every slot but four leads to one of these, each knowing its own number.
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

// A JVM's functions take no null where a string is due; the library must
// never hand one.
void refuseNull(const void* given, const char* call) {
    if (given != nullptr) return;
    std::fprintf(stderr, "fake JVM: %s given null\n", call);
    std::abort();
}

// Hands out a heap copy of `text`, as a JVM hands out characters, and keeps
// it among `outstanding` until it is given back.
const char* handOut(const std::string& text, std::vector<const char*>& outstanding, jboolean* isCopy) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    if (isCopy != nullptr) *isCopy = JNI_TRUE;
    outstanding.push_back(copy);
    return copy;
}

// Frees what handOut gave; aborts, naming `call`, for anything else.
void takeBack(const char* copy, std::vector<const char*>& outstanding, const char* call) {
    const auto it = std::find(outstanding.begin(), outstanding.end(), copy);
    if (it == outstanding.end()) {
        std::fprintf(stderr, "fake JVM: %s of what it did not hand out, or given back twice\n", call);
        std::abort();
    }
    outstanding.erase(it);
    std::free(const_cast<char*>(copy));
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

FakeJvm::FakeJvm(FileNames fileNames) : holder_{{&table_}, this}, fileNames_(fileNames) {
    fillWithTraps(reinterpret_cast<void**>(&table_), std::make_index_sequence<kSlots>());
    table_.NewStringUTF = newStringUtf;
    table_.GetStringUTFChars = getStringUtfChars;
    table_.ReleaseStringUTFChars = releaseStringUtfChars;
    table_.DeleteLocalRef = deleteLocalRef;
    table_.FindClass = findClass;
    table_.GetStaticMethodID = getStaticMethodId;
    table_.CallStaticObjectMethodA = callStaticObjectMethodA;
    table_.CallStaticVoidMethodA = callStaticVoidMethodA;
    table_.Throw = throwException;
    table_.ThrowNew = throwNew;
    table_.ExceptionCheck = exceptionCheck;
    table_.ExceptionClear = exceptionClear;
}

FakeJvm::~FakeJvm() {
    for (const char* chars : outstanding_) std::free(const_cast<char*>(chars));
    for (const char* spelled : outstandingSpellings_) std::free(const_cast<char*>(spelled));
}

JNIEnv* FakeJvm::env() { return &holder_.env; }

FakeJvm& FakeJvm::of(JNIEnv* env) { return *reinterpret_cast<Holder*>(env)->self; }

FakeJvm& FakeJvm::entered(JNIEnv* env, const char* call) {
    FakeJvm& jvm = of(env);
    if (jvm.pending_) {
        std::fprintf(stderr, "fake JVM: %s called with %s pending\n", call, jvm.pending_->className.c_str());
        std::abort();
    }
    jvm.record(call);
    return jvm;
}

void FakeJvm::raise(const char* className, std::string message) {
    pending_ = JavaException{className, std::move(message)};
}

template <typename Reference>
Reference FakeJvm::handOutReference(Reference reference) {
    undeleted_.push_back(reference);
    ++referencesMade_;
    return reference;
}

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

void FakeJvm::clearStrings() {
    strings_.clear();
    undeleted_.clear();
}

void FakeJvm::record(const char* call) const {
    if (log_.empty()) return;
    if (std::FILE* f = std::fopen(log_.c_str(), "ab")) {
        std::fprintf(f, "%s\n", call);
        std::fclose(f);
    }
}

jstring JNICALL FakeJvm::newStringUtf(JNIEnv* env, const char* bytes) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "NewStringUTF");
    refuseNull(bytes, "NewStringUTF");
    if (jvm.failNewString_) {
        jvm.raise("java/lang/OutOfMemoryError", "");
        return nullptr;
    }
    ++jvm.stringsCreated_;
    return jvm.handOutReference(jvm.newString(bytes));
}

const char* JNICALL FakeJvm::getStringUtfChars(JNIEnv* env, jstring s, jboolean* isCopy) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "GetStringUTFChars");
    refuseNull(s, "GetStringUTFChars");
    if (jvm.failGetChars_) {
        jvm.raise("java/lang/OutOfMemoryError", "");
        return nullptr;
    }
    const char* chars = handOut(*reinterpret_cast<const std::string*>(s), jvm.outstanding_, isCopy);
    if (chars != nullptr) ++jvm.charsTaken_;
    return chars;
}

void JNICALL FakeJvm::releaseStringUtfChars(JNIEnv* env, jstring, const char* chars) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = of(env);
    takeBack(chars, jvm.outstanding_, "ReleaseStringUTFChars");
    jvm.record("ReleaseStringUTFChars");
    ++jvm.charsReleased_;
}

void JNICALL FakeJvm::deleteLocalRef(JNIEnv* env, jobject reference) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = of(env);
    // The reference just made is the one usually deleted, so the search
    // starts from the newest.
    const auto it = std::find(jvm.undeleted_.rbegin(), jvm.undeleted_.rend(), reference);
    if (it == jvm.undeleted_.rend()) {
        std::fputs("fake JVM: DeleteLocalRef of a reference the library did not make, or deleted twice\n", stderr);
        std::abort();
    }
    jvm.record("DeleteLocalRef");
    jvm.undeleted_.erase(std::next(it).base());
    ++jvm.referencesDeleted_;
}

const char* JNICALL FakeJvm::spellFileName(JNIEnv* env, jstring s, jboolean* isCopy) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "JNU_GetStringPlatformChars");
    refuseNull(s, "JNU_GetStringPlatformChars");
    if (jvm.failSpelling_) {
        if (jvm.spellingThrows_) jvm.raise("java/lang/OutOfMemoryError", "");
        return nullptr;
    }
    // The library hands over only strings a JVM could hold. The room the
    // spelling is made in is kept, so that a benchmark through this JVM
    // weighs the library more than the stand-in.
    if (!decodeModifiedUtf8(*reinterpret_cast<const std::string*>(s), jvm.units_)) {
        std::fputs("fake JVM: JNU_GetStringPlatformChars of bytes no JVM could hold\n", stderr);
        std::abort();
    }
    if (jvm.fileNames_ == FileNames::kLatin1) {
        javaIoLatin1FileName(jvm.units_, jvm.spelled_);
    } else {
        javaIoFileName(jvm.units_, jvm.spelled_);
    }
    const char* bytes = handOut(jvm.spelled_, jvm.outstandingSpellings_, isCopy);
    if (bytes != nullptr) ++jvm.namesSpelled_;
    return bytes;
}

void JNICALL FakeJvm::releaseFileName(JNIEnv* env, jstring, const char* spelled) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = of(env);
    takeBack(spelled, jvm.outstandingSpellings_, "JNU_ReleaseStringPlatformChars");
    jvm.record("JNU_ReleaseStringPlatformChars");
    ++jvm.spellingsReleased_;
}

jclass JNICALL FakeJvm::findClass(JNIEnv* env, const char* name) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "FindClass");
    refuseNull(name, "FindClass");
    for (std::size_t i = 0; i < std::size(kClasses); ++i) {
        if (std::strcmp(name, kClasses[i]) != 0) continue;
        if (i == kOutputFiles && jvm.outputFiles_ == OutputFilesClass::kAbsent) break;
        return jvm.handOutReference(classHandle(i));
    }
    if (std::strcmp(name, kClasses[kOutputFiles]) != 0) {
        std::fprintf(stderr, "fake JVM: FindClass of %s, which the library has no business with\n", name);
        std::abort();
    }
    jvm.raise("java/lang/NoClassDefFoundError", name);
    return nullptr;
}

jmethodID JNICALL FakeJvm::getStaticMethodId(JNIEnv* env, jclass type, const char* name, const char* signature) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "GetStaticMethodID");
    const std::size_t index = classIndex(type);
    const std::string_view method(name), types(signature);
    if (index == kSystem && method == "exit" && types == "(I)V") return kSystemExit;
    if (index == kOutputFiles && method == "noFreeName" &&
        types == "(Ljava/lang/String;)Lcom/xel/runtime/NoFreeNameException;")
        return kNoFreeName;
    jvm.raise("java/lang/NoSuchMethodError", std::string(name) + signature);
    return nullptr;
}

jobject JNICALL FakeJvm::callStaticObjectMethodA(JNIEnv* env, jclass type, jmethodID method, const jvalue* args) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "OutputFiles.noFreeName");
    if (classIndex(type) != kOutputFiles || method != kNoFreeName) {
        std::fputs("fake JVM: CallStaticObjectMethodA of a method the library has no business with\n", stderr);
        std::abort();
    }
    refuseNull(args[0].l, "OutputFiles.noFreeName");
    if (jvm.outputFiles_ != OutputFilesClass::kCreating) return nullptr;
    jvm.exceptions_.push_back(std::make_unique<JavaException>(
        JavaException{"com/xel/runtime/NoFreeNameException", *reinterpret_cast<const std::string*>(args[0].l)}));
    return jvm.handOutReference(reinterpret_cast<jobject>(jvm.exceptions_.back().get()));
}

void JNICALL FakeJvm::callStaticVoidMethodA(JNIEnv* env, jclass type, jmethodID method, const jvalue* args) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "System.exit");
    if (classIndex(type) != kSystem || method != kSystemExit) {
        std::fputs("fake JVM: CallStaticVoidMethodA of a method the library has no business with\n", stderr);
        std::abort();
    }
    if (jvm.exit_ == SystemExit::kVetoed) {
        jvm.raise("java/lang/SecurityException", "exit vetoed");
        return;
    }
    // As a JVM's: the first caller runs the hooks and ends the process, and
    // holds every later one until it has.
    static std::atomic<bool> exiting{false};
    if (exiting.exchange(true)) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    std::fputs(kShutdownHooksRun, stdout);
    std::fflush(stdout);
    std::exit(args[0].i);
}

jint JNICALL FakeJvm::throwException(JNIEnv* env, jthrowable exception) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "Throw");
    const auto it = std::find_if(jvm.exceptions_.begin(), jvm.exceptions_.end(), [&](const auto& made) {
        return reinterpret_cast<jthrowable>(made.get()) == exception;
    });
    if (it == jvm.exceptions_.end()) {
        std::fputs("fake JVM: Throw of an exception it did not make\n", stderr);
        std::abort();
    }
    jvm.pending_ = **it;
    return 0;
}

jint JNICALL FakeJvm::throwNew(JNIEnv* env, jclass type, const char* message) {
    const testsupport::NotOurs jvmAllocations;
    FakeJvm& jvm = entered(env, "ThrowNew");
    refuseNull(message, "ThrowNew");
    jvm.raise(kClasses[classIndex(type)], message);
    return 0;
}

jboolean JNICALL FakeJvm::exceptionCheck(JNIEnv* env) {
    FakeJvm& jvm = of(env);
    return jvm.pending_ ? JNI_TRUE : JNI_FALSE;
}

void JNICALL FakeJvm::exceptionClear(JNIEnv* env) {
    FakeJvm& jvm = of(env);
    jvm.record("ExceptionClear");
    jvm.pending_.reset();
}

}  // namespace fakejvm
