package org.hostapp.phone;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.ExecutionException;
import java.util.stream.Stream;
import org.hostapp.desktop.DesktopHost;

/**
 * The phone host: plays the app's part around the phone library on this machine. It loads
 * libgame.so with System.loadLibrary, as an Activity does, initialises it from its UI thread (the
 * main thread here), and runs a GL thread that owns an off-screen EGL context and calls the
 * library's surface and frame entry points, paced at 60 Hz or stepped by exactly 1/60 s (GlThread).
 * The UI thread plays a script of the headless runner's language: touches and the back key go
 * through the library's entry points from the UI thread (while frames run when paced; between the
 * granted frames when stepped, so a touch posted before frame N arrives at frame N); pauses and
 * lost contexts are done as a GL view does them. The app's services are the desktop host's Java
 * classes, their reports timed on the game's time (GameTimeReports).
 */
public final class PhoneHostMain {
    private static final long MAX_COMMAND_FILE_BYTES = 4L << 20;
    private static final long DEFAULT_FRAMES = 600;
    // The game's design area covers the surface at the scale that fits its 720 x 1280 art.
    private static final float ART_WIDTH = 720;
    private static final float ART_HEIGHT = 1280;

    private final Options options;
    private final GameTimeReports reports = new GameTimeReports();
    private GlThread gl;
    private boolean contextLive;  // the GL thread's
    private boolean inputSinceFrame;  // the UI thread's

    private PhoneHostMain(Options options) { this.options = options; }

    static final class Options {
        String script = "";
        String assets = "";      // an asset folder
        String appPackage = "";  // or the app package (a zip with the tree under assets/)
        String files = "";
        String hostConfig = "";
        String events = "";
        String language = Locale.getDefault().getLanguage();
        String country = Locale.getDefault().getCountry();
        Long seed;
        Double clock;
        boolean stepped;
        boolean dumpSettings;
        int width = 360;
        int height = 720;
        float density = 2;
        final List<String> presets = new ArrayList<>();
    }

    static final class UsageError extends Exception {
        private static final long serialVersionUID = 1L;

        UsageError(String message) { super(message); }
    }

    public static void main(String[] args) {
        System.exit(run(args));
    }

    static int run(String[] args) {
        Options options;
        List<HostScript.Command> script;
        if (List.of(args).contains("--help")) {
            System.out.println(USAGE);
            return 0;
        }
        try {
            options = parse(args);
            if (!options.hostConfig.isEmpty()) readCommandFile(options.hostConfig, "the host config");
            String text = options.script.isEmpty() ? "" : readCommandFile(options.script, "the script");
            try {
                script = HostScript.parse(text);
            } catch (HostScript.ParseError error) {
                throw new UsageError(options.script + ": " + error.getMessage());
            }
        } catch (UsageError error) {
            log(error.getMessage());
            return 2;
        }
        return new PhoneHostMain(options).play(script);
    }

    private int play(List<HostScript.Command> script) {
        Path files;
        boolean temporary = options.files.isEmpty();
        long loadStart = System.nanoTime();
        try {
            System.loadLibrary("game");
            System.loadLibrary("phonehost_gl");
            files = (temporary ? Files.createTempDirectory("phone-host") : Path.of(options.files)).toAbsolutePath();
            Files.createDirectories(files);
        } catch (UnsatisfiedLinkError | IOException | SecurityException error) {
            log("cannot start: " + error);
            return 1;
        }
        String store = files.resolve("settings.db").toString();
        if (!options.presets.isEmpty()) {
            String error = SettingsFile.preset(store, options.presets.toArray(new String[0]));
            if (!error.isEmpty()) {
                log(error);
                return 2;
            }
        }
        if (!DesktopHost.start("", options.hostConfig, options.events)) return 1;
        DesktopHost.useReportClock(reports);
        int code = 0;
        gl = new GlThread(options.stepped, reports);
        try {
            // onCreate: the library learns its folders, the device and a replayed run's seed and clock.
            if (options.seed != null) PhoneLib.nativeSetSeed(options.seed);
            if (options.stepped) {
                PhoneLib.nativeSetClock(options.clock != null ? options.clock : System.currentTimeMillis() / 1000.0);
            } else if (options.clock != null) {
                log("--clock applies to stepped runs; the paced one uses the real clock");
            }
            initLibrary(files.toString());
            // The GL view's first surface.
            if (!gl.call(() -> {
                newContext(false);
                return contextLive;
            })) {
                log("no GL context");
                code = 1;
            } else {
                playScript(script);
                log("played " + gl.framesDrawn() + " frames, "
                        + String.format(Locale.ROOT, "%.1f", (System.nanoTime() - loadStart) / 1e6)
                        + " ms after System.loadLibrary");
                if (options.dumpSettings) System.out.println(SettingsFile.dump(store));
            }
            gl.call(() -> {
                gl.setDrawing(false);
                PhoneLib.nativeDestroy();
                OffscreenGL.destroy();
                return true;
            });
        } catch (ExecutionException error) {
            log("the GL thread failed: " + error.getCause());
            code = 1;
        } finally {
            gl.stop();
            DesktopHost.useReportClock(null);
            DesktopHost.stop();
            if (temporary) deleteTree(files);
        }
        return code;
    }

