// SPDX-License-Identifier: Apache-2.0
import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Loads XelJNIRunTime from the jar through two class loaders, as two
 * applications of one application server would, and calls it through the
 * first, the second, the second again and the first again, both loaders
 * alive throughout.
 *   TwoLoaders JAR
 */
public class TwoLoaders {
    public static void main(String[] args) throws Exception {
        URL[] jar = {new File(args[0]).toURI().toURL()};
        ClassLoader first = new URLClassLoader(jar, null);
        ClassLoader second = new URLClassLoader(jar, null);
        System.out.println("first: " + call(first));
        System.out.println("second: " + call(second));
        System.out.println("second again: " + call(second));
        System.out.println("first again: " + call(first));
    }

    private static String call(ClassLoader loader) throws Exception {
        try {
            Class<?> runTime = Class.forName("com.xel.runtime.XelJNIRunTime", true, loader);
            return (String) runTime.getMethod("getOutFileName", String.class).invoke(null, "bracket.prt.7");
        } catch (LinkageError e) {
            return e.toString();
        } catch (InvocationTargetException e) {
            return e.getCause().toString();
        }
    }
}
