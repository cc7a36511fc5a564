// SPDX-License-Identifier: Apache-2.0
package com.xel.runtime;

import java.io.File;
import java.io.IOException;
import java.util.Objects;

/**
 * Output files that no other conversion can take: each method asks
 * {@link XelJNIRunTime} for the name, as its native method of the same role
 * does, and creates the file under it at once, empty, in one step that fails
 * when anything exists there ({@link File#createNewFile}: on POSIX
 * {@code O_CREAT|O_EXCL}, on Windows {@code CREATE_NEW}). When another thread
 * or process made a file under the name between the two steps, it asks
 * again, and the library, which now sees that file, names the next one.
 *
 * <p>What that guarantees, exactly: no two callers that create their files
 * exclusively, through this class or any other exclusive create, hold the
 * same file. A writer that opens a name without creating it exclusively (a
 * {@link java.io.FileOutputStream} of a name a native method gave another
 * conversion) can still overwrite the file made here. The native methods
 * alone reserve nothing, so two conversions that name the same part in the
 * same folder at the same time can be handed the same free name, and the
 * second to write overwrites the first: use these where conversions run side
 * by side, several threads or processes.
 *
 * <p>Each native method has two counterparts here. The {@code create}
 * methods return the path of the file made and leave the file to the caller:
 * if the conversion fails, delete it, or the next conversion of the part is
 * numbered after it. The {@code new} methods return an {@link OutputFile}
 * that owns the file and deletes it when closed uncommitted:
 *
 * <pre>{@code
 * try (OutputFile out = OutputFiles.newOutFile(source)) {
 *     try (OutputStream stream = new FileOutputStream(out.getPath())) {
 *         // write the converted part
 *     }
 *     out.commit();
 * }
 * }</pre>
 *
 * <p>The file is created as {@link java.io.File} opens it (its path
 * normalised and its name spelled in the JVM's file-name encoding), which is
 * the file libXelJNI tested: write it with {@link java.io.FileOutputStream}
 * or {@link java.io.FileWriter} under the name returned.
 *
 * <p>No method ends the process. Each throws:
 * <ul>
 * <li>{@link NoFreeNameException}, which names the last name tried, when
 *     something exists under the name and under all 999 of its numbered
 *     variants, where the native method would end the process; every thread
 *     that asks there gets one, and the JVM goes on;
 * <li>an {@link IOException} that names the file when it cannot be created
 *     (a missing folder, no permission to write, a name no file can hold),
 *     and when java.io finds the names the library gives taken at each of
 *     1000 tries, which only a folder that changes under it all that time
 *     gives;
 * <li>{@link NullPointerException} for a null argument;
 * <li>whatever the native method throws, as {@link XelJNIRunTime} says:
 *     {@link OutOfMemoryError}, {@link UnsatisfiedLinkError}, or what the
 *     JVM throws when it fails to spell a name.
 * </ul>
 *
 * <p>Every method may be called from any number of threads at once.
 */
public final class OutputFiles {
    /** The name and its 999 numbered variants: a call that needs more is not losing races. */
    static final int MOST_TRIES = 1000;

    private OutputFiles() {}

    /**
     * Creates the output file of a source part, named as
     * {@link XelJNIRunTime#getOutFileName}: {@code C:\data\bracket.prt.7} gives
     * {@code C:\data\bracket_proe7.prt}, or {@code bracket_proe7_1.prt} and on when taken.
     *
     * @param path the source part's path
     * @return the path of the file made, empty
     * @throws IOException if the file cannot be created; the message names it
     * @throws NoFreeNameException if the name and all its numbered variants are taken
     * @throws NullPointerException if {@code path} is null
     */
    public static String createOutFile(final String path) throws IOException {
        Objects.requireNonNull(path, "path");
        return create(new Naming() {
            @Override
            public String next() throws IOException {
                return XelJNIRunTime.getOutFileName(path);
            }
        }, path);
    }

    /**
     * Creates the output file of a V5 file, named as
     * {@link XelJNIRunTime#getV5OutFileName}: {@code C:\data\gear.CATPart} gives
     * {@code C:\data\gear_CATPart.prt}, or {@code gear_CATPart-1.prt} and on when taken.
     *
     * @param path the V5 file's path
     * @return the path of the file made, empty
     * @throws IOException if the file cannot be created; the message names it
     * @throws NoFreeNameException if the name and all its numbered variants are taken
     * @throws NullPointerException if {@code path} is null
     */
    public static String createV5OutFile(final String path) throws IOException {
        Objects.requireNonNull(path, "path");
        return create(new Naming() {
            @Override
            public String next() throws IOException {
                return XelJNIRunTime.getV5OutFileName(path);
            }
        }, path);
    }

