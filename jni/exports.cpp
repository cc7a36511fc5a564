// The library's only entry points. Each takes its strings, applies one name
// rule, makes the name free on disk and gives it back; the rules live in
// naming/ and know nothing of JNI.
#include <jni.h>

#include <cstddef>
#include <new>

#include "exports.h"
#include "host_kind.h"
#include "jstrings.h"
#include "naming.h"

namespace {

// The names of a call of the usual lengths, with everything the search spells
// them into, fit here, so such a call takes nothing from the heap; longer
// names spill over to it.
constexpr std::size_t kStackStorage = 8 * 1024;

// Each export's body gets its storage from here. A C++ exception must not
// unwind into the JVM; the only one these steps can raise is std::bad_alloc,
// and the caller then sees a null result.
template <typename Body>
jstring answerSafely(Body&& body) noexcept {
    try {
        alignas(std::max_align_t) std::byte stack[kStackStorage];
        xel::CallStorage storage(stack, sizeof stack);
        return body(xel::NameString::allocator_type(&storage));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

extern "C" {

// static native String getOutFileName(String path)  (Ljava/lang/String;)Ljava/lang/String;
//   C:\data\bracket.prt.7 -> C:\data\bracket_proe7.prt, then C:\data\bracket_proe7_1.prt ...
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_getOutFileName(JNIEnv* env, jclass, jstring path) {
    return answerSafely([&](const xel::NameString::allocator_type& storage) -> jstring {
        xel::NameString name(storage);
        if (!xel::takeString(env, path, name)) return nullptr;
        xel::proeToPrtName(name);
        xel::makeUniqueName(name, xel::kPrt, xel::kUnderscore);
        return xel::giveString(env, name);
    });
}

// static native String getV5OutFileName(String path)  (Ljava/lang/String;)Ljava/lang/String;
//   C:\data\gear.CATPart -> C:\data\gear_CATPart.prt, then C:\data\gear_CATPart-1.prt ...
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(JNIEnv* env, jclass, jstring path) {
    return answerSafely([&](const xel::NameString::allocator_type& storage) -> jstring {
        xel::NameString name(storage);
        if (!xel::takeString(env, path, name)) return nullptr;
        xel::v5ToPrtName(name);
        xel::makeUniqueName(name, xel::kPrt, xel::kHyphen);
        return xel::giveString(env, name);
    });
}

// static native String updateNameOfV5File(String partPath, String outDir)
//   (Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;
//   C:\work\bracket.prt, D:\out -> D:\out\bracket.CATPart, or D:\out\bracket.CATProduct when the
//   host finds component instances in the part; then -1, -2 ...
JNIEXPORT jstring JNICALL Java_com_xel_runtime_XelJNIRunTime_updateNameOfV5File(JNIEnv* env, jclass, jstring partPath,
                                                                                jstring outDir) {
    return answerSafely([&](const xel::NameString::allocator_type& storage) -> jstring {
        // Both strings are copied and released before the host runs: it may
        // take long, and no JVM memory should stay pinned meanwhile.
        xel::NameString part(storage);
        xel::NameString dir(storage);
        if (!xel::takeString(env, partPath, part) || !xel::takeString(env, outDir, dir)) return nullptr;
        const xel::OutputKind kind = xel::askHostForKind(part.c_str());
        xel::NameString name = xel::relocateToDirectory(part, dir, storage);
        xel::prtToV5Name(name, kind);
        xel::makeUniqueName(name, kind, xel::kHyphen);
        return xel::giveString(env, name);
    });
}

}  // extern "C"
