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

/// Appends to `out` the bytes that the JVM of this process names a file with
/// for the Java string whose modified UTF-8 is `javaString`, which must
/// decode and hold no U+0000. The codeset is that of the locale in force,
/// which the JVM set from the environment when it started; it is read on
/// every call and never changed.
///   "g\xC3\xA9ar" under C.UTF-8              -> g\xC3\xA9ar
///   "g\xC3\xA9ar" under C, POSIX or no locale  -> g?ar
///   "g\xC3\xA9ar" under an ISO-8859-1 locale -> g\xE9ar
void appendJvmFileName(std::string_view javaString, std::pmr::string& out);

}  // namespace xel
