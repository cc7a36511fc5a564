// SPDX-License-Identifier: Apache-2.0
package example.modular;

import com.xel.runtime.XelJNIRunTime;

/** The README's Convert, in a module of its own that requires com.xel.runtime. */
public class Convert {
    public static void main(String[] args) {
        System.out.println(XelJNIRunTime.getOutFileName(args[0]));
    }
}
