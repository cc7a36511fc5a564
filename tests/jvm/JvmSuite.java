import com.xel.runtime.XelJNIRunTime;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * What the JVM suites share: the three calls by name, a tally of checks that
 * ends in the "N passed, N failed" line, and the working folder every suite
 * runs in and leaves empty.
 */
abstract class JvmSuite {
    static final Path WORK = Path.of("").toAbsolutePath();
    private static int passed;
    private static int failed;

    static String call(String method, String arg1, String arg2) {
        switch (method) {
            case "getOutFileName": return XelJNIRunTime.getOutFileName(arg1);
            case "getV5OutFileName": return XelJNIRunTime.getV5OutFileName(arg1);
            case "updateNameOfV5File": return XelJNIRunTime.updateNameOfV5File(arg1, arg2);
            default: throw new IllegalArgumentException("unknown call " + method);
        }
    }

    static void check(String what, Object got, Object want) {
        if (Objects.equals(got, want)) {
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what + "\n  got:  " + shown(got) + "\n  want: " + shown(want));
        }
    }

    /** Prints the tally and ends the JVM, with status 1 if any check failed. */
    static void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    static void clearWork() throws IOException {
        try (Stream<Path> entries = Files.walk(WORK)) {
            List<Path> deepestFirst = entries.sorted(Comparator.reverseOrder()).collect(Collectors.toList());
            for (Path p : deepestFirst) {
                if (!p.equals(WORK)) Files.delete(p);
            }
        }
    }

    // Names of 65,536 bytes would bury the report.
    private static String shown(Object value) {
        String text = String.valueOf(value);
        return text.length() <= 200 ? text : text.substring(0, 200) + "... (" + text.length() + " chars)";
    }
}
