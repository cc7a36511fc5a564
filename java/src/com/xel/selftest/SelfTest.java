// SPDX-License-Identifier: Apache-2.0
package com.xel.selftest;

import com.xel.runtime.XelJNIRunTime;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.PrintStream;
import java.net.JarURLConnection;
import java.net.URL;
import java.net.URLConnection;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.jar.Attributes;
import java.util.jar.Manifest;

/**
 * Proves libXelJNI on the machine it is installed on: runs the shared case
 * table that this jar carries against the library that
 * {@link XelJNIRunTime} loads (the file the system property xel.library
 * names, one on java.library.path, or the one this jar holds for the
 * platform), and prints one line per failing row, then "N passed, M failed".
 *
 * <pre>
 *   java -Djava.library.path=FOLDER -jar xeljni.jar --self-test
 * </pre>
 *
 * The table's names are relative to the folder a case runs in, and a JVM
 * cannot change its own current folder, so the rows run in a second JVM,
 * started as this one was (its options, class path and library settings),
 * whose current folder is a new folder under the system's temporary folder:
 * each row starts with that folder empty, it is emptied after each row and
 * removed at the end. The library can end that JVM (all 999 numbers taken)
 * or crash it; this one then says so.
 *
 * <p>The second JVM finds the library as an application started where this
 * one was would: the folders of java.library.path and the class path, and
 * those the system's loader searches for libhostsvc (LD_LIBRARY_PATH, on
 * Windows PATH), are made absolute against this JVM's current folder, and
 * so is the folder xel.tmpdir names. The files xel.library and xel.hostsvc
 * name are passed on as they are, since System.load, and so every
 * application, refuses a relative one.
 *
 * <p>Rows for another platform, and rows of bytes that no JVM sends, are not
 * run and are counted apart. Rows are left out, and counted, when they need
 * what this installation lacks: a symbolic link that this system does not
 * let Java make, or, for the updateNameOfV5File rows, the development
 * stand-in libhostsvc, which counts a part file's "instance " lines (with
 * another libhostsvc, the host application's own, they are left out and the
 * self-test says so). The last line then says how many were left out.
 *
 * <p>Exit status: 0 when no row failed and none was left out (or
 * --allow-left-out was given), 1 when a row failed, rows were left out or
 * the test could not run, 2 for a command line it does not know.
 */
public final class SelfTest {
    private static final String TABLE = "naming.tsv";
    private static final String CHILD = "--run-rows";
    private static final String ALLOW_LEFT_OUT = "--allow-left-out";
    // The second JVM's statuses; any other means the library ended or crashed it.
    private static final int ALL_PASSED = 0;
    private static final int SOME_FAILED = 10;
    private static final int NOT_LOADED = 11;
    private static final int SOME_LEFT_OUT = 12;

    private final PrintStream out = System.out;
    private int passed;
    private int failed;
    private final Map<String, Integer> notHere = new TreeMap<String, Integer>();
    private final Map<String, Integer> leftOut = new TreeMap<String, Integer>();
    private final boolean allowLeftOut;

    private SelfTest(boolean allowLeftOut) {
        this.allowLeftOut = allowLeftOut;
    }

    public static void main(String[] args) throws Exception {
        boolean allow = args.length == 2 && args[1].equals(ALLOW_LEFT_OUT);
        if (args.length >= 1 && args[0].equals("--self-test") && (args.length == 1 || allow)) {
            System.exit(runInFreshFolder(allow));
        } else if (args.length >= 1 && args[0].equals(CHILD) && (args.length == 1 || allow)) {
            System.exit(new SelfTest(allow).runRows());
        } else if (args.length == 1 && args[0].equals("--version")) {
            System.exit(printVersion());
        } else if (args.length == 1 && (args[0].equals("--help") || args[0].equals("-h"))) {
            System.out.print(usage());
        } else {
            System.err.print(usage());
            System.exit(2);
        }
    }

    private static String usage() {
        return "This jar holds com.xel.runtime.XelJNIRunTime, the Java side of libXelJNI.\n"
                + "  java -Djava.library.path=FOLDER -jar xeljni.jar --self-test [" + ALLOW_LEFT_OUT + "]\n"
                + "  java -Dxel.library=FILE -jar xeljni.jar --self-test [" + ALLOW_LEFT_OUT + "]\n"
                + "run the library's case table against the libXelJNI in FOLDER (or the file FILE,\n"
                + "or without either the one this jar holds for the platform)\n"
                + "and print \"N passed, M failed\", and how many rows were left out if any; exit\n"
                + "status 0 only when nothing failed and, unless " + ALLOW_LEFT_OUT + ", nothing was left out.\n"
                + "  java -jar xeljni.jar --version\n"
                + "print the version of libXelJNI this jar was packed with, and its commit.\n";
    }

