package org.hostapp.phone;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import javax.imageio.ImageIO;

/**
 * Checks of the phone host's Java classes, run by ctest:
 *   text APP_PACKAGE OUT_DIR     labels in Latin, Arabic, Farsi and Chinese (PNGs to OUT_DIR)
 *   sound APP_PACKAGE            the player's calls and state
 *   assets APP_PACKAGE ASSET_DIR every file of the tree read back from the package
 * Prints one line per failed check and "N passed, M failed"; exits 1 on any failure.
 */
public final class PhoneHostCheck {
    private static int passed, failed;

    private PhoneHostCheck() {}

    public static void main(String[] args) throws IOException {
        if (args.length < 2) {
            System.err.println("usage: PhoneHostCheck text|sound|assets APP_PACKAGE [DIR]");
            System.exit(2);
        }
        PhoneAssets assets = PhoneAssets.open(args[1]);
        check(assets != null, "the app package opens: " + args[1]);
        if (assets != null) {
            switch (args[0]) {
                case "text" -> text(assets, Path.of(args[2]));
                case "sound" -> sound(assets);
                case "assets" -> assets(assets, Path.of(args[2]));
                default -> check(false, "unknown check " + args[0]);
            }
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    private static void check(boolean ok, String what) {
        if (ok) passed++;
        else {
            failed++;
            System.out.println("FAIL: " + what);
        }
    }

    // ---- text

    private static final int WHITE = 0xffffffff;

    private record Ink(int width, int height, int lines, int unknown, int minX, int minY, int maxX, int maxY, long count) {
        boolean any() { return count > 0; }
    }

    private static Ink ink(int[] r) {
        int w = r[0], h = r[1];
        int minX = w, minY = h, maxX = -1, maxY = -1;
        long count = 0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if ((r[PhoneText.HEADER + y * w + x] >>> 24) > 40) {
                    count++;
                    minX = Math.min(minX, x);
                    maxX = Math.max(maxX, x);
                    minY = Math.min(minY, y);
                    maxY = Math.max(maxY, y);
                }
            }
        }
        return new Ink(w, h, r[PhoneText.LINES], r[PhoneText.UNKNOWN], minX, minY, maxX, maxY, count);
    }

    private static void save(int[] r, Path file) throws IOException {
        int w = r[0], h = r[1];
        BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        for (int i = 0; i < w * h; i++) {
            int p = r[PhoneText.HEADER + i];
            int a = p >>> 24;
            // Premultiplied white over a dark blue, as the game shows its labels.
            int red = (p >> 16 & 0xff) + 20 * (255 - a) / 255, green = (p >> 8 & 0xff) + 24 * (255 - a) / 255,
                blue = (p & 0xff) + 70 * (255 - a) / 255;
            image.setRGB(i % w, i / w, red << 16 | green << 8 | blue);
        }
        ImageIO.write(image, "png", file.toFile());
    }

    private static int[] draw(String text, String font, float size, int boxW, int boxH, int h, int v) {
        return PhoneText.rasterize(text, font, size, boxW, boxH, h, v, 0, "", WHITE);
    }

    private record Label(String name, String text, String font, float size, int boxW, int boxH, int h, int v) {}

