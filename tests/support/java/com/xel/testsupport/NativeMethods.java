// SPDX-License-Identifier: Apache-2.0
package com.xel.testsupport;

import com.xel.runtime.XelJNIRunTime;

/** The native methods of {@link XelJNIRunTime} by their names, for code that reads them from a table. */
public final class NativeMethods {
    /** One of the methods; the second argument goes to updateNameOfV5File only. */
    public interface Method {
        String call(String first, String second);
    }

    private NativeMethods() {}

    /** The method of this name; IllegalArgumentException for any other name. */
    public static Method named(String method) {
        switch (method) {
            case "getOutFileName": return (first, second) -> XelJNIRunTime.getOutFileName(first);
            case "getV5OutFileName": return (first, second) -> XelJNIRunTime.getV5OutFileName(first);
            case "updateNameOfV5File": return XelJNIRunTime::updateNameOfV5File;
            default: throw new IllegalArgumentException("no native method " + method);
        }
    }

    public static String call(String method, String first, String second) {
        return named(method).call(first, second);
    }
}
