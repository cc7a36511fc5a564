// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.SortedMap;
import java.util.TreeMap;
import java.util.concurrent.ThreadLocalRandom;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The promise the library exists for, through a real JVM, on generated names:
 * whatever Java itself has made under a call's candidates, the call returns
 * the first of them that Java sees as free. Java decides what is free, so the
 * check holds under any locale the JVM starts in and whatever it does to a
 * name before it opens it. What the rules make of a name is the case table's
 * to pin: here the first candidate is what the call gives in the case's
 * folder before anything but its part file is there, and the numbered ones
 * follow from it.
 *
 * Runs in an empty working folder, each case in a fresh folder of its own,
 * kept when the case fails. Seeds: a fixed list and one random seed, or the one
 * seed that XEL_PROPERTY_SEED names, to rerun a failure.
 * Usage: XelJNIProperty [CASES_PER_SEED]
 */
public final class XelJNIProperty extends JvmSuite {
    private static final long[] FIXED_SEEDS = {1, 2, 3, 42, 1999, 20261218};
    private static final int LAST_NUMBER = 999;
    private static final int FAILURES_SHOWN = 10;

    // What names are made of. No '?': Java writes one for each character the
    // locale cannot encode, so a name holding one could name the same file as
    // a name NIO cannot encode, and a link there would show through one only.
    private static final String[][] ALPHABETS = {
        {"ascii", "a", "Z", "7", "part", "x_", "#", "~", "+"},
        {"dot", "."},
        {"slash", "/", "//"},
        {"backslash", "\\"},
        {"space", " ", "  "},
        {"latin-1", "\u00e9", "\u00fc", "\u00df", "\u00ff", "\u00a0", "\u00d7"},
        {"cjk", "\u90e8", "\u54c1", "\u56f3\u9762"},
        {"supplementary", "\ud83d\ude00", "\ud834\udd1e", "\ud840\udc0b"},
        {"lone surrogate", "\ud800", "\udbff", "\udc00", "\udfff"},
        // Java makes no file under a name holding it, and sees none there.
        {"U+0000", "\u0000"},
        {"combining", "e\u0301", "\u0308", "a\u0323\u0302"},
        {"near 255 bytes", "a", "\u00e9", "\u90e8", "\ud83d\ude00"},
        {"number-like", "_12", "-9", "_1", "-999", "_0"},
    };
    private static final String[] OUT_ENDINGS = {".prt.7", ".prt.12", ".prt", ".PRT.3", ".Prt.", ".asm.2", "", ".", ".x"};
    private static final String[] V5_ENDINGS = {".CATPart", ".CATProduct", ".model", "", ".", ".prt"};
    private static final String[] PART_ENDINGS = {".prt", ".CATPart", "", "."};

    enum Kind { FILE, FOLDER, DANGLING_LINK, LINK_TO_ITSELF, LINK_TO_FOLDER }

    /** One call and what Java makes before it; names are relative to the working folder. */
    record Case(String folder, String method, String arg1, String arg2, int instances, int[] taken, Kind[] kinds) {}

    private static int cannotMake;
    private static int allTaken;
    private static final Map<String, Integer> FAILED_BY_FEATURE = new TreeMap<>();

