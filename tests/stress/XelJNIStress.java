import com.xel.runtime.XelJNIRunTime;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Many Java threads calling all three exports at once, on folders of their
 * own and on one folder they share. Nothing on disk changes during the run,
 * so every answer must equal the one a single thread got for the same call
 * beforehand; the library keeps no state, so any difference is a race.
 * Runs in an empty working folder, which it fills and leaves filled.
 * Usage: XelJNIStress THREADS CALLS_PER_THREAD
 */
public final class XelJNIStress {
    private record Call(String method, String arg1, String arg2) {
        String run() {
            switch (method) {
                case "getOutFileName": return XelJNIRunTime.getOutFileName(arg1);
                case "getV5OutFileName": return XelJNIRunTime.getV5OutFileName(arg1);
                default: return XelJNIRunTime.updateNameOfV5File(arg1, arg2);
            }
        }
    }

    public static void main(String[] args) throws Exception {
        final int threads = Integer.parseInt(args[0]);
        final int callsPerThread = Integer.parseInt(args[1]);

        List<List<Call>> work = new ArrayList<>();
        for (int t = 0; t < threads; t++) work.add(callsOf(t));

        // The answers of a single thread, and a few of them checked by hand,
        // so a library that is wrong in the same way every time fails too.
        List<List<String>> expected = new ArrayList<>();
        for (List<Call> calls : work) {
            List<String> answers = new ArrayList<>();
            for (Call call : calls) answers.add(call.run());
            expected.add(answers);
        }
        int failures = 0;
        failures += expect(expected.get(0).get(0), "S\\b_proe1_2.prt");
        failures += expect(expected.get(0).get(1), "S\\g_CATPart-1.prt");
        failures += expect(expected.get(0).get(2), "S\\s-1.CATProduct");
        failures += expect(expected.get(0).get(3), "S\\p-2.CATPart");
        failures += expect(expected.get(0).get(4), null);

        long start = System.nanoTime();
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<String>> results = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final List<Call> calls = work.get(t);
            final List<String> answers = expected.get(t);
            results.add(pool.submit(() -> {
                int wrong = 0;
                String first = null;
                for (int i = 0; i < callsPerThread; i++) {
                    int j = i % calls.size();
                    String got = calls.get(j).run();
                    if (!java.util.Objects.equals(got, answers.get(j))) {
                        if (wrong++ == 0) first = calls.get(j) + " gave " + got + ", alone it gave " + answers.get(j);
                    }
                }
                return wrong == 0 ? null : wrong + " wrong answers, the first: " + first;
            }));
        }
        pool.shutdown();
        for (Future<String> result : results) {
            String problem = result.get();
            if (problem != null) {
                failures++;
                System.out.println("FAIL " + problem);
            }
        }
        double seconds = (System.nanoTime() - start) / 1e9;
        System.out.printf("%d threads x %d calls in %.1f s, %d failures%n", threads, callsPerThread, seconds, failures);
        System.exit(failures == 0 ? 0 : 1);
    }

    private static int expect(String got, String want) {
        if (java.util.Objects.equals(got, want)) return 0;
        System.out.println("FAIL alone: got " + got + ", want " + want);
        return 1;
    }

    /**
     * The calls one thread makes, in a cycle: first the shared ones, then
     * names in a folder of its own with 0 to 3 numbers taken, non-ASCII and
     * supplementary characters among them.
     */
    private static List<Call> callsOf(int t) throws IOException {
        if (t == 0) {
            touch("S\\b_proe1.prt");
            touch("S\\b_proe1_1.prt");
            touch("S\\g_CATPart.prt");
            part("C:\\w\\s.prt", 2);
            touch("S\\s.CATProduct");
            part("C:\\w\\p.prt", 0);
            touch("S\\p.CATPart");
            touch("S\\p-1.CATPart");
        }
        List<Call> calls = new ArrayList<>(List.of(
                new Call("getOutFileName", "S\\b.prt.1", null),
                new Call("getV5OutFileName", "S\\g.CATPart", null),
                new Call("updateNameOfV5File", "C:\\w\\s.prt", "S"),
                new Call("updateNameOfV5File", "C:\\w\\p.prt", "S"),
                new Call("getOutFileName", null, null)));
        String own = "T" + t;
        String[] bases = {"p", "pièce", "部品", "\uD83D\uDE00", "long" + "x".repeat(200)};
        for (int i = 0; i < bases.length; i++) {
            String base = own + "\\" + bases[i];
            int taken = i % 4;
            for (int n = 0; n < taken; n++) touch(base + "_proe" + i + (n == 0 ? "" : "_" + n) + ".prt");
            calls.add(new Call("getOutFileName", base + ".prt." + i, null));
            for (int n = 0; n < (taken + 1) % 4; n++) touch(base + "_CATPart" + (n == 0 ? "" : "-" + n) + ".prt");
            calls.add(new Call("getV5OutFileName", base + ".CATPart", null));
            part("C:\\w\\" + own + "-" + i + ".prt", i % 2);
            for (int n = 0; n < taken; n++) touch(own + "\\" + own + "-" + i + (n == 0 ? "" : "-" + n) + (i % 2 == 0 ? ".CATPart" : ".CATProduct"));
            calls.add(new Call("updateNameOfV5File", "C:\\w\\" + own + "-" + i + ".prt", own));
        }
        return calls;
    }

    private static void touch(String name) throws IOException {
        Files.createFile(Path.of(name));
    }

    private static void part(String name, int instances) throws IOException {
        Files.writeString(Path.of(name), "instance c\n".repeat(instances), StandardCharsets.UTF_8);
    }
}