    /** The version and commit that packing wrote into this jar's manifest. */
    private static int printVersion() throws IOException {
        Attributes manifest = ownManifest();
        String version = manifest == null ? null : manifest.getValue(Attributes.Name.IMPLEMENTATION_VERSION);
        if (version == null) {
            System.out.println("libXelJNI: this jar's manifest names no version; only a packed jar has one");
            return 1;
        }
        System.out.println("libXelJNI " + version + ", commit " + manifest.getValue("SCM-Revision"));
        return 0;
    }

    /** The main attributes of the jar this class was loaded from; null when it came from no jar. */
    private static Attributes ownManifest() throws IOException {
        URL self = SelfTest.class.getResource("SelfTest.class");
        if (self == null || !self.getProtocol().equals("jar")) return null;
        URLConnection connection = self.openConnection();
        // A cached jar stays open, and on Windows locked, after the JVM is done with it.
        connection.setUseCaches(false);
        Manifest manifest = ((JarURLConnection) connection).getManifest();
        return manifest == null ? null : manifest.getMainAttributes();
    }

    // --- the first JVM: a fresh folder, and a second JVM that runs there ---

    private static int runInFreshFolder(boolean allowLeftOut) throws IOException, InterruptedException {
        Path folder = Files.createTempDirectory("xeljni-self-test-");
        try {
            ProcessBuilder child = new ProcessBuilder(childCommand(allowLeftOut)).directory(folder.toFile()).inheritIO();
            Map<String, String> environment = child.environment();
            if (CaseTable.platformWord().equals("windows")) {
                // Windows looks for a DLL's dependencies (libhostsvc.dll) in the
                // current folder too; the second JVM's is another.
                String path = environment.get("PATH");
                environment.put("PATH", absolute(".") + (path == null ? "" : ";" + absoluteSearchPath(path, ";")));
            } else if (environment.containsKey("LD_LIBRARY_PATH")) {
                // glibc's loader takes ';' between folders as well as ':'.
                environment.put("LD_LIBRARY_PATH", absoluteSearchPath(environment.get("LD_LIBRARY_PATH"), "[:;]"));
            }
            int status = child.start().waitFor();
            switch (status) {
                case ALL_PASSED: return 0;
                case SOME_LEFT_OUT: return allowLeftOut ? 0 : 1;
                case SOME_FAILED:
                case NOT_LOADED: return 1;
                default:
                    System.out.println("FAIL the self-test's JVM ended with status " + status
                            + " before its tally: the library ended it (all 999 numbers taken) or it crashed");
                    return 1;
            }
        } finally {
            removeTree(folder);
        }
    }

    /** This JVM's command again, with the folders it was given made absolute, running the rows. */
    private static List<String> childCommand(boolean allowLeftOut) {
        List<String> command = new ArrayList<String>();
        boolean windows = CaseTable.platformWord().equals("windows");
        command.add(System.getProperty("java.home") + File.separator + "bin" + File.separator
                + (windows ? "java.exe" : "java"));
        boolean nativeAccess = false;
        for (String option : jvmOptions()) {
            // A debugger's or an agent's port and files belong to the first JVM.
            if (option.startsWith("-agentlib:") || option.startsWith("-agentpath:") || option.startsWith("-javaagent:")
                    || option.startsWith("-Xrunjdwp") || option.equals("-Xdebug")) {
                continue;
            }
            nativeAccess |= option.startsWith("--enable-native-access");
            command.add(option);
        }
        // Later definitions win over those passed on above.
        command.add("-Djava.library.path=" + absolutePaths(System.getProperty("java.library.path", "")));
        for (String property : new String[] {"xel.library", "xel.hostsvc"}) {
            String file = System.getProperty(property);
            if (file != null) command.add("-D" + property + "=" + file);
        }
        String copies = System.getProperty("xel.tmpdir");
        if (copies != null) command.add("-Dxel.tmpdir=" + absolute(copies));
        // The jar's manifest grants native access to "java -jar" alone (JDK 22
        // and later read it); JDK 24 and later warn without it.
        if (!nativeAccess && javaFeature() >= 22) command.add("--enable-native-access=ALL-UNNAMED");
        command.add("-cp");
        command.add(absolutePaths(System.getProperty("java.class.path", "")));
        command.add(SelfTest.class.getName());
        command.add(CHILD);
        if (allowLeftOut) command.add(ALLOW_LEFT_OUT);
        return command;
    }