    public static void main(String[] args) throws IOException {
        int perSeed = args.length > 0 ? Integer.parseInt(args[0]) : 60;
        String chosen = System.getenv("XEL_PROPERTY_SEED");
        long[] seeds;
        if (chosen != null && !chosen.isEmpty()) {
            seeds = new long[] {Long.parseLong(chosen)};
        } else {
            seeds = Arrays.copyOf(FIXED_SEEDS, FIXED_SEEDS.length + 1);
            seeds[FIXED_SEEDS.length] = ThreadLocalRandom.current().nextLong();
        }
        System.out.println(where() + "; seeds " + Arrays.toString(seeds) + ", " + perSeed + " cases each");
        for (int s = 0; s < seeds.length; s++) {
            Random random = new Random(seeds[s]);
            for (int n = 0; n < perSeed; n++) {
                Case c = generate(random, s + "-" + n);
                try {
                    runCase(seeds[s], n, c);
                } catch (RuntimeException | IOException e) {
                    fail("seed " + seeds[s] + " case " + n + ", " + where() + ": " + e + "\n  call:  " + shownCall(c));
                    e.printStackTrace(System.out);
                }
            }
        }
        System.out.println("left out: " + cannotMake + " holding a name Java cannot make, " + allTaken
                + " with every number taken");
        if (failures() > 0) {
            System.out.println("failed cases by what their names hold: " + FAILED_BY_FEATURE);
            System.out.println("to rerun one seed alone, run the same command with XEL_PROPERTY_SEED=SEED");
        }
        finish();
    }

    // --- the generator ---

    /** A case whose names all stay inside its folder: ".." would reach into another case's. */
    private static Case generate(Random random, String folder) {
        while (true) {
            // The rules add no '/', so the candidates stay where the arguments do.
            Case c = generateAny(random, folder);
            List<String> names = new ArrayList<>(List.of(c.arg1()));
            if (c.arg2() != null) names.add(c.arg2());
            if (names.stream().noneMatch(n -> Arrays.asList(n.split("/")).contains(".."))) return c;
        }
    }

    private static Case generateAny(Random random, String folder) {
        String prefix = folder + "/";
        String method = new String[] {"getOutFileName", "getV5OutFileName", "updateNameOfV5File"}[random.nextInt(3)];
        // A dotless name ending in separators is what java.io reads as another name.
        boolean trailingSeparators = random.nextInt(4) == 0;
        String arg1;
        String arg2 = null;
        int instances = -1;
        if (method.equals("updateNameOfV5File")) {
            String part = body(random, false) + (random.nextInt(8) == 0 ? "" : "\\")
                    + body(random, trailingSeparators) + ending(random, PART_ENDINGS, trailingSeparators);
            arg1 = prefix + part;
            // The output folder's name starts as no part's folder does, so that
            // no candidate is ever the part file itself.
            arg2 = prefix + "out" + body(random, false) + (random.nextBoolean() ? "" : "\\");
            // The stand-in host opens the part by JNI's bytes, which name the
            // file Java wrote only when they are ASCII; other parts go without.
            boolean found = arg1.chars().allMatch(c -> c < 0x80) && !arg1.endsWith("/");
            instances = found ? new int[] {0, 1, 3}[random.nextInt(3)] : -1;
        } else {
            arg1 = prefix + body(random, trailingSeparators)
                    + ending(random, method.equals("getOutFileName") ? OUT_ENDINGS : V5_ENDINGS, trailingSeparators);
        }

        int[] taken;
        int pattern = random.nextInt(20);
        if (pattern < 3) {
            taken = new int[0];
        } else if (pattern < 12) {
            taken = firstInARow(1 + random.nextInt(4));
        } else if (pattern < 13) {
            taken = firstInARow(LAST_NUMBER - random.nextInt(LAST_NUMBER / 2));
        } else if (pattern < 14) {
            taken = firstInARow(new int[] {9, 10, 99, 100}[random.nextInt(4)]);
        } else {
            List<Integer> some = new ArrayList<>();
            for (int i = 0; i < 12; i++) if (random.nextInt(3) > 0) some.add(i);
            taken = some.stream().mapToInt(Integer::intValue).toArray();
        }
        Kind[] kinds = new Kind[taken.length];
        for (int i = 0; i < kinds.length; i++) {
            int k = random.nextInt(20);
            kinds[i] = k < 12 ? Kind.FILE : k < 15 ? Kind.FOLDER : k < 17 ? Kind.DANGLING_LINK
                    : k < 18 ? Kind.LINK_TO_ITSELF : Kind.LINK_TO_FOLDER;
        }
        return new Case(folder, method, arg1, arg2, instances, taken, kinds);
    }

