// SPDX-License-Identifier: Apache-2.0
// The library's only entry points. Each takes its strings, applies one name
// rule, makes the name free of what java.io finds on disk and gives it back;
// the rules and the search live in naming/ and know nothing of JNI, and the
// existence test, which needs the call's JNIEnv to have the JVM spell a
// name, is made here and handed to the search. A call with no name to give
// ends here too (endings.h).
#include <jni.h>

#include <cstddef>
#include <memory_resource>

#include "endings.h"
#include "exports.h"
#include "host_kind.h"
#include "java_file_lookup.h"
#include "jstrings.h"
#include "naming.h"

namespace {

// Where a call's strings live. The names of a call of the usual lengths,
// with everything the search spells them into, fit here, so such a call
// takes nothing from the heap; longer names spill over to it. A call is
// short and its strings grow only a few times, so nothing is given back
// before it ends.
constexpr std::size_t kStackStorage = 16 * 1024;

// Each export's body gets its storage from here. A C++ exception must not
// unwind into the JVM: when memory runs out (std::bad_alloc, or a string
// longer than any allocator gives, which is all that throws here) the
// caller gets an OutOfMemoryError, every string taken having been released
// and every reference made deleted on the way out.
template <typename Body>
jstring answerSafely(JNIEnv* env, Body&& body) noexcept {
    try {
        alignas(std::max_align_t) std::byte stack[kStackStorage];
        std::pmr::monotonic_buffer_resource storage(stack, sizeof stack);
        return body(xel::NameString::allocator_type(&storage));
    } catch (...) {
        xel::throwOutOfMemory(env);
        return nullptr;
    }
}

// Makes `name` name nothing that java.io finds, and says whether the call
// has it to give back. Otherwise an exception is pending: the JVM could not
// spell a candidate (its own exception, or ours naming what it lacks), or
// every candidate is taken and the call comes from OutputFiles; any other
// call at a full folder ends the process instead of returning.
bool makeUniqueName(JNIEnv* env, xel::NameString& name, xel::OutputKind kind, xel::SuffixStyle style) {
    bool found = false;
    try {
        found = xel::findFreeName(name, kind, style, xel::JavaFileLookup(env, name.get_allocator()));
    } catch (const xel::JvmCannotSpell& cannot) {
        // `name` is the candidate the search was testing.
        if (cannot.missingFunction != nullptr) {
            xel::throwCannotSpell(env, cannot.missingFunction, name);
        } else if (!env->ExceptionCheck()) {
            // libjava is not held to JNI's rule that a failure throws.
            xel::throwOutOfMemory(env);
        }
        return false;
    }
    if (!found) xel::endWithoutFreeName(env, name);
    return found;
}

}  // namespace

extern "C" {

// static native String getOutFileName(String path)  (Ljava/lang/String;)Ljava/lang/String;
//   C:\data\bracket.prt.7 -> C:\data\bracket_proe7.prt, then C:\data\bracket_proe7_1.prt ...
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_getOutFileName(JNIEnv* env, jclass, jstring path) {
    return answerSafely(env, [&](const xel::NameString::allocator_type& storage) -> jstring {
        xel::NameString name(storage);
        if (!xel::takeString(env, path, name)) return nullptr;
        xel::proeToPrtName(name);
        if (!makeUniqueName(env, name, xel::OutputKind::kPrt, xel::SuffixStyle::kUnderscore)) return nullptr;
        return xel::giveString(env, name);
    });
}

// static native String getV5OutFileName(String path)  (Ljava/lang/String;)Ljava/lang/String;
//   C:\data\gear.CATPart -> C:\data\gear_CATPart.prt, then C:\data\gear_CATPart-1.prt ...
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(JNIEnv* env, jclass, jstring path) {
    return answerSafely(env, [&](const xel::NameString::allocator_type& storage) -> jstring {
        xel::NameString name(storage);
        if (!xel::takeString(env, path, name)) return nullptr;
        xel::v5ToPrtName(name);
        if (!makeUniqueName(env, name, xel::OutputKind::kPrt, xel::SuffixStyle::kHyphen)) return nullptr;
        return xel::giveString(env, name);
    });
}

// static native String updateNameOfV5File(String partPath, String outDir)
//   (Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
//   C:\work\bracket.prt, D:\out -> D:\out\bracket.CATPart, or D:\out\bracket.CATProduct when the
//   host finds component instances in the part; then -1, -2 ...
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(JNIEnv* env, jclass, jstring partPath,
                                                                                jstring outDir) {
    return answerSafely(env, [&](const xel::NameString::allocator_type& storage) -> jstring {
        // Both strings are copied and released before the host runs: it may
        // take long, and no JVM memory should stay pinned meanwhile.
        xel::NameString part(storage);
        xel::NameString dir(storage);
        if (!xel::takeString(env, partPath, part) || !xel::takeString(env, outDir, dir)) return nullptr;
        const xel::OutputKind kind = xel::askHostForKind(part.c_str());
        xel::NameString name = xel::relocateToDirectory(part, dir, storage);
        xel::prtToV5Name(name, kind);
        if (!makeUniqueName(env, name, kind, xel::SuffixStyle::kHyphen)) return nullptr;
        return xel::giveString(env, name);
    });
}

}  // extern "C"
