// SPDX-License-Identifier: Apache-2.0
/**
 * Names the file a converted part is written to, and creates it.
 *
 * <p>{@link com.xel.runtime.XelJNIRunTime} holds the three native calls of
 * libXelJNI: {@code getOutFileName}, {@code getV5OutFileName} and
 * {@code updateNameOfV5File}. Each rewrites a path by fixed rules and returns
 * it made free of existing files, numbered when it is taken. Its class
 * comment is the contract of every call: what returns null, what throws
 * what, what ends the process and how, where the library is loaded from and
 * which system properties it reads.
 *
 * <p>{@link com.xel.runtime.OutputFiles} asks the same calls and creates the
 * file at once, so that conversions running side by side, in threads or
 * processes, never hold the same file; its {@code new} methods return an
 * {@link com.xel.runtime.OutputFile}, which deletes the file when closed
 * uncommitted. Where every name is taken it throws
 * {@link com.xel.runtime.NoFreeNameException}, where a direct call ends the
 * process.
 *
 * <p>Compiled for Java 7; from Java 9 on, this package is the module
 * {@code com.xel.runtime}.
 */
package com.xel.runtime;
