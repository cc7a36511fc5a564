// SPDX-License-Identifier: Apache-2.0
import com.xel.testsupport.JvmSuite;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Objects;
import java.util.Set;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Many Java threads calling all three exports at once over the stress call
 * list, on folders of their own and on one folder they share. Nothing on disk
 * changes during the run, so every answer must be the list's; the library
 * keeps no state, so any difference is a race. With HOSTSVC_STANDIN_LOG set,
 * the stand-in host's log must show every V5 export asking the host, three
 * calls each.
 * Runs in an empty working folder, which it fills and leaves filled.
 * Usage: XelJNIStress CALL_LIST THREADS CALLS_PER_THREAD
 */
public final class XelJNIStress extends JvmSuite {
    public static void main(String[] args) throws Exception {
        final Path list = Path.of(args[0]);
        final int threads = Integer.parseInt(args[1]);
        final int callsPerThread = Integer.parseInt(args[2]);

        List<List<Case>> work = new ArrayList<>();
        for (int t = 0; t < threads; t++) work.add(readTable(list, "T" + t, new int[1]));
        makeEverything(work);
        String hostLog = System.getenv("HOSTSVC_STANDIN_LOG");
        if (hostLog != null) Files.deleteIfExists(Path.of(hostLog));
        long hostCallsWanted = 0;
        for (List<Case> cases : work) {
            for (int i = 0; i < callsPerThread; i++) {
                Case c = cases.get(i % cases.size());
                if (c.method().equals("updateNameOfV5File") && c.arg1() != null && c.arg2() != null) hostCallsWanted += 3;
            }
        }

        long start = System.nanoTime();
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        List<Future<String>> results = new ArrayList<>();
        for (List<Case> cases : work) {
            results.add(pool.submit(() -> {
                int wrong = 0;
                String first = null;
                for (int i = 0; i < callsPerThread; i++) {
                    Case c = cases.get(i % cases.size());
                    String got = call(c.method(), c.arg1(), c.arg2());
                    if (!Objects.equals(got, c.want()) && wrong++ == 0) {
                        first = c.method() + " of " + c.arg1() + " gave " + got + ", want " + c.want();
                    }
                }
                return wrong == 0 ? "ok" : wrong + " wrong answers, the first: " + first;
            }));
        }
        pool.shutdown();
        for (Future<String> result : results) check("concurrent callers", result.get(), "ok");
        if (hostLog != null) {
            try (var lines = Files.lines(Path.of(hostLog), java.nio.charset.StandardCharsets.ISO_8859_1)) {
                check("concurrent callers (host calls)", lines.count(), hostCallsWanted);
            }
        }
        double seconds = (System.nanoTime() - start) / 1e9;
        System.out.printf("%d threads x %d calls in %.1f s%n", threads, callsPerThread, seconds);
        finish();
    }

    /** What every thread's cases need on disk, each name made once. */
    private static void makeEverything(List<List<Case>> work) throws IOException {
        Set<String> made = new HashSet<>();
        for (List<Case> cases : work) {
            for (Case c : cases) {
                List<Entry> fresh = new ArrayList<>();
                for (Entry e : c.before()) {
                    if (made.add(e.name())) fresh.add(e);
                }
                boolean partFresh = c.instances() != null && made.add(c.arg1());
                makeBefore(new Case(c.line(), c.what(), c.method(), c.arg1(), c.arg2(),
                        partFresh ? c.instances() : null, fresh, c.want(), c.where()));
            }
        }
    }
}
