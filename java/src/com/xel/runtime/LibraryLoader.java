// SPDX-License-Identifier: Apache-2.0
package com.xel.runtime;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryIteratorException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.OpenOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.FileAttribute;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.SecureRandom;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;

/**
 * Loads libXelJNI for {@link XelJNIRunTime}, in the order its Javadoc gives,
 * and says what it tried when it cannot.
 *
 * <p>A copy lies alone in a new folder that only its user may write in
 * (where the system looks for its libhostsvc too, on Linux), beside a lock
 * file that its JVM locks before the folder is made and holds until the
 * copy is removed. The system releases the lock when the JVM ends, however
 * it ends, so every load removes the copies whose lock it can take, those of
 * JVMs that have ended, and never one in use.
 */
final class LibraryLoader {
    private static final String LIBRARY_PROPERTY = "xel.library";
    private static final String HOST_PROPERTY = "xel.hostsvc";
    private static final String TMPDIR_PROPERTY = "xel.tmpdir";
    // Packing puts each platform's library in a folder named for the
    // platform, and their names in PLATFORMS. "native" is a keyword and a
    // platform holds a '-', so no folder of these is a package: the module
    // keeps them open to its own code and to any other, in a jlink image too.
    private static final String PACKED = "/com/xel/runtime/native/";
    private static final String PLATFORMS = PACKED + "platforms";
    private static final String LINUX_FILE = "libXelJNI.so";
    private static final String WINDOWS_FILE = "libXelJNI.dll";
    private static final String COPY_PREFIX = "xeljni-native-";
    private static final String LOCK_SUFFIX = ".lock";
    private static final boolean WINDOWS = System.getProperty("os.name", "").startsWith("Windows");
    // A string literal is one object in the whole JVM, whichever class loader
    // loaded this class: loads in two loaders wait for each other. A POSIX
    // system ends every lock a process holds on a file when the process
    // closes any channel to it, so no loader's clean-up may open a lock file
    // while another loader of the same JVM holds it.
    private static final Object ONE_LOAD_AT_A_TIME = "com.xel.runtime.LibraryLoader: one load at a time";
    // The copy this class loaded where the copy cannot be removed while in
    // use: its lock is held, and its folder kept, while the class lives.
    private static Copy inUse;

    private LibraryLoader() {}

    /** Loads libXelJNI, or throws an UnsatisfiedLinkError that says what was tried and why it failed. */
    static void load() {
        // A channel that its thread's interrupt closes would fail the copy,
        // and the class with it, for good: the interrupt waits until after.
        boolean interrupted = Thread.interrupted();
        try {
            synchronized (ONE_LOAD_AT_A_TIME) {
                loadHost();
                List<String> tried = new ArrayList<String>();
                String named = System.getProperty(LIBRARY_PROPERTY);
                if (named != null) {
                    loadFile(new File(named), "named by " + LIBRARY_PROPERTY);
                    return;
                }
                tried.add(LIBRARY_PROPERTY + " (not set)");
                File found = onLibraryPath(tried);
                if (found != null) {
                    loadFile(found, "found on java.library.path");
                    return;
                }
                loadPacked(tried);
            }
        } finally {
            if (interrupted) Thread.currentThread().interrupt();
        }
    }

    /** The libhostsvc that xel.hostsvc names, when it names one. */
    private static void loadHost() {
        String host = System.getProperty(HOST_PROPERTY);
        if (host == null) return;
        try {
            System.load(host);
        } catch (UnsatisfiedLinkError e) {
            // Loaded by another class loader: it is in the process, where libXelJNI binds it.
            if (inAnotherLoader(e)) return;
            throw linkError("libhostsvc " + host + ", named by " + HOST_PROPERTY + ", did not load: " + e.getMessage(),
                    e);
        }
    }

    private static void loadFile(File file, String how) {
        String what = "libXelJNI " + file + ", " + how;
        try {
            System.load(file.getPath());
        } catch (UnsatisfiedLinkError e) {
            if (!inAnotherLoader(e)) throw failure(what + ", did not load: ", e, false);
            what += " and loaded in another class loader";
            byte[] bytes;
            try (InputStream in = new FileInputStream(file)) {
                bytes = readAll(in);
            } catch (IOException read) {
                throw linkError(what + ", could not be read for a copy: " + read, read);
            }
            loadCopy(bytes, what);
        }
    }

