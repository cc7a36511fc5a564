// SPDX-License-Identifier: Apache-2.0
// How a JVM on a POSIX system spells a file name: in its file-name encoding,
// which it takes from the locale's codeset when it starts (UTF-8 under a
// UTF-8 locale, US-ASCII under C or POSIX or no locale at all, ISO-8859-1
// under a Latin-1 one), writing '?' for what that encoding cannot hold. The
// same String names different files under different locales.
#pragma once

#include <memory_resource>
#include <string>
#include <string_view>

namespace xel {

/// The codeset the JVM of this process names files in: that of the locale in
/// force, which the JVM set from the environment when it started. Read on
/// every call, never changed.
const char* jvmFileNameCodeset();

/// True when a JVM names files in `codeset` by a string's UTF-8, which is its
/// modified UTF-8 as it stands unless it holds a surrogate or U+0000.
bool spellsInUtf8(const char* codeset);

/// Appends to `out` the bytes that a JVM whose file-name codeset is
/// `codeset` names a file with for the Java string whose modified UTF-8 is
/// `javaString`, which must decode and hold no U+0000.
///   "g\xC3\xA9ar" in UTF-8                      -> g\xC3\xA9ar
///   "g\xC3\xA9ar" in ANSI_X3.4-1968 (C, POSIX)  -> g?ar
///   "g\xC3\xA9ar" in ISO-8859-1                 -> g\xE9ar
void appendFileName(std::string_view javaString, const char* codeset, std::pmr::string& out);

}  // namespace xel
