// SPDX-License-Identifier: Apache-2.0
package com.xel.selftest;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import java.util.TreeSet;

/**
 * The reader of the case table, naming.tsv beside this class (in the jar
 * too), for the self-test and for the JVM suites, which extend it. The
 * table's header is the one statement of its format; the C++ runners' reader
 * (tests/support/case_table.cpp) follows it too, so a change to the format
 * is a change to both. Not part of the library's API.
 *
 * <p>Written for Java 7, the oldest release the jar is compiled for.
 */
public class CaseTable {
    /** How the table writes a null Java string. */
    public static final String NULL = "<null>";

    protected CaseTable() {}

    /** One thing the case's folder holds before the call: a file, a folder ("name/") or a link ("name -> target"). */
    public static final class Entry {
        private final String name;
        private final boolean folder;
        private final String linkTarget;

        public Entry(String name, boolean folder, String linkTarget) {
            this.name = name;
            this.folder = folder;
            this.linkTarget = linkTarget;
        }

        public String name() {
            return name;
        }

        public boolean folder() {
            return folder;
        }

        /** The text a link holds, exactly as the table gives it; null for a file or a folder. */
        public String linkTarget() {
            return linkTarget;
        }
    }

    /** A case; strings are Java strings, null for "<null>". */
    public static final class Case {
        private final int line;
        private final String what;
        private final String method;
        private final String arg1;
        private final String arg2;
        private final Integer instances;
        private final List<Entry> before;
        private final String want;
        private final String where;

        public Case(int line, String what, String method, String arg1, String arg2, Integer instances,
                List<Entry> before, String want, String where) {
            this.line = line;
            this.what = what;
            this.method = method;
            this.arg1 = arg1;
            this.arg2 = arg2;
            this.instances = instances;
            this.before = Collections.unmodifiableList(new ArrayList<Entry>(before));
            this.want = want;
            this.where = where;
        }

        /** The case's line in the table, for messages. */
        public int line() {
            return line;
        }

        public String what() {
            return what;
        }

        public String method() {
            return method;
        }

        public String arg1() {
            return arg1;
        }

        public String arg2() {
            return arg2;
        }

        /** How many instances the part file arg1 holds for the stand-in host library; null for no part file. */
        public Integer instances() {
            return instances;
        }

        public List<Entry> before() {
            return before;
        }

        public String want() {
            return want;
        }

        /** Empty for every platform, otherwise the one platform word the case holds on. */
        public String where() {
            return where;
        }

        /** Whether the case holds on the platform this JVM runs on. */
        public boolean holdsHere() {
            return where.isEmpty() || where.equals(platformWord());
        }

        /**
         * The case as the table says it runs on Windows, where a drive prefix
         * ("C:\" or "C:/") would make a name absolute: mapped to the folder C of
         * the case's folder in every argument, name made before and wanted
         * result alike. Link targets stay as they are.
         */
        public Case withDrivesMapped() {
            List<Entry> mapped = new ArrayList<Entry>();
            for (Entry e : before) mapped.add(new Entry(mapDrive(e.name()), e.folder(), e.linkTarget()));
            return new Case(line, what, method, mapDrive(arg1), mapDrive(arg2), instances, mapped, mapDrive(want),
                    where);
        }
    }

    /** A string the table spells with a raw byte: no JVM can hand the library such bytes. */
    public static final class NotAJavaString extends Exception {
        private static final long serialVersionUID = 1L;

        public NotAJavaString(String text) {
            super(text);
        }
    }

    /** The word of the table's "where" column for the platform this JVM runs on: linux, windows, ... */
    public static String platformWord() {
        String os = System.getProperty("os.name", "");
        if (os.startsWith("Windows")) return "windows";
        return os.toLowerCase(Locale.ROOT).split(" ")[0];
    }

    /** The cases of a table, with "{thread}" replaced first; a case that holds a raw byte is left out and counted. */
    public static List<Case> readTable(Path table, String threadWord, int[] leftOut) throws IOException {
        try (BufferedReader in = Files.newBufferedReader(table, StandardCharsets.UTF_8)) {
            return readTable(in, table.toString(), threadWord, leftOut);
        }
    }

    /** The same, from a stream (the jar's copy of the table); `source` names it in messages. */
    public static List<Case> readTable(InputStream table, String source, String threadWord, int[] leftOut)
            throws IOException {
        try (BufferedReader in = new BufferedReader(new InputStreamReader(table, StandardCharsets.UTF_8))) {
            return readTable(in, source, threadWord, leftOut);
        }
    }