    /** The first libXelJNI in a folder of java.library.path, as System.loadLibrary would find it; null when none. */
    private static File onLibraryPath(List<String> tried) {
        String path = System.getProperty("java.library.path", "");
        String name = fileName();
        List<String> folders = new ArrayList<String>();
        if (!path.isEmpty()) {
            // The JVM reads an empty entry as the current folder, and Windows' quotes as none.
            for (String folder : path.split(File.pathSeparator, -1)) {
                folders.add(folder.isEmpty() ? "." : WINDOWS ? folder.replace("\"", "") : folder);
            }
        }
        for (String folder : folders) {
            File file = new File(folder, name);
            if (!file.exists()) continue;
            try {
                return file.getCanonicalFile();
            } catch (IOException e) {
                // The JVM passes over a file it cannot name, as it passes over a missing one.
            }
        }
        tried.add("java.library.path (" + (folders.isEmpty() ? "empty" : "no " + name + " in " + joined(folders, ", "))
                + ")");
        return null;
    }

    private static void loadPacked(List<String> tried) {
        String platform = platform();
        List<String> packed = packedPlatforms();
        String resource = PACKED + platform + "/" + fileName();
        byte[] bytes = null;
        if (packed.contains(platform)) {
            try (InputStream in = LibraryLoader.class.getResourceAsStream(resource)) {
                if (in != null) bytes = readAll(in);
            } catch (IOException e) {
                throw linkError("libXelJNI for " + platform + " could not be read from " + resource + ": " + e, e);
            }
        }
        if (bytes == null) {
            String there = packed.isEmpty() ? "none" : "none for " + platform + ", only for " + joined(packed, ", ");
            tried.add("the libraries packed with this class (" + there + ")");
            throw linkError("no libXelJNI for " + platform + " (os.name " + System.getProperty("os.name") + ", os.arch "
                    + System.getProperty("os.arch") + "). Tried, in order: " + joined(tried, "; ") + ". Set "
                    + LIBRARY_PROPERTY + " to the full path of a " + fileName() + " for " + platform
                    + ", or put the folder that holds it on java.library.path.", null);
        }
        loadCopy(bytes, "libXelJNI for " + platform + ", packed with this class");
    }

    /** Loads a copy of a library's bytes, made for this load alone. */
    private static void loadCopy(byte[] bytes, String what) {
        String property = System.getProperty(TMPDIR_PROPERTY);
        String named = property != null ? property : System.getProperty("java.io.tmpdir", "");
        String where = named + " (" + (property != null ? TMPDIR_PROPERTY : "java.io.tmpdir") + ")";
        String advice = ". Set " + TMPDIR_PROPERTY + " to a folder this user may write in"
                + (property != null ? "." : ", to copy it there instead.");
        Path folder;
        try {
            folder = Paths.get(named).toAbsolutePath();
        } catch (java.nio.file.InvalidPathException e) {
            throw linkError(what + ", could not be copied into " + where + ", which names no folder" + advice, e);
        }
        if (!Files.isDirectory(folder)) {
            throw linkError(what + ", could not be copied into " + where + ", which is no folder" + advice, null);
        }
        removeEnded(folder);
        Copy copy;
        try {
            copy = Copy.make(folder, bytes);
        } catch (IOException e) {
            throw linkError(what + ", could not be copied into " + where + ": " + e + advice, e);
        }
        try {
            System.load(copy.library.toString());
        } catch (UnsatisfiedLinkError e) {
            copy.remove();
            throw failure(what + ", copied into " + where + ", did not load: ", e, true);
        }
        if (WINDOWS) {
            inUse = copy;
        } else {
            // Loaded, the file is no longer needed: nothing is left behind, however the JVM ends.
            copy.remove();
        }
    }