    /**
     * Creates the V5 file of a part in an output folder, named as
     * {@link XelJNIRunTime#updateNameOfV5File}: {@code C:\work\bracket.prt} with
     * {@code D:\out} gives {@code D:\out\bracket.CATPart}, or {@code .CATProduct} when the
     * host application finds component instances in the part; {@code bracket-1.CATPart}
     * and on when taken.
     *
     * @param partPath the part file's path
     * @param outDir the folder to write in
     * @return the path of the file made, empty
     * @throws IOException if the file cannot be created; the message names it
     * @throws NoFreeNameException if the name and all its numbered variants are taken
     * @throws NullPointerException if either argument is null
     */
    public static String createV5File(final String partPath, final String outDir) throws IOException {
        Objects.requireNonNull(partPath, "partPath");
        Objects.requireNonNull(outDir, "outDir");
        return create(new Naming() {
            @Override
            public String next() throws IOException {
                return XelJNIRunTime.updateNameOfV5File(partPath, outDir);
            }
        }, partPath);
    }

    /**
     * Creates the output file of a source part as {@link #createOutFile}
     * does, owned by the handle returned.
     *
     * @param path the source part's path
     * @return the file made, empty, deleted when closed uncommitted
     * @throws IOException if the file cannot be created; the message names it
     * @throws NoFreeNameException if the name and all its numbered variants are taken
     * @throws NullPointerException if {@code path} is null
     */
    public static OutputFile newOutFile(String path) throws IOException {
        return new OutputFile(createOutFile(path));
    }

    /**
     * Creates the output file of a V5 file as {@link #createV5OutFile} does,
     * owned by the handle returned.
     *
     * @param path the V5 file's path
     * @return the file made, empty, deleted when closed uncommitted
     * @throws IOException if the file cannot be created; the message names it
     * @throws NoFreeNameException if the name and all its numbered variants are taken
     * @throws NullPointerException if {@code path} is null
     */
    public static OutputFile newV5OutFile(String path) throws IOException {
        return new OutputFile(createV5OutFile(path));
    }

    /**
     * Creates the V5 file of a part in an output folder as
     * {@link #createV5File} does, owned by the handle returned.
     *
     * @param partPath the part file's path
     * @param outDir the folder to write in
     * @return the file made, empty, deleted when closed uncommitted
     * @throws IOException if the file cannot be created; the message names it
     * @throws NoFreeNameException if the name and all its numbered variants are taken
     * @throws NullPointerException if either argument is null
     */
    public static OutputFile newV5File(String partPath, String outDir) throws IOException {
        return new OutputFile(createV5File(partPath, outDir));
    }

    /**
     * One naming call, asked again after each lost race. The native methods
     * throw {@link NoFreeNameException} for a call from {@link #create}.
     */
    interface Naming {
        String next() throws IOException;
    }

    /** Set while this thread creates a file in {@link #create}. */
    private static final ThreadLocal<Boolean> CREATING = new ThreadLocal<Boolean>();

    /**
     * Asked by libXelJNI, through JNI, when every name of a call is taken:
     * the exception the native method throws when the call comes from
     * {@link #create} on this thread, or null, and the library then ends the
     * process as it does for a direct call. A converter's own copy of
     * XelJNIRunTime comes without this class, and ends the process too.
     */
    static NoFreeNameException noFreeName(String lastName) {
        return CREATING.get() != null ? new NoFreeNameException(lastName) : null;
    }

    /**
     * Asks for a name and creates its file until one is made. createNewFile
     * is the one atomic create that opens the name as java.io does: NIO's
     * Files.createFile encodes strictly and throws for a character the
     * file-name encoding lacks, where java.io, and so libXelJNI's test and the
     * converter's FileOutputStream, write '?'.
     */
    static String create(Naming naming, String source) throws IOException {
        CREATING.set(Boolean.TRUE);
        try {
            String name = null;
            for (int tries = 0; tries < MOST_TRIES; tries++) {
                name = naming.next();
                // The native methods give null for a null argument alone.
                if (name == null) throw new IOException("libXelJNI gave no output name for '" + source + "'");
                boolean made;
                try {
                    made = new File(name).createNewFile();
                } catch (IOException e) {
                    throw new IOException("cannot create '" + name + "': " + e.getMessage(), e);
                }
                if (made) return name;
            }
            throw new IOException("cannot create an output file for '" + source + "': each of the " + MOST_TRIES
                    + " names libXelJNI gave was taken when created, the last '" + name + "'");
        } finally {
            CREATING.remove();
        }
    }
}
