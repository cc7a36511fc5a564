// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;

/**
 * Every string the library takes is released, as a real JVM shows it: the
 * JVM copies a string's characters to native memory for GetStringUTFChars
 * and frees them on ReleaseStringUTFChars, so a call that leaves one
 * unreleased leaves the name's bytes behind, and -Xcheck:jni does not say
 * so. Over these calls of long names a missing release grows resident memory
 * by tens of MiB; with every release made it stays within a few hundred KiB.
 * Run with the Java heap committed at start (-Xms equal to -Xmx,
 * -XX:+AlwaysPreTouch), so that its growth does not count.
 * Usage: XelJNIReleases CALLS
 */
public final class XelJNIReleases extends JvmSuite {
    private static final long ALLOWED_GROWTH_KIB = 4 * 1024;

    public static void main(String[] args) throws Exception {
        int calls = Integer.parseInt(args[0]);
        String name = "d\\" + "n".repeat(1000);
        String[][] work = {
            {"getOutFileName", name + ".prt.1", null},
            {"getV5OutFileName", name + ".CATPart", null},
            {"updateNameOfV5File", "w\\" + name + ".prt", name},
        };
        // The JIT compiles the calls first, so its own memory is spent by then.
        for (int i = 0; i < 30_000; i++) callOne(work, i);
        long before = residentKiB();
        for (int i = 0; i < calls; i++) callOne(work, i);
        long growth = residentKiB() - before;
        System.out.printf(Locale.ROOT, "%d calls of names of %d bytes: resident memory grew by %d KiB%n", calls,
                name.length(), growth);
        check("resident memory grows by at most " + ALLOWED_GROWTH_KIB + " KiB", growth <= ALLOWED_GROWTH_KIB, true);
        finish();
    }

    private static void callOne(String[][] work, int i) {
        String[] w = work[i % work.length];
        if (call(w[0], w[1], w[2]) == null) throw new IllegalStateException(w[0] + " gave null");
    }

    private static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }
}