    private static void text(PhoneAssets assets, Path out) throws IOException {
        Files.createDirectories(out);
        String font = "fonts/arialbd.ttf";
        check(!PhoneText.registerFont(font, assets.read(font)).isEmpty(), "the game's font file registers");
        check(PhoneText.registerFont("fonts/none.ttf", assets.read("fonts/none.ttf")).isEmpty(),
                "a missing font file registers as nothing");
        check(PhoneText.registerFont("fonts/bad.ttf", new byte[] {1, 2, 3}).isEmpty(), "bytes that are no font register as nothing");
        Label[] labels = {
            new Label("latin-wrapped", "Watch a video to clear the top rows!", font, 36, 420, 0, PhoneText.CENTER, PhoneText.TOP),
            new Label("latin-right", "Settings", font, 40, 400, 80, PhoneText.RIGHT, PhoneText.MIDDLE),
            new Label("arabic-right", "الإعدادات", font, 40, 400, 80, PhoneText.RIGHT, PhoneText.MIDDLE),
            new Label("arabic-wrapped", "شاهد فيديو لمسح الصفوف العلوية من اللوحة", font, 36, 300, 0, PhoneText.CENTER, PhoneText.TOP),
            new Label("farsi-left", "تنظیمات بازی", font, 40, 400, 80, PhoneText.LEFT, PhoneText.MIDDLE),
            new Label("chinese", "设置", font, 40, 0, 0, PhoneText.LEFT, PhoneText.TOP),
            new Label("chinese-wrapped", "观看视频以清除顶部的行并继续游戏", "sans", 32, 200, 0, PhoneText.LEFT, PhoneText.TOP),
            new Label("japanese-korean", "設定 / 설정", font, 36, 0, 0, PhoneText.LEFT, PhoneText.TOP),
            new Label("mixed", "Score 分数 النتيجة 1234", font, 30, 0, 0, PhoneText.LEFT, PhoneText.TOP),
        };
        for (Label l : labels) {
            int[] r = draw(l.text, l.font, l.size, l.boxW, l.boxH, l.h, l.v);
            Ink ink = ink(r);
            save(r, out.resolve(l.name + ".png"));
            check(r.length == PhoneText.HEADER + ink.width * ink.height, l.name + ": pixels and size in one array");
            check(ink.any(), l.name + ": something is drawn");
            check(ink.unknown == 0, l.name + ": every character has a font (" + ink.unknown + " without)");
            if (l.boxW > 0) check(ink.width == l.boxW, l.name + ": as wide as its box (" + ink.width + ")");
            if (l.boxH > 0) check(ink.height == l.boxH, l.name + ": as tall as its box (" + ink.height + ")");
            // Inside the box, not cut at its edges.
            check(ink.minX >= 0 && ink.maxX < ink.width - 1 && ink.minY > 0 && ink.maxY < ink.height - 1,
                    l.name + ": ink inside the box " + ink);
            if (l.boxW > 0 && l.boxH > 0) {
                int middle = (ink.minX + ink.maxX) / 2;
                if (l.h == PhoneText.RIGHT) check(middle > l.boxW / 2 && ink.maxX >= l.boxW - 8, l.name + ": at the right " + ink);
                if (l.h == PhoneText.LEFT) check(middle < l.boxW / 2 && ink.minX <= 8, l.name + ": at the left " + ink);
                int vMiddle = (ink.minY + ink.maxY) / 2;
                check(Math.abs(vMiddle - l.boxH / 2) < l.boxH / 6, l.name + ": in the middle of the box's height " + ink);
            }
            if (l.boxW > 0 && l.boxH == 0) {
                check(ink.lines >= 2, l.name + ": wraps into lines (" + ink.lines + ")");
                Ink oneLine = ink(draw(l.text, l.font, l.size, 0, 0, l.h, l.v));
                check(oneLine.width > l.boxW, l.name + ": wider than its box on one line");
            }
        }
        // Arabic letters join: the word differs from its letters kept apart by non-joiners.
        String word = "العربية";
        String apart = word.chars().mapToObj(c -> String.valueOf((char) c)).collect(Collectors.joining("\u200c"));
        int[] joined = draw(word, font, 40, 0, 0, 0, 0);
        int[] isolated = draw(apart, font, 40, 0, 0, 0, 0);
        check(joined[0] < isolated[0], "Arabic is shaped: joined " + joined[0] + " px wide, apart " + isolated[0]);
        // Bad input: a missing font file, no text, a silly size.
        Ink missing = ink(draw("Settings", "fonts/none.ttf", 30, 0, 0, 0, 0));
        check(missing.any(), "a missing font file falls back to the system's font");
        int[] empty = draw("", font, 30, 0, 0, 0, 0);
        check(empty[0] >= 1 && empty[1] >= 1, "an empty text is still a valid image");
        int[] none = draw(null, font, -5, 0, 0, 0, 0);
        check(none[0] >= 1 && none[1] >= 1, "no text and a negative size give a valid image");
    }

    // ---- sound

