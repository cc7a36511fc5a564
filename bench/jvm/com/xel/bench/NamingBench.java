package com.xel.bench;

import com.xel.testsupport.NativeMethods;
import java.io.BufferedInputStream;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.function.Supplier;
import java.util.stream.Stream;

/**
 * The three exports through a real JVM, each beside what a Java program
 * without the library would write: the same rules in plain Java, with
 * {@code java.io.File.exists} (and, for comparison, {@code Files.exists})
 * as the existence test. Same workloads as the native benchmarks: k = 0, 1,
 * 10, 100 and 998 names taken, short, long and non-ASCII paths.
 *
 * <pre>
 * NamingBench [--rounds=N] [--round-ms=MS] [--filter=TEXT] [--csv=FILE] [--soak=CALLS]
 * </pre>
 */
public final class NamingBench {
    private static final int[] TAKEN = {0, 1, 10, 100, 998};

    public static void main(String[] args) throws Exception {
        Options options = Options.parse(args);
        Path root = Files.createTempDirectory("xel-jvm-bench-");
        try {
            if (options.soakCalls > 0) {
                soak(root, options.soakCalls);
            } else {
                compare(root, options);
            }
        } finally {
            try (Stream<Path> all = Files.walk(root)) {
                all.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
    }

    // --- the pure-Java peer: the rules as a Java programmer would write them ---

    /** The peer's existence test; java.io's by default. */
    interface Exists {
        boolean test(String name);
    }

    static final Exists JAVA_IO = name -> new java.io.File(name).exists();
    static final Exists NIO = name -> Files.exists(Path.of(name), LinkOption.NOFOLLOW_LINKS);

    static final class PureJava {
        private final Exists exists;

        PureJava(Exists exists) {
            this.exists = exists;
        }

        String getOutFileName(String path) {
            return makeUniqueName(proeToPrtName(path), ".prt", '_');
        }

        String getV5OutFileName(String path) {
            return makeUniqueName(v5ToPrtName(path), ".prt", '-');
        }

        String updateNameOfV5File(String partPath, String outDir) {
            String extension = countInstances(partPath) > 0 ? ".CATProduct" : ".CATPart";
            return makeUniqueName(replaceExtension(relocate(partPath, outDir), extension), extension, '-');
        }

        static String proeToPrtName(String name) {
            int dot = name.lastIndexOf('.');
            if (dot < 0) return name;
            String version = "";
            if (dot > 4 && name.regionMatches(true, dot - 4, ".prt", 0, 4)) {
                version = name.substring(dot + 1);
                dot -= 4;
            }
            return name.substring(0, dot) + "_proe" + version + ".prt";
        }

        static String v5ToPrtName(String name) {
            int dot = name.lastIndexOf('.');
            if (dot < 0) return name;
            return name.substring(0, dot) + "_" + name.substring(dot + 1) + ".prt";
        }

        static String replaceExtension(String name, String extension) {
            int dot = name.lastIndexOf('.');
            return dot < 0 ? name : name.substring(0, dot) + extension;
        }

        static String relocate(String partPath, String outDir) {
            int slash = partPath.lastIndexOf('\\');
            return slash < 0 ? "" : outDir + partPath.substring(slash);
        }

        String makeUniqueName(String name, String extension, char separator) {
            if (!exists.test(name)) return name;
            int dot = name.lastIndexOf('.');
            String base = dot < 0 ? name : name.substring(0, dot);
            for (int n = 1; n <= 999; n++) {
                String candidate = base + separator + n + extension;
                if (!exists.test(candidate)) return candidate;
            }
            System.out.println("+++ Error: Too many files with the same name as the output part already exist.");
            System.exit(1);
            return null;
        }

        /** What the development stand-in of the host library does: lines beginning "instance ". */
        static int countInstances(String partPath) {
            byte[] prefix = "instance ".getBytes(StandardCharsets.US_ASCII);
            try (InputStream in = new BufferedInputStream(new FileInputStream(partPath))) {
                int count = 0;
                int matched = 0;
                boolean atStart = true;
                for (int c; (c = in.read()) != -1; ) {
                    if (c == '\n') {
                        atStart = true;
                        matched = 0;
                    } else if (atStart) {
                        if (c == prefix[matched]) {
                            if (++matched == prefix.length) {
                                count++;
                                atStart = false;
                            }
                        } else {
                            atStart = false;
                        }
                    }
                }
                return count;
            } catch (IOException e) {
                return 0;
            }
        }
    }

    // --- workloads ---

    enum Shape {
        SHORT("short", "/parts", "bracket"),
        LONG("long",
                "/customer-projects/2024-q3-drivetrain/assemblies-and-subassemblies/left-front-housing"
                        + "/revision-c-released/checked-by-design-office",
                "housing-left-front-assembly-with-bearing-seat-and-cover-revision-c"),
        NON_ASCII("non-ascii", "/entw\u00fcrfe-\ud83d\ude00", "zahnradgeh\u00e4use-\u00d840-\ud83d\ude00");

        final String title;
        final String folders;
        final String stem;

        Shape(String title, String folders, String stem) {
            this.title = title;
            this.folders = folders;
            this.stem = stem;
        }
    }

    enum Export {
        OUT("getOutFileName"),
        V5_OUT("getV5OutFileName"),
        UPDATE_V5("updateNameOfV5File");

        final String title;

        Export(String title) {
            this.title = title;
        }
    }

    /** A folder in which the first k candidates of one search are taken. */
    static final class Workload {
        final Export export;
        final Shape shape;
        final int taken;
        final String input;
        final String outDir;
        final String expected;

        Workload(Path root, Export export, Shape shape, int taken) throws IOException {
            this.export = export;
            this.shape = shape;
            this.taken = taken;
            Path folder = Files.createDirectories(
                    Path.of(root + "/" + export.title + "-" + shape.title + "-" + taken + shape.folders));
            String stem = folder + "/" + shape.stem;
            String base;
            String extension = ".prt";
            char separator = '-';
            switch (export) {
                case OUT:
                    input = stem + ".prt.7";
                    outDir = null;
                    base = stem + "_proe7";
                    separator = '_';
                    break;
                case V5_OUT:
                    input = stem + ".CATPart";
                    outDir = null;
                    base = stem + "_CATPart";
                    break;
                default:
                    // The part holds no instances: the host is handed JNI's bytes,
                    // which outside the BMP name another file than Java's, and
                    // either way the answer is then a V5 part.
                    input = folder + "/in\\" + shape.stem + ".prt";
                    Files.write(Path.of(input), new byte[0]);
                    outDir = folder + "/out";
                    base = outDir + "\\" + shape.stem;
                    extension = ".CATPart";
                    break;
            }
            for (int n = 0; n < taken; n++) {
                Files.createFile(Path.of(n == 0 ? base + extension : base + separator + n + extension));
            }
            expected = taken == 0 ? base + extension : base + separator + taken + extension;
        }

        String title() {
            return export.title + " " + shape.title;
        }

        Supplier<String> jni() {
            NativeMethods.Method method = NativeMethods.named(export.title);
            return () -> method.call(input, outDir);
        }

        Supplier<String> pure(Exists exists) {
            PureJava peer = new PureJava(exists);
            switch (export) {
                case OUT: return () -> peer.getOutFileName(input);
                case V5_OUT: return () -> peer.getV5OutFileName(input);
                default: return () -> peer.updateNameOfV5File(input, outDir);
            }
        }
    }

    // --- measuring ---

    /** Real time per call, in nanoseconds, one value per round. */
    static final class Timings {
        final double[] perCall;

        Timings(double[] perCall) {
            this.perCall = perCall.clone();
            Arrays.sort(this.perCall);
        }

        double min() {
            return perCall[0];
        }

        double max() {
            return perCall[perCall.length - 1];
        }

        double median() {
            int n = perCall.length;
            return n % 2 == 1 ? perCall[n / 2] : (perCall[n / 2 - 1] + perCall[n / 2]) / 2;
        }
    }

    static volatile Object sink;

    static long callsFor(Supplier<String> call, long roundNanos) {
        long calls = 0;
        long start = System.nanoTime();
        while (System.nanoTime() - start < roundNanos / 10) {
            sink = call.get();
            calls++;
        }
        return Math.max(1, calls * 10);
    }

    static double timeRound(Supplier<String> call, long calls) {
        long start = System.nanoTime();
        for (long i = 0; i < calls; i++) sink = call.get();
        return (double) (System.nanoTime() - start) / calls;
    }

    static void compare(Path root, Options options) throws IOException {
        PrintStream out = System.out;
        out.printf(Locale.ROOT, "JVM %s %s, %d rounds of about %d ms each, after a warm-up%n",
                System.getProperty("java.vm.name"), System.getProperty("java.version"), options.rounds,
                options.roundMillis);
        List<String[]> csv = new ArrayList<>();
        List<String> table = new ArrayList<>();
        for (Export export : Export.values()) {
            for (Shape shape : Shape.values()) {
                for (int k : TAKEN) {
                    if (!(export.title + " " + shape.title + " k:" + k).contains(options.filter)) continue;
                    Workload w = new Workload(root, export, shape, k);
                    List<Supplier<String>> calls = List.of(w.jni(), w.pure(JAVA_IO), w.pure(NIO));
                    for (Supplier<String> call : calls) {
                        String got = call.get();
                        if (!w.expected.equals(got)) {
                            throw new IllegalStateException(w.title() + " k=" + k + ": got " + got + ", expected "
                                    + w.expected);
                        }
                    }
                    long roundNanos = options.roundMillis * 1_000_000L;
                    // Warm-up: long enough for the JIT to compile both sides.
                    long[] perRound = new long[calls.size()];
                    for (int i = 0; i < calls.size(); i++) {
                        for (int j = 0; j < 3; j++) callsFor(calls.get(i), roundNanos);
                        perRound[i] = callsFor(calls.get(i), roundNanos);
                    }
                    double[][] rounds = new double[calls.size()][options.rounds];
                    for (int r = 0; r < options.rounds; r++) {
                        // Rotate the order, so no side always runs first after a pause.
                        for (int j = 0; j < calls.size(); j++) {
                            int i = (j + r) % calls.size();
                            rounds[i][r] = timeRound(calls.get(i), perRound[i]);
                        }
                    }
                    Timings jni = new Timings(rounds[0]);
                    Timings io = new Timings(rounds[1]);
                    Timings nio = new Timings(rounds[2]);
                    double ratio = jni.median() / io.median();
                    String row = String.format(Locale.ROOT,
                            "%-29s %4d  %9.3f [%8.3f..%9.3f] %9.3f [%8.3f..%9.3f] %6.3f %-7s %9.3f %6.3f",
                            w.title(), k, jni.median() / 1e3, jni.min() / 1e3, jni.max() / 1e3, io.median() / 1e3,
                            io.min() / 1e3, io.max() / 1e3, ratio, ratio <= 0.6 ? "met" : "MISSED",
                            nio.median() / 1e3, jni.median() / nio.median());
                    out.println(row);
                    out.flush();
                    table.add(row);
                    String[] names = {"jni", "java.io", "nio"};
                    Timings[] all = {jni, io, nio};
                    for (int i = 0; i < names.length; i++) {
                        csv.add(new String[] {export.title, shape.title, Integer.toString(k), names[i],
                                fmt(all[i].min()), fmt(all[i].median()), fmt(all[i].max()),
                                Integer.toString(options.rounds)});
                    }
                }
            }
        }
        out.println();
        out.println("JNI / pure Java, real time per call in microseconds: median [min .. max] over the rounds;");
        out.println("goal JNI / java.io <= 0.60; the nio peer uses Files.exists(path, NOFOLLOW_LINKS)");
        out.println();
        out.printf(Locale.ROOT, "%-29s %4s  %-30s %-30s %6s %-7s %9s %6s%n", "workload", "k", "JNI", "java.io peer",
                "ratio", "goal", "nio peer", "ratio");
        table.forEach(out::println);
        if (options.csv != null) {
            List<String> lines = new ArrayList<>();
            lines.add("export,shape,k,impl,min_ns,median_ns,max_ns,rounds");
            for (String[] fields : csv) lines.add(String.join(",", fields));
            Files.write(Path.of(options.csv), lines);
        }
    }

    static String fmt(double nanos) {
        return String.format(Locale.ROOT, "%.1f", nanos);
    }

    // --- memory ---

    /**
     * A million calls (or as many as asked) of every export, with the
     * process's resident memory and the Java heap after a collection sampled
     * along the way. Leaked JNI memory or native heap would show as growth.
     */
    static void soak(Path root, long calls) throws IOException {
        List<Supplier<String>> jobs = new ArrayList<>();
        List<String> expected = new ArrayList<>();
        for (Export export : Export.values()) {
            for (Shape shape : Shape.values()) {
                for (int k : new int[] {0, 1}) {
                    Workload w = new Workload(root, export, shape, k);
                    jobs.add(w.jni());
                    expected.add(w.expected);
                }
            }
        }
        PrintStream out = System.out;
        out.printf(Locale.ROOT, "%10s %12s %16s%n", "calls", "VmRSS KiB", "heap used KiB");
        long sampleEvery = Math.max(1, calls / 10);
        long warmUp = Math.max(1, calls / 10);
        long rssAtWarmUp = 0;
        long rssAtHalf = 0;
        long rssEnd = 0;
        for (long n = 1; n <= calls; n++) {
            int j = (int) (n % jobs.size());
            String got = jobs.get(j).get();
            if (!expected.get(j).equals(got)) throw new IllegalStateException("call " + n + " returned " + got);
            if (n % sampleEvery == 0 || n == calls) {
                System.gc();
                Runtime rt = Runtime.getRuntime();
                long rss = residentKiB();
                out.printf(Locale.ROOT, "%10d %12d %16d%n", n, rss, (rt.totalMemory() - rt.freeMemory()) / 1024);
                if (n == warmUp) rssAtWarmUp = rss;
                if (n == calls / 2 || (rssAtHalf == 0 && n >= calls / 2)) rssAtHalf = rss;
                rssEnd = rss;
            }
        }
        out.printf(Locale.ROOT, "growth after the first %d calls: VmRSS %+d KiB; over the second half: %+d KiB%n",
                warmUp, rssEnd - rssAtWarmUp, rssEnd - rssAtHalf);
    }

    static long residentKiB() {
        try {
            for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
                if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
            return -1;
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    // --- options ---

    static final class Options {
        int rounds = 7;
        long roundMillis = 40;
        String filter = "";
        String csv;
        long soakCalls;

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
                } else if (arg.startsWith("--soak=")) {
                    o.soakCalls = Long.parseLong(value);
                } else {
                    throw new IllegalArgumentException("unknown argument " + arg);
                }
            }
            return o;
        }
    }
}