    /** The options this JVM was started with, where the JVM can tell (java.management). */
    private static List<String> jvmOptions() {
        try {
            return java.lang.management.ManagementFactory.getRuntimeMXBean().getInputArguments();
        } catch (LinkageError e) {
            return new ArrayList<String>();
        }
    }

    private static int javaFeature() {
        // Class file version 51 is Java 7, and each release since adds one.
        String classVersion = System.getProperty("java.class.version", "51.0");
        try {
            return Integer.parseInt(classVersion.split("\\.")[0]) - 44;
        } catch (NumberFormatException e) {
            return 7;
        }
    }

    /** A Java path property's folders made absolute; the JVM reads an empty one as the current folder. */
    private static String absolutePaths(String paths) {
        if (paths.isEmpty()) return paths;
        StringBuilder out = new StringBuilder();
        String separator = "";
        for (String path : paths.split(File.pathSeparator, -1)) {
            out.append(separator);
            separator = File.pathSeparator;
            out.append(absolute(path.isEmpty() ? "." : path));
        }
        return out.toString();
    }

    /**
     * The system loader's search path with its relative folders made absolute.
     * An empty entry is the current folder to glibc's loader and nothing to
     * Windows'; a folder in quotes (Windows) or holding a token the loader
     * expands ($ORIGIN) stays as it is.
     */
    private static String absoluteSearchPath(String paths, String separators) {
        boolean windows = CaseTable.platformWord().equals("windows");
        StringBuilder out = new StringBuilder();
        String separator = "";
        for (String path : paths.split(separators, -1)) {
            out.append(separator);
            separator = windows ? ";" : ":";
            if (path.isEmpty() && windows || path.startsWith("\"") || path.contains("$") || new File(path).isAbsolute()) {
                out.append(path);
            } else {
                out.append(absolute(path.isEmpty() ? "." : path));
            }
        }
        return out.toString();
    }

    private static String absolute(String path) {
        return new File(path).getAbsolutePath();
    }

