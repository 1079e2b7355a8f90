package org.hostapp.testing;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Scripting and records for the JNI tests: answers set by key ("Class.method"), a record of every
 * call with its arguments, and helpers that call back into the game from Java threads.
 */
public final class Doubles {
    private static final Map<String, Object> answers = new ConcurrentHashMap<>();
    private static final List<String> calls = new ArrayList<>();
    private static final AtomicInteger runs = new AtomicInteger();
    private static volatile long runThread = -1;
    private static volatile WeakReference<Runnable> posted = new WeakReference<>(null);

    private Doubles() {}

    public static void load(String library) { System.load(library); }

    public static void reset() {
        answers.clear();
        synchronized (calls) {
            calls.clear();
        }
        runs.set(0);
        runThread = -1;
    }

    public static void answerBool(String key, boolean value) { answers.put(key, value); }
    public static void answerInt(String key, int value) { answers.put(key, value); }
    public static void answerString(String key, String value) { answers.put(key, value); }
    public static void answerThrow(String key) { answers.put(key, new IllegalStateException(key)); }

    public static void record(String key, Object... args) {
        StringBuilder line = new StringBuilder(key).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append('|');
            line.append(args[i]);
        }
        synchronized (calls) {
            calls.add(line.append(')').toString());
        }
        Object answer = answers.get(key);
        if (answer instanceof RuntimeException) throw (RuntimeException) answer;
    }

    /** Every recorded call, one per line. */
    public static String calls() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }

    public static boolean bool(String key) { return answers.get(key) instanceof Boolean && (Boolean) answers.get(key); }
    public static int integer(String key) { return answers.get(key) instanceof Integer ? (Integer) answers.get(key) : 0; }
    public static double real(String key) { return answers.get(key) instanceof Integer ? (Integer) answers.get(key) : 0.0; }
    public static String string(String key) {
        return answers.get(key) instanceof String ? (String) answers.get(key) : "";
    }

    /** Hands a counting Runnable to the game from a new Java thread and waits for the hand-off. */
    public static void postFromOtherThread() throws InterruptedException {
        // A new object each time (a lambda capturing nothing would be one shared instance).
        Runnable runnable = new Runnable() {
            @Override
            public void run() {
                runs.incrementAndGet();
                runThread = Thread.currentThread().getId();
            }
        };
        posted = new WeakReference<>(runnable);
        Thread thread = new Thread(() -> com.brel.gamesdk.BaseSdk.BaseSdk.nativeRunOnGLThread(runnable), "poster");
        thread.start();
        thread.join();
    }

    public static int runCount() { return runs.get(); }

    /** True when the last posted Runnable ran on the calling thread. */
    public static boolean ranOnThisThread() { return runThread == Thread.currentThread().getId(); }

    /** True once nothing holds the last posted Runnable any more (its global reference is gone). */
    public static boolean postedRunnableCollected() throws InterruptedException {
        for (int i = 0; i < 50 && posted.get() != null; i++) {
            System.gc();
            Thread.sleep(10);
        }
        return posted.get() == null;
    }
}
