// SPDX-License-Identifier: Apache-2.0
package com.xel.runtime;

/**
 * The native naming calls of libXelJNI. Each returns the path under which a
 * converted part file is to be written, already made free of existing files.
 *
 * <p>A call returns null for a null argument, and in no other case
 * (updateNameOfV5File then does not ask the host application either).
 *
 * <p>A call that cannot know a free name throws, and gives none:
 * <ul>
 * <li>{@link OutOfMemoryError} when memory runs out, the library's own or
 *     the JVM's;
 * <li>{@link UnsatisfiedLinkError}, on Linux, for a name that is not plain
 *     ASCII when the JVM's libjava lacks {@code JNU_GetStringPlatformChars}
 *     or {@code JNU_ReleaseStringPlatformChars}, with which java.io spells
 *     file names: the message names the function and the name (a plain
 *     ASCII name is answered all the same);
 * <li>whatever the JVM throws when it fails to spell a name.
 * </ul>
 *
 * <p>A call ends the process when something exists under the name and under
 * all 999 of its numbered variants, since returning a taken name would
 * overwrite a file: the library prints "+++ Error: Too many files with the
 * same name as the output part already exist." and, on a second line,
 * "Output name is '...'" with the last name tried, on standard output, and
 * ends the JVM with {@code System.exit(1)}, so that its shutdown hooks run;
 * where the JVM will not exit (a security manager forbids it), the process
 * ends at once with status 1, without them. It ends once: a thread that
 * reaches a full folder meanwhile waits in the call for the end and prints
 * nothing. So a shutdown hook that reaches a full folder itself, or waits
 * for a thread that did or for a lock such a thread holds, waits for ever,
 * as it would under System.exit. A call that comes from
 * {@link OutputFiles} throws its {@link NoFreeNameException} there
 * instead, and the JVM goes on.
 *
 * <p>The class loads libXelJNI when it is first used, from the first of
 * these that has it: the file the system property {@code xel.library} names,
 * by its full path; {@code libXelJNI.so} ({@code libXelJNI.dll} on Windows)
 * in a folder of {@code java.library.path}; else the library the jar holds
 * for the platform (Linux x86-64, Windows x86 and x86-64), copied to a file
 * of its own in a new folder under the folder the system property
 * {@code xel.tmpdir} names, or under {@code java.io.tmpdir}, checked against
 * the bytes it came from and loaded by its full path. On Linux the copy is
 * removed as soon as it is loaded; on Windows, where a loaded library cannot
 * be removed, a later load removes the copies of JVMs that have ended. A
 * library that is found and does not load is reported as that failure, and
 * not passed over; when none is found, the {@link UnsatisfiedLinkError} says
 * what was tried, in order. JDK 24 and later warn that a restricted method
 * was called unless the JVM grants the class native access:
 * {@code --enable-native-access=ALL-UNNAMED} with the jar on the class path,
 * {@code --enable-native-access=com.xel.runtime} with it on the module path,
 * where it is the module {@code com.xel.runtime}.
 *
 * <p>Any number of class loaders may load this class at once, and each
 * calls a library of its own: each loads a copy of the jar's, and a file
 * from {@code xel.library} or {@code java.library.path} is loaded as it is
 * by the first loader and as a copy by every other, since the JVM binds one
 * file to one class loader.
 *
 * <p>libXelJNI binds the host application's services library, libhostsvc,
 * as it loads. When the system property {@code xel.hostsvc} names its file,
 * by its full path, that library is loaded first and libXelJNI binds it,
 * wherever it lies; otherwise the system's own search finds it: on Linux a
 * folder on {@code LD_LIBRARY_PATH} or the system's library folders, or the
 * folder of a libXelJNI.so loaded where it lies (never a copy's); on
 * Windows the folder of java.exe, the system folders, the current folder
 * and {@code PATH}. Where none is found, the first use of this class throws
 * an {@link UnsatisfiedLinkError} that names {@code xel.hostsvc}, every
 * later use a {@link NoClassDefFoundError} ("Could not initialize class
 * com.xel.runtime.XelJNIRunTime"), and none of the methods is available.
 *
 * <p>The jar that ships holds this class compiled for the oldest Java
 * release its JDK can target (Java 7, for the JDK 17 that releases are built
 * with), so that the JVM of any converter can load it; from Java 9 on, the
 * jar is the module {@code com.xel.runtime}.
 *
 * <p>Every method may be called from any number of threads at once. The
 * names these calls return are free when they return, and nothing reserves
 * them: where conversions run side by side, {@link OutputFiles} creates each
 * file as it names it.
 */
public final class XelJNIRunTime {
    static {
        LibraryLoader.load();
    }

    private XelJNIRunTime() {}

    /**
     * Names the output file of a source part: {@code C:\data\bracket.prt.7} gives
     * {@code C:\data\bracket_proe7.prt}, numbered "_1", "_2" ... when taken.
     *
     * @param path the source part's path
     * @return the output path, free of existing files; null for a null {@code path}
     * @throws OutOfMemoryError if memory runs out
     * @throws UnsatisfiedLinkError if the name needs a spelling this JVM cannot make
     */
    public static native String getOutFileName(String path);

    /**
     * Names the output file of a V5 file: {@code C:\data\gear.CATPart} gives
     * {@code C:\data\gear_CATPart.prt}, numbered "-1", "-2" ... when taken.
     *
     * @param path the V5 file's path
     * @return the output path, free of existing files; null for a null {@code path}
     * @throws OutOfMemoryError if memory runs out
     * @throws UnsatisfiedLinkError if the name needs a spelling this JVM cannot make
     */
    public static native String getV5OutFileName(String path);

    /**
     * Names the V5 file of a part in an output folder: {@code C:\work\bracket.prt} with
     * {@code D:\out} gives {@code D:\out\bracket.CATPart}, or
     * {@code D:\out\bracket.CATProduct} when the host application finds component instances
     * in the part; numbered "-1", "-2" ... when taken.
     *
     * @param partPath the part file's path
     * @param outDir the folder to write in, joined to the part's file name as given
     * @return the output path, free of existing files; null when an argument is null
     * @throws OutOfMemoryError if memory runs out
     * @throws UnsatisfiedLinkError if the name needs a spelling this JVM cannot make
     */
    public static native String updateNameOfV5File(String partPath, String outDir);
}
