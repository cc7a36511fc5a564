// SPDX-License-Identifier: Apache-2.0
#include "java_io_paths.h"

namespace xel {
namespace {

bool isWindowsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }
bool isAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// A drive ("z:") keeps its letter and loses the separators before it; a UNC
// path keeps its first separator, and the next run collapses into a second.
// Returns where the rest of the path begins.
std::size_t appendWindowsPrefix(std::wstring_view path, std::pmr::wstring& out) {
    std::size_t src = 0;
    while (src < path.size() && isWindowsSlash(path[src])) ++src;
    if (path.size() - src >= 2 && isAsciiLetter(path[src]) && path[src + 1] == L':') {
        out += path[src];
        out += L':';
        return src + 2;
    }
    if (path.size() >= 2 && isWindowsSlash(path[0]) && isWindowsSlash(path[1])) {
        out += L'\\';
        return 1;
    }
    return 0;
}

// Everything before `normalUpTo` is already as java.io leaves it; a cut that
// close to the start might split a UNC prefix, so the whole path is redone.
void normalizeWindowsFrom(std::wstring_view path, std::size_t normalUpTo, std::pmr::wstring& out) {
    std::size_t src = 0;
    if (normalUpTo < 3) {
        src = appendWindowsPrefix(path, out);
    } else {
        out.append(path.substr(0, normalUpTo));
        src = normalUpTo;
    }
    while (src < path.size()) {
        const wchar_t c = path[src++];
        if (!isWindowsSlash(c)) {
            out += c;
            continue;
        }
        while (src < path.size() && isWindowsSlash(path[src])) ++src;
        if (src < path.size()) {
            out += L'\\';
            continue;
        }
        // A trailing separator stays only where it names a root: "z:\", "\",
        // and "\\" (the start of a UNC path, which Windows itself rejects
        // rather than reading as the current drive's root).
        const bool root =
            (out.size() == 2 && out[1] == L':') || out.empty() || (out.size() == 1 && isWindowsSlash(out[0]));
        if (root) out += L'\\';
    }
}

}  // namespace

void normalizeWindowsPath(std::wstring_view path, std::pmr::wstring& out) {
    out.clear();
    out.reserve(path.size() + 1);  // a root may gain its separator
    // One pass finds the first place that needs work, as java.io's own check
    // does; most paths need none.
    wchar_t previous = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = path[i];
        if (c == L'/') return normalizeWindowsFrom(path, previous == L'\\' ? i - 1 : i, out);
        if (c == L'\\' && previous == L'\\' && i > 1) return normalizeWindowsFrom(path, i - 1, out);
        if (c == L':' && i > 1) return normalizeWindowsFrom(path, 0, out);
        previous = c;
    }
    if (previous == L'\\') return normalizeWindowsFrom(path, path.size() - 1, out);
    out.append(path);
}

void windowsLongPath(std::wstring_view full, std::pmr::wstring& out) {
    out.clear();
    const std::wstring_view start = full.substr(0, 4);
    if (start == L"\\\\?\\" || start == L"\\\\.\\") {
        out.append(full);
    } else if (full.substr(0, 2) == L"\\\\") {
        out.append(L"\\\\?\\UNC\\");
        out.append(full.substr(2));
    } else {
        out.append(L"\\\\?\\");
        out.append(full);
    }
}

bool windowsApiPath(std::wstring_view path, std::wstring_view full, std::pmr::wstring& out) {
    if (full.size() < kWindowsMaxPath) {
        out.assign(path);
        return true;
    }
    windowsLongPath(full, out);
    return out.size() <= kLongestWindowsPath;
}

}  // namespace xel
