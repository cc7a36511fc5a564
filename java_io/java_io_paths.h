// SPDX-License-Identifier: Apache-2.0
// The path java.io hands the file system for a String: java.io.File
// normalises every path it is given, so "customer/" opens "customer". The
// existence test must ask about that path, or a name Java sees as taken would
// read as free. Pure functions, one file per platform; the tests build both
// everywhere.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

/// Whether `path` is as java.io on a Unix system leaves it: no run of '/', and
/// no '/' last unless it is all there is.
///   a/b.prt -> true     customer/ -> false     a//b -> false     / -> true
bool isNormalUnixPath(std::string_view path);

/// Sets `out` to the path java.io on a Unix system opens for `path`: each run of '/'
/// collapsed to one, and a trailing '/' dropped unless nothing else is left.
/// '/' is one byte in modified UTF-8 and in every encoding a JVM names files
/// in, so this works on the bytes of any of them.
///   customer/     -> customer
///   a//b///c.prt  -> a/b/c.prt
///   ///           -> /
void normalizeUnixPath(std::string_view path, std::pmr::string& out);

/// Sets `out` to the path java.io on Windows opens for `path`, in UTF-16 units: '/' read
/// as '\', runs of separators collapsed except the two that begin a UNC
/// path, a trailing separator dropped except after a drive or at the root,
/// and leading separators before a drive dropped.
///   customer\    -> customer
///   sub/part//   -> sub\part
///   C:/          -> C:\          (a drive's root keeps its separator)
///   //host//s    -> \\host\s
///   /c:/path     -> c:\path
///   \c:\path     -> c:\path
void normalizeWindowsPath(std::wstring_view path, std::pmr::wstring& out);

/// Windows' MAX_PATH: a full path shorter than this the plain API takes as
/// it stands.
inline constexpr std::size_t kWindowsMaxPath = 260;

/// No Windows path is longer, whatever form it takes.
inline constexpr std::size_t kLongestWindowsPath = 32767;

/// Sets `out` to the long form of the full path `full`, as the JDK opens long
/// paths: "\\?\" is taken literally, which is why it is made of the full
/// path, where '/', '.' and '..' are already resolved.
///   C:\w\d\p.prt             -> \\?\C:\w\d\p.prt
///   \\host\share\p.prt      -> \\?\UNC\host\share\p.prt
///   \\?\C:\... or \\.\pipe\... -> as it stands
void windowsLongPath(std::wstring_view full, std::pmr::wstring& out);

/// Sets `out` to what the wide Windows API is asked about for `path`, whose
/// full path (as GetFullPathNameW makes it) is `full`. Short of MAX_PATH
/// that is `path` itself, so that every rule of the plain API (device
/// names, trailing dots and spaces) applies as it does when Java opens it.
/// Past it the plain API fails whatever is on disk, so it is the long form
/// of the full path. False when that is longer than any Windows path can
/// be: nothing can be there.
///   sub\p.prt,    full C:\w\sub\p.prt (short)  -> sub\p.prt
///   d\...\p.prt,  full C:\w\d\...\p.prt        -> \\?\C:\w\d\...\p.prt
bool windowsApiPath(std::wstring_view path, std::wstring_view full, std::pmr::wstring& out);

}  // namespace xel
