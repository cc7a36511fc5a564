// The native half of com.xel.bench.NativeFloor: the lstat loop of the native
// benchmark's floor, on names the Java side hands over once per workload.
// The benchmark is single-threaded; so is this.
#include <jni.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> names;

}  // namespace

extern "C" {

// The names are in the BMP and hold no U+0000, so JNI's modified UTF-8 is the
// UTF-8 that java.io hands the file system.
JNIEXPORT void JNICALL Java_com_xel_bench_NativeFloor_prepare(JNIEnv* env, jclass, jobjectArray list) {
    names.clear();
    const jsize count = env->GetArrayLength(list);
    for (jsize i = 0; i < count; ++i) {
        const auto name = static_cast<jstring>(env->GetObjectArrayElement(list, i));
        const char* bytes = env->GetStringUTFChars(name, nullptr);
        if (bytes == nullptr) return;  // OutOfMemoryError pending
        names.emplace_back(bytes);
        env->ReleaseStringUTFChars(name, bytes);
        env->DeleteLocalRef(name);
    }
}

JNIEXPORT void JNICALL Java_com_xel_bench_NativeFloor_run(JNIEnv*, jclass, jlong calls) {
    struct stat status;
    for (jlong i = 0; i < calls; ++i)
        for (const std::string& name : names) ::lstat(name.c_str(), &status);
}

}  // extern "C"
