// SPDX-License-Identifier: Apache-2.0
// How a call ends when every name it may give is taken, as Java expects
// it: with OutputFiles' exception pending as the native method returns,
// which Java then throws to the caller, or, when the caller is not
// OutputFiles, with the end of the process, once, through the JVM's own
// exit.
#pragma once

#include <jni.h>

#include "naming.h"

namespace xel {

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