    private static int[] firstInARow(int k) {
        int[] taken = new int[k];
        for (int i = 0; i < k; i++) taken[i] = i;
        return taken;
    }

    private static String body(Random random, boolean dotless) {
        StringBuilder out = new StringBuilder();
        int pieces = random.nextInt(5);
        for (int i = 0; i < pieces; i++) {
            String[] alphabet = ALPHABETS[random.nextInt(ALPHABETS.length)];
            String piece = alphabet[1 + random.nextInt(alphabet.length - 1)];
            if (alphabet[0].equals("near 255 bytes")) {
                int bytes = piece.getBytes(StandardCharsets.UTF_8).length;
                piece = piece.repeat((230 + random.nextInt(26)) / bytes);
            }
            if (!(dotless && piece.equals("."))) out.append(piece);
        }
        return out.toString();
    }

    private static String ending(Random random, String[] endings, boolean trailingSeparators) {
        return trailingSeparators ? "/".repeat(1 + random.nextInt(3)) : endings[random.nextInt(endings.length)];
    }

    // --- the candidates ---

    /**
     * The candidates of a call whose first one is `first`: it, then base S 1
     * ext ... base S 999 ext, base being it cut at its last '.', S the
     * method's separator and ext its kind's extension.
     */
    private static List<String> candidates(Case c, String first) {
        int dot = first.lastIndexOf('.');
        String base = dot < 0 ? first : first.substring(0, dot);
        String separator = c.method().equals("getOutFileName") ? "_" : "-";
        String extension = !c.method().equals("updateNameOfV5File") ? ".prt"
                : c.instances() > 0 ? ".CATProduct" : ".CATPart";
        List<String> all = new ArrayList<>();
        all.add(first);
        for (int n = 1; n <= LAST_NUMBER; n++) all.add(base + separator + n + extension);
        return all;
    }

    // --- Java's view of the disk ---

