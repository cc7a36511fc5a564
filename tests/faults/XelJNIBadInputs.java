// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Disks a caller should not have, through a real JVM, where the shared case
 * table cannot reach: folders without permission (seen by a child JVM as an
 * unprivileged user when run as root), and all numbers taken, which ends a
 * child JVM. Each has one defined outcome.
 * Runs in an empty working folder.
 * Usage: XelJNIBadInputs                          run the checks
 *        XelJNIBadInputs call METHOD ARG1 [ARG2]  print one result (the child)
 */
public final class XelJNIBadInputs extends JvmSuite {
    private static final String EXHAUSTED =
            "+++ Error: Too many files with the same name as the output part already exist.\n"
            + "           Output name is '%s'\n";

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals("call")) {
            System.out.print(call(args[1], args[2], args.length > 3 ? args[3] : null));
            System.exit(0);
        }
        foldersWithoutPermission();
        allNumbersTaken();
        finish();
    }

    /**
     * Search permission on a folder decides whether a name in it can be seen;
     * read permission does not. A name that cannot be seen counts as free.
     * Root sees through every permission, so as root the calls are made by a
     * child JVM running as the unprivileged user nobody. The build tree may
     * be out of nobody's reach, so the child runs from a copy of the class
     * path and the libraries, in a folder of its own under the temp folder.
     */
    private static void foldersWithoutPermission() throws Exception {
        Path stage = Files.createTempDirectory("xel-nobody-");
        Path work = stage.resolve("work");
        String[][] folders = {{"none", "---------"}, {"noread", "--x--x--x"}, {"nosearch", "r--r--r--"}};
        try {
            List<String> classPath = new ArrayList<>();
            for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
                Path copy = stage.resolve(Path.of(entry).getFileName());
                Files.copy(Path.of(entry), copy);
                classPath.add(copy.toString());
            }
            Path libraries = Files.createDirectory(stage.resolve("lib"));
            for (String folder : System.getProperty("java.library.path").split(File.pathSeparator)) {
                try (Stream<Path> files = Files.list(Path.of(folder))) {
                    for (Path so : files.filter(p -> p.getFileName().toString().endsWith(".so")).collect(Collectors.toList()))
                        Files.copy(so, libraries.resolve(so.getFileName()));
                }
            }
            Files.createDirectory(work);
            try (Stream<Path> all = Files.walk(stage)) {
                for (Path p : all.collect(Collectors.toList()))
                    Files.setPosixFilePermissions(p, PosixFilePermissions.fromString(Files.isDirectory(p) ? "rwxr-xr-x" : "rw-r--r--"));
            }

            for (String[] f : folders) {
                Path folder = Files.createDirectory(work.resolve(f[0]));
                Files.createFile(folder.resolve("b_proe1.prt"));
                Files.setPosixFilePermissions(folder, PosixFilePermissions.fromString(f[1]));
            }
            boolean root = "root".equals(System.getProperty("user.name"));
            String[][] cases = {{"none", "none/b_proe1.prt"}, {"nosearch", "nosearch/b_proe1.prt"}, {"noread", "noread/b_proe1_1.prt"}};
            for (String[] c : cases) {
                List<String> command = new ArrayList<>();
                if (root) command.addAll(List.of("setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"));
                command.addAll(childJvm(String.join(File.pathSeparator, classPath), libraries.toString(),
                        "call", "getOutFileName", c[0] + "/b.prt.1"));
                Result r = run(command, work);
                String who = root ? ", as nobody" : "";
                check("folder " + c[0] + who + " (status)", r.status, 0);
                check("folder " + c[0] + who, r.out, c[1]);
            }
        } finally {
            // Opened up before the walk: only root can list them as they are.
            for (String[] f : folders) {
                Path folder = work.resolve(f[0]);
                if (Files.isDirectory(folder)) Files.setPosixFilePermissions(folder, PosixFilePermissions.fromString("rwx------"));
            }
            try (Stream<Path> all = Files.walk(stage)) {
                for (Path p : all.filter(Files::isDirectory).collect(Collectors.toList()))
                    Files.setPosixFilePermissions(p, PosixFilePermissions.fromString("rwx------"));
            }
            try (Stream<Path> all = Files.walk(stage)) {
                for (Path p : all.sorted(Comparator.reverseOrder()).collect(Collectors.toList())) Files.delete(p);
            }
        }
    }

    /**
     * All 999 numbers taken: the message on standard output, and the JVM ends
     * with status 1, through its own exit, under JNI checking. Many threads
     * at once, and shutdown hooks, are XelJNIFullFolder's.
     */
    private static void allNumbersTaken() throws Exception {
        String[][] cases = {
            {"getOutFileName", "b.prt", "", "b_proe", "_", ".prt"},
            {"getV5OutFileName", "g.CATPart", "", "g_CATPart", "-", ".prt"},
            {"updateNameOfV5File", "w\\p.prt", "o", "o\\p", "-", ".CATPart"},
        };
        for (String[] c : cases) {
            Files.createFile(Path.of(c[3] + c[5]));
            for (int n = 1; n <= 999; n++) Files.createFile(Path.of(c[3] + c[4] + n + c[5]));
            String classPath = System.getProperty("java.class.path");
            String libraries = System.getProperty("java.library.path");
            List<String> command = c[2].isEmpty() ? childJvm(classPath, libraries, "call", c[0], c[1])
                                                  : childJvm(classPath, libraries, "call", c[0], c[1], c[2]);
            Result r = run(command, WORK);
            check(c[0] + ", all numbers taken (status)", r.status, 1);
            check(c[0] + ", all numbers taken (output)", r.out, String.format(EXHAUSTED, c[3] + c[4] + "999" + c[5]));
            clearWork();
        }
    }

    private static List<String> childJvm(String classPath, String libraries, String... args) {
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(),
                "-Xcheck:jni", "-XX:-UsePerfData",
                "-Djava.library.path=" + libraries,
                "-cp", classPath,
                "XelJNIBadInputs"));
        command.addAll(List.of(args));
        return command;
    }

    private record Result(int status, String out) {}

    private static Result run(List<String> command, Path folder) throws Exception {
        Process p = new ProcessBuilder(command).directory(folder.toFile()).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        return new Result(p.waitFor(), out);
    }

}
