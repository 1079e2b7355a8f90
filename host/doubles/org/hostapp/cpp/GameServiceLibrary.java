package org.hostapp.cpp;

import org.hostapp.testing.Doubles;

/** Test double: records each call and answers what the test scripted. */
public final class GameServiceLibrary {
    private GameServiceLibrary() {}

    public static boolean isConnected() {
        Doubles.record("GameServiceLibrary.isConnected");
        return Doubles.bool("GameServiceLibrary.isConnected");
    }

    public static void connectForcely() {
        Doubles.record("GameServiceLibrary.connectForcely");
    }

    public static void submitScore(String a0, int a1) {
        Doubles.record("GameServiceLibrary.submitScore", a0, a1);
    }

    public static void showLeaderboard(String a0) {
        Doubles.record("GameServiceLibrary.showLeaderboard", a0);
    }

    public static String getLeaderboardRank(String a0) {
        Doubles.record("GameServiceLibrary.getLeaderboardRank", a0);
        return Doubles.string("GameServiceLibrary.getLeaderboardRank");
    }

    public static native void onFinish();
    public static native void onUnFinished();
    public static native void onGameServiceConnected();
}
