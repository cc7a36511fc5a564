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
 * in the "N passed, N failed" line, the working folder every suite runs in,
 * and, from the reader that the shipped jar's self-test uses too, the case
 * table's format (tests/cases/naming.tsv, whose header says what its columns
 * and escapes mean): Case, Entry, readTable, decode, makeBefore, writePart.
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
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what + "\n  got:  " + shown(got) + "\n  want: " + shown(want));
        }
    }

    /** Prints the tally and ends the JVM, with status 1 if any check failed. */
    protected static void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    protected static void clearWork() throws IOException {
        try (Stream<Path> entries = Files.walk(WORK)) {
            List<Path> deepestFirst = entries.sorted(Comparator.reverseOrder()).collect(Collectors.toList());
            for (Path p : deepestFirst) {
                if (!p.equals(WORK)) Files.delete(p);
            }
        }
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
