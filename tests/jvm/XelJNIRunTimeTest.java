import com.xel.runtime.XelJNIRunTime;
import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The library through a real JVM. Runs in an empty working folder, since the
 * names in the case table are relative to it, and leaves it empty again.
 * Usage: XelJNIRunTimeTest CASE_TABLE
 */
public final class XelJNIRunTimeTest extends JvmSuite {
    private static final String NULL = "<null>";
    private static final String PLATFORM = "linux";
    private static final HostLog HOST_LOG = new HostLog(System.getenv("HOSTSVC_STANDIN_LOG"));

    public static void main(String[] args) throws Exception {
        if (listWork().size() != 0) throw new IllegalStateException("the working folder is not empty: " + WORK);
        tableCases(Path.of(args[0]));
        longNames();
        unpairedSurrogatesAndNul();
        concurrentCallers();
        finish();
    }

    private static void tableCases(Path table) throws IOException {
        for (String line : Files.readAllLines(table, StandardCharsets.UTF_8)) {
            if (line.isEmpty() || line.startsWith("#") || line.startsWith("what\t")) continue;
            String[] f = line.split("\t", -1);
            if (f.length != 8) throw new IllegalArgumentException("a case needs 8 columns: " + line);
            String what = f[0], method = f[1], want = f[6], where = f[7];
            if (!where.isEmpty() && !where.equals(PLATFORM)) continue;
            String arg1 = f[2].equals(NULL) ? null : f[2];
            String arg2 = f[3].equals(NULL) ? null : f[3];

            Set<String> made = new TreeSet<>();
            if (!f[4].isEmpty()) made.add(writePart(arg1, Integer.parseInt(f[4])));
            if (!f[5].isEmpty()) {
                for (String name : f[5].split(" \\| ")) made.add(create(name));
            }
            HOST_LOG.clear();
            check(method + ": " + what, call(method, arg1, arg2), want.equals(NULL) ? null : want);
            if (method.equals("updateNameOfV5File")) {
                List<String> asked = arg1 == null || arg2 == null ? List.of() : List.of(
                        "HSV_start_program argc=1 argv0=relayOut",
                        "CMP_setup",
                        "CMP_get_children part=" + arg1 + " outputs=null");
                check(method + ": " + what + " (host calls)", HOST_LOG.read(), asked);
            }
            check(method + ": " + what + " (creates nothing)", listWork(), made);
            clearWork();
        }
    }

    /** Names longer than any fixed buffer, down a folder chain that really exists. */
    private static void longNames() throws IOException {
        for (int length : new int[] {1023, 1024, 3000}) {
            // Folders of 200 bytes, then a file name that makes the input exactly `length` bytes.
            StringBuilder folder = new StringBuilder("L");
            while (length - folder.length() - ".prt".length() - 1 > 200) folder.append('/').append("d".repeat(200));
            String base = folder + "/" + "p".repeat(length - folder.length() - ".prt".length() - 1);
            create(base + "_proe.prt");
            check("taken name, input of " + length + " bytes", XelJNIRunTime.getOutFileName(base + ".prt"), base + "_proe_1.prt");
            clearWork();
        }
        String huge = "x".repeat(65536);
        check("65536-byte name", XelJNIRunTime.getV5OutFileName(huge + ".CATPart"), huge + "_CATPart.prt");
    }

    /** What java.io does with these is what the library must test. */
    private static void unpairedSurrogatesAndNul() throws IOException {
        String lone = "a\uD800b_CATPart.prt";
        if (!new File(lone).createNewFile()) throw new IOException("cannot create " + lone);
        check("unpaired surrogate, taken", XelJNIRunTime.getV5OutFileName("a\uD800b.CATPart"), "a\uD800b_CATPart-1.prt");
        clearWork();

        create("a");
        check("U+0000 names no file", XelJNIRunTime.getOutFileName("a\u0000b.prt.1"), "a\u0000b_proe1.prt");
        clearWork();
    }

    /**
     * Many threads at once, on names of their own and on one shared set of
     * taken names, each result checked. The library holds no state, so any
     * wrong answer here is a data race.
     */
    private static void concurrentCallers() throws Exception {
        HOST_LOG.clear();
        final int threads = 16;
        final int rounds = 300;
        create("S\\b_proe1.prt");
        create("S\\b_proe1_1.prt");
        create("S\\g_CATPart.prt");
        writePart("C:\\w\\s.prt", 2);
        create("S\\s.CATProduct");
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<String>> results = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final String own = "T" + t + "\\p";
            results.add(pool.submit(() -> {
                for (int i = 0; i < rounds; i++) {
                    int taken = i % 3;
                    for (int n = 0; n < taken; n++) create(own + "_proe" + i + (n == 0 ? "" : "_" + n) + ".prt");
                    String want = own + "_proe" + i + (taken == 0 ? "" : "_" + taken) + ".prt";
                    String got = XelJNIRunTime.getOutFileName(own + ".prt." + i);
                    if (!want.equals(got)) return "own names: got " + got + ", want " + want;
                    got = XelJNIRunTime.getOutFileName("S\\b.prt.1");
                    if (!"S\\b_proe1_2.prt".equals(got)) return "shared names: got " + got;
                    got = XelJNIRunTime.getV5OutFileName("S\\g.CATPart");
                    if (!"S\\g_CATPart-1.prt".equals(got)) return "shared V5 names: got " + got;
                    got = XelJNIRunTime.updateNameOfV5File("C:\\w\\s.prt", "S");
                    if (!"S\\s-1.CATProduct".equals(got)) return "shared V5 export names: got " + got;
                }
                return "ok";
            }));
        }
        pool.shutdown();
        for (Future<String> result : results) check("concurrent callers", result.get(), "ok");
        check("concurrent callers (host calls)", HOST_LOG.read().size(), 3 * threads * rounds);
        clearWork();
    }

    /** The stand-in host library's record of the calls made into it. */
    private static final class HostLog {
        private final Path path;

        HostLog(String path) {
            if (path == null) throw new IllegalStateException("HOSTSVC_STANDIN_LOG is not set");
            this.path = Path.of(path);
        }

        void clear() throws IOException {
            Files.deleteIfExists(path);
        }

        List<String> read() throws IOException {
            return Files.exists(path) ? Files.readAllLines(path, StandardCharsets.UTF_8) : List.of();
        }
    }

    private static String create(String name) {
        try {
            Path path = Path.of(name.endsWith("/") ? name.substring(0, name.length() - 1) : name);
            if (path.getParent() != null) Files.createDirectories(path.getParent());
            if (name.endsWith("/")) Files.createDirectory(path); else Files.createFile(path);
            return path.toString();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    private static String writePart(String name, int instances) throws IOException {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < instances; i++) text.append("instance component").append(i).append('\n');
        Path path = Path.of(name);
        if (path.getParent() != null) Files.createDirectories(path.getParent());
        Files.writeString(path, text, StandardCharsets.UTF_8);
        return path.toString();
    }

    private static Set<String> listWork() throws IOException {
        try (Stream<Path> entries = Files.walk(WORK)) {
            return entries.filter(p -> !p.equals(WORK))
                    .filter(p -> !Files.isDirectory(p) || isEmptyFolder(p))
                    .map(p -> WORK.relativize(p).toString())
                    .collect(Collectors.toCollection(TreeSet::new));
        }
    }

    private static boolean isEmptyFolder(Path p) {
        try (Stream<Path> entries = Files.list(p)) {
            return entries.findAny().isEmpty();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

}
