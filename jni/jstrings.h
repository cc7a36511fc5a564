// SPDX-License-Identifier: Apache-2.0
// The two steps every export shares: taking a Java string's bytes and giving
// a name back as a new Java string.
#pragma once

#include <jni.h>

#include "naming.h"

namespace xel {

/// Copies the modified UTF-8 bytes of `s` into `out` and releases them before
/// returning, so no JNI memory outlives this call. Returns false when `s` is
/// null (no JNI function is called on it) or when the JVM cannot supply the
/// bytes (its OutOfMemoryError is then pending and stays so).
bool takeString(JNIEnv* env, jstring s, NameString& out);

/// A new Java string holding `name`'s bytes, or null with an
/// OutOfMemoryError pending.
jstring giveString(JNIEnv* env, const NameString& name);

}  // namespace xel
