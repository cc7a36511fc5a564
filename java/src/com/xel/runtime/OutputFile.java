// SPDX-License-Identifier: Apache-2.0
package com.xel.runtime;

import java.io.Closeable;
import java.io.File;
import java.io.IOException;

/**
 * An output file that {@link OutputFiles} created, empty, for one
 * conversion, and that this handle owns until the conversion commits it:
 * closing the handle deletes the file unless {@link #commit} came first, so
 * that a conversion that fails or throws leaves nothing behind for the next
 * conversion of the part to be numbered after.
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
 * <p>Write the file under {@link #getPath} (or {@link #getFile}) with a
 * writer of your own, and close that writer before the handle: Windows
 * deletes no file that is open. The guarantee is that of
 * {@link OutputFiles}: no other caller that creates its files exclusively,
 * through {@link OutputFiles} or any other exclusive create, holds this
 * file; a writer that opens the name without creating it exclusively can
 * still overwrite it.
 *
 * <p>Closing deletes whatever is under the path at that moment: a conversion
 * that moves or deletes the file itself commits it first. A handle is used
 * by one thread at a time.
 */
public final class OutputFile implements Closeable {
    private final String path;
    private boolean committed;
    private boolean closed;

    OutputFile(String path) {
        this.path = path;
    }

    /**
     * The path of the file, as the native method of the same role would have
     * named it.
     *
     * @return the path
     */
    public String getPath() {
        return path;
    }

    /**
     * The file, for writers that take a {@link File}.
     *
     * @return a {@link File} of {@link #getPath}
     */
    public File getFile() {
        return new File(path);
    }

    /**
     * Keeps the file: closing the handle no longer deletes it. Committing
     * again does nothing.
     *
     * @throws IllegalStateException if the handle was closed uncommitted, and
     *     the file deleted
     */
    public void commit() {
        if (closed && !committed) throw new IllegalStateException("'" + path + "' was closed uncommitted, and deleted");
        committed = true;
    }

    /**
     * Deletes the file unless it was committed; closing again does nothing.
     * A file that is gone already is no failure.
     *
     * @throws IOException if the file was not committed and cannot be
     *     deleted; the handle is closed all the same, and the message names
     *     the file
     */
    @Override
    public void close() throws IOException {
        if (closed) return;
        closed = true;
        if (committed) return;
        File file = getFile();
        if (!file.delete() && file.exists()) {
            throw new IOException("cannot delete '" + path + "', which was not committed");
        }
    }

    /**
     * The path of the file.
     *
     * @return {@link #getPath}
     */
    @Override
    public String toString() {
        return path;
    }
}
