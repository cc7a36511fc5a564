// SPDX-License-Identifier: Apache-2.0
// Makes one export call between two marker system calls, so that a tracer
// can tell the library's own file-system calls from those of the process
// start-up and exit.
//   syscall_driver getOutFileName|getV5OutFileName PATH
//   syscall_driver updateNameOfV5File PART OUTDIR
// Paths come as the file system spells them and go to the export in the
// modified UTF-8 that a JVM would hand over. The result goes to standard
// output.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fake_jvm.h"
#include "linked_exports.h"
#include "markers.h"

int main(int argc, char** argv) {
    const std::string exportName = argc > 1 ? argv[1] : "";
    const bool v5 = exportName == "updateNameOfV5File";
    const bool oneString = exportName == "getOutFileName" || exportName == "getV5OutFileName";
    if (!(oneString && argc == 3) && !(v5 && argc == 4)) {
        std::fputs("usage: syscall_driver getOutFileName|getV5OutFileName PATH\n"
                   "       syscall_driver updateNameOfV5File PART OUTDIR\n",
                   stderr);
        return 2;
    }

    fakejvm::FakeJvm jvm;
    jstring first = jvm.newString(fakejvm::toModifiedUtf8(argv[2]));
    jstring second = v5 ? jvm.newString(fakejvm::toModifiedUtf8(argv[3])) : nullptr;
    // stdio examines its descriptor on the first write. The exhaustion
    // message is the library's first write, so do that here, outside the call.
    std::fputs("calling\n", stdout);
    std::fflush(stdout);

    ::access(syscalls::kBeginMarker, F_OK);
    const jstring result = testsupport::callExport(exportName, jvm.env(), first, second);
    ::access(syscalls::kEndMarker, F_OK);

    const auto bytes = jvm.bytesOf(result);
    std::printf("%s\n", bytes ? bytes->c_str() : "(null)");
    return 0;
}
