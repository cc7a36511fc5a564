// SPDX-License-Identifier: Apache-2.0
// A development stand-in for the host application's services library, so
// that both V5 kinds can be produced and tested without the host installed.
// It reads a part file as plain text and counts the lines that begin with
// "instance ". This is a convenience of ours, not the host's file format.
//
// For tests it appends one line per call to the file named by the
// environment variable HOSTSVC_STANDIN_LOG, when that is set. The log is best
// effort: its caller is C and cannot take a C++ exception, so none leaves
// these three functions, whatever fails inside them.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "hostsvc.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::mutex logLock;

// `line()` makes the line, and may fail for want of memory; the call it
// records goes on regardless.
template <typename Line>
void record(Line&& line) noexcept {
    const char* log = std::getenv("HOSTSVC_STANDIN_LOG");
    if (log == nullptr || *log == '\0') return;
    try {
        const std::string text = line() + "\n";
        const std::lock_guard<std::mutex> hold(logLock);
        if (std::FILE* f = std::fopen(log, "ab")) {
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
    } catch (...) {
    }
}

// The part path arrives as JNI's bytes. On Windows the C runtime would read
// them in the ANSI code page, so a non-ASCII name would miss the file that
// Java wrote; the stand-in opens it by its UTF-16 name, as Java does.
std::FILE* openPart(const char* partFile) noexcept {
#ifdef _WIN32
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, partFile, -1, nullptr, 0);
    if (length == 0) return nullptr;
    try {
        std::wstring name(static_cast<std::size_t>(length), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, partFile, -1, name.data(), length);
        return ::_wfopen(name.c_str(), L"rb");
    } catch (...) {
        return nullptr;  // unreadable, as far as the caller can tell
    }
#else
    return std::fopen(partFile, "rb");
#endif
}

// Reads the whole file a byte at a time, so a line of any length is judged
// by its first bytes alone.
bool countInstances(const char* partFile, int& count) noexcept {
    std::FILE* f = openPart(partFile);
    if (f == nullptr) return false;
    static const char kPrefix[] = "instance ";
    count = 0;
    std::size_t matched = 0;  // bytes of the prefix seen at the start of this line
    bool atStart = true;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') {
            atStart = true;
            matched = 0;
        } else if (atStart) {
            if (c == kPrefix[matched]) {
                if (++matched == sizeof kPrefix - 1) {
                    ++count;
                    atStart = false;
                }
            } else {
                atStart = false;
            }
        }
    }
    const bool readAll = std::ferror(f) == 0;
    std::fclose(f);
    return readAll;
}

}  // namespace

extern "C" {

HOSTSVC_API int HSV_start_program(int argc, char** argv) {
    record([&] {
        return "HSV_start_program argc=" + std::to_string(argc) +
               " argv0=" + (argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "<null>");
    });
    return 0;
}

HOSTSVC_API void CMP_setup(void) {
    record([] { return std::string("CMP_setup"); });
}

HOSTSVC_API int CMP_get_children(const char* partFile, int* count, const char*** list1, const char*** list2,
                                 CMP_child_data_s** data) {
    const bool outputsNull = list1 == nullptr && list2 == nullptr && data == nullptr;
    record([&] {
        return std::string("CMP_get_children part=") + (partFile != nullptr ? partFile : "<null>") +
               " outputs=" + (outputsNull ? "null" : "given");
    });
    if (list1 != nullptr) *list1 = nullptr;
    if (list2 != nullptr) *list2 = nullptr;
    if (data != nullptr) *data = nullptr;
    if (partFile == nullptr || count == nullptr) return 2;
    int instances = 0;
    if (!countInstances(partFile, instances)) return 1;
    *count = instances;
    return 0;
}

}  // extern "C"
