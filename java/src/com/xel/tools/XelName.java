// SPDX-License-Identifier: Apache-2.0
package com.xel.tools;

import com.xel.runtime.XelJNIRunTime;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;

/** Asks libXelJNI for one output name, as a conversion would, and prints it. */
public final class XelName {
    public static void main(String[] args) {
        if (args.length >= 1 && (args[0].equals("-h") || args[0].equals("--help"))) {
            System.out.print(usage());
            return;
        }
        String name;
        if (args.length == 2 && args[0].equals("getOutFileName")) {
            name = XelJNIRunTime.getOutFileName(args[1]);
        } else if (args.length == 2 && args[0].equals("getV5OutFileName")) {
            name = XelJNIRunTime.getV5OutFileName(args[1]);
        } else if (args.length == 3 && args[0].equals("updateNameOfV5File")) {
            name = XelJNIRunTime.updateNameOfV5File(args[1], args[2]);
        } else {
            System.err.print(usage());
            System.exit(2);
            return;
        }
        // The name's bytes go out as UTF-8 whatever the console's default is.
        PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);
        out.println(name);
    }

    // ./xelname prints the same file itself, so that asking it for help on a
    // bare machine needs no JDK and no build.
    private static String usage() {
        try (InputStream in = XelName.class.getResourceAsStream("usage.txt")) {
            return new String(in.readAllBytes(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
