// SPDX-License-Identifier: Apache-2.0
// The existence test the search asks: is anything there under the file that
// java.io would open for this Java string? java.io normalises the path first
// (java_io_paths.h), then names the file as the platform wants it: on Windows
// by the String's UTF-16 units, on a POSIX system by the bytes the JVM spells
// them in.
//
// JavaFileLookup is one search's existence test, made at the JNI boundary
// for the call's JNIEnv, with the scratch room it reuses from one candidate
// to the next taken from a memory resource:
//
//   JavaFileLookup(JNIEnv* env, std::pmr::polymorphic_allocator<char> storage)
//   bool operator()(std::string_view javaString)
//       true when anything (a file, a folder, a link, dangling or not) is
//       there under the path java.io opens for the Java string whose
//       modified UTF-8 is `javaString`, whose bytes are followed by a zero
//       (as every candidate of findFreeName's is). A string holding U+0000
//       names nothing, as java.io says of it.
//         "customer/"  -> is anything at customer
//         "g\xC3\xA9ar.prt" on POSIX -> is anything at the bytes the JVM spells g\u00E9ar.prt in
//   Numbered numbered(std::string_view head)
//       the same test for the search's numbered candidates, each `head`
//       followed by a tail of ASCII without a separator (findFreeName's
//       contract), `head` followed by a zero as well: the head is
//       normalised, spelled and resolved once, and
//       `numbered(head)(candidate)` answers as the lookup of `candidate`
//       alone does.
//
// Each platform declares it with the members it needs alone, in posix/ or
// windows/, whichever folder CMake puts on the include path.
#pragma once

namespace xel {

/// Thrown by a JavaFileLookup that cannot tell which file Java would open for
/// a name: the JVM could not spell it (it ran out of memory, and its
/// exception is pending, if it raised one), or its libjava lacks a function
/// to spell it with, which `missingFunction` then names. The call then has
/// no name it may give back.
struct JvmCannotSpell {
    const char* missingFunction;  // null when the JVM itself failed
};

}  // namespace xel

#include "platform_lookup.h"
