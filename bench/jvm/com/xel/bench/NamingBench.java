// SPDX-License-Identifier: Apache-2.0
package com.xel.bench;

import com.xel.runtime.XelJNIRunTime;
import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;

/**
 * getV5OutFileName through a real JVM, beside what a Java program without
 * the library would do: the same rule and search in plain Java, asking
 * {@code java.io.File.exists}.
 *
 * <p>The names are short and relative to the current folder, which must be
 * empty: the benchmark makes the taken names there, k = 0, 1, 10, 100 and
 * 998 of them, and removes them again. Both sides are first checked to give
 * the expected name, then warmed up, then timed in rounds, each round one
 * block of calls per side, in turn first; a ratio is taken within each
 * round, so that a slow spell of the machine lands on every side.
 *
 * <p>With {@code --beside-jar} and {@code --beside-library} another build of
 * the library (another commit's, made with the same toolchain and flags) is
 * timed in the same rounds: its own {@code XelJNIRunTime}, from its jar, in
 * a class loader of its own that loads its library. Ours is then held never
 * to be behind it.
 *
 * <pre>
 * NamingBench [--rounds=N] [--round-ms=MS] [--csv=FILE]
 *             [--beside-jar=JAR --beside-library=FILE --beside-name=NAME]
 * </pre>
 */
public final class NamingBench {
    private static final int[] TAKEN = {0, 1, 10, 100, 998};
    private static final String[][] SHAPES = {{"ascii", "gear"}, {"non-ascii", "g\u00e9ar"}};
    /** The JVM's file-name encoding, which spells every non-ASCII name both sides test. */
    private static final String FILE_NAMES = System.getProperty("sun.jnu.encoding");

    /** ours / the File.exists peer at k = 0: ASCII, or the JVM spelling a name, in UTF-8 or another encoding. */
    static double goalAtZero(String shape) {
        if (shape.equals("ascii")) return 1.05;
        return FILE_NAMES.equals("UTF-8") ? 1.3 : 1.5;
    }

    public static void main(String[] args) throws IOException {
        Options options = Options.parse(args);
        String[] present = new File(".").list();
        if (present == null || present.length != 0) {
            throw new IllegalStateException("run in an empty folder: the benchmark makes and removes names in it");
        }
        List<Path> made = new ArrayList<>();
        try {
            run(options, made);
        } finally {
            for (Path p : made) Files.deleteIfExists(p);
        }
    }

    /** The rule and the search as a Java programmer would write them. */
    static String peerGetV5OutFileName(String path) {
        int dot = path.lastIndexOf('.');
        String name = dot < 0 ? path : path.substring(0, dot) + "_" + path.substring(dot + 1) + ".prt";
        if (!new File(name).exists()) return name;
        int last = name.lastIndexOf('.');
        String base = last < 0 ? name : name.substring(0, last);
        for (int n = 1; n <= 999; n++) {
            String candidate = base + "-" + n + ".prt";
            if (!new File(candidate).exists()) return candidate;
        }
        throw new IllegalStateException("every number is taken");  // the workloads never get here
    }

    static volatile Object sink;

    /**
     * One side: blocks of calls of one method. Each side runs its own loop,
     * so that the JIT sees one callee at each call site, as a caller does.
     */
    abstract static class Side {
        final String title;
        final String input;

        Side(String title, String input, String expected) {
            this.title = title;
            this.input = input;
            String got = call();
            if (!expected.equals(got)) {
                throw new IllegalStateException(title + " gave " + got + " where " + expected + " was expected");
            }
        }

        /** One call, for the check above. */
        abstract String call();

        /** A block of `calls` calls. */
        abstract void run(long calls);

        /** Nanoseconds per call of one block. */
        double time(long calls) {
            long start = System.nanoTime();
            run(calls);
            return (double) (System.nanoTime() - start) / calls;
        }

        /** Calls that last about `nanos`; running them also warms the side up. */
        long callsFor(long nanos) {
            long calls = 0;
            long start = System.nanoTime();
            while (System.nanoTime() - start < nanos) {
                run(1);
                calls++;
            }
            return Math.max(1, calls);
        }
    }

    static final class Ours extends Side {
        Ours(String input, String expected) {
            super("ours", input, expected);
        }

        @Override
        String call() {
            return XelJNIRunTime.getV5OutFileName(input);
        }

        @Override
        void run(long calls) {
            for (long i = 0; i < calls; i++) sink = XelJNIRunTime.getV5OutFileName(input);
        }
    }

    static final class Peer extends Side {
        Peer(String input, String expected) {
            super("File.exists", input, expected);
        }

        @Override
        String call() {
            return peerGetV5OutFileName(input);
        }

