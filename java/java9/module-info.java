// SPDX-License-Identifier: Apache-2.0
/**
 * The Java side of libXelJNI: {@link com.xel.runtime.XelJNIRunTime}, whose
 * native methods name the file a converted part is written to, and
 * {@link com.xel.runtime.OutputFiles}, which creates it. The self-test, the
 * jar's main class, is in the module but not exported.
 */
module com.xel.runtime {
    exports com.xel.runtime;
    // The self-test starts its second JVM with the first one's options where
    // java.management can tell them, and with none where it is absent.
    requires static java.management;
}
