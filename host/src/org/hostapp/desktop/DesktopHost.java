package org.hostapp.desktop;

import com.brel.gamesdk.BaseSdk.BaseSdk;
import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Properties;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * The desktop stand-in for the app's services. The game starts it after creating the JVM; it loads
 * the game library from Java, as an app does, so every native method binds to the library's export.
 */
public final class DesktopHost {
    private static final Properties config = new Properties();
    private static ScheduledExecutorService reports;
    private static EventLog events = EventLog.none();
    private static volatile ReportClock reportClock;

    private DesktopHost() {}

    /**
     * Where reports wait until they are due, when not on the host's own thread in real time: the
     * phone host hands them over on the game's time, frame by frame, as the in-process fake host
     * does, so that a run is reproducible to the frame.
     */
    public interface ReportClock {
        void schedule(double seconds, Runnable report);
    }

    /** Reports from now on go to `clock` (null: the host's own thread again). */
    public static void useReportClock(ReportClock clock) { reportClock = clock; }

    public static boolean start(String gameLibrary, String configFile, String eventsFile) {
        try {
            if (gameLibrary != null && !gameLibrary.isEmpty()) System.load(gameLibrary);
            config.clear();
            if (configFile != null && !configFile.isEmpty()) {
                try (Reader reader = Files.newBufferedReader(Path.of(configFile), StandardCharsets.UTF_8)) {
                    config.load(reader);
                }
            }
            events = eventsFile == null || eventsFile.isEmpty() ? EventLog.none() : EventLog.open(Path.of(eventsFile));
            reports = Executors.newSingleThreadScheduledExecutor(runnable -> {
                Thread thread = new Thread(runnable, "host-reports");
                thread.setDaemon(true);
                return thread;
            });
            return true;
        } catch (IOException | RuntimeException | UnsatisfiedLinkError error) {
            System.err.println("DesktopHost: cannot start: " + error);
            return false;
        }
    }

    public static void stop() {
        if (reports != null) reports.shutdownNow();
        reports = null;
        events.close();
        events = EventLog.none();
    }

    /** Delivers a report on the game's frame thread after `seconds`, from a host thread. */
    public static void report(double seconds, Runnable report) {
        ReportClock clock = reportClock;
        if (clock != null) {
            clock.schedule(seconds, report);
            return;
        }
        ScheduledExecutorService executor = reports;
        if (executor == null) return;
        executor.schedule(() -> BaseSdk.nativeRunOnGLThread(report), Math.round(seconds * 1000), TimeUnit.MILLISECONDS);
    }

    public static EventLog events() { return events; }

    public static String string(String key, String fallback) { return config.getProperty(key, fallback).trim(); }

    public static boolean bool(String key, boolean fallback) {
        String value = config.getProperty(key);
        if ("true".equals(value)) return true;
        if ("false".equals(value)) return false;
        return fallback;
    }

    public static int integer(String key, int fallback) {
        try {
            String value = config.getProperty(key);
            return value == null ? fallback : Integer.parseInt(value.trim());
        } catch (NumberFormatException notANumber) {
            return fallback;
        }
    }

    public static double seconds(String key, double fallback) {
        try {
            String value = config.getProperty(key);
            return value == null ? fallback : Double.parseDouble(value.trim());
        } catch (NumberFormatException notANumber) {
            return fallback;
        }
    }

    public static void log(String line) { System.err.println("[host] " + line); }
}
