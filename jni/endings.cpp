// SPDX-License-Identifier: Apache-2.0
#include "endings.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace xel {
namespace {

// A local reference, deleted on every way out.
struct LocalReference {
    JNIEnv* env;
    jobject reference;
    ~LocalReference() {
        if (reference != nullptr) env->DeleteLocalRef(reference);
    }
};

void throwNew(JNIEnv* env, const char* className, const char* message) noexcept {
    if (env->ExceptionCheck()) return;
    // A class the JVM cannot find leaves its own exception pending.
    const LocalReference error{env, env->FindClass(className)};
    if (error.reference != nullptr) env->ThrowNew(static_cast<jclass>(error.reference), message);
}

// OutputFiles, which FindClass, called from a native method, looks up
// through the class loader of the class that declares the method; and its
// package-private method that answers for a call that comes from it (JNI
// calls it whatever its access).
constexpr char kOutputFiles[] = "com/xel/runtime/OutputFiles";
constexpr char kNoFreeName[] = "noFreeName";
constexpr char kNoFreeNameSignature[] = "(Ljava/lang/String;)Lcom/xel/runtime/NoFreeNameException;";

// Leaves pending what OutputFiles throws when the call comes from it, and
// says whether anything is pending. A converter's own copy of XelJNIRunTime
// comes without OutputFiles, and then nothing is pending either.
bool throwForOutputFiles(JNIEnv* env, const NameString& lastName) {
    const LocalReference outputFiles{env, env->FindClass(kOutputFiles)};
    if (outputFiles.reference == nullptr) {
        env->ExceptionClear();
        return false;
    }
    const auto type = static_cast<jclass>(outputFiles.reference);
    const jmethodID noFreeName = env->GetStaticMethodID(type, kNoFreeName, kNoFreeNameSignature);
    if (noFreeName == nullptr) {
        env->ExceptionClear();
        return false;
    }
    // From here a failure is the JVM's own, and its exception ends the call.
    const LocalReference name{env, env->NewStringUTF(lastName.c_str())};
    if (name.reference == nullptr) return true;
    jvalue argument;
    argument.l = name.reference;
    const LocalReference exception{env, env->CallStaticObjectMethodA(type, noFreeName, &argument)};
    if (env->ExceptionCheck()) return true;
    if (exception.reference == nullptr) return false;
    env->Throw(static_cast<jthrowable>(exception.reference));
    return true;
}

// How far the end of the process has come: not begun, a thread printing
// the message, the message out.
enum class End { kNotBegun, kPrinting, kPrinted };
std::atomic<End> end{End::kNotBegun};

// Asks the JVM to exit with status 1; returns only if it will not (a
// security manager forbids it) or cannot.
void exitThroughTheJvm(JNIEnv* env) {
    const LocalReference system{env, env->FindClass("java/lang/System")};
    if (system.reference == nullptr) return;
    const auto type = static_cast<jclass>(system.reference);
    const jmethodID systemExit = env->GetStaticMethodID(type, "exit", "(I)V");
    if (systemExit == nullptr) return;
    jvalue status;
    status.i = 1;
    env->CallStaticVoidMethodA(type, systemExit, &status);
}

[[noreturn]] void endTheProcess(JNIEnv* env, const NameString& lastName) {
    // Every caller writes whatever name it is given, so returning a taken
    // one would destroy a customer's file; stopping the conversion is the
    // lesser harm.
    End notBegun = End::kNotBegun;
    const bool printer = end.compare_exchange_strong(notBegun, End::kPrinting);
    if (printer) {
        std::printf("+++ Error: Too many files with the same name as the output part already exist.\n"
                    "           Output name is '%s'\n",
                    lastName.c_str());
        std::fflush(stdout);
        end = End::kPrinted;
    } else {
        // The message comes first, and once: no exit may overtake it.
        while (end != End::kPrinted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The JVM's own exit runs the converter's shutdown hooks, so that what
    // it has buffered is written, and ends the process as it ends itself.
    // Every thread asks it, as none may ask the C library's exit, which,
    // run by several threads at once, crashes the JVM: the JVM exits once
    // and holds every later caller, blocked in Java, where its exit need not
    // wait for them as it waits for threads in native code.
    exitThroughTheJvm(env);
    // The JVM will not exit, so one thread ends the process without it, the
    // others waiting for the end. Every C stream is flushed, whatever the
    // host's library buffered included, but no exit handler runs: the C
    // library's exit tears down what the JVM's threads still use (its JNI
    // checking finds its signal handlers changed under it).
    if (printer) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace

void throwOutOfMemory(JNIEnv* env) noexcept {
    throwNew(env, "java/lang/OutOfMemoryError", "libXelJNI ran out of memory naming an output file");
}

void throwCannotSpell(JNIEnv* env, const char* missingFunction, const NameString& name) {
    NameString message("this JVM's libjava has no ", name.get_allocator());
    message += missingFunction;
    message += ", which java.io spells file names with, so which file '";
    message += name;
    message += "' is cannot be known";
    throwNew(env, "java/lang/UnsatisfiedLinkError", message.c_str());
}

void endWithoutFreeName(JNIEnv* env, const NameString& lastName) {
    if (!throwForOutputFiles(env, lastName)) endTheProcess(env, lastName);
}

}  // namespace xel
