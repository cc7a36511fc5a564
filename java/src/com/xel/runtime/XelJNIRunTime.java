package com.xel.runtime;

/**
 * The native naming calls of libXelJNI. Each returns the path under which a
 * converted part file is to be written, already made free of existing files,
 * or null when an argument is null.
 *
 * <p>libXelJNI needs the host application's services library, libhostsvc,
 * when it loads: where that cannot be found, loading fails with an
 * {@link UnsatisfiedLinkError} and none of the methods is available.
 *
 * <p>The library is loaded from {@code java.library.path}; a program that
 * keeps it elsewhere calls {@link System#load} with its full path before it
 * first touches this class.
 */
public final class XelJNIRunTime {
    static {
        System.loadLibrary("XelJNI");
    }

    private XelJNIRunTime() {}

    /** {@code C:\data\bracket.prt.7} gives {@code C:\data\bracket_proe7.prt}, numbered "_1", "_2" ... when taken. */
    public static native String getOutFileName(String path);

    /** {@code C:\data\gear.CATPart} gives {@code C:\data\gear_CATPart.prt}, numbered "-1", "-2" ... when taken. */
    public static native String getV5OutFileName(String path);

    /**
     * {@code C:\work\bracket.prt} with {@code D:\out} gives {@code D:\out\bracket.CATPart}, or
     * {@code D:\out\bracket.CATProduct} when the host application finds component instances
     * in the part; numbered "-1", "-2" ... when taken.
     */
    public static native String updateNameOfV5File(String partPath, String outDir);
}
