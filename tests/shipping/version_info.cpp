// SPDX-License-Identifier: Apache-2.0
// Reads a DLL's version resource through the Windows API, as Explorer's
// Details page and installers do, and holds it to the version the build
// ships as (xel_build_version.h), the file's own name, some words of its
// description, and the project's company name and copyright: the strings
// name the whole version, and the pre-release flag is set exactly when the
// version is a snapshot's (any suffix after the three numbers). The four
// numbers, which an installer compares, are the version's three and then
// 65535 for a release, a snapshot's count of commits N (X.Y.Z-dev.N+g...,
// at most 65534) or 0 for a snapshot without one, so that a snapshot's DLL
// sorts before the release it leads up to.
//   version_info DLL ORIGINAL_FILENAME [DESCRIPTION_WORDS...]
// Prints what it reads; each mismatch is a "FAIL " line and exit status 1.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xel_build_version.h"

namespace {

std::wstring widen(const char* text) {
    int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1) {
        MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    }
    return wide;
}

std::string narrow(const std::wstring& wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(length > 0 ? length - 1 : 0, '\0');
    if (length > 1) {
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), length, nullptr, nullptr);
    }
    return text;
}

int failures = 0;

void expect(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAIL %s\n", what.c_str());
        ++failures;
    }
}

// One value of the string table `table` ("040904b0"), or empty when absent.
std::wstring stringValue(std::vector<char>& block, const std::wstring& table, const wchar_t* name) {
    std::wstring query = L"\\StringFileInfo\\" + table + L"\\" + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return static_cast<const wchar_t*>(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: version_info DLL ORIGINAL_FILENAME [DESCRIPTION_WORDS...]\n");
        return 2;
    }
    std::wstring file = widen(argv[1]);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        std::printf("FAIL %s has no version resource (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) {
        std::printf("FAIL %s: GetFileVersionInfoW failed (error %lu)\n", argv[1], GetLastError());
        return 1;
    }

    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
        std::printf("FAIL %s has no fixed file information\n", argv[1]);
        return 1;
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    unsigned major = 0, minor = 0, patch = 0;
    int numbersEnd = 0;
    if (std::sscanf(XEL_BUILD_VERSION, "%u.%u.%u%n", &major, &minor, &patch, &numbersEnd) != 3) {
        std::printf("FAIL the build's version " XEL_BUILD_VERSION " does not start with three numbers\n");
        return 1;
    }
    const char* suffix = XEL_BUILD_VERSION + numbersEnd;
    const bool snapshot = *suffix != '\0';
    unsigned long fourth = snapshot ? 0 : 65535;
    if (std::strncmp(suffix, "-dev.", 5) == 0 && std::isdigit(static_cast<unsigned char>(suffix[5]))) {
        fourth = std::min(std::strtoul(suffix + 5, nullptr, 10), 65534UL);
    }
    const DWORD wantMs = MAKELONG(minor, major);
    const DWORD wantLs = MAKELONG(fourth, patch);
    std::printf("FILEVERSION %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    std::printf("FILEFLAGS 0x%lx\n", fixed->dwFileFlags & fixed->dwFileFlagsMask);
    expect(fixed->dwSignature == VS_FFI_SIGNATURE, "fixed file information without its signature");
    const std::string numbers = std::string(XEL_BUILD_VERSION, numbersEnd) + "." + std::to_string(fourth);
    expect(fixed->dwFileVersionMS == wantMs && fixed->dwFileVersionLS == wantLs, "FILEVERSION is not " + numbers);
    expect(fixed->dwProductVersionMS == wantMs && fixed->dwProductVersionLS == wantLs,
           "PRODUCTVERSION is not " + numbers);
    expect((fixed->dwFileFlags & fixed->dwFileFlagsMask) == (snapshot ? VS_FF_PRERELEASE : 0),
           snapshot ? "FILEFLAGS is not VS_FF_PRERELEASE alone, for the snapshot " XEL_BUILD_VERSION
                    : "FILEFLAGS is not 0, for the release " XEL_BUILD_VERSION);
    expect(fixed->dwFileType == VFT_DLL, "the file type is not a DLL");

    // The strings are found through the language and code page the resource
    // declares, as Explorer finds them.
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < 4) {
        std::printf("FAIL %s declares no translation\n", argv[1]);
        return 1;
    }
    const auto* translation = static_cast<const WORD*>(value);
    wchar_t table[9];
    swprintf(table, 9, L"%04x%04x", translation[0], translation[1]);

    const wchar_t* names[] = {L"CompanyName",    L"FileDescription",  L"FileVersion", L"InternalName",
                              L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"};
    for (const wchar_t* name : names) {
        std::printf("%s: %s\n", narrow(name).c_str(), narrow(stringValue(block, table, name)).c_str());
    }
    expect(stringValue(block, table, L"FileVersion") == widen(XEL_BUILD_VERSION),
           "FileVersion is not " XEL_BUILD_VERSION);
    expect(stringValue(block, table, L"ProductVersion") == widen(XEL_BUILD_VERSION),
           "ProductVersion is not " XEL_BUILD_VERSION);
    expect(stringValue(block, table, L"ProductName") == L"libXelJNI", "ProductName is not libXelJNI");
    expect(stringValue(block, table, L"CompanyName") == L"The libXelJNI authors",
           "CompanyName is not \"The libXelJNI authors\"");
    expect(stringValue(block, table, L"LegalCopyright") == L"Copyright 2026 The libXelJNI authors. Apache License 2.0.",
           "LegalCopyright is not the project's copyright and license");
    expect(stringValue(block, table, L"OriginalFilename") == widen(argv[2]),
           std::string("OriginalFilename is not ") + argv[2]);
    // Both DLLs have one name; the description tells them apart.
    const std::wstring description = stringValue(block, table, L"FileDescription");
    const char* architecture = sizeof(void*) == 8 ? "64-bit x86 Windows" : "32-bit x86 Windows";
    expect(description.find(widen(architecture)) != std::wstring::npos,
           std::string("FileDescription does not name ") + architecture);
    for (int i = 3; i < argc; ++i) {
        expect(description.find(widen(argv[i])) != std::wstring::npos,
               std::string("FileDescription does not say \"") + argv[i] + "\"");
    }
    return failures == 0 ? 0 : 1;
}
