package org.hostapp.phone;

import java.io.ByteArrayInputStream;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;
import javax.sound.sampled.FloatControl;

/**
 * The app's sound player, as the native side calls it through static methods: effects (several
 * at once, each with an id from 1; 0 when it cannot play) and one background music. Files are
 * asset names read from the installed asset source. Sounds play through javax.sound where the
 * JVM decodes the file and has an output line; otherwise they are silent. Every call is
 * recorded either way ({@link #calls()}), with the state a player would report.
 */
public final class PhoneSound {
    private static PhoneAssets assets;
    private static final List<String> calls = new ArrayList<>();
    private static final Map<Integer, Clip> effects = new HashMap<>();
    private static final Map<String, byte[]> preloaded = new HashMap<>();
    private static int nextId = 1;
    private static float effectsVolume = 1, musicVolume = 1;
    private static String music;
    private static Clip musicClip;
    private static boolean musicPaused;
    private static final List<Clip> pausedEffects = new ArrayList<>();

    private PhoneSound() {}

    /** Where sounds are read from (the app package of the phone host). */
    public static synchronized void useAssets(PhoneAssets source) { assets = source; }

    /** The same from the package's path, for a native caller; false (logged) when it does not open. */
    public static synchronized boolean useAssetPackage(String path) {
        PhoneAssets source = PhoneAssets.open(path);
        if (source != null) assets = source;
        return source != null;
    }

    public static synchronized void preloadEffect(String file) {
        record("preloadEffect " + file);
        bytesOf(file);
    }

    public static synchronized void unloadEffect(String file) {
        record("unloadEffect " + file);
        preloaded.remove(file);
    }

    public static synchronized int playEffect(String file, boolean loop, float pitch, float pan, float gain) {
        byte[] bytes = bytesOf(file);
        int id = bytes == null ? 0 : nextId++;
        record("playEffect " + file + " loop=" + (loop ? 1 : 0) + " -> " + id);
        if (id != 0) {
            Clip clip = play(file, bytes, loop, gain * effectsVolume);
            if (clip != null) effects.put(id, clip);
        }
        return id;
    }

    public static synchronized void stopEffect(int id) {
        record("stopEffect " + id);
        Clip clip = effects.remove(id);
        if (clip != null) clip.close();
    }

    public static synchronized void stopAllEffects() {
        record("stopAllEffects");
        for (Clip clip : effects.values()) clip.close();
        effects.clear();
        pausedEffects.clear();
    }

    /** The app's pause: every playing effect holds where it is. */
    public static synchronized void pauseAllEffects() {
        record("pauseAllEffects");
        for (Clip clip : effects.values()) {
            if (clip.isRunning()) {
                clip.stop();
                pausedEffects.add(clip);
            }
        }
    }

    public static synchronized void resumeAllEffects() {
        record("resumeAllEffects");
        for (Clip clip : pausedEffects) clip.start();
        pausedEffects.clear();
    }

    public static synchronized void setEffectsVolume(float volume) {
        effectsVolume = clamp(volume);
        record("setEffectsVolume " + effectsVolume);
    }

    public static synchronized void playBackgroundMusic(String file, boolean loop) {
        record("playBackgroundMusic " + file + " loop=" + (loop ? 1 : 0));
        stopMusicClip();
        byte[] bytes = bytesOf(file);
        music = bytes == null ? null : file;
        musicPaused = false;
        if (bytes != null) musicClip = play(file, bytes, loop, musicVolume);
    }

    public static synchronized void stopBackgroundMusic() {
        record("stopBackgroundMusic");
        stopMusicClip();
        music = null;
        musicPaused = false;
    }

    public static synchronized void pauseBackgroundMusic() {
        record("pauseBackgroundMusic");
        if (music == null) return;
        musicPaused = true;
        if (musicClip != null) musicClip.stop();
    }

    public static synchronized void resumeBackgroundMusic() {
        record("resumeBackgroundMusic");
        if (music == null || !musicPaused) return;
        musicPaused = false;
        if (musicClip != null) musicClip.start();
    }

    public static synchronized void setBackgroundMusicVolume(float volume) {
        musicVolume = clamp(volume);
        record("setBackgroundMusicVolume " + musicVolume);
        if (musicClip != null) setGain(musicClip, musicVolume);
    }

    public static synchronized boolean isBackgroundMusicPlaying() { return music != null && !musicPaused; }

    /** Every call so far, described ("playEffect audio/click.mp3 loop=0 -> 1"). */
    public static synchronized List<String> calls() { return new ArrayList<>(calls); }

    /** Back to a fresh player (tests). */
    public static synchronized void reset() {
        stopMusicClip();
        for (Clip clip : effects.values()) clip.close();
        effects.clear();
        pausedEffects.clear();
        preloaded.clear();
        calls.clear();
        nextId = 1;
        effectsVolume = musicVolume = 1;
        music = null;
        musicPaused = false;
    }

    private static void record(String call) { calls.add(call); }

    private static float clamp(float v) { return Float.isNaN(v) ? 1 : Math.max(0, Math.min(1, v)); }

    private static byte[] bytesOf(String file) {
        byte[] bytes = preloaded.get(file);
        if (bytes != null) return bytes;
        bytes = assets == null ? null : assets.read(file);
        if (bytes == null) {
            PhoneLog.logOnce("missing:" + file, "PhoneSound: sound file \"" + file + "\" is missing");
            return null;
        }
        preloaded.put(file, bytes);
        return bytes;
    }

    private static void stopMusicClip() {
        if (musicClip != null) musicClip.close();
        musicClip = null;
    }

    // A clip playing the file, or null when this JVM cannot decode it or has no output line.
    private static Clip play(String file, byte[] bytes, boolean loop, float gain) {
        try (AudioInputStream in = AudioSystem.getAudioInputStream(new ByteArrayInputStream(bytes))) {
            Clip clip = AudioSystem.getClip();
            clip.open(in);
            setGain(clip, gain);
            if (loop) clip.loop(Clip.LOOP_CONTINUOUSLY);
            else clip.start();
            return clip;
        } catch (Exception | LinkageError e) {
            PhoneLog.logOnce("silent:" + e.getClass().getName(),
                    "PhoneSound: \"" + file + "\" is not heard here (" + e.getClass().getSimpleName()
                            + (e.getMessage() == null ? "" : ": " + e.getMessage()) + "); calls are recorded");
            return null;
        }
    }

    private static void setGain(Clip clip, float gain) {
        if (!clip.isControlSupported(FloatControl.Type.MASTER_GAIN)) return;
        FloatControl control = (FloatControl) clip.getControl(FloatControl.Type.MASTER_GAIN);
        float db = gain <= 0 ? control.getMinimum() : (float) (20 * Math.log10(gain));
        control.setValue(Math.max(control.getMinimum(), Math.min(control.getMaximum(), db)));
    }
}
