// Makes one export call between two marker system calls, so that a tracer
// can tell the library's own file-system calls from those of the process
// start-up and exit.
//   syscall_driver getOutFileName|getV5OutFileName PATH
// PATH comes as the file system spells it and goes to the export in the
// modified UTF-8 that a JVM would hand over. The result goes to standard
// output.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "exports.h"
#include "fake_jvm.h"
#include "markers.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: syscall_driver getOutFileName|getV5OutFileName PATH\n", stderr);
        return 2;
    }
    using Export = jstring(JNICALL*)(JNIEnv*, jclass, jstring);
    Export call = nullptr;
    if (std::strcmp(argv[1], "getOutFileName") == 0) call = Java_com_xel_runtime_XelJNIRunTime_getOutFileName;
    if (std::strcmp(argv[1], "getV5OutFileName") == 0) call = Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName;
    if (call == nullptr) {
        std::fprintf(stderr, "syscall_driver: unknown export %s\n", argv[1]);
        return 2;
    }

    fakejvm::FakeJvm jvm;
    jstring path = jvm.newString(fakejvm::toModifiedUtf8(argv[2]));
    // stdio examines its descriptor on the first write. The exhaustion
    // message is the library's first write, so do that here, outside the call.
    std::fputs("calling\n", stdout);
    std::fflush(stdout);

    ::access(syscalls::kBeginMarker, F_OK);
    jstring result = call(jvm.env(), nullptr, path);
    ::access(syscalls::kEndMarker, F_OK);

    const auto bytes = jvm.bytesOf(result);
    std::printf("%s\n", bytes ? bytes->c_str() : "(null)");
    return 0;
}
