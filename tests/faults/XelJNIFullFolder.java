// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.File;
import java.io.FileWriter;
import java.io.IOException;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Every name taken, in JVMs of many threads, as converters meet it: rounds of
 * child JVMs, each with sixteen threads that call the three native methods at
 * once at a full folder. Every child must end with status 1, print the
 * exhaustion message once, run its shutdown hook (which writes the log it
 * buffered) and leave no crash report. A child's class path holds the class
 * alone, as a converter's own copy of XelJNIRunTime does, or the shipped jar
 * with OutputFiles beside it. Where a security manager forbids the exit
 * (JDK 17), the message still comes once and the status is 1, without the
 * hook.
 * Runs in an empty working folder.
 * Usage: XelJNIFullFolder SHIPPED_JAR JVMS_AT_ONCE ROUNDS   run the checks
 *        XelJNIFullFolder child LOG [forbid-exit]         one child JVM
 */
public final class XelJNIFullFolder extends JvmSuite {
    private static final String EXHAUSTED =
            "+++ Error: Too many files with the same name as the output part already exist.\n"
            + "           Output name is '%s'\n";
    private static final int THREADS = 16;

    /** Each export on a part of its own: method, first argument, second argument, base, separator, extension. */
    private static final String[][] PARTS = {
        {"getOutFileName", "b.prt", null, "b_proe", "_", ".prt"},
        {"getV5OutFileName", "g.CATPart", null, "g_CATPart", "-", ".prt"},
        {"updateNameOfV5File", "w\\p.prt", "o", "o\\p", "-", ".CATPart"},
    };

    public static void main(String[] args) throws Exception {
        if (args.length >= 2 && args[0].equals("child")) {
            child(args[1], args.length > 2 && args[2].equals("forbid-exit"));
            return;
        }
        String shippedJar = args[0];
        int atOnce = Integer.parseInt(args[1]);
        int rounds = Integer.parseInt(args[2]);
        Path errors = Files.createDirectory(WORK.resolve("crash-reports"));
        Path logs = Files.createDirectory(WORK.resolve("logs"));
        for (String[] part : PARTS) {
            Files.createFile(WORK.resolve(part[3] + part[5]));
            for (int n = 1; n <= 999; n++) Files.createFile(WORK.resolve(part[3] + part[4] + n + part[5]));
        }
        String classAlone = System.getProperty("java.class.path");
        String withOutputFiles = classAlone + File.pathSeparator + shippedJar;

        int child = 0;
        for (int round = 0; round < rounds; round++) {
            List<Child> children = new ArrayList<>();
            for (int i = 0; i < atOnce; i++, child++) {
                String classPath = child % 2 == 0 ? classAlone : withOutputFiles;
                String what = "child " + child + (child % 2 == 0 ? " (the class alone)" : " (OutputFiles beside it)");
                children.add(start(what, classPath, errors, logs.resolve("child-" + child), false));
            }
            for (Child c : children) c.checkEnd(true);
        }
        if (exitCanBeForbidden()) {
            for (int i = 0; i < 4; i++, child++) {
                start("child " + child + " (exit forbidden)", withOutputFiles, errors, logs.resolve("child-" + child), true)
                        .checkEnd(false);
            }
        } else {
            System.out.println("no security manager on JDK " + System.getProperty("java.version")
                    + ": the exit it forbids is not tried");
        }
        check("crash reports", listFolder(errors), List.of());
        finish();
    }

    /** One child JVM and what it will have left behind. */
    private static final class Child {
        final String what;
        final Process process;
        final Path log;

        Child(String what, Process process, Path log) {
            this.what = what;
            this.process = process;
            this.log = log;
        }

        /** Its status, its standard output, and whether its shutdown hook wrote the log. */
        void checkEnd(boolean hookRuns) throws Exception {
            String out = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            String err = new String(process.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
            if (!process.waitFor(60, TimeUnit.SECONDS)) {
                process.destroyForcibly();
                fail(what + ": did not end within a minute");
                return;
            }
            check(what + " (status)", process.exitValue(), 1);
            List<String> messages = new ArrayList<>();
            for (String[] part : PARTS) messages.add(String.format(EXHAUSTED, part[3] + part[4] + "999" + part[5]));
            if (messages.contains(out)) {
                pass();
            } else {
                fail(what + ": standard output is not one exhaustion message\n" + out + err);
            }
            check(what + " (JNI checking)", err.contains("WARNING in native method") ? err : "", "");
            String logged = Files.exists(log) ? Files.readString(log) : "no log";
            check(what + " (its shutdown hook's log)", logged, hookRuns ? "converting\nshut down\n" : "no log");
        }
    }

    private static Child start(String what, String classPath, Path errors, Path log, boolean forbidExit)
            throws IOException {
        List<String> command = new ArrayList<>(List.of(
                Path.of(System.getProperty("java.home"), "bin", "java").toString(),
                "-Xcheck:jni", "-XX:-UsePerfData", "-XX:ErrorFile=" + errors.resolve("hs_err_pid%p.log"),
                "-Djava.library.path=" + System.getProperty("java.library.path"), "-cp", classPath));
        if (Runtime.version().feature() >= 22) command.add("--enable-native-access=ALL-UNNAMED");
        command.addAll(List.of(XelJNIFullFolder.class.getName(), "child", log.toString()));
        if (forbidExit) command.add("forbid-exit");
        Process p = new ProcessBuilder(command).directory(WORK.toFile()).start();
        return new Child(what, p, log);
    }

    /** Whether this JDK still lets a program set a security manager (17 does; 18 on ask for it; 24 on refuse). */
    private static boolean exitCanBeForbidden() {
        return Runtime.version().feature() <= 17;
    }

    private static List<String> listFolder(Path folder) throws IOException {
        List<String> names = new ArrayList<>();
        try (var entries = Files.list(folder)) {
            entries.forEach(p -> names.add(p.getFileName().toString()));
        }
        return names;
    }

    /**
     * A converter at a full folder: a log it buffers and a shutdown hook that
     * writes it, and THREADS threads that call the native methods at once,
     * each as the last step of converting a part. Never returns: a call that
     * came back would print what it gave, and end with status 0.
     */
    @SuppressWarnings("removal")
    private static void child(String logFile, boolean forbidExit) throws Exception {
        final StringBuilder buffered = new StringBuilder("converting\n");
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            buffered.append("shut down\n");
            try (Writer log = new FileWriter(logFile, StandardCharsets.UTF_8)) {
                log.write(buffered.toString());
            } catch (IOException e) {
                throw new RuntimeException(e);
            }
        }));
        if (forbidExit) {
            System.setSecurityManager(new SecurityManager() {
                @Override
                public void checkExit(int status) {
                    throw new SecurityException("this converter may not exit");
                }

                @Override
                public void checkPermission(java.security.Permission permission) {}
            });
        }
        CountDownLatch go = new CountDownLatch(1);
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < THREADS; t++) {
            String[] part = PARTS[t % PARTS.length];
            Thread thread = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                System.out.println("a call returned " + call(part[0], part[1], part[2]));
            });
            thread.start();
            threads.add(thread);
        }
        go.countDown();
        for (Thread thread : threads) thread.join();
        System.exit(0);
    }
}
