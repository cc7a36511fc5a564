// SPDX-License-Identifier: Apache-2.0
package com.xel.runtime;

import com.xel.testsupport.JvmSuite;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * OutputFiles through a real JVM and the library, in an empty working folder.
 *   race   several JVMs, each with several threads, create the output files
 *          of the same parts in one folder at the same moment: every call
 *          holds a file of its own, the numbers run without a gap, and each
 *          file holds what its caller wrote
 *   names  a non-ASCII name is created as java.io opens it; a folder where
 *          creating fails, and a name that stays taken, end in an IOException
 *          that names the file; where every name is taken, each of many
 *          threads gets a NoFreeNameException and the JVM goes on
 *   handle an OutputFile keeps its file when committed and deletes it when
 *          closed without, an exception in the conversion included
 * Usage: OutputFilesSuite [race] [names] [handle]          (all when none is named)
 *        OutputFilesSuite racer ID THREADS ROUNDS          one racing JVM
 */
public final class OutputFilesSuite extends JvmSuite {
    private static final int RACERS = 4;
    private static final int THREADS = 8;
    // 800 files of each part: the race stays under the 999 numbers a part has.
    private static final int ROUNDS = 25;

    /** The three methods, each on a part of its own, with the name its first file gets and how its numbers go. */
    private static final String[][] PARTS = {
        // method, first argument, second argument, base, separator, extension
        {"createOutFile", "bracket.prt.7", null, "bracket_proe7", "_", ".prt"},
        {"createV5OutFile", "gear.CATPart", null, "gear_CATPart", "-", ".prt"},
        {"createV5File", "w\\part.prt", "out", "out\\part", "-", ".CATPart"},
    };

    public static void main(String[] args) throws Exception {
        if (args.length == 4 && args[0].equals("racer")) {
            racer(args[1], Integer.parseInt(args[2]), Integer.parseInt(args[3]));
            return;
        }
        List<String> sections = args.length == 0 ? List.of("race", "names", "handle") : List.of(args);
        if (sections.contains("race")) race();
        if (sections.contains("names")) {
            nonAsciiName();
            foldersWhereCreatingFails();
            nameThatStaysTaken();
            everyNameTaken();
        }
        if (sections.contains("handle")) {
            handlesNameAsTheStringMethods();
            committedStaysUncommittedGoes();
            closeThatCannotDelete();
        }
        finish();
    }

    static String create(String method, String first, String second) throws IOException {
        switch (method) {
            case "createOutFile": return OutputFiles.createOutFile(first);
            case "createV5OutFile": return OutputFiles.createV5OutFile(first);
            case "createV5File": return OutputFiles.createV5File(first, second);
            default: throw new IllegalArgumentException(method);
        }
    }

    /** The handle method beside each String method. */
    static OutputFile open(String method, String first, String second) throws IOException {
        switch (method) {
            case "createOutFile": return OutputFiles.newOutFile(first);
            case "createV5OutFile": return OutputFiles.newV5OutFile(first);
            case "createV5File": return OutputFiles.newV5File(first, second);
            default: throw new IllegalArgumentException(method);
        }
    }

    // --- the race ---