    /** The one place the library is initialised: the app package's asset source, or an asset folder. */
    private void initLibrary(String writablePath) {
        Object assets = options.appPackage.isEmpty() ? options.assets : new PhoneAssets(options.appPackage);
        PhoneLib.nativeInit(assets, writablePath, options.language, options.country, options.density);
    }

    // ----- the UI thread: the script -----

    private void playScript(List<HostScript.Command> script) throws ExecutionException {
        if (script.isEmpty() && options.script.isEmpty()) {
            log("no --script: stopping after " + DEFAULT_FRAMES + " frames");
            frames(DEFAULT_FRAMES);
            return;
        }
        for (HostScript.Command c : script) {
            switch (c.kind) {
                case WAIT -> frames(c.frames);
                case DOWN -> touch(c, 0);
                case MOVE -> touch(c, 1);
                case UP -> touch(c, 2);
                case CANCEL -> touch(c, 3);  // at the design origin, as the runner's
                case KEY_BACK -> {
                    PhoneLib.nativeBackPressed();
                    inputSinceFrame = true;
                }
                case SCREENSHOT -> screenshot(c.file);
                case PAUSE -> pause(c.seconds, c.loseContext);
                case LOSE_CONTEXT -> gl.call(() -> {
                    newContext(true);
                    return true;
                });
                case QUIT -> {
                    return;
                }
            }
        }
        // The script is over: its last input still gets its frame.
        if (inputSinceFrame) frames(1);
    }

    /** A touch from the UI thread: design units from the bottom-left to surface pixels from the top-left. */
    private void touch(HostScript.Command c, int phase) {
        float scale = Math.min(options.width / ART_WIDTH, options.height / ART_HEIGHT);
        float x = c.x * scale;
        float y = options.height - c.y * scale;
        switch (phase) {
            case 0 -> PhoneLib.nativeTouchBegan(0, x, y);
            case 1 -> PhoneLib.nativeTouchMoved(0, x, y);
            case 2 -> PhoneLib.nativeTouchEnded(0, x, y);
            default -> PhoneLib.nativeTouchCancelled(0, x, y);
        }
        inputSinceFrame = true;
    }

    private void screenshot(String file) throws ExecutionException {
        boolean written = gl.call(() -> {
            if (!gl.surfaceHasFrame()) log("screenshot \"" + file + "\": no frame drawn on this surface yet; it is empty");
            return OffscreenGL.screenshot(file);
        });
        if (written) log("screenshot \"" + file + "\" after " + gl.framesDrawn() + " frames");
    }

    /** onPause, S seconds in the background (the GL context lost meanwhile, if asked), onResume. */
    private void pause(double seconds, boolean loseContext) throws ExecutionException {
        long nanos = Math.round(seconds * 1e9);
        gl.call(() -> {
            gl.setDrawing(false);
            PhoneLib.nativePause();
            if (loseContext) {
                OffscreenGL.destroy();
                contextLive = false;
            }
            if (options.stepped) gl.advanceClock(nanos);  // the frame clock moves on while no frame runs
            return true;
        });
        if (!options.stepped) sleep(nanos);
        gl.call(() -> {
            PhoneLib.nativeResume();
            gl.markResumed();
            if (loseContext) newContext(false);
            gl.setDrawing(contextLive);
            return true;
        });
    }

    private void frames(long count) throws ExecutionException {
        gl.frames(count);
        if (count > 0) inputSinceFrame = false;
    }

    /** On the GL thread: a new EGL context, as a GL view makes one: onSurfaceCreated, onSurfaceChanged. */
    private void newContext(boolean dropOld) {
        contextLive = dropOld && contextLive ? OffscreenGL.recreate() : OffscreenGL.create(options.width, options.height);
        gl.setDrawing(contextLive);
        if (!contextLive) {
            log("no new GL context");
            return;
        }
        gl.surfaceMade();
        PhoneLib.nativeSurfaceCreated();
        PhoneLib.nativeSurfaceChanged(options.width, options.height);
    }

    // ----- start-up -----

