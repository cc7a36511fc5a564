package com.xel.bench;

import com.xel.testsupport.NativeMethods;
import java.io.File;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.function.Predicate;
import java.util.function.Supplier;

/**
 * getV5OutFileName through a real JVM, beside what a Java program without
 * the library would do: the same rule and search in plain Java, asking
 * {@code java.io.File.exists} and, on JDK 22 or newer, {@code lstat} through
 * the foreign-function API ({@link FfmLstat}, loaded by name from a jar of
 * its own). Beside them the floor: the bare lstat loop in C on the same names.
 *
 * <p>The names are short and relative to the current folder, which must be
 * empty: the benchmark makes the taken names there, k = 0, 1, 10, 100 and
 * 998 of them, and removes them again. Every side is first checked to give
 * the expected name, then warmed up, then timed in rounds, each round one
 * block of calls per side in a rotating order; a ratio is taken within each
 * round, so that a slow spell of the machine lands on both its sides.
 *
 * <pre>
 * NamingBench [--rounds=N] [--round-ms=MS] [--filter=TEXT] [--csv=FILE]
 * </pre>
 */
public final class NamingBench {
    private static final int[] TAKEN = {0, 1, 10, 100, 998};
    private static final String[][] SHAPES = {{"ascii", "gear"}, {"non-ascii", "g\u00e9ar"}};
    private static final int FEATURE = Runtime.version().feature();

    public static void main(String[] args) throws IOException {
        Options options = Options.parse(args);
        String[] present = new File(".").list();
        if (present == null || present.length != 0) {
            throw new IllegalStateException("run in an empty folder: the benchmark makes and removes names in it");
        }
        Predicate<String> ffm = loadFfmPeer();
        List<Path> made = new ArrayList<>();
        try {
            run(options, ffm, made);
        } finally {
            for (Path p : made) Files.deleteIfExists(p);
        }
    }

    /** The foreign-function peer, or null where this JVM cannot run it. */
    @SuppressWarnings("unchecked")
    static Predicate<String> loadFfmPeer() {
        if (FEATURE < 22) return null;
        try {
            return (Predicate<String>) Class.forName("com.xel.bench.FfmLstat").getDeclaredConstructor().newInstance();
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("JDK " + FEATURE + " but no FfmLstat on the class path", e);
        }
    }

    // --- the pure-Java peer: the rule and the search as a Java programmer would write them ---

    static final class Peer {
        private final Predicate<String> exists;

        Peer(Predicate<String> exists) {
            this.exists = exists;
        }

        String getV5OutFileName(String path) {
            int dot = path.lastIndexOf('.');
            String name = dot < 0 ? path : path.substring(0, dot) + "_" + path.substring(dot + 1) + ".prt";
            if (!exists.test(name)) return name;
            int last = name.lastIndexOf('.');
            String base = last < 0 ? name : name.substring(0, last);
            for (int n = 1; n <= 999; n++) {
                String candidate = base + "-" + n + ".prt";
                if (!exists.test(candidate)) return candidate;
            }
            throw new IllegalStateException("every number is taken");  // the workloads never get here
        }
    }

    // --- the sides ---

    /** One thing timed: a block of `calls` calls. */
    abstract static class Side {
        final String title;

        Side(String title) {
            this.title = title;
        }

        abstract void run(long calls);
    }

    static volatile Object sink;

    static final class Call extends Side {
        private final Supplier<String> call;

        Call(String title, Supplier<String> call, String expected) {
            super(title);
            this.call = call;
            String got = call.get();
            if (!expected.equals(got)) {
                throw new IllegalStateException(title + " gave " + got + " where " + expected + " was expected");
            }
        }

        @Override
        void run(long calls) {
            for (long i = 0; i < calls; i++) sink = call.get();
        }
    }

    static final class Floor extends Side {
        Floor(List<String> names) {
            super("floor");
            NativeFloor.prepare(names.toArray(new String[0]));
        }

