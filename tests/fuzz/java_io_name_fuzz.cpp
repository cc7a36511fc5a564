// SPDX-License-Identifier: Apache-2.0
// The path java.io normalises any string to, on either platform, which is
// what the existence test asks the file system about, checked against what
// a reader of java.io.File's contract would state: nothing but separators
// changes, the result is normal, and normalising it again changes nothing.
// And what the search's numbered candidates rely on: a string that ends in
// no separator normalises as it does alone, then any tail of ASCII that
// holds no separator and no ':' after it, as it stands.
// How the JVM then spells it is the JVM's own business, and the JVM suites'.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "java_io_paths.h"

namespace {

template <typename Text>
Text withoutSeparators(const Text& path, bool backslashToo) {
    Text kept;
    for (const auto c : path)
        if (c != '/' && !(backslashToo && c == '\\')) kept += c;
    return kept;
}

void checkUnix(const std::string& bytes) {
    std::pmr::string normal;
    xel::normalizeUnixPath(bytes, normal);
    const std::string out(normal);
    FUZZ_CHECK(withoutSeparators(out, false) == withoutSeparators(bytes, false));
    FUZZ_CHECK(out.find("//") == std::string::npos);
    FUZZ_CHECK(out.empty() || out == "/" || out.back() != '/');
    FUZZ_CHECK(out.empty() == bytes.empty());
    const bool alreadyNormal = bytes.find("//") == std::string::npos && (bytes.size() <= 1 || bytes.back() != '/');
    FUZZ_CHECK(alreadyNormal == (out == bytes));
}

template <typename Text, typename Normalize>
void checkTailStays(const Text& path, const Text& tail, Normalize&& normalize) {
    std::pmr::basic_string<typename Text::value_type> alone;
    std::pmr::basic_string<typename Text::value_type> whole;
    normalize(path, alone);
    normalize(path + tail, whole);
    FUZZ_CHECK(Text(whole) == Text(alone) + tail);
}

void checkWindows(const std::wstring& path) {
    std::pmr::wstring normal;
    xel::normalizeWindowsPath(path, normal);
    const std::wstring out(normal);
    FUZZ_CHECK(out.find(L'/') == std::wstring::npos);
    FUZZ_CHECK(withoutSeparators(out, true) == withoutSeparators(path, true));
    // Only a UNC path's first two units form a run of separators.
    FUZZ_CHECK(out.find(L"\\\\", 1) == std::wstring::npos);
    std::pmr::wstring again;
    xel::normalizeWindowsPath(out, again);
    FUZZ_CHECK(std::wstring(again) == out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkUnix(bytes);
    std::wstring wide;
    for (std::size_t i = 0; i + 1 < size; i += 2) wide += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    checkWindows(wide);

    // A numbered candidate's head ends in its separator, its tail is the
    // number and an extension.
    const char* const tails[] = {"1.prt", "42.CATPart", "999.CATProduct"};
    const std::string tail = tails[size % 3];
    const std::wstring wideTail(tail.begin(), tail.end());
    for (const char separator : {'-', '_'}) {
        checkTailStays(bytes + separator, tail,
                       [](std::string_view path, std::pmr::string& out) { xel::normalizeUnixPath(path, out); });
        checkTailStays(wide + static_cast<wchar_t>(separator), wideTail,
                       [](std::wstring_view path, std::pmr::wstring& out) { xel::normalizeWindowsPath(path, out); });
    }
    return 0;
}