    private static List<Case> readTable(BufferedReader in, String source, String threadWord, int[] leftOut)
            throws IOException {
        List<Case> cases = new ArrayList<Case>();
        int number = 0;
        for (String line; (line = in.readLine()) != null;) {
            number++;
            if (line.isEmpty() || line.startsWith("#") || line.startsWith("what\t")) continue;
            String[] f = line.replace("{thread}", threadWord).split("\t", -1);
            if (f.length != 8) throw new IllegalArgumentException(source + ":" + number + ": a case needs 8 columns");
            try {
                List<Entry> before = new ArrayList<Entry>();
                if (!f[5].isEmpty()) {
                    for (String entry : f[5].split(" \\| ")) {
                        int arrow = entry.indexOf(" -> ");
                        if (arrow >= 0) {
                            before.add(new Entry(decode(entry.substring(0, arrow)), false,
                                    decode(entry.substring(arrow + 4))));
                        } else if (entry.endsWith("/")) {
                            before.add(new Entry(decode(entry.substring(0, entry.length() - 1)), true, null));
                        } else {
                            before.add(new Entry(decode(entry), false, null));
                        }
                    }
                }
                cases.add(new Case(number, f[0], f[1], argument(f[2]), argument(f[3]),
                        f[4].isEmpty() ? null : Integer.valueOf(f[4]), before, argument(f[6]), f[7]));
            } catch (NotAJavaString e) {
                leftOut[0]++;
            } catch (IllegalArgumentException e) {
                throw new IllegalArgumentException(source + ":" + number + ": " + e.getMessage(), e);
            }
        }
        return cases;
    }

    private static String argument(String field) throws NotAJavaString {
        return field.equals(NULL) ? null : decode(field);
    }

    /** The table's text with its escapes, as the table's header states them, undone. */
    public static String decode(String text) throws NotAJavaString {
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
                out.append((char) hex(escape.substring(2), 4));
            } else if (escape.startsWith("0x")) {
                hex(escape.substring(2), 2);
                throw new NotAJavaString(text);
            } else {
                int star = escape.indexOf('*');
                if (star <= 0) throw new IllegalArgumentException("an unknown escape: {" + escape + "}");
                String once = decode(escape.substring(star + 1));
                for (int n = Integer.parseInt(escape.substring(0, star)); n > 0; n--) out.append(once);
            }
            i = close + 1;
        }
        return out.toString();
    }

    private static int hex(String digits, int count) {
        if (digits.length() != count) throw new IllegalArgumentException("an escape needs " + count + " hex digits");
        int value = 0;
        for (int i = 0; i < count; i++) {
            int digit = "0123456789ABCDEF".indexOf(digits.charAt(i));
            if (digit < 0) throw new IllegalArgumentException("not an upper-case hex digit in an escape");
            value = value * 16 + digit;
        }
        return value;
    }

    /**
     * Makes what a case's folder holds before the call, relative to the
     * current folder and as a Java program would name it (java.io: on Linux
     * an unpaired surrogate becomes '?'), and gives the names the folder then
     * lists, spelled as {@link #listedName} spells them.
     */
    public static Set<String> makeBefore(Case c) throws IOException {
        Set<String> made = new TreeSet<String>();
        if (c.instances() != null) made.add(listedName(writePart(c.arg1(), c.instances())));
        for (Entry e : c.before()) {
            File file = new File(e.name());
            File parent = file.getAbsoluteFile().getParentFile();
            if (!parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot make " + parent);
            if (e.linkTarget() != null) {
                Files.createSymbolicLink(file.toPath(), Paths.get(e.linkTarget()));
            } else if (e.folder() ? !file.mkdir() : !file.createNewFile()) {
                throw new IOException("cannot make " + e.name());
            }
            made.add(listedName(e.name()));
        }
        return made;
    }

    /**
     * A part file for the stand-in host library, which counts the lines that
     * begin "instance ", made as java.io names it; gives its name.
     */
    public static String writePart(String name, int instances) throws IOException {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < instances; i++) text.append("instance component").append(i).append('\n');
        File file = new File(name);
        File parent = file.getAbsoluteFile().getParentFile();
        if (!parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot make " + parent);
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.toString().getBytes(StandardCharsets.UTF_8));
        }
        return file.getPath();
    }

    /**
     * A name made relative to the current folder as a listing of it gives the
     * name back: on Windows with '\' for every separator, elsewhere as the
     * JVM's file-name encoding spells it (a character it cannot spell, or an
     * unpaired surrogate, as '?').
     */
    public static String listedName(String name) {
        if (platformWord().equals("windows")) return name.replace('/', '\\');
        Charset encoding = fileNameEncoding();
        return new String(name.getBytes(encoding), encoding);
    }

    /** The encoding in which this JVM spells file names (sun.jnu.encoding, from the locale on Linux). */
    public static Charset fileNameEncoding() {
        String name = System.getProperty("sun.jnu.encoding");
        try {
            return name == null ? Charset.defaultCharset() : Charset.forName(name);
        } catch (RuntimeException e) {
            return Charset.defaultCharset();
        }
    }

    private static String mapDrive(String name) {
        boolean drive = name != null && name.length() >= 3 && name.charAt(1) == ':'
                && (name.charAt(2) == '\\' || name.charAt(2) == '/')
                && ((name.charAt(0) >= 'A' && name.charAt(0) <= 'Z') || (name.charAt(0) >= 'a' && name.charAt(0) <= 'z'));
        return drive ? name.substring(0, 1) + name.substring(2) : name;
    }
}
