// SPDX-License-Identifier: Apache-2.0
/* The machine-dependent part of the JNI declarations for 32- and 64-bit x86
 * Windows, for a cross build whose JDK carries only its own platform's part.
 * Sizes are fixed by the JNI: jint 32 bits, jlong 64 bits, jbyte 8 bits.
 * JNICALL must really be __stdcall: on 32-bit Windows the JVM calls native
 * methods with it and looks them up by their stdcall-decorated names. */
#ifndef XEL_JNI_MD_H
#define XEL_JNI_MD_H

/* A library may decide its export table another way (a module-definition
 * file) and define JNIEXPORT empty before this header is read. */
#ifndef JNIEXPORT
#define JNIEXPORT __declspec(dllexport)
#endif
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint; /* 32 bits on every Windows target */
typedef long long jlong;
typedef signed char jbyte;

#endif
