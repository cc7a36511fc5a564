// SPDX-License-Identifier: Apache-2.0
#include <windows.h>

#include <stdexcept>
#include <string>

#include "modified_utf8.h"
#include "platform.h"

namespace harness {
namespace {

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length == 0) throw std::runtime_error("not UTF-8: " + utf8);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

// A Java string's units, which Java hands the wide API as they are.
std::wstring javaName(const std::string& modifiedUtf8) {
    std::u16string units;
    if (!fakejvm::decodeModifiedUtf8(modifiedUtf8, units))
        throw std::runtime_error("no Java string has these bytes: " + modifiedUtf8);
    return std::wstring(units.begin(), units.end());
}

std::string narrow(const std::wstring& units) {
    if (units.empty()) return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()), out.data(), length, nullptr,
                          nullptr);
    return out;
}

std::wstring fullPath(const std::wstring& name) {
    const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    full.resize(::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr));
    return full;
}

// The long form, so that names past MAX_PATH can be made and listed too.
std::wstring longForm(const std::wstring& name) { return L"\\\\?\\" + fullPath(name); }

[[noreturn]] void fail(const std::string& what, const std::wstring& name) {
    throw std::runtime_error(what + " " + narrow(name) + ": error " + std::to_string(::GetLastError()));
}

void makeFolders(const std::wstring& full) {
    // Past the "\\?\C:\" prefix, every separator ends one folder to make.
    for (std::size_t at = full.find(L'\\', 7); at != std::wstring::npos; at = full.find(L'\\', at + 1)) {
        const std::wstring folder = full.substr(0, at);
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            fail("cannot make folder", folder);
    }
}

template <typename Visit>
void forEachEntry(const std::wstring& folder, Visit&& visit) {
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

void listInto(const std::wstring& folder, const std::wstring& relative, std::set<std::string>& names) {
    bool empty = true;
    forEachEntry(folder, [&](const std::wstring& name, bool isFolder) {
        empty = false;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (isFolder) {
            listInto(folder + L"\\" + name, path, names);
        } else {
            names.insert(narrow(path));
        }
    });
    if (empty && !relative.empty()) names.insert(narrow(relative));
}

void removeUnder(const std::wstring& folder) {
    forEachEntry(folder, [&](const std::wstring& name, bool isFolder) {
        const std::wstring path = folder + L"\\" + name;
        if (isFolder) {
            removeUnder(path);
            if (!::RemoveDirectoryW(path.c_str())) fail("cannot remove", path);
        } else if (!::DeleteFileW(path.c_str())) {
            fail("cannot remove", path);
        }
    });
}

}  // namespace

const char* platformWord() { return "windows"; }

std::string mapDrive(const std::string& name) {
    const bool drive = name.size() >= 3 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) &&
                       name[1] == ':' && (name[2] == '\\' || name[2] == '/');
    return drive ? name.substr(0, 1) + name.substr(2) : name;
}

void* loadLibrary(const std::string& path, std::string& error) {
    std::wstring full = wide(path);
    if (full.size() < 2 || (full[1] != L':' && full[0] != L'\\' && full[0] != L'/')) {
        wchar_t self[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring folder(self, length);
        full = folder.substr(0, folder.find_last_of(L'\\') + 1) + full;
    }
    const HMODULE library = ::LoadLibraryW(full.c_str());
    if (library == nullptr) {
        const DWORD code = ::GetLastError();
        error = "LoadLibrary of " + narrow(full) + " failed with error " + std::to_string(code) +
                (code == ERROR_MOD_NOT_FOUND ? " (a module it needs was not found)" : "");
    }
    return reinterpret_cast<void*>(library);
}

void* findNativeMethod(void* library, const std::string& jniName, int referenceArguments) {
#ifdef _WIN64
    const std::string name = jniName;
    static_cast<void>(referenceArguments);
#else
    const std::string name = "_" + jniName + "@" + std::to_string(4 * referenceArguments);
#endif
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

std::string absolute(const std::string& name) { return narrow(fullPath(wide(name))); }

void makeFile(const std::string& name, const std::string& content) {
    const std::wstring full = longForm(javaName(name));
    makeFolders(full);
    const HANDLE file =
        ::CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) fail("cannot create", full);
    DWORD written = 0;
    const bool ok =
        content.empty() || ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!ok) fail("cannot write", full);
}

void makeFolder(const std::string& name) {
    const std::wstring full = longForm(javaName(name));
    makeFolders(full);
    if (!::CreateDirectoryW(full.c_str(), nullptr)) fail("cannot make folder", full);
}

void makeLink(const std::string& name, const std::string&) {
    throw std::runtime_error("links are made on POSIX systems only: " + name);
}

std::set<std::string> listTree(const std::string& folder) {
    std::set<std::string> names;
    listInto(longForm(wide(folder)), L"", names);
    return names;
}

void clearTree(const std::string& folder) { removeUnder(longForm(wide(folder))); }

void enterFolder(const std::string& folder) {
    const std::wstring full = longForm(wide(folder));
    makeFolders(full + L"\\");
    if (!::SetCurrentDirectoryW(fullPath(wide(folder)).c_str())) fail("cannot enter", full);
}

std::string listedName(const std::string& name) {
    std::wstring units = javaName(name);
    for (wchar_t& c : units)
        if (c == L'/') c = L'\\';
    return narrow(units);
}

}  // namespace harness
