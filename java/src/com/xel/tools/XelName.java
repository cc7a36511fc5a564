package com.xel.tools;

import com.xel.runtime.XelJNIRunTime;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/** Asks libXelJNI for one output name, as a conversion would, and prints it. */
public final class XelName {
    private static final String USAGE = String.join("\n",
            "usage: xelname getOutFileName PATH",
            "       xelname getV5OutFileName PATH",
            "       xelname updateNameOfV5File PART OUTDIR");

    public static void main(String[] args) {
        String name;
        if (args.length == 2 && args[0].equals("getOutFileName")) {
            name = XelJNIRunTime.getOutFileName(args[1]);
        } else if (args.length == 2 && args[0].equals("getV5OutFileName")) {
            name = XelJNIRunTime.getV5OutFileName(args[1]);
        } else if (args.length == 3 && args[0].equals("updateNameOfV5File")) {
            name = XelJNIRunTime.updateNameOfV5File(args[1], args[2]);
        } else {
            System.err.println(USAGE);
            System.exit(2);
            return;
        }
        // The name's bytes go out as UTF-8 whatever the console's default is.
        PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);
        out.println(name);
    }
}