    /** Removes the copies, in `folder`, of JVMs that have ended; one that cannot be removed now is left for later. */
    private static void removeEnded(Path folder) {
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(folder, COPY_PREFIX + "*")) {
            for (Path entry : entries) {
                String name = entry.getFileName().toString();
                if (!name.matches(COPY_PREFIX + "[0-9]+(" + LOCK_SUFFIX.replace(".", "\\.") + ")?")) continue;
                try {
                    if (name.endsWith(LOCK_SUFFIX)) {
                        removeIfEnded(entry);
                    } else if (!Files.exists(Copy.lockOf(entry), LinkOption.NOFOLLOW_LINKS)) {
                        // A folder outlives its lock file only when its removal failed.
                        Copy.removeFolder(entry);
                    }
                } catch (IOException e) {
                    // Another user's, in use, or removed by another JVM meanwhile: not ours to remove now.
                }
            }
        } catch (IOException | DirectoryIteratorException e) {
            // A folder that cannot be listed holds nothing this load could remove.
        }
    }

    private static void removeIfEnded(Path lockFile) throws IOException {
        try (FileChannel channel = FileChannel.open(lockFile, StandardOpenOption.WRITE, LinkOption.NOFOLLOW_LINKS)) {
            FileLock lock = tryLock(channel);
            if (lock == null) return;
            try {
                Copy.removeFolder(Copy.folderOf(lockFile));
                Files.deleteIfExists(lockFile);
            } finally {
                lock.release();
            }
        }
    }

    /** The lock on the whole file; null when another process, or another class loader of this JVM, holds it. */
    private static FileLock tryLock(FileChannel channel) throws IOException {
        try {
            return channel.tryLock();
        } catch (OverlappingFileLockException e) {
            return null;
        }
    }

    /** A copy of a library in a new folder of its own, beside the lock file that marks it as in use. */
    private static final class Copy {
        private static final SecureRandom RANDOM = new SecureRandom();
        final Path lockFile;
        final Path folder;
        final Path library;
        private final FileChannel channel;
        private final FileLock lock;
        private boolean madeFolder;

        private Copy(Path lockFile, FileChannel channel, FileLock lock) {
            this.lockFile = lockFile;
            this.channel = channel;
            this.lock = lock;
            this.folder = folderOf(lockFile);
            this.library = folder.resolve(fileName());
        }

        static Copy make(Path in, byte[] bytes) throws IOException {
            Set<OpenOption> create =
                    new HashSet<OpenOption>(Arrays.asList(StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE));
            for (int attempt = 0; attempt < 100; attempt++) {
                Path lockFile = in.resolve(COPY_PREFIX + (RANDOM.nextLong() & Long.MAX_VALUE) + LOCK_SUFFIX);
                FileChannel channel;
                try {
                    channel = FileChannel.open(lockFile, create, ownerOnly("rw-------"));
                } catch (java.nio.file.FileAlreadyExistsException e) {
                    continue;
                }
                FileLock lock = null;
                boolean locks = true;
                try {
                    lock = tryLock(channel);
                } catch (IOException e) {
                    // A file system without locks (an NFS one without its lock
                    // service): no clean-up can take this lock either, so none
                    // removes this copy; it is only never removed by one.
                    locks = false;
                } finally {
                    // Another JVM's clean-up may take a lock file in the moment between
                    // its making and its locking, and then removes it: take another.
                    if (locks && (lock == null || !Files.exists(lockFile, LinkOption.NOFOLLOW_LINKS))) channel.close();
                }
                if (!channel.isOpen()) continue;
                Copy copy = new Copy(lockFile, channel, lock);
                try {
                    // Only this user may write in the folder, the only one where
                    // the system looks for the copy's libhostsvc beside it (Linux);
                    // one that another made first is never used.
                    try {
                        Files.createDirectory(copy.folder, ownerOnly("rwx------"));
                    } catch (java.nio.file.FileAlreadyExistsException e) {
                        copy.remove();
                        continue;
                    }
                    copy.madeFolder = true;
                    Files.write(copy.library, bytes, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE);
                    if (!Arrays.equals(Files.readAllBytes(copy.library), bytes)) {
                        throw new IOException(copy.library + " does not hold the bytes it was copied from");
                    }
                    return copy;
                } catch (IOException | RuntimeException e) {
                    copy.remove();
                    throw e;
                }
            }
            throw new IOException("every lock file made in " + in + " was taken by another JVM's clean-up");
        }

        /** Removes the copy, its folder and its lock file, and releases the lock, as far as the system lets it. */
        void remove() {
            try {
                if (madeFolder) removeFolder(folder);
                Files.deleteIfExists(lockFile);
            } catch (IOException e) {
                // Left for a later load to remove, once this JVM has ended.
            } finally {
                try {
                    if (lock != null) lock.release();
                    channel.close();
                } catch (IOException e) {
                    // Closing ends the lock whatever release said.
                }
            }
        }

        static Path folderOf(Path lockFile) {
            String name = lockFile.getFileName().toString();
            return lockFile.resolveSibling(name.substring(0, name.length() - LOCK_SUFFIX.length()));
        }

        static Path lockOf(Path folder) {
            return folder.resolveSibling(folder.getFileName() + LOCK_SUFFIX);
        }

        /** A copy's folder and the library in it; nothing else, and nothing a link leads to. */
        static void removeFolder(Path folder) throws IOException {
            if (!Files.exists(folder, LinkOption.NOFOLLOW_LINKS)) return;
            if (!Files.readAttributes(folder, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS).isDirectory()) {
                throw new IOException(folder + " is not a folder of copies");
            }
            Files.deleteIfExists(folder.resolve(LINUX_FILE));
            Files.deleteIfExists(folder.resolve(WINDOWS_FILE));
            Files.delete(folder);
        }

        private static FileAttribute<?>[] ownerOnly(String permissions) {
            if (!FileSystems.getDefault().supportedFileAttributeViews().contains("posix")) {
                return new FileAttribute<?>[0];
            }
            return new FileAttribute<?>[] {
                PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString(permissions))
            };
        }
    }

    /** The name of this platform's folder among the packed libraries: linux-x86_64, windows-x86, windows-x86_64 ... */
    private static String platform() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
        String system = WINDOWS ? "windows" : os.startsWith("linux") ? "linux" : os.replaceAll("[^a-z0-9]", "");
        String machine = arch.equals("amd64") || arch.equals("x86_64") ? "x86_64"
                : arch.matches("x86|i[3-6]86") ? "x86" : arch.replaceAll("[^a-z0-9_]", "");
        return system + "-" + machine;
    }

    /** The platforms whose library is packed with this class, as packing listed them. */
    private static List<String> packedPlatforms() {
        try (InputStream in = LibraryLoader.class.getResourceAsStream(PLATFORMS)) {
            if (in == null) return Collections.emptyList();
            List<String> platforms = new ArrayList<String>();
            for (String line : new String(readAll(in), StandardCharsets.UTF_8).split("\n")) {
                if (!line.trim().isEmpty()) platforms.add(line.trim());
            }
            return platforms;
        } catch (IOException e) {
            return Collections.emptyList();
        }
    }

    private static String fileName() {
        return WINDOWS ? WINDOWS_FILE : System.mapLibraryName("XelJNI");
    }

    private static boolean inAnotherLoader(UnsatisfiedLinkError e) {
        // "Native Library ... already loaded in another classloader" (or "is
        // being loaded"), in every JDK since the message began.
        return String.valueOf(e.getMessage()).contains("in another classloader");
    }

    /** The JVM's failure, after what was loaded and from where, with what to do about a missing libhostsvc. */
    private static UnsatisfiedLinkError failure(String what, UnsatisfiedLinkError e, boolean copied) {
        String message = String.valueOf(e.getMessage());
        StringBuilder text = new StringBuilder(what).append(message);
        if (message.contains("hostsvc") || message.contains("dependent libraries")) {
            text.append(". libXelJNI needs the host application's libhostsvc: name it with -D").append(HOST_PROPERTY)
                    .append("=FILE, its full path, or put its folder on ").append(WINDOWS ? "PATH" : "LD_LIBRARY_PATH");
            if (System.getProperty(HOST_PROPERTY) != null) {
                text.append(" (the file ").append(HOST_PROPERTY).append(" names loaded, but libXelJNI binds the one ")
                        .append(WINDOWS ? "named libhostsvc.dll)" : "whose soname is libhostsvc.so)");
            }
        } else if (copied && message.contains("failed to map segment")) {
            text.append(". The system runs no code from that folder (mounted noexec?): set ").append(TMPDIR_PROPERTY)
                    .append(" to a folder it runs code from");
        }
        return linkError(text.toString(), e);
    }

    private static UnsatisfiedLinkError linkError(String message, Throwable cause) {
        UnsatisfiedLinkError error = new UnsatisfiedLinkError(message);
        if (cause != null) error.initCause(cause);
        return error;
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[65536];
        for (int n; (n = in.read(buffer)) != -1;) out.write(buffer, 0, n);
        return out.toByteArray();
    }

    private static String joined(List<String> parts, String separator) {
        StringBuilder text = new StringBuilder();
        for (String part : parts) text.append(text.length() > 0 ? separator : "").append(part);
        return text.toString();
    }
}
