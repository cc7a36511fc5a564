// SPDX-License-Identifier: Apache-2.0
package com.xel.testsupport;

import com.xel.selftest.CaseTable;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.Set;
import java.util.TreeSet;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * What every JVM suite shares: the calls by name, a tally of checks that ends
 * in the "N passed, N failed" line, the working folder every suite runs in
 * and its clean-up, where the JVM runs (its locale and file-name encoding),
 * and, from the reader that the shipped jar's self-test uses too, the case
 * table's format (its header, in java/src/com/xel/selftest/naming.tsv, says
 * what its columns and escapes mean): Case, Entry, readTable, decode,
 * makeBefore, writePart.
 */
public abstract class JvmSuite extends CaseTable {
    protected static final Path WORK = Path.of("").toAbsolutePath();
    protected static final String PLATFORM = "linux";
    private static int passed;
    private static int failed;

    protected static String call(String method, String arg1, String arg2) {
        return NativeMethods.call(method, arg1, arg2);
    }

    protected static void check(String what, Object got, Object want) {
        if (Objects.equals(got, want)) {
            pass();
        } else {
            fail(what + "\n  got:  " + shown(got) + "\n  want: " + shown(want));
        }
    }

    protected static void pass() {
        passed++;
    }

    /** Counts a failed check and prints its report, which starts with what failed. */
    protected static void fail(String report) {
        failed++;
        System.out.println("FAIL " + report);
    }

    protected static int failures() {
        return failed;
    }

    /** Prints the tally and ends the JVM, with status 1 if any check failed. */
    protected static void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    /** Empties the working folder. */
    protected static void clearWork() throws IOException {
        removeTree(WORK, false);
    }

    /** Removes everything under `folder`, and the folder itself unless told to keep it. */
    protected static void removeTree(Path folder, boolean itselfToo) throws IOException {
        try (Stream<Path> entries = Files.walk(folder)) {
            List<Path> deepestFirst = entries.sorted(Comparator.reverseOrder()).collect(Collectors.toList());
            for (Path p : deepestFirst) {
                if (itselfToo || !p.equals(folder)) Files.delete(p);
            }
        }
    }

    /** The locale the JVM started in, the JDK and its file-name encoding, for reports. */
    protected static String where() {
        String locale = Stream.of("LC_ALL", "LC_CTYPE", "LANG").filter(v -> System.getenv(v) != null)
                .map(v -> v + "=" + System.getenv(v)).collect(Collectors.joining(" "));
        return (locale.isEmpty() ? "no locale variable" : locale) + ", JDK " + System.getProperty("java.version")
                + ", sun.jnu.encoding " + System.getProperty("sun.jnu.encoding");
    }

    /** Every file, link and empty folder under the working folder, relative to it. */
    protected static Set<String> listWork() throws IOException {
        try (Stream<Path> entries = Files.walk(WORK)) {
            return entries.filter(p -> !p.equals(WORK))
                    .filter(p -> Files.isSymbolicLink(p) || !Files.isDirectory(p) || isEmptyFolder(p))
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

    // Names of 65,536 bytes would bury the report.
    private static String shown(Object value) {
        String text = String.valueOf(value);
        return text.length() <= 200 ? text : text.substring(0, 200) + "... (" + text.length() + " chars)";
    }
}
