// SPDX-License-Identifier: Apache-2.0
// What the existence test asks the file system about, over any Java string:
// the path java.io normalises it to, on either platform, and the bytes a JVM
// on a UTF-8 or an ASCII system spells it in. The spelling is checked against
// the tests' own java.io model; the normalisation against what a reader of
// java.io.File's contract would state: nothing but separators changes, the
// result is normal, and normalising it again changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "check.h"
#include "file_name_encoding.h"
#include "java_io_paths.h"
#include "modified_utf8.h"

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

// US-ASCII as Java's encoder writes it: each character it cannot hold, a
// surrogate pair or a lone surrogate among them, as one '?'.
std::string asciiFileName(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) ++i;
        out += '?';
    }
    return out;
}

std::string spelledUnder(const char* locale, const std::string& bytes) {
    std::setlocale(LC_ALL, locale);
    std::pmr::string out;
    xel::appendFileName(bytes, xel::jvmFileNameCodeset(), out);
    return std::string(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkUnix(bytes);
    std::wstring wide;
    for (std::size_t i = 0; i + 1 < size; i += 2) wide += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    checkWindows(wide);

    std::u16string units;
    if (!fakejvm::decodeModifiedUtf8(bytes, units) || units.find(u'\0') != std::u16string::npos) return 0;
    FUZZ_CHECK(spelledUnder("C.UTF-8", bytes) == fakejvm::javaIoFileName(units));
    FUZZ_CHECK(spelledUnder("C", bytes) == asciiFileName(units));
    return 0;
}
