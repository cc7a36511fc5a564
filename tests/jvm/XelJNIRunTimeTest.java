// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Set;

/**
 * The library through a real JVM: every case of the shared table that a Java
 * string can hold, with the calls each makes into the host. Runs in an empty working
 * folder, since the names in the case table are relative to it, and leaves
 * it empty again.
 * Usage: XelJNIRunTimeTest CASE_TABLE
 */
public final class XelJNIRunTimeTest extends JvmSuite {
    private static final HostLog HOST_LOG = new HostLog(System.getenv("HOSTSVC_STANDIN_LOG"));

    public static void main(String[] args) throws Exception {
        if (listWork().size() != 0) throw new IllegalStateException("the working folder is not empty: " + WORK);
        tableCases(Path.of(args[0]));
        finish();
    }

    private static void tableCases(Path table) throws IOException {
        int[] leftOut = {0};
        for (Case c : readTable(table, "", leftOut)) {
            if (!c.holdsHere()) continue;
            Set<String> made = makeBefore(c);
            HOST_LOG.clear();
            String what = c.method() + ": " + c.what();
            check(what, call(c.method(), c.arg1(), c.arg2()), c.want());
            if (c.method().equals("updateNameOfV5File")) {
                List<String> asked = c.arg1() == null || c.arg2() == null ? List.of() : List.of(
                        "HSV_start_program argc=1 argv0=relayOut",
                        "CMP_setup",
                        "CMP_get_children part=" + asJniBytes(c.arg1()) + " outputs=null");
                check(what + " (host calls)", HOST_LOG.read(), asked);
            }
            check(what + " (creates nothing)", listWork(), made);
            clearWork();
        }
        System.out.println(leftOut[0] + " cases left out: they hold bytes that no JVM sends");
    }

    /** The stand-in host library's record of the calls made into it. */
    private static final class HostLog {
        private final Path path;

        HostLog(String path) {
            if (path == null) throw new IllegalStateException("HOSTSVC_STANDIN_LOG is not set");
            this.path = Path.of(path);
        }

        void clear() throws IOException {
            Files.deleteIfExists(path);
        }

        /** The lines, a char a byte: the host is handed JNI's bytes, and logs them as they came. */
        List<String> read() throws IOException {
            return Files.exists(path) ? Files.readAllLines(path, StandardCharsets.ISO_8859_1) : List.of();
        }
    }

    /** The modified UTF-8 that JNI hands the library for `s`, a char a byte. */
    private static String asJniBytes(String s) {
        StringBuilder out = new StringBuilder();
        for (char unit : s.toCharArray()) {
            if (unit != 0 && unit < 0x80) {
                out.append(unit);
            } else if (unit < 0x800) {
                out.append((char) (0xC0 | unit >> 6)).append((char) (0x80 | unit & 0x3F));
            } else {
                out.append((char) (0xE0 | unit >> 12)).append((char) (0x80 | unit >> 6 & 0x3F))
                        .append((char) (0x80 | unit & 0x3F));
            }
        }
        return out.toString();
    }
}
