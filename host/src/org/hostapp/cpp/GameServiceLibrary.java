package org.hostapp.cpp;

import java.io.IOException;
import java.io.Reader;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Properties;
import org.hostapp.desktop.DesktopHost;

/** Sign-in and a local leaderboard file (best score per leaderboard id). */
public final class GameServiceLibrary {
    private static volatile boolean connected;
    private static boolean configured;

    private GameServiceLibrary() {}

    public static boolean isConnected() {
        if (!configured) {
            configured = true;
            connected = DesktopHost.bool("games.signedIn", false);
        }
        return connected;
    }

    public static void connectForcely() {
        if (!DesktopHost.bool("games.signInSucceeds", true)) return;
        DesktopHost.report(DesktopHost.seconds("games.signInDelay", 1.0), () -> {
            configured = true;
            connected = true;
            onGameServiceConnected();
        });
    }

    public static synchronized void submitScore(String leaderboard, int score) {
        Properties board = load();
        int best = 0;
        try {
            best = Integer.parseInt(board.getProperty(leaderboard, "0"));
        } catch (NumberFormatException corrupt) {
            DesktopHost.log("leaderboard entry for " + leaderboard + " unreadable, replaced");
        }
        if (score <= best && board.containsKey(leaderboard)) return;
        board.setProperty(leaderboard, Integer.toString(score));
        try (Writer writer = Files.newBufferedWriter(file(), StandardCharsets.UTF_8)) {
            board.store(writer, "best score per leaderboard");
        } catch (IOException error) {
            DesktopHost.log("cannot save the leaderboard: " + error.getMessage());
        }
    }

    public static void showLeaderboard(String leaderboard) {
        DesktopHost.log("leaderboard " + leaderboard + ": " + load().getProperty(leaderboard, "no score"));
    }

    public static String getLeaderboardRank(String leaderboard) { return DesktopHost.string("games.rank", ""); }

    private static Path file() { return Path.of(DesktopHost.string("games.leaderboardFile", "leaderboard.properties")); }

    private static Properties load() {
        Properties board = new Properties();
        Path path = file();
        if (!Files.exists(path)) return board;
        try (Reader reader = Files.newBufferedReader(path, StandardCharsets.UTF_8)) {
            board.load(reader);
        } catch (IOException | IllegalArgumentException error) {
            DesktopHost.log("leaderboard file unreadable: " + error.getMessage());
        }
        return board;
    }

    public static native void onFinish();
    public static native void onUnFinished();
    public static native void onGameServiceConnected();
}