    private static void race() throws Exception {
        List<Process> racers = new ArrayList<>();
        for (int id = 0; id < RACERS; id++) {
            List<String> command = new ArrayList<>(List.of(
                    Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xcheck:jni",
                    "-Djava.library.path=" + System.getProperty("java.library.path"),
                    "-cp", System.getProperty("java.class.path"), OutputFilesSuite.class.getName(),
                    "racer", "R" + id, String.valueOf(THREADS), String.valueOf(ROUNDS)));
            racers.add(new ProcessBuilder(command).directory(WORK.toFile())
                    .redirectError(ProcessBuilder.Redirect.INHERIT).start());
        }
        // Every thread of every racer waits at its start line until all are there.
        List<BufferedReader> outputs = new ArrayList<>();
        for (Process racer : racers) {
            BufferedReader output = new BufferedReader(new InputStreamReader(racer.getInputStream(), StandardCharsets.UTF_8));
            check("race: a racer is ready", output.readLine(), "ready");
            outputs.add(output);
        }
        for (Process racer : racers) {
            try (OutputStream go = racer.getOutputStream()) {
                go.write('\n');
            }
        }

        // Who was handed which file, by each racer's report: "method TAB name TAB caller".
        Map<String, List<String>> namesOf = new HashMap<>();
        Map<String, String> callerOf = new HashMap<>();
        Set<String> handedOutTwice = new TreeSet<>();
        for (int i = 0; i < racers.size(); i++) {
            for (String line; (line = outputs.get(i).readLine()) != null; ) {
                String[] fields = line.split("\t", -1);
                if (fields.length != 3) {
                    check("race: a racer's report line", line, "method TAB name TAB caller");
                    continue;
                }
                namesOf.computeIfAbsent(fields[0], method -> new ArrayList<>()).add(fields[1]);
                if (callerOf.put(fields[1], fields[2]) != null) handedOutTwice.add(fields[1]);
            }
            check("race: racer " + i + " (status)", racers.get(i).waitFor(), 0);
        }

        check("race: names handed to two callers", handedOutTwice, Set.of());
        Set<String> everyName = new TreeSet<>();
        for (String[] part : PARTS) {
            int calls = RACERS * THREADS * ROUNDS;
            Set<String> want = new TreeSet<>();
            want.add(part[3] + part[5]);
            for (int n = 1; n < calls; n++) want.add(part[3] + part[4] + n + part[5]);
            Set<String> got = new TreeSet<>(namesOf.getOrDefault(part[0], List.of()));
            check("race: " + part[0] + ", calls that returned", namesOf.getOrDefault(part[0], List.of()).size(), calls);
            check("race: " + part[0] + ", numbers missing", difference(want, got), Set.of());
            check("race: " + part[0] + ", names past the numbers", difference(got, want), Set.of());
            everyName.addAll(want);
        }
        check("race: the folder holds no file but those handed out", difference(listWork(), everyName), Set.of());
        List<String> overwritten = new ArrayList<>();
        for (Map.Entry<String, String> handed : callerOf.entrySet()) {
            Path file = WORK.resolve(handed.getKey());
            String holds = Files.exists(file) ? Files.readString(file) : "no file";
            if (!holds.equals(handed.getValue())) overwritten.add(handed.getKey() + " holds " + holds + ", not " + handed.getValue());
        }
        check("race: files that hold another caller's bytes", overwritten, List.of());
        clearWork();
    }

    private static Set<String> difference(Set<String> of, Set<String> less) {
        Set<String> rest = new TreeSet<>(of);
        rest.removeAll(less);
        return rest;
    }