        @Override
        void run(long calls) {
            for (long i = 0; i < calls; i++) sink = peerGetV5OutFileName(input);
        }
    }

    /** The jar and the library of the build --beside names, set before Beside is first used. */
    static String besideJar;
    static String besideLibrary;

    /** The build --beside names, bound once: a constant to the JIT, as a direct call is. */
    static final class Beside extends Side {
        /** A class loader of the other build's jar, whose XelJNIRunTime loads the other build's library. */
        static final class Loader extends URLClassLoader {
            Loader() throws IOException {
                super(new URL[] {Path.of(besideJar).toUri().toURL()}, ClassLoader.getPlatformClassLoader());
            }

            @Override
            protected String findLibrary(String name) {
                return name.equals("XelJNI") ? besideLibrary : null;
            }
        }

        private static final MethodHandle GET_V5_OUT_FILE_NAME = bind();

        private static MethodHandle bind() {
            try {
                Class<?> runTime = Class.forName("com.xel.runtime.XelJNIRunTime", true, new Loader());
                return MethodHandles.publicLookup().findStatic(runTime, "getV5OutFileName",
                        MethodType.methodType(String.class, String.class));
            } catch (ReflectiveOperationException | IOException e) {
                throw new IllegalStateException(
                        "cannot load getV5OutFileName from " + besideJar + " and " + besideLibrary, e);
            }
        }

        Beside(String name, String input, String expected) {
            super(name, input, expected);
        }

        @Override
        String call() {
            try {
                return (String) GET_V5_OUT_FILE_NAME.invokeExact(input);
            } catch (Throwable e) {
                throw new IllegalStateException(e);
            }
        }

        @Override
        void run(long calls) {
            try {
                for (long i = 0; i < calls; i++) sink = (String) GET_V5_OUT_FILE_NAME.invokeExact(input);
            } catch (Throwable e) {
                throw new IllegalStateException(e);
            }
        }
    }

    /** Median, min and max of one figure over the rounds. */
    static final class Figure {
        final double median;
        final double min;
        final double max;

        Figure(double[] values) {
            double[] v = values.clone();
            Arrays.sort(v);
            int n = v.length;
            median = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
            min = v[0];
            max = v[n - 1];
        }
    }

