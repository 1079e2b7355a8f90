package org.hostapp.phone;

/** The library's settings store (settings.db in its writable folder), read and preset apart. */
final class SettingsFile {
    private SettingsFile() {}

    /** Writes each "KEY=TYPE:VALUE"; "" when done, else the first bad one's error (nothing written). */
    static native String preset(String storeFile, String[] presets);
    /** Every setting as one JSON object, as the runner's --dump-settings prints it. */
    static native String dump(String storeFile);
}
