// SPDX-License-Identifier: Apache-2.0
// Windows names files in UTF-16, and Java opens a file by handing its
// String's UTF-16 units to the wide API. The ANSI API would read JNI's bytes
// in the machine's code page and look up some other name for anything
// outside ASCII: a taken name would read as free and be overwritten.
#include <windows.h>

#include <cstring>
#include <string_view>

#include "disk.h"
#include "java_io_paths.h"
#include "mutf8.h"
#include "naming.h"

namespace xel {
namespace {

using WideText = std::pmr::wstring;

// No Windows path is longer, whatever form it takes, so nothing can exist
// under a longer one. Some implementations of the API do not refuse such a
// path but wrap its length, and would answer for some other name.
constexpr std::size_t kLongestPath = 32767;

bool somethingAt(const wchar_t* path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Past MAX_PATH the plain API fails whatever is on disk, so a taken long name
// would read as free. The "\\?\" form reaches up to 32767 units but is taken
// literally, without the plain API's clean-up ('/' to '\', ".." and "."
// resolved, trailing dots and spaces dropped, relative names made full), so
// it is built from the full path that GetFullPathNameW makes, as the JDK opens
// long paths. A device path ("\\.\...") stays as it is.
void appendLongForm(std::wstring_view full, WideText& out) {
    if (full.substr(0, 4) == L"\\\\?\\" || full.substr(0, 4) == L"\\\\.\\") {
        out += full;
    } else if (full.substr(0, 2) == L"\\\\") {
        out += L"\\\\?\\UNC\\";
        out += full.substr(2);
    } else {
        out += L"\\\\?\\";
        out += full;
    }
}

// The full path of `path` in `full`; false when there is none (the empty
// name, among others).
bool makeFullPath(const WideText& path, WideText& full) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    full.resize(needed);
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return false;
    full.resize(length);
    return true;
}

// A numbered candidate's tail is ASCII, one unit a byte.
void appendTail(std::string_view tail, WideText& out) {
    for (const char byte : tail) out += static_cast<wchar_t>(byte);
}

bool endsWithTail(const WideText& text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    const std::size_t at = text.size() - tail.size();
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (text[at + i] != static_cast<wchar_t>(tail[i])) return false;
    return true;
}

enum class Reading { kText, kNoFile, kTaken };

// The path java.io hands the wide API for the Java string in `bytes`: its
// UTF-16 units, normalised as java.io.File does.
Reading readAsJavaIo(std::string_view bytes, WideText& units, WideText& path) {
    // A zero byte would cut the path short and test some other file.
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) return Reading::kNoFile;
    units.clear();
    units.reserve(bytes.size());  // never more units than bytes
    bool holdsNul = false;
    const bool decoded = forEachModifiedUtf8Unit(bytes, [&](char16_t unit) {
        holdsNul = holdsNul || unit == 0;
        units += static_cast<wchar_t>(unit);
    });
    // No JVM hands out such bytes, so no Java program can have created a
    // file by them, nor can any decoding say which file they mean. Calling
    // them taken never hands out a name that may be in use; every numbered
    // variant keeps the same bytes, so the search ends with its exhaustion
    // message.
    if (!decoded) return Reading::kTaken;
    // java.io refuses a path holding U+0000, so nothing is there.
    if (holdsNul) return Reading::kNoFile;
    normalizeWindowsPath(units, path);
    return Reading::kText;
}

// One search's existence test.
struct ExistenceTest {
    explicit ExistenceTest(NameString::allocator_type storage)
        : units(storage), path(storage), full(storage), longPath(storage) {}

    bool operator()(std::string_view candidate, std::size_t baseLength) {
        const bool numbered = baseLength != NameString::npos;
        const std::string_view tail = numbered ? candidate.substr(baseLength) : std::string_view();
        if (baseState == BaseState::kResolved) return testNumbered(tail);
        switch (readAsJavaIo(candidate, units, path)) {
            case Reading::kText: break;
            case Reading::kNoFile: return false;
            case Reading::kTaken: return true;
        }
        if (path.size() > kLongestPath) return false;
        // The name as given may end in anything; a numbered candidate's tail
        // is the search's own suffix, which neither java.io nor any clean-up
        // of the plain API touches, so the base is worked out once, on the
        // first of them.
        if (!numbered) return testAlone(path);
        if (baseState == BaseState::kUnknown) resolveBase(tail);
        return baseState == BaseState::kResolved ? testNumbered(tail) : testAlone(path);
    }

    // Within MAX_PATH the name goes to the API exactly as Java passes it, so
    // device names and every other rule of the plain API apply unchanged.
    bool testAlone(const WideText& name) {
        if (!makeFullPath(name, full)) return false;
        if (full.size() < MAX_PATH) return somethingAt(name.c_str());
        longPath.clear();
        appendLongForm(full, longPath);
        return longPath.size() <= kLongestPath && somethingAt(longPath.c_str());
    }

    bool testNumbered(std::string_view tail) {
        path.resize(baseUnits);
        appendTail(tail, path);
        if (path.size() > kLongestPath) return false;
        if (fullBaseUnits + tail.size() < MAX_PATH) return somethingAt(path.c_str());
        if (longBaseUnits + tail.size() > kLongestPath) return false;
        longPath.resize(longBaseUnits);
        appendTail(tail, longPath);
        return somethingAt(longPath.c_str());
    }

    // Resolves the base on the first numbered candidate, which `path` holds.
    // Should the path or its full form not end in the candidate's own tail,
    // every candidate is resolved alone.
    void resolveBase(std::string_view tail) {
        baseState = BaseState::kUnresolvable;
        if (!endsWithTail(path, tail) || !makeFullPath(path, full) || !endsWithTail(full, tail)) return;
        baseUnits = path.size() - tail.size();
        fullBaseUnits = full.size() - tail.size();
        longPath.clear();
        appendLongForm(std::wstring_view(full).substr(0, fullBaseUnits), longPath);
        longBaseUnits = longPath.size();
        baseState = BaseState::kResolved;
    }

    enum class BaseState { kUnknown, kResolved, kUnresolvable };

    WideText units;
    WideText path;
    WideText full;
    WideText longPath;
    BaseState baseState = BaseState::kUnknown;
    std::size_t baseUnits = 0;
    std::size_t fullBaseUnits = 0;
    std::size_t longBaseUnits = 0;
};

}  // namespace

bool findFreeNameOnDisk(NameString& name, OutputKind kind, SuffixStyle style) {
    return findFreeName(name, kind, style, ExistenceTest(name.get_allocator()));
}

}  // namespace xel
