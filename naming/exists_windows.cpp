// Windows names files in UTF-16, and Java opens a file by handing its
// String's UTF-16 units to the wide API. The ANSI API would read JNI's bytes
// in the machine's code page and look up some other name for anything
// outside ASCII: a taken name would read as free and be overwritten.
#include <windows.h>

#include <string>

#include "mutf8.h"
#include "naming.h"

namespace xel {
namespace {

// Past MAX_PATH the plain API fails whatever is on disk, so a taken long name
// would read as free. The "\\?\" form reaches up to 32767 units but is taken
// literally, without the plain API's clean-up ('/' to '\', ".." and "."
// resolved, trailing dots and spaces dropped, relative names made full), so
// it is built from the full path that GetFullPathNameW makes, as the JDK opens
// long paths. A device path ("\\.\...") stays as it is.
std::wstring longPathForm(const std::wstring& full) {
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

bool nameExists(const std::string& name) {
    // A zero byte would cut the path short and test some other file.
    if (name.find('\0') != std::string::npos) return false;

    std::u16string units;
    // No JVM hands out such bytes, so no Java program can have created a file
    // by them, nor can any decoding say which file they mean. Calling them
    // taken never hands out a name that may be in use; every numbered variant
    // keeps the same bytes, so the search ends with its exhaustion message.
    if (!decodeModifiedUtf8(name, units)) return true;
    // Java refuses to open a path holding U+0000, so nothing can be there.
    if (units.find(u'\0') != std::u16string::npos) return false;
    const std::wstring path(units.begin(), units.end());

    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;  // the empty name, among others
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return false;
    full.resize(length);

    // Within MAX_PATH the name goes to the API exactly as Java passes it, so
    // device names and every other rule of the plain API apply unchanged.
    const std::wstring& tested = length < MAX_PATH ? path : longPathForm(full);
    return ::GetFileAttributesW(tested.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace xel
