package org.hostapp.testing;

/** A text class with the methods the native side calls, each throwing: its errors must not reach the game. */
public final class ThrowingText {
    private ThrowingText() {}

    public static int[] rasterize(String text, String font, float size, int boxWidth, int boxHeight, int hAlign,
            int vAlign, int maxLines, String language, int argb) {
        throw new IllegalStateException("rasterize failed");
    }

    public static int[] measure(String text, String font, float size, int boxWidth, int boxHeight, int hAlign,
            int vAlign, int maxLines, String language) {
        throw new IllegalStateException("measure failed");
    }

    public static int[] layoutGlyphs(String text, String font, float size, int boxWidth, int boxHeight, int hAlign,
            int vAlign, int maxLines, String language) {
        throw new IllegalStateException("layoutGlyphs failed");
    }

    public static int[] rasterizeGlyph(int face, int glyph, int subX, int subY) {
        throw new IllegalStateException("rasterizeGlyph failed");
    }

    public static String registerFont(String name, byte[] bytes) {
        throw new IllegalStateException("registerFont failed");
    }
}
