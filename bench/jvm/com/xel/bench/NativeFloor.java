package com.xel.bench;

/**
 * The floor inside the JVM: the bare loop of lstat calls that the native
 * benchmark measures, on the same names, from C, with one JNI call a block
 * so that the JVM's transitions stay out of it.
 */
final class NativeFloor {
    static {
        System.loadLibrary("xel_bench_floor");
    }

    private NativeFloor() {}

    /** Keeps the names, in the bytes the file system is asked about, for run(). */
    static native void prepare(String[] names);

    /** lstat on every prepared name, `calls` times over. */
    static native void run(long calls);
}
