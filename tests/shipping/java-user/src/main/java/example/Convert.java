// SPDX-License-Identifier: Apache-2.0
package example;

import com.xel.runtime.OutputFiles;
import java.io.IOException;

/** Creates the output file of the part it is given, in the current folder, and prints its name. */
public class Convert {
    public static void main(String[] args) throws IOException {
        System.out.println(OutputFiles.createOutFile(args[0]));
    }
}
