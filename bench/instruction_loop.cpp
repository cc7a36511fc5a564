// SPDX-License-Identifier: Apache-2.0
// The loop that bench/instructions runs under callgrind: CALLS calls of one
// side on the workload gear.CATPart with k names taken, through the minimal
// JNIEnv, with callgrind collecting inside the loop alone.
//
//   instruction_loop ours|floor K CALLS
//
// Outside valgrind the client requests do nothing, and the loop just runs.
#include <valgrind/callgrind.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "exports.h"
#include "minimal_jni.h"
#include "workload.h"

namespace {

// Kept where the compiler must write every result, as the JVM would read it.
jstring volatile sink;

}  // namespace

int main(int argc, char** argv) {
    // A JVM sets the locale as it starts, and the library spells names for the
    // locale in force; the workload's names are UTF-8, as a UTF-8 JVM's are.
    std::setlocale(LC_ALL, "C.UTF-8");
    const std::string side = argc == 4 ? argv[1] : "";
    if (side != "ours" && side != "floor") {
        std::fputs("usage: instruction_loop ours|floor K CALLS\n", stderr);
        return 2;
    }
    const int k = std::atoi(argv[2]);
    const long calls = std::atol(argv[3]);
    try {
        const xelbench::Workload work("gear", k);
        work.enter();
        xelbench::MinimalJni jvm;
        JNIEnv* env = jvm.env();
        const jstring input = jvm.newString(work.input());
        const bool isOurs = side == "ours";
        // One call outside the count: the first binds the library's symbols
        // and faults its pages in, which no later call pays.
        const jstring got = isOurs ? Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(env, nullptr, input)
                                   : xelbench::floor(env, input, work.names());
        if (jvm.bytesOf(got) != work.expected()) {
            std::fprintf(stderr, "instruction_loop: %s gave %s, not %s\n", side.c_str(), jvm.bytesOf(got).c_str(),
                         work.expected().c_str());
            return 1;
        }
        if (isOurs) {
            CALLGRIND_TOGGLE_COLLECT;
            for (long i = 0; i < calls; ++i)
                sink = Java_com_xel_runtime_XelJNIRunTime_getV5OutFileName(env, nullptr, input);
            CALLGRIND_TOGGLE_COLLECT;
        } else {
            CALLGRIND_TOGGLE_COLLECT;
            for (long i = 0; i < calls; ++i) sink = xelbench::floor(env, input, work.names());
            CALLGRIND_TOGGLE_COLLECT;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "instruction_loop: %s\n", e.what());
        return 1;
    }
    return 0;
}