    /** The path NIO makes of a name, or null where it cannot encode it in the JVM's file-name encoding. */
    private static Path nioPath(String name) {
        try {
            return Path.of(name);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /** Whether Java sees anything under the name: java.io follows links, so a link is asked of NIO too. */
    private static boolean javaSeesTaken(String name) {
        if (new File(name).exists()) return true;
        Path path = nioPath(name);
        return path != null && Files.exists(path, LinkOption.NOFOLLOW_LINKS);
    }

    /** Makes the case's part file, for the host to count its instances in; false when Java cannot. */
    private static boolean makePart(Case c) {
        if (c.instances() < 0) return true;
        try {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < c.instances(); i++) text.append("instance component").append(i).append('\n');
            File part = new File(c.arg1());
            if (!mkParent(part)) return false;
            Files.writeString(part.toPath(), text, StandardCharsets.UTF_8);
            return true;
        } catch (IOException | InvalidPathException e) {
            return false;
        }
    }

    /**
     * Makes the case's taken candidates, in order; gives what each taken
     * number holds, or null when Java cannot make one of them. A candidate
     * under one made as a file or a link cannot be made and is left free, as
     * Java then sees it.
     */
    private static SortedMap<Integer, String> makeTaken(Case c, List<String> candidates) {
        SortedMap<Integer, String> made = new TreeMap<>();
        try {
            // No numbered name of an empty one lies inside the case's folder.
            if (candidates.get(0).isEmpty()) return made;
            for (int j = 0; j < c.taken().length; j++) {
                int number = c.taken()[j];
                String name = candidates.get(number);
                if (javaSeesTaken(name)) {
                    made.put(number, "already there");
                    continue;
                }
                File file = new File(name);
                if (!mkParent(file)) {
                    if (!underNonFolder(file)) return null;
                    made.put(number, "left free, under a file or link");
                    continue;
                }
                Kind kind = c.kinds()[j];
                Path path = nioPath(name);
                if (path == null && kind.compareTo(Kind.DANGLING_LINK) >= 0) kind = Kind.FILE;
                boolean ok = switch (kind) {
                    case FILE -> file.createNewFile();
                    case FOLDER -> file.mkdir();
                    case DANGLING_LINK -> Files.createSymbolicLink(path, Path.of("nowhere")) != null;
                    case LINK_TO_ITSELF -> Files.createSymbolicLink(path, path.getFileName()) != null;
                    case LINK_TO_FOLDER -> {
                        Path target = Path.of(c.folder(), "link-target").toAbsolutePath();
                        Files.createDirectories(target);
                        yield Files.createSymbolicLink(path, target) != null;
                    }
                };
                if (!ok) return null;
                made.put(number, kind.name().toLowerCase().replace('_', ' '));
            }
        } catch (IOException e) {
            return null;
        }
        return made;
    }

    private static boolean underNonFolder(File file) {
        for (File up = file.getAbsoluteFile().getParentFile(); up != null; up = up.getParentFile()) {
            if (up.isDirectory()) return false;
            if (javaSeesTaken(up.getPath())) return true;
        }
        return false;
    }

    /**
     * What each taken number holds, runs of one kind together ("0-41 file, 42
     * folder"), or when that is long, each run of numbers with its kinds counted.
     */
    private static String shownMade(Case c, SortedMap<Integer, String> made) {
        List<String> byKind = runs(made, true);
        List<String> parts = new ArrayList<>();
        if (c.instances() >= 0) parts.add("the part file, holding " + c.instances() + " instances");
        parts.addAll(byKind.size() <= 8 ? byKind : runs(made, false));
        return parts.isEmpty() ? "nothing" : String.join(", ", parts);
    }

    private static List<String> runs(SortedMap<Integer, String> made, boolean oneKind) {
        List<String> runs = new ArrayList<>();
        Map<String, Integer> kinds = new TreeMap<>();
        int start = -1;
        int last = -2;
        for (Map.Entry<Integer, String> e : made.entrySet()) {
            boolean goesOn = e.getKey() == last + 1 && (!oneKind || e.getValue().equals(made.get(last)));
            if (!goesOn && start >= 0) runs.add(run(start, last, kinds));
            if (!goesOn) {
                start = e.getKey();
                kinds.clear();
            }
            kinds.merge(e.getValue(), 1, Integer::sum);
            last = e.getKey();
        }
        if (start >= 0) runs.add(run(start, last, kinds));
        return runs;
    }

    private static String run(int start, int last, Map<String, Integer> kinds) {
        String numbers = start == last ? "" + start : start + "-" + last;
        if (kinds.size() == 1) return numbers + " " + kinds.keySet().iterator().next();
        return numbers + " (" + kinds.entrySet().stream().map(k -> k.getValue() + " " + k.getKey())
                .collect(Collectors.joining(", ")) + ")";
    }

    private static boolean mkParent(File file) {
        File parent = file.getAbsoluteFile().getParentFile();
        return parent == null || parent.isDirectory() || parent.mkdirs();
    }

    // --- one case ---

    private static void runCase(long seed, int number, Case c) throws IOException {
        // The first candidate, from a call before anything is there: before
        // the case's folder too, which a name ending in '/' would name. A V5
        // call needs its part file, which its output folder never holds.
        String first = c.instances() < 0 ? call(c.method(), c.arg1(), c.arg2()) : null;
        if (!new File(c.folder()).mkdir()) throw new IOException("cannot make the case's folder " + c.folder());
        SortedMap<Integer, String> made = null;
        List<String> candidates = null;
        if (makePart(c)) {
            if (first == null) first = call(c.method(), c.arg1(), c.arg2());
            if (first == null) throw new IllegalStateException("a call before anything was made gave null");
            candidates = candidates(c, first);
            made = makeTaken(c, candidates);
        }
        if (made == null) {
            cannotMake++;
            removeFolder(c.folder());
            return;
        }
        // The empty name is given back as it came: writing it fails at once, and
        // whether Java sees it as taken differs by JDK.
        int free = 0;
        if (!candidates.get(0).isEmpty()) {
            while (free < candidates.size() && javaSeesTaken(candidates.get(free))) free++;
        }
        if (free == candidates.size()) {
            allTaken++;
            removeFolder(c.folder());
            return;
        }
        String got = call(c.method(), c.arg1(), c.arg2());
        String want = candidates.get(free);
        if (want.equals(got) && (want.isEmpty() || !javaSeesTaken(got))) {
            pass();
            removeFolder(c.folder());
            return;
        }
        String features = features(c, candidates.get(0));
        // The first few in full, and the first of each kind after them.
        boolean shown = FAILED_BY_FEATURE.merge(features, 1, Integer::sum) == 1 || failures() < FAILURES_SHOWN;
        int gotIndex = got == null ? -1 : candidates.indexOf(got);
        String report = "seed " + seed + " case " + number + " (" + features + ")";
        if (!shown) {
            fail(report);
            return;
        }
        fail(report + ", " + where()
                + "\n  call:  " + shownCall(c)
                + "\n  made:  " + shownMade(c, made) + " (candidates: "
                + literal(candidates.get(0)) + ", then " + literal(candidates.get(1)) + " numbered on)"
                + "\n  want:  candidate " + free + ", " + literal(want)
                + "\n  got:   " + (gotIndex >= 0 ? "candidate " + gotIndex + ", " : "") + literal(got)
                + (got == null ? "" : ", which Java sees as " + (javaSeesTaken(got) ? "taken" : "free"))
                + "\n  kept:  " + Path.of(c.folder()).toAbsolutePath());
    }

    private static String shownCall(Case c) {
        return c.method() + "(" + literal(c.arg1()) + (c.arg2() == null ? "" : ", " + literal(c.arg2())) + ")";
    }

    /** What a failing case's names hold, to sort failures by. */
    private static String features(Case c, String first) {
        List<String> holds = new ArrayList<>();
        if (first.endsWith("/")) holds.add("trailing /");
        String all = c.arg1() + (c.arg2() == null ? "" : c.arg2());
        if (all.chars().anyMatch(ch -> ch >= 0x80)) holds.add("non-ASCII");
        if (holdsLoneSurrogate(all)) holds.add("lone surrogate");
        if (all.indexOf('\u0000') >= 0) holds.add("U+0000");
        if (holds.isEmpty()) holds.add("ASCII");
        return String.join(", ", holds);
    }

    private static boolean holdsLoneSurrogate(String s) {
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (Character.isHighSurrogate(c) && i + 1 < s.length() && Character.isLowSurrogate(s.charAt(i + 1))) {
                i++;
            } else if (Character.isSurrogate(c)) {
                return true;
            }
        }
        return false;
    }

    /** A string as a Java expression: escapes past printable ASCII, long runs of one character as repeat(). */
    static String literal(String s) {
        if (s == null) return "null";
        List<String> parts = new ArrayList<>();
        StringBuilder quoted = new StringBuilder();
        int i = 0;
        while (i < s.length()) {
            int width = Character.charCount(s.codePointAt(i));
            String one = s.substring(i, i + width);
            int run = 1;
            while (s.startsWith(one, i + run * width)) run++;
            if (run >= 8) {
                if (quoted.length() > 0) parts.add('"' + quoted.toString() + '"');
                quoted.setLength(0);
                parts.add('"' + escape(one) + "\".repeat(" + run + ")");
                i += run * width;
            } else {
                quoted.append(escape(one));
                i += width;
            }
        }
        if (quoted.length() > 0 || parts.isEmpty()) parts.add('"' + quoted.toString() + '"');
        return String.join(" + ", parts);
    }

    private static String escape(String s) {
        StringBuilder out = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c == '\\' || c == '"') {
                out.append('\\').append(c);
            } else if (c >= 0x20 && c < 0x7F) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        return out.toString();
    }

    private static void removeFolder(String folder) throws IOException {
        removeTree(Path.of(folder), true);
    }
}
