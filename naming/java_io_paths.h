// SPDX-License-Identifier: Apache-2.0
// The path java.io hands the file system for a String: java.io.File
// normalises every path it is given, so "customer/" opens "customer". The
// existence test must ask about that path, or a name Java sees as taken would
// read as free. Pure functions, so that both platforms' rules are tested
// everywhere.
#pragma once

#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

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
void normalizeWindowsPath(std::wstring_view path, std::pmr::wstring& out);

}  // namespace xel
