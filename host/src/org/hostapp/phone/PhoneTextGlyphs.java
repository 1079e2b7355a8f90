package org.hostapp.phone;

import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.Rectangle;
import java.awt.font.GlyphVector;
import java.awt.font.TextAttribute;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.text.AttributedCharacterIterator;
import java.text.AttributedString;
import java.text.Bidi;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A one-line label as placed glyphs, and each glyph drawn alone, so that the native side keeps
 * every glyph it has drawn and a label whose text changes (a counting score) draws only glyphs
 * it has not drawn before, with no pixels crossing JNI once they are all there.
 *
 * <p>The line is cut into runs of one font and one bidi level (the runs {@link PhoneText} sets
 * in fallback fonts, right-to-left runs reversed), put in visual order and shaped run by run
 * with {@link Font#layoutGlyphVector}, as TextLayout shapes and places them when it draws the
 * whole line. A glyph is named by its face (a font at its size and style, numbered here on first
 * sight and never renumbered: the native side keeps glyphs by that number) and its glyph code.
 *
 * <p>Java2D draws antialiased glyphs of up to 100 pixels from its glyph cache at the whole pixel
 * nearest their origin; so a glyph's pixels do not depend on where its origin lies inside its
 * pixel, and the layout rounds the origin as Java2D does and names a single place inside the
 * pixel (0, 0). Larger glyphs are filled as outlines at their exact position: such text is drawn
 * whole.
 *
 * <p>A line of printable ASCII (a counting score) that fits its box is not laid out at all: it is
 * put together from its characters, each laid out alone once per face ({@link #plainLine}).
 *
 * <p>On a phone, {@code TextRunShaper.shapeTextRun} gives the runs' glyphs and positions and
 * {@code Canvas.drawGlyphs} draws one alone; with {@code Paint.setSubpixelText(true)} the place
 * inside the pixel becomes a quarter of a pixel, which the array already carries.
 */
final class PhoneTextGlyphs {
    /** The answer for a label that is drawn whole. */
    static final int[] NONE = new int[0];
    /** Ints per glyph after the header and the count: face, glyph, x, y, subX, subY. */
    static final int PER_GLYPH = 6;
    private static final int LARGEST_ALONE = 100;
    // Faces are a game's fonts at its few sizes; past this many the labels are drawn whole.
    private static final int MAX_FACES = 4096;

    private static final List<Font> faces = new ArrayList<>();
    private static final Map<Font, Integer> faceNumbers = new HashMap<>();
    private static final Map<Font, PlainFace> plainFaces = new HashMap<>();
    private static final Map<Long, int[]> inkBoxes = new HashMap<>();
    private static final char FIRST_PLAIN = ' ', LAST_PLAIN = '~';

    private PhoneTextGlyphs() {}

    /** True when glyphs of this size are drawn the same wherever their origin lies in its pixel. */
    static boolean drawnAlone(float size) {
        return size <= LARGEST_ALONE;
    }

    /**
     * The glyphs of {@code text} (styled with its fonts) drawn from the origin (x, baseline), after
     * {@code header}; {@link #NONE} when a glyph cannot be drawn alone as the line draws it.
     */
    static int[] place(int[] header, String text, AttributedString styled, float x, float baseline) {
        char[] chars = text.toCharArray();
        // Most labels have nothing right-to-left: one level, no reordering.
        Bidi bidi = Bidi.requiresBidi(chars, 0, chars.length)
                ? new Bidi(chars, 0, null, 0, chars.length, Bidi.DIRECTION_DEFAULT_LEFT_TO_RIGHT)
                : null;
        List<int[]> runs = new ArrayList<>();  // start, limit, level
        List<Font> fonts = new ArrayList<>();
        AttributedCharacterIterator it = styled.getIterator();
        for (int start = 0; start < chars.length; ) {
            it.setIndex(start);
            int fontLimit = it.getRunLimit(TextAttribute.FONT);
            Font font = (Font) it.getAttribute(TextAttribute.FONT);
            int level = bidi == null ? 0 : bidi.getLevelAt(start);
            int limit = bidi == null ? fontLimit : start + 1;
            while (limit < fontLimit && bidi.getLevelAt(limit) == level) limit++;
            runs.add(new int[] {start, limit, level});
            fonts.add(font);
            start = limit;
        }
        byte[] levels = new byte[runs.size()];
        Integer[] order = new Integer[runs.size()];
        for (int r = 0; r < order.length; r++) {
            levels[r] = (byte) runs.get(r)[2];
            order[r] = r;
        }
        Bidi.reorderVisually(levels, 0, order, 0, order.length);

        int[] out = new int[header.length + 1 + chars.length * 2 * PER_GLYPH];
        System.arraycopy(header, 0, out, 0, header.length);
        int at = header.length + 1, count = 0;
        float pen = 0;
        for (Integer r : order) {
            int[] run = runs.get(r);
            Font font = fonts.get(r);
            Integer face = faceOf(font);
            if (face == null) return NONE;
            int flags = (run[2] & 1) != 0 ? Font.LAYOUT_RIGHT_TO_LEFT : Font.LAYOUT_LEFT_TO_RIGHT;
            GlyphVector gv = font.layoutGlyphVector(PhoneText.FRC, chars, run[0], run[1], flags);
            int n = gv.getNumGlyphs();
            float[] positions = gv.getGlyphPositions(0, n + 1, null);
            int[] codes = gv.getGlyphCodes(0, n, null);
            // A glyph drawn turned or scaled is not the glyph drawn alone.
            if ((gv.getLayoutFlags() & GlyphVector.FLAG_HAS_TRANSFORMS) != 0) return NONE;
            if (at + n * PER_GLYPH > out.length) out = Arrays.copyOf(out, at + n * PER_GLYPH);
            for (int g = 0; g < n; g++) {
                out[at++] = face;
                out[at++] = codes[g];
                out[at++] = Math.round((x + pen) + positions[2 * g]);
                out[at++] = Math.round(baseline + positions[2 * g + 1]);
                out[at++] = 0;
                out[at++] = 0;
                count++;
            }
            pen += positions[2 * n];
        }
        out[header.length] = count;
        if (glyphsMeet(out, header.length + 1, count)) return NONE;
        return at == out.length ? out : Arrays.copyOf(out, at);
    }

    // Where a glyph's pixels lie from its origin's pixel (left, top, width, height; 0 x 0 without
    // ink): drawn once to know, and kept.
    private static int[] inkOf(int face, int glyph) {
        long key = ((long) face << 32) | (glyph & 0xffffffffL);
        int[] box = inkBoxes.get(key);
        if (box == null) {
            if (inkBoxes.size() > 65536) inkBoxes.clear();
            int[] drawn = rasterize(face, glyph, 0, 0);
            box = drawn.length >= 4 ? Arrays.copyOf(drawn, 4) : new int[4];
            inkBoxes.put(key, box);
        }
        return box;
    }

    // True when two of the placed glyphs (PER_GLYPH ints each from `first`) share a pixel, as the
    // joined letters of Arabic do. Drawn apart and put one over the other on screen, the shared
    // pixels are the line's as long as the label sits on whole pixels; resampled between pixels
    // (a label moved or centred at a half pixel), each glyph is spread before it is put over the
    // other, which brightens them (by up to 45 levels of 255 in Arabic at a half pixel). So such a
    // line is drawn whole.
    private static boolean glyphsMeet(int[] glyphs, int first, int count) {
        int[] boxes = new int[count * 4];
        int inked = 0;
        for (int g = 0; g < count; g++) {
            int at = first + g * PER_GLYPH;
            int[] ink = inkOf(glyphs[at], glyphs[at + 1]);
            if (ink[2] == 0 || ink[3] == 0) continue;
            int x = glyphs[at + 2] + ink[0], y = glyphs[at + 3] + ink[1];
            for (int o = 0; o < inked; o++) {
                int ox = boxes[o * 4], oy = boxes[o * 4 + 1], ow = boxes[o * 4 + 2], oh = boxes[o * 4 + 3];
                if (x < ox + ow && ox < x + ink[2] && y < oy + oh && oy < y + ink[3]) return true;
            }
            boxes[inked * 4] = x;
            boxes[inked * 4 + 1] = y;
            boxes[inked * 4 + 2] = ink[2];
            boxes[inked * 4 + 3] = ink[3];
            inked++;
        }
        return false;
    }

    // A face's printable ASCII characters, each laid out alone. Java2D neither kerns nor joins
    // them (labels ask for neither), so a line of them is these glyphs side by side, each where
    // the advances before it put it: the same float sums in the same order as the line laid out
    // whole, so the same pixels (the tests compare the two on many lines).
    private static final class PlainFace {
        final Integer face;
        final int[] codes = new int[LAST_PLAIN - FIRST_PLAIN + 1];
        final float[] advances = new float[codes.length];
        final Rectangle2D[] ink = new Rectangle2D[codes.length];  // null: none
        boolean usable = true;  // every character is one glyph of this face

        PlainFace(Font font) {
            face = faceOf(font);
            usable = face != null;
            for (char c = FIRST_PLAIN; c <= LAST_PLAIN && usable; c++) {
                int i = c - FIRST_PLAIN;
                GlyphVector gv = font.layoutGlyphVector(PhoneText.FRC, new char[] {c}, 0, 1, Font.LAYOUT_LEFT_TO_RIGHT);
                usable = (c == ' ' || font.canDisplay(c)) && gv.getNumGlyphs() == 1
                        && (gv.getLayoutFlags() & GlyphVector.FLAG_HAS_TRANSFORMS) == 0;
                codes[i] = gv.getGlyphCode(0);
                advances[i] = (float) gv.getGlyphPosition(1).getX();
                Rectangle2D bounds = gv.getGlyphVisualBounds(0).getBounds2D();
                ink[i] = bounds.isEmpty() ? null : bounds;
            }
        }
    }

    /**
     * A line of printable ASCII (at least one character that is not a space) in {@code base}, put
     * together from its characters: the answer of {@link PhoneText#layoutGlyphs}, or null when
     * the line is not such a one or does not fit well inside its box width (a line that would
     * wrap, or might: the wrapping is the line breaker's).
     */
    static int[] plainLine(String text, Font base, float size, int boxWidth, int boxHeight, int hAlign, int vAlign) {
        int n = text.length();
        if (!drawnAlone(size) || n > 4096) return null;
        boolean inked = false;
        for (int i = 0; i < n; i++) {
            char c = text.charAt(i);
            if (c < FIRST_PLAIN || c > LAST_PLAIN) return null;
            inked |= c != ' ';
        }
        if (!inked) return null;
        PlainFace plain = plainFaces.get(base);
        if (plain == null) {
            // A game has a few fonts at a few sizes; animated sizes would grow this without end.
            if (plainFaces.size() > 256) plainFaces.clear();
            plain = new PlainFace(base);
            plainFaces.put(base, plain);
        }
        if (!plain.usable) return null;
        float[] positions = new float[n];
        float pen = 0, visible = 0;
        float minX = Float.MAX_VALUE, minY = Float.MAX_VALUE, maxX = -Float.MAX_VALUE, maxY = -Float.MAX_VALUE;
        for (int i = 0; i < n; i++) {
            int c = text.charAt(i) - FIRST_PLAIN;
            positions[i] = pen;
            Rectangle2D ink = plain.ink[c];
            if (ink != null) {
                minX = Math.min(minX, (float) (pen + ink.getMinX()));
                maxX = Math.max(maxX, (float) (pen + ink.getMaxX()));
                minY = Math.min(minY, (float) ink.getMinY());
                maxY = Math.max(maxY, (float) ink.getMaxY());
            }
            pen += plain.advances[c];
            if (c != 0) visible = pen;
        }
        if (boxWidth > 0 && pen + 1 > boxWidth) return null;
        Rectangle2D bounds = new Rectangle2D.Float(minX, minY, maxX - minX, maxY - minY);
        PhoneText.LineShape line = PhoneText.blankLine(base);
        PhoneText.Layout laid = new PhoneText.Layout(new PhoneText.LineShape(line.ascent, line.descent,
                line.leading, pen, visible, true, bounds), base, size, boxWidth, boxHeight, hAlign, vAlign);
        int[] header = laid.header(0);
        int[] out = Arrays.copyOf(header, header.length + 1 + n * PER_GLYPH);
        int at = header.length + 1;
        float x = laid.xs.get(0), baseline = laid.baselines.get(0);
        for (int i = 0; i < n; i++) {
            out[at++] = plain.face;
            out[at++] = plain.codes[text.charAt(i) - FIRST_PLAIN];
            // As place() sums them: (the origin + the run's start, here 0) + the glyph's place.
            out[at++] = Math.round((x + 0f) + positions[i]);
            out[at++] = Math.round(baseline + 0f);
            out[at++] = 0;
            out[at++] = 0;
        }
        out[header.length] = n;
        return glyphsMeet(out, header.length + 1, n) ? null : out;
    }

    /** See {@link PhoneText#rasterizeGlyph}. */
    static int[] rasterize(int face, int glyph, int subX, int subY) {
        if (face < 0 || face >= faces.size()) return NONE;
        GlyphVector gv = faces.get(face).createGlyphVector(PhoneText.FRC, new int[] {glyph});
        float ox = subX / 1024f, oy = subY / 1024f;
        Rectangle bounds = gv.getGlyphPixelBounds(0, PhoneText.FRC, ox, oy);
        if (bounds.isEmpty()) return new int[4];
        // A pixel of margin for antialiasing; the image is then trimmed to what is covered.
        int left = bounds.x - 1, top = bounds.y - 1, width = bounds.width + 2, height = bounds.height + 2;
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
        Graphics2D g = PhoneText.canvas(image, 0xffffffff);
        g.drawGlyphVector(gv, ox - left, oy - top);
        g.dispose();
        int[] pixels = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                if (pixels[y * width + x] != 0) {
                    x0 = Math.min(x0, x);
                    x1 = Math.max(x1, x);
                    y0 = Math.min(y0, y);
                    y1 = Math.max(y1, y);
                }
            }
        }
        if (x1 < 0) return new int[4];
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int[] out = new int[4 + w * h];
        out[0] = left + x0;
        out[1] = top + y0;
        out[2] = w;
        out[3] = h;
        for (int y = 0; y < h; y++) System.arraycopy(pixels, (y0 + y) * width + x0, out, 4 + y * w, w);
        return out;
    }

    // The face's number, given on first sight; null once there are too many.
    private static Integer faceOf(Font font) {
        Integer known = faceNumbers.get(font);
        if (known != null) return known;
        if (faces.size() >= MAX_FACES) {
            PhoneLog.logOnce("faces", "PhoneText: more than " + MAX_FACES + " font faces; new ones are drawn whole");
            return null;
        }
        faces.add(font);
        faceNumbers.put(font, faces.size() - 1);
        return faces.size() - 1;
    }
}
