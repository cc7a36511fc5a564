// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

/**
 * Every character, through a real JVM, under the locale it starts in: Java
 * makes a<c>_CATPart.prt, then a<c>_CATPart-1.prt, and each time
 * getV5OutFileName("a<c>.CATPart") must come back with the next number, as it
 * comes back unnumbered while Java sees nothing there. A character the
 * locale's codeset holds, one it lacks (which Java writes as '?'), one on
 * which Java's charset and another encoder would disagree: the JVM decides
 * which file each name is, and the library must ask about that file.
 *
 * Every character of the BMP but '/' (a separator) and U+0000 (no name holds
 * it), a lone surrogate of each kind and characters past the BMP; with a
 * STRIDE, every STRIDE-th character of the BMP only.
 * Usage: XelJNICodesets [STRIDE]
 */
public final class XelJNICodesets extends JvmSuite {
    private static final int FAILURES_SHOWN = 20;

    public static void main(String[] args) throws IOException {
        int stride = args.length > 0 ? Integer.parseInt(args[0]) : 1;
        if (listWork().size() != 0) throw new IllegalStateException("the working folder is not empty: " + WORK);
        List<String> characters = new ArrayList<>();
        for (int c = 1; c < 0x10000; c += stride) {
            if (c != '/' && !Character.isSurrogate((char) c)) characters.add(String.valueOf((char) c));
        }
        for (int c : new int[] {0xD800, 0xDBFF, 0xDC00, 0xDFFF}) characters.add(String.valueOf((char) c));
        for (int c : new int[] {0x10000, 0x1F600, 0x20000, 0x2A6D6, 0xF0000, 0x10FFFF}) {
            characters.add(new String(Character.toChars(c)));
        }
        System.out.println(where() + ": " + characters.size() + " characters");
        int unmade = 0;
        for (String c : characters) {
            if (!nameAndTake(c)) unmade++;
        }
        System.out.println("left out: " + unmade + " characters under whose names Java could make no file");
        finish();
    }

    /** The three calls for one character; false when Java could not make its files. */
    private static boolean nameAndTake(String c) throws IOException {
        String input = "a" + c + ".CATPart";
        String base = "a" + c + "_CATPart";
        List<File> made = new ArrayList<>();
        try {
            for (int n = 0; n <= 2; n++) {
                String want = base + (n == 0 ? "" : "-" + n) + ".prt";
                File wanted = new File(want);
                if (wanted.exists()) throw new IllegalStateException("left over from an earlier character: " + want);
                String got = call("getV5OutFileName", input, null);
                if (!want.equals(got)) {
                    if (failures() < FAILURES_SHOWN) {
                        fail("U+" + Integer.toHexString(c.codePointAt(0)).toUpperCase() + " with " + n
                                + " taken, " + where() + "\n  got:  " + got + "\n  want: " + want);
                    } else {
                        fail("U+" + Integer.toHexString(c.codePointAt(0)).toUpperCase() + " with " + n + " taken");
                    }
                    return true;
                }
                pass();
                if (n == 2) return true;
                if (!wanted.createNewFile()) return false;
                made.add(wanted);
            }
            return true;
        } catch (IOException e) {
            return false;
        } finally {
            for (File f : made) {
                if (!f.delete()) throw new IOException("cannot remove " + f);
            }
        }
    }
}
