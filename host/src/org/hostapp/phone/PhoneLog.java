package org.hostapp.phone;

import java.util.HashSet;
import java.util.Set;

/** Log lines of the phone host's classes, on stderr as the native log's are. */
final class PhoneLog {
    private static final Set<String> once = new HashSet<>();

    private PhoneLog() {}

    static void log(String line) { System.err.println(line); }

    /** The line, the first time its key is seen. */
    static synchronized void logOnce(String key, String line) {
        if (once.add(key)) log(line);
    }
}