    static Options parse(String[] args) throws UsageError {
        Options o = new Options();
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            switch (arg) {
                case "--script" -> o.script = value(args, ++i, arg);
                case "--assets" -> {
                    o.assets = value(args, ++i, arg);
                    o.appPackage = "";
                }
                case "--package" -> {
                    o.appPackage = value(args, ++i, arg);
                    o.assets = "";
                }
                case "--files" -> o.files = value(args, ++i, arg);
                case "--host-config" -> o.hostConfig = value(args, ++i, arg);
                case "--events" -> o.events = value(args, ++i, arg);
                case "--lang" -> o.language = value(args, ++i, arg);
                case "--country" -> o.country = value(args, ++i, arg);
                case "--set" -> o.presets.add(value(args, ++i, arg));
                case "--stepped" -> o.stepped = true;
                case "--dump-settings" -> o.dumpSettings = true;
                case "--seed" -> {
                    String v = value(args, ++i, arg);
                    try {
                        o.seed = Long.parseLong(v);
                    } catch (NumberFormatException notANumber) {
                        o.seed = -1L;
                    }
                    if (o.seed < 0 || o.seed > 0xffffffffL)
                        throw new UsageError("--seed wants an integer from 0 to 4294967295, got \"" + v + "\"");
                }
                case "--clock" -> {
                    String v = value(args, ++i, arg);
                    double epoch = -1;
                    try {
                        epoch = Double.parseDouble(v);
                    } catch (NumberFormatException notANumber) {
                        // reported below
                    }
                    if (!Double.isFinite(epoch) || epoch < 0)
                        throw new UsageError("--clock wants seconds since the epoch, got \"" + v + "\"");
                    o.clock = epoch;
                }
                case "--frame" -> {
                    String v = value(args, ++i, arg);
                    String[] wh = v.split("x", -1);
                    int w = wh.length == 2 ? dimension(wh[0]) : -1;
                    int h = wh.length == 2 ? dimension(wh[1]) : -1;
                    if (w < 0 || h < 0) throw new UsageError("--frame wants WIDTHxHEIGHT (16 to 8192), got \"" + v + "\"");
                    o.width = w;
                    o.height = h;
                }
                default -> throw new UsageError("unknown argument \"" + arg + "\"\n" + USAGE);
            }
        }
        return o;
    }

    private static final String USAGE = """
            usage: java -Djava.library.path=LIBDIR -cp host.jar org.hostapp.phone.PhoneHostMain [flags]
              --script FILE          the headless runner's script language, played from the UI thread
              --stepped              every frame exactly 1/60 s later (default: paced at 60 Hz, real time)
              --seed N, --clock EPOCH_SECONDS   a replayed run (the clock: stepped runs only)
              --package FILE         the app package whose assets/ the library reads (PhoneAssets)
              --assets DIR           an asset folder instead (the later of the two counts)
              --files DIR            the app's writable folder (default: a fresh one, removed at exit)
              --set KEY=TYPE:VALUE   preset a setting in the writable folder's store
              --frame WxH            the surface in pixels (default 360x720)
              --lang CODE, --country CODE   the device's locale (default: the JVM's)
              --host-config FILE, --events FILE   the simulated services' config and analytics events
              --dump-settings        every setting as one JSON object on stdout at exit""";

    private static String value(String[] args, int i, String flag) throws UsageError {
        if (i >= args.length) throw new UsageError(flag + " needs a value");
        return args[i];
    }

    private static int dimension(String text) {
        try {
            int value = Integer.parseInt(text);
            return value >= 16 && value <= 8192 ? value : -1;
        } catch (NumberFormatException notANumber) {
            return -1;
        }
    }

    /** A script or config file: a readable regular file of at most 4 MiB, else a usage error. */
    private static String readCommandFile(String file, String what) throws UsageError {
        Path path = Path.of(file);
        try {
            if (!Files.isRegularFile(path)) throw new UsageError(what + ": \"" + file + "\" is not a readable file");
            if (Files.size(path) > MAX_COMMAND_FILE_BYTES)
                throw new UsageError(what + ": \"" + file + "\" is longer than 4 MiB");
            return Files.readString(path, StandardCharsets.UTF_8);
        } catch (IOException error) {
            throw new UsageError(what + ": cannot read \"" + file + "\": " + error.getMessage());
        }
    }

    private static void sleep(long nanos) {
        try {
            Thread.sleep(nanos / 1_000_000, (int) (nanos % 1_000_000));
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    private static void deleteTree(Path root) {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        } catch (IOException ignored) {
            // a temporary folder left behind
        }
    }

    private static void log(String line) { System.err.println("phone host: " + line); }
}