    /** Removes a folder and everything in it, links themselves and not what they point at. */
    private static void removeTree(Path folder) throws IOException {
        if (!Files.exists(folder, LinkOption.NOFOLLOW_LINKS)) return;
        Files.walkFileTree(folder, new SimpleFileVisitor<Path>() {
            @Override
            public FileVisitResult visitFile(Path file, BasicFileAttributes attributes) throws IOException {
                Files.delete(file);
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult visitFileFailed(Path file, IOException e) throws IOException {
                Files.delete(file);
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult postVisitDirectory(Path dir, IOException e) throws IOException {
                if (e != null) throw e;
                Files.delete(dir);
                return FileVisitResult.CONTINUE;
            }
        });
    }

    // --- the second JVM: the rows, in its current folder ---

    private int runRows() throws IOException {
        Path work = Paths.get("").toAbsolutePath();
        String platform = CaseTable.platformWord();
        boolean windows = platform.equals("windows");
        out.println("libXelJNI self-test on " + platform + ", Java " + System.getProperty("java.version")
                + ", file names in " + CaseTable.fileNameEncoding() + ", in " + work);
        if (!load()) return NOT_LOADED;

        int[] rawBytes = {0};
        List<CaseTable.Case> cases;
        InputStream table = SelfTest.class.getResourceAsStream(TABLE);
        if (table == null) {
            out.println("FAIL the jar holds no " + TABLE);
            return SOME_FAILED;
        }
        cases = CaseTable.readTable(table, "jar:" + TABLE, "", rawBytes);
        if (rawBytes[0] > 0) count(notHere, rawBytes[0], "with bytes that no JVM sends");
        if (!empty(work)) {
            out.println("FAIL the folder " + work + " is not empty");
            return SOME_FAILED;
        }
        boolean standIn = hostIsTheStandIn(work);
        // The stand-in opens a part file by the bytes it is handed, as UTF-8.
        boolean partNamesAsStandInOpens = windows || CaseTable.fileNameEncoding().name().equals("UTF-8");

        for (CaseTable.Case c : cases) {
            if (!c.holdsHere()) {
                count(notHere, 1, "for another platform");
                continue;
            }
            if (c.method().equals("updateNameOfV5File") && !standIn) {
                leave(1, "of updateNameOfV5File, which needs the development stand-in libhostsvc");
                continue;
            }
            if (c.instances() != null && !partNamesAsStandInOpens && !isAscii(c.arg1())) {
                leave(1, "with a non-ASCII part file, which the stand-in opens as UTF-8 and this JVM names in "
                        + CaseTable.fileNameEncoding());
                continue;
            }
            runRow(windows ? c.withDrivesMapped() : c, work);
        }
        if (!standIn) {
            out.println("The libhostsvc that libXelJNI loaded is not the development stand-in (it does not count a part"
                    + " file's \"instance \" lines), so the updateNameOfV5File rows are left out. To run them, put the"
                    + " archive's development-stand-in/ libhostsvc where libXelJNI finds it for this test alone.");
        }
        printCounts("not run here", notHere);
        int rowsLeftOut = printCounts("left out", leftOut);
        if (rowsLeftOut == 0) {
            out.println(passed + " passed, " + failed + " failed");
            return failed == 0 ? ALL_PASSED : SOME_FAILED;
        }
        if (!allowLeftOut) {
            out.println("Rows that hold here were left out, so this installation is not proven in full: give it what"
                    + " they need (see above), or accept it as it is with --self-test " + ALLOW_LEFT_OUT + ".");
        }
        out.println(passed + " passed, " + failed + " failed, " + rowsLeftOut + " left out");
        return failed == 0 ? SOME_LEFT_OUT : SOME_FAILED;
    }

    private int printCounts(String what, Map<String, Integer> counts) {
        int total = 0;
        for (Map.Entry<String, Integer> reason : counts.entrySet()) {
            int rows = reason.getValue();
            total += rows;
            out.println(what + ": " + rows + (rows == 1 ? " row (" : " rows (") + reason.getKey() + ")");
        }
        return total;
    }

    /** Loads the library as any caller does, through the class's first use; says why when it cannot. */
    private boolean load() {
        String library = System.getProperty("xel.library");
        out.println("libXelJNI: " + (library != null ? library + " (xel.library)"
                : "from java.library.path " + System.getProperty("java.library.path") + ", else from this jar"));
        try {
            XelJNIRunTime.getOutFileName(null);
            return true;
        } catch (LinkageError e) {
            Throwable cause = e instanceof ExceptionInInitializerError && e.getCause() != null ? e.getCause() : e;
            out.println("FAIL libXelJNI did not load: " + cause);
            String message = String.valueOf(cause.getMessage());
            if (message.contains("hostsvc") || message.contains("dependent libraries")) {
                out.println("libXelJNI needs a libhostsvc when it loads, the host application's or, to test, the"
                        + " archive's development stand-in: named by -Dxel.hostsvc=FILE, its full path, or on Linux"
                        + " on LD_LIBRARY_PATH (or beside a libXelJNI.so on java.library.path), on Windows in a"
                        + " folder on PATH (or beside java.exe, or in the current folder).");
            } else if (message.contains("java.library.path")) {
                out.println("Name the folder that holds the library with -Djava.library.path=FOLDER, or the file"
                        + " with -Dxel.library=FILE.");
            } else if (message.contains("absolute path")) {
                out.println("xel.library must name the library's file by its absolute path: System.load, and so every"
                        + " application, refuses a relative one.");
            }
            return false;
        }
    }

    /**
     * Whether the libhostsvc that answers is our development stand-in: a part
     * file without "instance " lines names a .CATPart, one with such a line a
     * .CATProduct. The host application's library reads its own part files.
     */
    private static boolean hostIsTheStandIn(Path work) throws IOException {
        try {
            CaseTable.writePart("probe\\none.prt", 0);
            CaseTable.writePart("probe\\one.prt", 1);
            return "out\\none.CATPart".equals(XelJNIRunTime.updateNameOfV5File("probe\\none.prt", "out"))
                    && "out\\one.CATProduct".equals(XelJNIRunTime.updateNameOfV5File("probe\\one.prt", "out"));
        } finally {
            clear(work);
        }
    }

    private void runRow(CaseTable.Case c, Path work) throws IOException {
        String row = "line " + c.line() + " (" + c.method() + ", " + c.what() + ")";
        try {
            Set<String> made;
            try {
                made = CaseTable.makeBefore(c);
            } catch (UnsupportedOperationException e) {
                leave(1, "with a symbolic link, which Java cannot make here");
                return;
            } catch (IOException | RuntimeException e) {
                if (!c.before().isEmpty() && c.before().get(0).linkTarget() != null && isLinkRefusal(e)) {
                    leave(1, "with a symbolic link, which Java cannot make here");
                    return;
                }
                fail(row, "cannot make what the folder holds before the call: " + e);
                return;
            }
            String got;
            try {
                got = call(c.method(), c.arg1(), c.arg2());
            } catch (RuntimeException | LinkageError e) {
                fail(row, "the call threw " + e);
                return;
            }
            Set<String> found = list(work);
            if (!equal(got, c.want())) {
                fail(row, "got " + shown(got) + ", want " + shown(c.want()));
            } else if (!found.equals(made)) {
                fail(row, "the call changed the folder: it holds " + shownSet(found) + ", not " + shownSet(made));
            } else {
                passed++;
            }
        } finally {
            clear(work);
        }
    }

    private static boolean isLinkRefusal(Exception e) {
        // Windows lets only some users make symbolic links.
        return e instanceof java.nio.file.FileSystemException && CaseTable.platformWord().equals("windows");
    }

    private static String call(String method, String first, String second) {
        switch (method) {
            case "getOutFileName": return XelJNIRunTime.getOutFileName(first);
            case "getV5OutFileName": return XelJNIRunTime.getV5OutFileName(first);
            case "updateNameOfV5File": return XelJNIRunTime.updateNameOfV5File(first, second);
            default: throw new IllegalArgumentException("no native method " + method);
        }
    }

    private void fail(String row, String why) {
        failed++;
        out.println("FAIL " + row + ": " + why);
    }

    private void leave(int rows, String reason) {
        count(leftOut, rows, reason);
    }

    private static void count(Map<String, Integer> counts, int rows, String reason) {
        Integer count = counts.get(reason);
        counts.put(reason, (count == null ? 0 : count) + rows);
    }

    private static boolean isAscii(String text) {
        for (int i = 0; i < text.length(); i++) {
            if (text.charAt(i) >= 0x80) return false;
        }
        return true;
    }

    private static boolean equal(String a, String b) {
        return a == null ? b == null : a.equals(b);
    }

    private static boolean empty(Path folder) throws IOException {
        return list(folder).isEmpty();
    }

    /** Every file, link and empty folder under `folder`, relative to it. */
    private static Set<String> list(final Path folder) throws IOException {
        final Set<String> found = new TreeSet<String>();
        Files.walkFileTree(folder, new SimpleFileVisitor<Path>() {
            @Override
            public FileVisitResult visitFile(Path file, BasicFileAttributes attributes) {
                found.add(folder.relativize(file).toString());
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult visitFileFailed(Path file, IOException e) {
                found.add(folder.relativize(file).toString());
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult postVisitDirectory(Path dir, IOException e) throws IOException {
                if (!dir.equals(folder)) {
                    try (java.nio.file.DirectoryStream<Path> entries = Files.newDirectoryStream(dir)) {
                        if (!entries.iterator().hasNext()) found.add(folder.relativize(dir).toString());
                    }
                }
                return FileVisitResult.CONTINUE;
            }
        });
        return found;
    }

    /** Empties `folder`. */
    private static void clear(Path folder) throws IOException {
        try (java.nio.file.DirectoryStream<Path> entries = Files.newDirectoryStream(folder)) {
            for (Path entry : entries) removeTree(entry);
        }
    }

    // Names of 65,536 characters would bury the report; characters outside
    // printable ASCII are shown as the table writes them, {U+00E9}.
    private static String shown(String value) {
        if (value == null) return CaseTable.NULL;
        StringBuilder text = new StringBuilder("'");
        for (int i = 0; i < value.length() && i < 200; i++) {
            char c = value.charAt(i);
            if (c >= 0x20 && c < 0x7F) {
                text.append(c);
            } else {
                text.append(String.format("{U+%04X}", (int) c));
            }
        }
        text.append('\'');
        if (value.length() > 200) text.append("... (").append(value.length()).append(" characters)");
        return text.toString();
    }

    private static String shownSet(Set<String> names) {
        StringBuilder text = new StringBuilder("[");
        for (String name : names) text.append(text.length() > 1 ? ", " : "").append(shown(name));
        return text.append(']').toString();
    }
}
