// Windows names files in UTF-16, and Java opens a file by handing its
// String's UTF-16 units to the wide API. The ANSI API would read JNI's bytes
// in the machine's code page and look up some other name for anything
// outside ASCII: a taken name would read as free and be overwritten.
#include <windows.h>

#include <string_view>

#include "disk.h"
#include "naming.h"
#include "spelling.h"

namespace xel {
namespace {

using WideText = CandidateSpeller<wchar_t>::Text;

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

// One search's existence test.
struct ExistenceTest {
    explicit ExistenceTest(CallAllocator<wchar_t> storage) : speller(storage), full(storage), longPath(storage) {}

    bool operator()(std::string_view candidate, std::size_t baseLength) {
        switch (speller.read(candidate, baseLength)) {
            case Reading::kRespelled: break;
            // No JVM hands out such bytes, so no Java program can have created
            // a file by them, nor can any decoding say which file they mean.
            // Calling them taken never hands out a name that may be in use;
            // every numbered variant keeps the same bytes, so the search ends
            // with its exhaustion message.
            case Reading::kNotModifiedUtf8: return true;
            case Reading::kAsGiven:
            case Reading::kHoldsNul:
            case Reading::kHoldsZeroByte: return false;
        }
        const WideText& path = speller.text();
        if (path.size() > kLongestPath) return false;
        ++questions;
        // The name as given may end in anything; from the second question on
        // the tail is the search's own suffix, which no clean-up of the plain
        // API touches, so the full path of the base is worked out once.
        if (questions == 1 || !baseResolved()) return testAlone(path);
        const std::wstring_view tail = std::wstring_view(path).substr(speller.baseUnits());
        if (fullBaseUnits + tail.size() < MAX_PATH) return somethingAt(path.c_str());
        if (longBaseUnits + tail.size() > kLongestPath) return false;
        longPath.resize(longBaseUnits);
        longPath += tail;
        return somethingAt(longPath.c_str());
    }

    // Within MAX_PATH the name goes to the API exactly as Java passes it, so
    // device names and every other rule of the plain API apply unchanged.
    bool testAlone(const WideText& path) {
        if (!makeFullPath(path, full)) return false;
        if (full.size() < MAX_PATH) return somethingAt(path.c_str());
        longPath.clear();
        appendLongForm(full, longPath);
        return longPath.size() <= kLongestPath && somethingAt(longPath.c_str());
    }

    // Resolves the base on the first numbered candidate. Should the full path
    // not end in the candidate's own tail, every candidate is resolved alone.
    bool baseResolved() {
        if (baseState != BaseState::kUnknown) return baseState == BaseState::kResolved;
        baseState = BaseState::kUnresolvable;
        const WideText& path = speller.text();
        const std::wstring_view tail = std::wstring_view(path).substr(speller.baseUnits());
        if (!makeFullPath(path, full) || full.size() < tail.size() ||
            std::wstring_view(full).substr(full.size() - tail.size()) != tail)
            return false;
        fullBaseUnits = full.size() - tail.size();
        longPath.clear();
        appendLongForm(std::wstring_view(full).substr(0, fullBaseUnits), longPath);
        longBaseUnits = longPath.size();
        baseState = BaseState::kResolved;
        return true;
    }

    enum class BaseState { kUnknown, kResolved, kUnresolvable };

    CandidateSpeller<wchar_t> speller;
    WideText full;
    WideText longPath;
    int questions = 0;
    BaseState baseState = BaseState::kUnknown;
    std::size_t fullBaseUnits = 0;
    std::size_t longBaseUnits = 0;
};

}  // namespace

bool findFreeNameOnDisk(NameString& name, OutputKind kind, SuffixStyle style) {
    return findFreeName(name, kind, style, ExistenceTest(name.get_allocator()));
}

bool nameExists(std::string_view name) { return ExistenceTest(CallAllocator<wchar_t>())(name, name.size()); }

}  // namespace xel