        @Override
        void run(long calls) {
            NativeFloor.run(calls);
        }
    }

    /** Nanoseconds per call of one block. */
    static double time(Side side, long calls) {
        long start = System.nanoTime();
        side.run(calls);
        return (double) (System.nanoTime() - start) / calls;
    }

    /** Calls that last about `nanos`; running them also warms the side up. */
    static long callsFor(Side side, long nanos) {
        long calls = 0;
        long start = System.nanoTime();
        while (System.nanoTime() - start < nanos) {
            side.run(1);
            calls++;
        }
        return Math.max(1, calls);
    }

    // --- figures ---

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

        String ratio() {
            return String.format(Locale.ROOT, "%5.3f [%5.3f .. %5.3f]", median, min, max);
        }
    }

    static double[] ratios(double[] over, double[] under) {
        double[] r = new double[over.length];
        for (int i = 0; i < r.length; i++) r[i] = over[i] / under[i];
        return r;
    }

    /** The goals of ours against the java.io peer, set for JDK 17; NaN where there is none. */
    static double goalAgainstJavaIo(int k) {
        if (FEATURE != 17) return Double.NaN;
        return k == 0 ? 1.0 : k == 100 ? 0.70 : k == 998 ? 0.62 : Double.NaN;
    }

    /** The goal of ours against the foreign-function peer, set for JDK 22 and newer. */
    static double goalAgainstFfm(int k) {
        return k >= 100 ? 0.92 : Double.NaN;
    }

    /** Met when the median as printed, to three places, is within the goal. */
    static String verdict(double goal, Figure ratio) {
        if (Double.isNaN(goal)) return String.format(Locale.ROOT, "%-14s", "-");
        boolean met = Math.round(ratio.median * 1000) / 1000.0 <= goal;
        return String.format(Locale.ROOT, "<= %.2f %-6s", goal, met ? "met" : "MISSED");
    }

    // --- the run ---

    static void run(Options options, Predicate<String> ffm, List<Path> made) throws IOException {
        PrintStream out = System.out;
        out.printf(Locale.ROOT, "JVM: %s %s (%s), %d cores, load average %s at the start%n",
                System.getProperty("java.vm.name"), System.getProperty("java.runtime.version"),
                System.getProperty("java.vm.vendor"), Runtime.getRuntime().availableProcessors(), loadAverage());
        out.printf(Locale.ROOT, "getV5OutFileName on short names relative to the current folder, %d rounds of about"
                + " %d ms per side;%n", options.rounds, options.roundMillis);
        out.println("median microseconds per call; ratios: median [min .. max] of the per-round ratios");
        out.println();
        String header = String.format(Locale.ROOT, "%-10s %4s %9s %9s %9s   %-24s %-14s", "shape", "k", "ours",
                "java.io", "floor", "ours/java.io", "goal");
        if (ffm != null) header += String.format(Locale.ROOT, " %9s   %-24s %s", "ffm lstat", "ours/ffm", "goal");
        out.println(header.stripTrailing());

        List<String> csv = new ArrayList<>();
        csv.add("shape,k,figure,median,min,max,rounds");
        NativeMethods.Method ours = NativeMethods.named("getV5OutFileName");
        Peer io = new Peer(name -> new File(name).exists());
        Peer viaFfm = ffm == null ? null : new Peer(ffm);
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
                if (!(shape[0] + " k:" + k).contains(options.filter)) continue;
                String expected = candidates.get(k);

                List<Side> sides = new ArrayList<>();
                sides.add(new Call("ours", () -> ours.call(input, null), expected));
                sides.add(new Call("java.io", () -> io.getV5OutFileName(input), expected));
                sides.add(new Floor(candidates.subList(0, k + 1)));
                if (viaFfm != null) sides.add(new Call("ffm", () -> viaFfm.getV5OutFileName(input), expected));

                // The first workload's warm-up is long enough for the JIT's
                // last tier on every side's code; later ones only settle.
                long warmUpNanos = warmedUp ? 3 * roundNanos : Math.max(3 * roundNanos, 1_000_000_000L);
                warmedUp = true;
                long[] calls = new long[sides.size()];
                for (int i = 0; i < sides.size(); i++) {
                    callsFor(sides.get(i), warmUpNanos);
                    calls[i] = callsFor(sides.get(i), roundNanos);
                }
                double[][] perCall = new double[sides.size()][options.rounds];
                for (int r = 0; r < options.rounds; r++) {
                    for (int j = 0; j < sides.size(); j++) {
                        int i = (j + r) % sides.size();
                        perCall[i][r] = time(sides.get(i), calls[i]);
                    }
                }

                Figure[] us = new Figure[sides.size()];
                for (int i = 0; i < sides.size(); i++) {
                    us[i] = new Figure(perCall[i]);
                    csv.add(String.format(Locale.ROOT, "%s,%d,%s_us,%.4f,%.4f,%.4f,%d", shape[0], k,
                            sides.get(i).title, us[i].median / 1e3, us[i].min / 1e3, us[i].max / 1e3, options.rounds));
                }
                Figure againstIo = new Figure(ratios(perCall[0], perCall[1]));
                StringBuilder row = new StringBuilder(String.format(Locale.ROOT,
                        "%-10s %4d %9.3f %9.3f %9.3f   %-24s %s", shape[0], k, us[0].median / 1e3, us[1].median / 1e3,
                        us[2].median / 1e3, againstIo.ratio(), verdict(goalAgainstJavaIo(k), againstIo)));
                addRatio(csv, shape[0], k, "ours/java.io", againstIo, options.rounds);
                addRatio(csv, shape[0], k, "floor/java.io", new Figure(ratios(perCall[2], perCall[1])),
                        options.rounds);
                if (viaFfm != null) {
                    Figure againstFfm = new Figure(ratios(perCall[0], perCall[3]));
                    row.append(String.format(Locale.ROOT, " %9.3f   %-24s %s", us[3].median / 1e3, againstFfm.ratio(),
                            verdict(goalAgainstFfm(k), againstFfm)));
                    addRatio(csv, shape[0], k, "ours/ffm", againstFfm, options.rounds);
                    addRatio(csv, shape[0], k, "floor/ffm", new Figure(ratios(perCall[2], perCall[3])),
                            options.rounds);
                }
                out.println(row.toString().stripTrailing());
                out.flush();
            }
        }
        if (options.csv != null) Files.write(Path.of(options.csv), csv);
    }

    static void addRatio(List<String> csv, String shape, int k, String title, Figure f, int rounds) {
        csv.add(String.format(Locale.ROOT, "%s,%d,%s,%.4f,%.4f,%.4f,%d", shape, k, title, f.median, f.min, f.max,
                rounds));
    }

    static String loadAverage() {
        try {
            String[] fields = Files.readString(Path.of("/proc/loadavg")).trim().split(" ");
            return fields[0] + " " + fields[1] + " " + fields[2];
        } catch (IOException e) {
            return "unknown";
        }
    }

    // --- options ---

    static final class Options {
        int rounds = 21;
        long roundMillis = 20;
        String filter = "";
        String csv;

        static Options parse(String[] args) {
            Options o = new Options();
            for (String arg : args) {
                String value = arg.substring(arg.indexOf('=') + 1);
                if (arg.startsWith("--rounds=")) {
                    o.rounds = Integer.parseInt(value);
                } else if (arg.startsWith("--round-ms=")) {
                    o.roundMillis = Long.parseLong(value);
                } else if (arg.startsWith("--filter=")) {
                    o.filter = value;
                } else if (arg.startsWith("--csv=")) {
                    o.csv = value;
                } else {
                    throw new IllegalArgumentException("unknown argument " + arg);
                }
            }
            return o;
        }
    }
}