    static void run(Options options, List<Path> made) throws IOException {
        PrintStream out = System.out;
        boolean beside = options.besideJar != null;
        besideJar = options.besideJar;
        besideLibrary = options.besideLibrary;
        String other = options.besideName;
        out.printf(Locale.ROOT, "JVM: %s %s (%s), %d cores, load average %s at the start%n",
                System.getProperty("java.vm.name"), System.getProperty("java.runtime.version"),
                System.getProperty("java.vm.vendor"), Runtime.getRuntime().availableProcessors(), loadAverage());
        out.printf(Locale.ROOT, "getV5OutFileName on short names relative to the current folder, file names in %s,"
                + " %d rounds of about %d ms per side;%n", FILE_NAMES, options.rounds, options.roundMillis);
        out.println("median microseconds per call; ratio: median [min .. max] of the per-round ratios");
        out.println();
        String header = String.format(Locale.ROOT, "%-10s %4s %9s", "shape", "k", "ours us");
        if (beside) header += String.format(Locale.ROOT, " %11s", other + " us");
        header += String.format(Locale.ROOT, " %12s   %-24s %-15s", "File.exists", "ours/File.exists", "goal");
        if (beside) {
            header += String.format(Locale.ROOT, " %-20s %-24s %s", other + "/File.exists", "ours/" + other, "goal");
        }
        out.println(header);

        List<String> csv = new ArrayList<>();
        csv.add("shape,k,figure,median,min,max,rounds");
        long roundNanos = options.roundMillis * 1_000_000L;
        boolean warmedUp = false;
        for (String[] shape : SHAPES) {
            String input = shape[1] + ".CATPart";
            String base = shape[1] + "_CATPart";
            List<String> candidates = new ArrayList<>(List.of(base + ".prt"));
            for (int k : TAKEN) {
                // The first k candidates are taken; the next one is free.
                while (candidates.size() <= k) {
                    Path taken = Path.of(candidates.get(candidates.size() - 1));
                    Files.createFile(taken);
                    made.add(taken);
                    candidates.add(base + "-" + candidates.size() + ".prt");
                }
                String expected = candidates.get(k);
                List<Side> list = new ArrayList<>(List.of(new Ours(input, expected), new Peer(input, expected)));
                if (beside) list.add(new Beside(other, input, expected));
                Side[] sides = list.toArray(new Side[0]);

                // The first workload's warm-up is long enough for the JIT's
                // last tier on every side's code; later ones only settle.
                long warmUpNanos = warmedUp ? 3 * roundNanos : Math.max(3 * roundNanos, 1_000_000_000L);
                warmedUp = true;
                long[] calls = new long[sides.length];
                for (int i = 0; i < sides.length; i++) {
                    sides[i].callsFor(warmUpNanos);
                    calls[i] = sides[i].callsFor(roundNanos);
                }
                double[][] perCall = new double[sides.length][options.rounds];
                for (int r = 0; r < options.rounds; r++) {
                    for (int j = 0; j < sides.length; j++) {
                        int i = (j + r) % sides.length;
                        perCall[i][r] = sides[i].time(calls[i]);
                    }
                }

                Figure[] us = new Figure[sides.length];
                for (int i = 0; i < sides.length; i++) {
                    us[i] = new Figure(perCall[i]);
                    String figure = i == 2 ? "beside" : sides[i].title;
                    csv.add(String.format(Locale.ROOT, "%s,%d,%s_us,%.4f,%.4f,%.4f,%d", shape[0], k, figure,
                            us[i].median / 1e3, us[i].min / 1e3, us[i].max / 1e3, options.rounds));
                }
                Figure ratio = ratio(perCall[0], perCall[1]);
                csv.add(String.format(Locale.ROOT, "%s,%d,ratio,%.4f,%.4f,%.4f,%d", shape[0], k, ratio.median,
                        ratio.min, ratio.max, options.rounds));
                String line = String.format(Locale.ROOT, "%-10s %4d %9.3f", shape[0], k, us[0].median / 1e3);
                if (beside) line += String.format(Locale.ROOT, " %11.3f", us[2].median / 1e3);
                line += String.format(Locale.ROOT, " %12.3f   %5.3f [%5.3f .. %5.3f]    %-15s", us[1].median / 1e3,
                        ratio.median, ratio.min, ratio.max, k == 0 ? verdict(ratio, goalAtZero(shape[0])) : "-");
                if (beside) {
                    Figure besideRatio = ratio(perCall[2], perCall[1]);
                    // Never behind it, on any row and in any encoding.
                    Figure toBeside = ratio(perCall[0], perCall[2]);
                    csv.add(String.format(Locale.ROOT, "%s,%d,ours_to_beside,%.4f,%.4f,%.4f,%d", shape[0], k,
                            toBeside.median, toBeside.min, toBeside.max, options.rounds));
                    line += String.format(Locale.ROOT, " %-20.3f %5.3f [%5.3f .. %5.3f]    %s", besideRatio.median,
                            toBeside.median, toBeside.min, toBeside.max, verdict(toBeside, 1.0));
                }
                out.println(line);
                out.flush();
            }
        }
        if (options.csv != null) Files.write(Path.of(options.csv), csv);
    }

    /** The per-round ratios of one side's times to another's. */
    static Figure ratio(double[] side, double[] other) {
        double[] ratios = new double[side.length];
        for (int r = 0; r < side.length; r++) ratios[r] = side[r] / other[r];
        return new Figure(ratios);
    }

    /** Met when the median as printed, to three places, is within the goal. */
    static String verdict(Figure ratio, double goal) {
        boolean met = Math.round(ratio.median * 1000) / 1000.0 <= goal;
        return String.format(Locale.ROOT, "<= %.2f %s", goal, met ? "met" : "MISSED");
    }

    static String loadAverage() {
        try {
            String[] fields = Files.readString(Path.of("/proc/loadavg")).trim().split(" ");
            return fields[0] + " " + fields[1] + " " + fields[2];
        } catch (IOException e) {
            return "unknown";
        }
    }

    static final class Options {
        int rounds = 21;
        long roundMillis = 20;
        String csv;
        String besideJar;
        String besideLibrary;
        String besideName = "beside";

        static Options parse(String[] args) {
            Options o = new Options();
            for (String arg : args) {
                String value = arg.substring(arg.indexOf('=') + 1);
                if (arg.startsWith("--rounds=")) {
                    o.rounds = Integer.parseInt(value);
                } else if (arg.startsWith("--round-ms=")) {
                    o.roundMillis = Long.parseLong(value);
                } else if (arg.startsWith("--csv=")) {
                    o.csv = value;
                } else if (arg.startsWith("--beside-jar=")) {
                    o.besideJar = value;
                } else if (arg.startsWith("--beside-library=")) {
                    o.besideLibrary = value;
                } else if (arg.startsWith("--beside-name=")) {
                    o.besideName = value;
                } else {
                    throw new IllegalArgumentException("unknown argument " + arg);
                }
            }
            if ((o.besideJar == null) != (o.besideLibrary == null)) {
                throw new IllegalArgumentException("--beside-jar and --beside-library go together");
            }
            return o;
        }
    }
}
