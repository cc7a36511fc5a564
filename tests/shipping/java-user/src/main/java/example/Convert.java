// SPDX-License-Identifier: Apache-2.0
package example;

import com.xel.runtime.OutputFiles;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/** Creates the output file of the part it is given, in the current folder, writes it and prints its name. */
public class Convert {
    public static void main(String[] args) throws IOException {
        String name = OutputFiles.createOutFile(args[0]);
        try (OutputStream out = new FileOutputStream(name)) {
            out.write(("converted " + args[0] + "\n").getBytes(StandardCharsets.UTF_8));
        }
        System.out.println(name);
    }
}
