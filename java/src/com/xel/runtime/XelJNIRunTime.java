package com.xel.runtime;

/**
 * The native naming calls of libXelJNI. Each returns the path under which a
 * converted part file is to be written, already made free of existing files,
 * or null when an argument is null.
 *
 * <p>The library is loaded by its full path when the system property
 * {@code xel.library} names one, and otherwise from {@code java.library.path}
 * under its platform file name: {@code libXelJNI.so} on Linux,
 * {@code libXelJNI.dll} on Windows.
 *
 * <p>libXelJNI needs the host application's services library, libhostsvc,
 * when it loads: where that cannot be found, loading fails with an
 * {@link UnsatisfiedLinkError} and none of the methods is available.
 */
public final class XelJNIRunTime {
    static {
        String path = System.getProperty("xel.library");
        if (path != null) {
            System.load(path);
        } else {
            // loadLibrary adds "lib" on Linux but not on Windows, where the file keeps it too.
            System.loadLibrary(System.getProperty("os.name").startsWith("Windows") ? "libXelJNI" : "XelJNI");
        }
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
