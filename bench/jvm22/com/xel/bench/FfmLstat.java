package com.xel.bench;

import java.lang.foreign.Arena;
import java.lang.foreign.FunctionDescriptor;
import java.lang.foreign.Linker;
import java.lang.foreign.MemorySegment;
import java.lang.foreign.ValueLayout;
import java.lang.invoke.MethodHandle;
import java.nio.charset.StandardCharsets;
import java.util.function.Predicate;

/**
 * The existence test a careful Java programmer would write on JDK 22 or
 * newer without any native library of their own: libc's {@code lstat}
 * through the foreign-function API, with the path and the status buffer in
 * segments that each thread keeps and reuses. Names are encoded as
 * {@code java.io} encodes them under a UTF-8 locale, unpaired surrogates as
 * {@code ?}.
 *
 * <p>Compiled by a JDK 22 or newer into a jar of its own, which
 * {@link NamingBench} loads by name only when it runs on such a JDK.
 */
public final class FfmLstat implements Predicate<String> {
    private static final Linker LINKER = Linker.nativeLinker();
    // lstat, not stat, as the library: a dangling link still takes the name.
    // Not a critical downcall: lstat may wait for the disk. Restricted, as
    // every downcall is: the JVM runs with --enable-native-access.
    @SuppressWarnings("restricted")
    private static final MethodHandle LSTAT = LINKER.downcallHandle(
            LINKER.defaultLookup().find("lstat").orElseThrow(() -> new UnsatisfiedLinkError("no lstat in libc")),
            FunctionDescriptor.of(ValueLayout.JAVA_INT, ValueLayout.ADDRESS, ValueLayout.ADDRESS));
    // More than any 64-bit Linux's struct stat (144 bytes on x86-64).
    private static final long STATUS_BYTES = 256;

    private static final class Buffers {
        final Arena arena = Arena.ofAuto();
        final MemorySegment status = arena.allocate(STATUS_BYTES, 8);
        MemorySegment path = arena.allocate(256);
    }

    private static final ThreadLocal<Buffers> BUFFERS = ThreadLocal.withInitial(Buffers::new);

    @Override
    public boolean test(String name) {
        if (name.indexOf('\0') >= 0) return false;  // java.io names no file so
        byte[] bytes = name.getBytes(StandardCharsets.UTF_8);
        Buffers buffers = BUFFERS.get();
        if (buffers.path.byteSize() <= bytes.length) buffers.path = buffers.arena.allocate(bytes.length + 1L);
        MemorySegment.copy(bytes, 0, buffers.path, ValueLayout.JAVA_BYTE, 0, bytes.length);
        buffers.path.set(ValueLayout.JAVA_BYTE, bytes.length, (byte) 0);
        try {
            return (int) LSTAT.invokeExact(buffers.path, buffers.status) == 0;
        } catch (Throwable t) {
            throw new IllegalStateException("lstat through the foreign-function API failed", t);
        }
    }
}
