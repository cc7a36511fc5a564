// SPDX-License-Identifier: Apache-2.0
package example;

import static org.junit.Assert.assertEquals;

import com.xel.runtime.XelJNIRunTime;
import java.io.File;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The converter's own test, run by its build's test task, which must hand the JVM the library's options. */
public class ConvertTest {
    @Rule
    public final TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void namesTheOutputOfAPart() {
        File part = new File(folder.getRoot(), "bracket.prt.7");
        assertEquals(new File(folder.getRoot(), "bracket_proe7.prt").getPath(),
                XelJNIRunTime.getOutFileName(part.getPath()));
    }
}