    /**
     * One racing JVM: THREADS threads, each ROUNDS times creating the file of
     * every part and writing its own name into it, all starting together once
     * a line arrives on standard input. Reports each file it was handed.
     */
    private static void racer(String id, int threads, int rounds) throws Exception {
        CountDownLatch atTheLine = new CountDownLatch(threads);
        CountDownLatch go = new CountDownLatch(1);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<List<String>>> results = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            String thread = id + "." + t;
            results.add(pool.submit(() -> {
                List<String> report = new ArrayList<>();
                atTheLine.countDown();
                go.await();
                for (int round = 0; round < rounds; round++) {
                    for (String[] part : PARTS) {
                        String caller = thread + "." + round;
                        String name = create(part[0], part[1], part[2]);
                        Files.writeString(Path.of(name), caller);
                        report.add(part[0] + "\t" + name + "\t" + caller);
                    }
                }
                return report;
            }));
        }
        atTheLine.await();
        PrintStream out = new PrintStream(System.out, false, StandardCharsets.UTF_8);
        out.println("ready");
        out.flush();
        System.in.read();
        go.countDown();
        int status = 0;
        for (Future<List<String>> result : results) {
            try {
                for (String line : result.get()) out.println(line);
            } catch (java.util.concurrent.ExecutionException e) {
                System.err.println("FAIL racer " + id + ": " + e.getCause());
                status = 1;
            }
        }
        out.flush();
        pool.shutdown();
        System.exit(status);
    }

    // --- names ---

    /**
     * java.io and the library see the same file under the name, in any
     * locale: under C, where java.io writes '?' for the é and NIO would
     * refuse the name, the second call is numbered and the first file keeps
     * what was written to it.
     */
    private static void nonAsciiName() throws IOException {
        String first = OutputFiles.createOutFile("géar.prt.3");
        try (java.io.FileOutputStream out = new java.io.FileOutputStream(first)) {
            out.write("written".getBytes(StandardCharsets.US_ASCII));
        }
        String second = OutputFiles.createOutFile("géar.prt.3");
        check("non-ASCII: the first name", first, "géar_proe3.prt");
        check("non-ASCII: the second name", second, "géar_proe3_1.prt");
        check("non-ASCII: files in the folder", listWork().size(), 2);
        check("non-ASCII: the first file keeps its bytes", new String(readAll(first), StandardCharsets.US_ASCII), "written");
        check("non-ASCII: the second file is empty", readAll(second).length, 0);
        clearWork();
    }

    private static byte[] readAll(String name) throws IOException {
        try (java.io.FileInputStream in = new java.io.FileInputStream(name)) {
            return in.readAllBytes();
        }
    }

    /** Where no file can be made under the name, the IOException names it and nothing is made. */
    private static void foldersWhereCreatingFails() throws IOException {
        Files.createFile(WORK.resolve("customer"));
        String[][] cases = {
            // what, method, first argument, second argument, the name the message gives
            {"a missing folder", "createOutFile", "missing/bracket.prt.7", null, "'missing/bracket_proe7.prt'"},
            {"a missing folder", "createV5OutFile", "missing/gear.CATPart", null, "'missing/gear_CATPart.prt'"},
            {"a missing folder", "createV5File", "w\\part.prt", "missing/out", "'missing/out\\part.CATPart'"},
            {"a file where the name has a folder", "createOutFile", "customer/", null, "'customer/_1.prt'"},
            {"the empty name", "createOutFile", "", null, "''"},
        };
        for (String[] c : cases) {
            String what = c[0] + ", " + c[1] + " of '" + c[2] + "'";
            try {
                check(what + " (an IOException)", create(c[1], c[2], c[3]), "no name");
            } catch (IOException e) {
                check(what + ": the message names " + c[4], e.getMessage().contains(c[4]) ? c[4] : e.getMessage(), c[4]);
            }
            check(what + ": the folder is unchanged", listWork(), Set.of("customer"));
        }
        clearWork();
    }

    /**
     * A name the library gives as free but that java.io finds taken every
     * time (they would have to disagree, or the file be made again between
     * every two tries) ends in an IOException after as many tries as a part
     * has names; a race lost once just takes the next name.
     */
    private static void nameThatStaysTaken() throws IOException {
        Files.createFile(WORK.resolve("taken.prt"));
        int[] tries = {0};
        String message = null;
        try {
            OutputFiles.create(() -> {
                tries[0]++;
                return "taken.prt";
            }, "source.prt");
        } catch (IOException e) {
            message = e.getMessage();
        }
        check("a name that stays taken: tries", tries[0], OutputFiles.MOST_TRIES);
        check("a name that stays taken: the IOException names it",
                message != null && message.contains("'taken.prt'") && message.contains("'source.prt'"), true);

        Iterator<String> names = List.of("taken.prt", "free.prt").iterator();
        check("a race lost once: the next name", OutputFiles.create(names::next, "source.prt"), "free.prt");
        check("a race lost once: the folder", listWork(), Set.of("free.prt", "taken.prt"));
        clearWork();
    }

    /**
     * Where something exists under a part's name and all its numbered
     * variants, every thread that asks, at once, through each method, String
     * or handle, gets a NoFreeNameException naming the last name tried, where
     * a native method would end the process; nothing is made, and the JVM
     * then goes on to make a file in another folder.
     */
    private static void everyNameTaken() throws Exception {
        Files.createDirectory(WORK.resolve("full"));
        for (String[] part : PARTS) {
            Files.createFile(WORK.resolve("full").resolve(part[3] + part[5]));
            for (int n = 1; n <= 999; n++) Files.createFile(WORK.resolve("full").resolve(part[3] + part[4] + n + part[5]));
        }
        Set<String> before = listWork();
        int threads = 16;
        CountDownLatch go = new CountDownLatch(1);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<String>> answers = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            String[] part = PARTS[t % PARTS.length];
            boolean handle = t % 2 == 1;
            // The V5 file's folder is its second argument; the others' is the path's own.
            String first = part[2] == null ? "full/" + part[1] : part[1];
            String second = part[2] == null ? null : "full/" + part[2];
            String lastName = "full/" + part[3] + part[4] + "999" + part[5];
            answers.add(pool.submit(() -> {
                go.await();
                String what = part[0] + (handle ? " (the handle)" : "");
                try {
                    String made = handle ? open(part[0], first, second).getPath() : create(part[0], first, second);
                    return what + " made " + made;
                } catch (NoFreeNameException e) {
                    boolean named = e.getLastName().equals(lastName) && e.getMessage().contains("'" + lastName + "'");
                    return named ? "named " + lastName : what + " named " + e.getLastName() + ": " + e.getMessage();
                }
            }));
        }
        go.countDown();
        for (int t = 0; t < threads; t++) {
            String[] part = PARTS[t % PARTS.length];
            check("every name taken: thread " + t, answers.get(t).get(), "named full/" + part[3] + part[4] + "999" + part[5]);
        }
        pool.shutdown();
        check("every name taken: nothing made", listWork(), before);
        check("every name taken: the JVM goes on", OutputFiles.createOutFile("b.prt.7"), "b_proe7.prt");
        clearWork();
    }

    // --- the handle ---

    /** Each handle method names and creates as its String method does. */
    private static void handlesNameAsTheStringMethods() throws IOException {
        Files.createDirectory(WORK.resolve("out"));
        for (String[] part : PARTS) {
            String first = part[2] == null ? "out/" + part[1] : part[1];
            String second = part[2] == null ? null : "out/" + part[2];
            String name = create(part[0], first, second);
            try (OutputFile out = open(part[0], first, second)) {
                check(part[0] + ": the handle's file is the String method's next",
                        out.getPath(), "out/" + part[3] + part[4] + "1" + part[5]);
                check(part[0] + ": the handle's file is made", Files.exists(out.getFile().toPath()), true);
                check(part[0] + ": the handle's String", out.toString(), out.getPath());
                out.commit();
            }
            check(part[0] + ": the String method's file", Files.exists(WORK.resolve(name)), true);
        }
        clearWork();
    }

    /**
     * A committed file stays, whatever follows; an uncommitted one goes when
     * the handle closes, by try-with-resources, by an exception in the
     * conversion, or by a close of its own, and the next conversion of the
     * part is handed the same name again.
     */
    private static void committedStaysUncommittedGoes() throws IOException {
        String committed;
        try (OutputFile out = OutputFiles.newOutFile("kept.prt.1")) {
            Files.writeString(out.getFile().toPath(), "converted");
            out.commit();
            out.commit();
            committed = out.getPath();
        }
        check("committed: the file stays with what was written", Files.readString(WORK.resolve(committed)), "converted");

        String dropped;
        try (OutputFile out = OutputFiles.newOutFile("dropped.prt.1")) {
            Files.writeString(out.getFile().toPath(), "half");
            dropped = out.getPath();
        }
        check("uncommitted: the file is gone", Files.exists(WORK.resolve(dropped)), false);

        String failed = null;
        try (OutputFile out = OutputFiles.newOutFile("failed.prt.1")) {
            failed = out.getPath();
            throw new IOException("the conversion failed");
        } catch (IOException e) {
            check("an exception in the conversion: it reaches the caller", e.getMessage(), "the conversion failed");
            check("an exception in the conversion: nothing suppressed", e.getSuppressed().length, 0);
        }
        check("an exception in the conversion: the file is gone", Files.exists(WORK.resolve(failed)), false);

        OutputFile twice = OutputFiles.newOutFile("twice.prt.1");
        twice.close();
        twice.close();
        check("closed twice: the file is gone", Files.exists(WORK.resolve(twice.getPath())), false);
        try {
            twice.commit();
            check("commit after an uncommitted close (an IllegalStateException)", "committed", "thrown");
        } catch (IllegalStateException e) {
            check("commit after an uncommitted close: the message names the file",
                    e.getMessage().contains("'twice_proe1.prt'"), true);
        }

        OutputFile gone = OutputFiles.newOutFile("gone.prt.1");
        Files.delete(WORK.resolve(gone.getPath()));
        gone.close();
        pass();

        try (OutputFile again = OutputFiles.newOutFile("dropped.prt.1")) {
            check("after an uncommitted close: the next conversion gets the name again", again.getPath(), dropped);
        }
        check("the folder holds the committed file alone", listWork(), Set.of(committed));
        clearWork();
    }

    /**
     * A close that cannot delete the file throws an IOException that names
     * it, and the handle is closed all the same; in try-with-resources after
     * a failed conversion, that exception is the conversion's suppressed one.
     */
    private static void closeThatCannotDelete() throws IOException {
        OutputFile out = OutputFiles.newOutFile("stuck.prt.1");
        Path name = WORK.resolve(out.getPath());
        // A folder holding a file, which no delete of the name takes away.
        Files.delete(name);
        Files.createDirectory(name);
        Files.createFile(name.resolve("inside"));
        try {
            out.close();
            check("a close that cannot delete (an IOException)", "closed", "thrown");
        } catch (IOException e) {
            check("a close that cannot delete: the message names the file", e.getMessage().contains("'stuck_proe1.prt'"), true);
        }
        out.close();
        check("a close that cannot delete: closed after all", Files.isDirectory(name), true);

        try (OutputFile stuck = OutputFiles.newOutFile("stuck2.prt.1")) {
            Path file = WORK.resolve(stuck.getPath());
            Files.delete(file);
            Files.createDirectory(file);
            Files.createFile(file.resolve("inside"));
            throw new IOException("the conversion failed");
        } catch (IOException e) {
            check("a failed conversion whose close fails too: the conversion's exception", e.getMessage(),
                    "the conversion failed");
            check("a failed conversion whose close fails too: the close's, suppressed", e.getSuppressed().length, 1);
        }
        clearWork();
    }
}
