// SPDX-License-Identifier: Apache-2.0
// How a call ends when it has no name to give back, each way as Java expects
// it: with an exception pending as the native method returns, which Java
// then throws to the caller, or, when every name is taken and the caller is
// not OutputFiles, with the end of the process, once, through the JVM's own
// exit. Never two exceptions: none is thrown over one already pending.
#pragma once

#include <jni.h>

#include "naming.h"

namespace xel {

/// Leaves an OutOfMemoryError pending, for the library's own memory running
/// out; an exception already pending (the JVM's) stays the one thrown.
void throwOutOfMemory(JNIEnv* env) noexcept;

/// Leaves an UnsatisfiedLinkError pending that names the function of
/// libjava that this JVM lacks and the name it was needed for:
///   JNU_GetStringPlatformChars, g\u00E9ar.prt -> "this JVM's libjava has no
///   JNU_GetStringPlatformChars, which java.io spells file names with, so
///   which file 'g\u00E9ar.prt' is cannot be known"
/// Its message is made from `name`'s storage.
void throwCannotSpell(JNIEnv* env, const char* missingFunction, const NameString& name);

/// Ends a call for which `lastName`, the last candidate of a search, and
/// every candidate before it are taken. When the call comes from
/// com.xel.runtime.OutputFiles, it returns with OutputFiles' exception
/// pending (or the JVM's, should it fail meanwhile). Otherwise it prints the
/// exhaustion message on standard output and ends the process with status 1
/// through System.exit, so that the JVM runs its shutdown hooks, or at once
/// where the JVM will not exit; a thread that comes here while another ends
/// the process waits for the end, printing nothing.
void endWithoutFreeName(JNIEnv* env, const NameString& lastName);

}  // namespace xel
