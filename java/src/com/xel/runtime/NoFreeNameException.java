// SPDX-License-Identifier: Apache-2.0
package com.xel.runtime;

import java.io.IOException;

/**
 * Thrown by {@link OutputFiles} when something exists under an output file's
 * name and under all 999 of its numbered variants, where the native methods
 * of {@link XelJNIRunTime}, called directly, end the process instead. Every
 * thread that asks for a name there gets one of its own, and the JVM goes on.
 */
public class NoFreeNameException extends IOException {
    private static final long serialVersionUID = 1L;

    /** The last name tried. */
    private final String lastName;

    /**
     * An exception for a search whose every name is taken.
     *
     * @param lastName the last name tried, the one numbered 999:
     *     {@code D:\out\bracket-999.CATPart}
     */
    public NoFreeNameException(String lastName) {
        super("Too many files with the same name as the output part already exist: the last name tried is '"
                + lastName + "'");
        this.lastName = lastName;
    }

    /**
     * The last name tried, the one numbered 999.
     *
     * @return the name, as the native method would have spelled its result
     */
    public String getLastName() {
        return lastName;
    }
}
