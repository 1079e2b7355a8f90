package org.hostapp.phone;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The app's assets as a phone app holds them: the files of the asset tree under "assets/" in
 * the app package (a zip). The native side reads a file by its asset name in one call: this is
 * the asset source handed to {@code PhoneLib.nativeInit(new PhoneAssets(packagePath), ...)}.
 * Safe to use from any thread.
 */
public final class PhoneAssets implements AutoCloseable {
    private static final String FOLDER = "assets/";
    private final ZipFile zip;

    private PhoneAssets(ZipFile zip) { this.zip = zip; }

    /** The package at {@code path}; one that cannot be opened is logged and reads nothing. */
    public PhoneAssets(String path) { this(openZip(path)); }

    /** The package at {@code path}, or null (logged) when it is missing or no zip. */
    public static PhoneAssets open(String path) {
        ZipFile zip = openZip(path);
        return zip == null ? null : new PhoneAssets(zip);
    }

    private static ZipFile openZip(String path) {
        try {
            return new ZipFile(new File(path));
        } catch (IOException | RuntimeException e) {
            PhoneLog.log("PhoneAssets: cannot open the app package \"" + path + "\": " + e.getMessage());
            return null;
        }
    }

    /** The bytes of the asset "img/x.png", or null when there is none (names leaving the tree are refused). */
    public byte[] read(String name) {
        ZipEntry entry = entry(name);
        if (entry == null) return null;
        try (InputStream in = zip.getInputStream(entry)) {
            return in.readAllBytes();
        } catch (IOException e) {
            PhoneLog.log("PhoneAssets: cannot read \"" + name + "\": " + e.getMessage());
            return null;
        }
    }

    public boolean exists(String name) { return entry(name) != null; }

    private ZipEntry entry(String name) {
        if (zip == null || name == null || name.isEmpty() || name.startsWith("/") || name.contains("\\")) return null;
        for (String part : name.split("/")) {
            if (part.equals("..")) {
                PhoneLog.log("PhoneAssets: refusing a name that leaves the asset tree: " + name);
                return null;
            }
        }
        ZipEntry entry = zip.getEntry(FOLDER + name.replaceAll("(^|/)\\./", "$1"));
        return entry == null || entry.isDirectory() ? null : entry;
    }

    @Override
    public void close() throws IOException {
        if (zip != null) zip.close();
    }
}