    private static void sound(PhoneAssets assets) {
        PhoneSound.reset();
        PhoneSound.useAssets(assets);
        PhoneSound.preloadEffect("audio/click.mp3");
        int first = PhoneSound.playEffect("audio/click.mp3", false, 1, 0, 1);
        int second = PhoneSound.playEffect("audio/blockplace.mp3", true, 1, 0, 0.5f);
        int missing = PhoneSound.playEffect("audio/none.mp3", false, 1, 0, 1);
        check(first == 1 && second == 2 && missing == 0, "ids count from 1, 0 for a missing file: " + first + " " + second + " " + missing);
        PhoneSound.stopEffect(first);
        PhoneSound.playBackgroundMusic("audio/background.mp3", true);
        check(PhoneSound.isBackgroundMusicPlaying(), "music plays");
        PhoneSound.pauseAllEffects();
        PhoneSound.pauseBackgroundMusic();
        check(!PhoneSound.isBackgroundMusicPlaying(), "paused music is not playing");
        PhoneSound.resumeBackgroundMusic();
        PhoneSound.resumeAllEffects();
        check(PhoneSound.isBackgroundMusicPlaying(), "resumed music plays");
        PhoneSound.setEffectsVolume(2);
        PhoneSound.setBackgroundMusicVolume(0.25f);
        PhoneSound.stopBackgroundMusic();
        PhoneSound.resumeBackgroundMusic();
        check(!PhoneSound.isBackgroundMusicPlaying(), "stopped music does not resume");
        PhoneSound.playBackgroundMusic("audio/none.mp3", true);
        check(!PhoneSound.isBackgroundMusicPlaying(), "missing music does not play");
        PhoneSound.stopAllEffects();
        List<String> expected = List.of(
            "preloadEffect audio/click.mp3",
            "playEffect audio/click.mp3 loop=0 -> 1",
            "playEffect audio/blockplace.mp3 loop=1 -> 2",
            "playEffect audio/none.mp3 loop=0 -> 0",
            "stopEffect 1",
            "playBackgroundMusic audio/background.mp3 loop=1",
            "pauseAllEffects",
            "pauseBackgroundMusic",
            "resumeBackgroundMusic",
            "resumeAllEffects",
            "setEffectsVolume 1.0",
            "setBackgroundMusicVolume 0.25",
            "stopBackgroundMusic",
            "resumeBackgroundMusic",
            "playBackgroundMusic audio/none.mp3 loop=1",
            "stopAllEffects");
        check(PhoneSound.calls().equals(expected), "the calls recorded: " + PhoneSound.calls());
    }

    // ---- assets

    private static void assets(PhoneAssets assets, Path tree) throws IOException {
        List<Path> files;
        try (Stream<Path> walk = Files.walk(tree)) {
            files = walk.filter(Files::isRegularFile).sorted().collect(Collectors.toList());
        }
        check(files.size() > 100, "the asset tree has its files (" + files.size() + ")");
        int same = 0;
        for (Path file : files) {
            String name = tree.relativize(file).toString().replace(File.separatorChar, '/');
            byte[] read = assets.read(name);
            if (read != null && java.util.Arrays.equals(read, Files.readAllBytes(file))) same++;
            else check(false, "\"" + name + "\" read from the package equals the file");
        }
        check(same == files.size(), same + " of " + files.size() + " files read back the same");
        check(assets.exists("img/cell_ui.plist"), "a known asset exists");
        check(assets.read("img/none.png") == null && !assets.exists("img/none.png"), "a missing asset reads as none");
        check(assets.read("img") == null, "a folder is no file");
        check(assets.read("../CMakeCache.txt") == null && assets.read("img/../../x") == null, "names leaving the tree are refused");
        check(assets.read("/etc/passwd") == null && assets.read("") == null && assets.read(null) == null, "absolute and empty names are refused");
        check(assets.read("./img/cell_ui.plist") != null, "a leading ./ is the same name");
        check(PhoneAssets.open(tree.resolve("none.zip").toString()) == null, "a missing package opens as none");
        try (PhoneAssets none = new PhoneAssets(tree.resolve("none.zip").toString())) {
            check(none.read("img/cell_ui.plist") == null && !none.exists("img/cell_ui.plist"),
                  "a package made from a missing file reads nothing");
        }
    }
}
