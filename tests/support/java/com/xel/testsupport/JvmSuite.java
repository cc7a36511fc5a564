package com.xel.testsupport;

import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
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
 * and the reader of the case table's format (tests/cases/naming.tsv, whose
 * header says what its columns and escapes mean).
 */
public abstract class JvmSuite {
    protected static final Path WORK = Path.of("").toAbsolutePath();
    protected static final String NULL = "<null>";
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

    // --- the case table's format ---

    /** One thing the case's folder holds before the call: a file, a folder ("name/") or a link ("name -> target"). */
    public record Entry(String name, boolean folder, String linkTarget) {}

    /** A case; strings are Java strings, null for "<null>". */
    public record Case(int line, String what, String method, String arg1, String arg2, Integer instances,
            List<Entry> before, String want, String where) {
        public boolean holdsHere() {
            return where.isEmpty() || where.equals(PLATFORM);
        }
    }

    /** A string the table spells with a raw byte: no JVM can hand the library such bytes. */
    public static final class NotAJavaString extends Exception {
        public NotAJavaString(String text) {
            super(text);
        }
    }

    /** The cases of a table, with "{thread}" replaced first; a case that holds a raw byte is left out and counted. */
    protected static List<Case> readTable(Path table, String threadWord, int[] leftOut) throws IOException {
        List<Case> cases = new ArrayList<>();
        List<String> lines = Files.readAllLines(table, StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i);
            if (line.isEmpty() || line.startsWith("#") || line.startsWith("what\t")) continue;
            String[] f = line.replace("{thread}", threadWord).split("\t", -1);
            if (f.length != 8) throw new IllegalArgumentException(table + ":" + (i + 1) + ": a case needs 8 columns");
            try {
                List<Entry> before = new ArrayList<>();
                if (!f[5].isEmpty()) {
                    for (String entry : f[5].split(" \\| ")) {
                        int arrow = entry.indexOf(" -> ");
                        if (arrow >= 0) {
                            before.add(new Entry(decode(entry.substring(0, arrow)), false, decode(entry.substring(arrow + 4))));
                        } else if (entry.endsWith("/")) {
                            before.add(new Entry(decode(entry.substring(0, entry.length() - 1)), true, null));
                        } else {
                            before.add(new Entry(decode(entry), false, null));
                        }
                    }
                }
                cases.add(new Case(i + 1, f[0], f[1], argument(f[2]), argument(f[3]),
                        f[4].isEmpty() ? null : Integer.valueOf(f[4]), before, argument(f[6]), f[7]));
            } catch (NotAJavaString e) {
                leftOut[0]++;
            }
        }
        return cases;
    }

    private static String argument(String field) throws NotAJavaString {
        return field.equals(NULL) ? null : decode(field);
    }

    /** The table's text with its escapes undone: {U+D800} one UTF-16 unit, {3*ab} ababab. */
    protected static String decode(String text) throws NotAJavaString {
        StringBuilder out = new StringBuilder();
        int i = 0;
        while (i < text.length()) {
            int open = text.indexOf('{', i);
            if (open < 0) open = text.length();
            out.append(text, i, open);
            if (open == text.length()) break;
            int close = open;
            for (int depth = 0; close < text.length(); close++) {
                depth += text.charAt(close) == '{' ? 1 : text.charAt(close) == '}' ? -1 : 0;
                if (depth == 0) break;
            }
            if (close == text.length()) throw new IllegalArgumentException("an escape without its '}': " + text);
            String escape = text.substring(open + 1, close);
            if (escape.startsWith("U+")) {
                out.append((char) Integer.parseInt(escape.substring(2), 16));
            } else if (escape.startsWith("0x")) {
                throw new NotAJavaString(text);
            } else {
                int star = escape.indexOf('*');
                out.append(decode(escape.substring(star + 1)).repeat(Integer.parseInt(escape.substring(0, star))));
            }
            i = close + 1;
        }
        return out.toString();
    }

    /**
     * Makes what a case's folder holds before the call, as a Java program
     * would name it (java.io: an unpaired surrogate becomes '?'), and gives
     * the names the folder then lists.
     */
    protected static Set<String> makeBefore(Case c) throws IOException {
        Set<String> made = new TreeSet<>();
        if (c.instances() != null) made.add(writePart(c.arg1(), c.instances()));
        for (Entry e : c.before()) {
            File file = new File(e.name());
            File parent = file.getAbsoluteFile().getParentFile();
            if (!parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot make " + parent);
            if (e.linkTarget() != null) {
                Files.createSymbolicLink(file.toPath(), Path.of(e.linkTarget()));
            } else if (e.folder() ? !file.mkdir() : !file.createNewFile()) {
                throw new IOException("cannot make " + e.name());
            }
            // Listed as the file system spells it, which is how java.io made it.
            made.add(new String(e.name().getBytes(StandardCharsets.UTF_8), StandardCharsets.UTF_8));
        }
        return made;
    }

    /** A part file for the stand-in host library, which counts the lines that begin "instance ". */
    protected static String writePart(String name, int instances) throws IOException {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < instances; i++) text.append("instance component").append(i).append('\n');
        Path path = Path.of(name);
        if (path.getParent() != null) Files.createDirectories(path.getParent());
        Files.writeString(path, text, StandardCharsets.UTF_8);
        return path.toString();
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
