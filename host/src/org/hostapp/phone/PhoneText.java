package org.hostapp.phone;

import java.awt.Color;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.RenderingHints;
import java.awt.font.FontRenderContext;
import java.awt.font.LineBreakMeasurer;
import java.awt.font.TextAttribute;
import java.awt.font.TextLayout;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.text.AttributedString;
import java.text.BreakIterator;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * Lays out and draws a label the way a phone's canvas does for an engine, here with the JVM's
 * own text stack in headless mode: TextLayout shapes Arabic and Farsi and orders right-to-left
 * runs, LineBreakMeasurer wraps words at the box with the language's line breaker, and runs of
 * characters the font lacks (Chinese in a Latin font) are set in an installed font that has them.
 *
 * <p>{@link #rasterize} hands back everything in one array: the header (see the indices below),
 * then image width x height premultiplied ARGB pixels, rows top to bottom. {@link #measure} is
 * the same header without the pixels. Boxes are in pixels, y down from the image's top.
 */
public final class PhoneText {
    public static final int LEFT = 0, CENTER = 1, RIGHT = 2;
    public static final int TOP = 0, MIDDLE = 1, BOTTOM = 2;
    /** Indices of the header. */
    public static final int WIDTH = 0, HEIGHT = 1, LINES = 2, UNKNOWN = 3, FLAGS = 4, SIZE_WIDTH = 5,
            SIZE_HEIGHT = 6, LOGICAL = 7, INK = 11;
    /** Bits of the FLAGS entry: an ellipsis stands for text left out; a line starts inside a word. */
    public static final int CUT = 1, BROKE_WORD = 2;
    /** Where the pixels start in the array {@link #rasterize} returns. */
    public static final int HEADER = 15;
    // Larger than any texture a phone GPU of our range takes; text beyond it is clipped.
    private static final int MAX_SIDE = 4096;
    private static final String ELLIPSIS = "\u2026";
    private static final char SOFT_HYPHEN = '\u00ad';
    // Families tried, in this order, for characters the label's font cannot draw; Arabic script
    // tries its own faces first (their joining forms are complete, Farsi's letters too).
    private static final String[] FALLBACKS = {
        "DejaVu Sans", "Noto Sans", "Noto Sans Arabic", "Noto Naskh Arabic", "WenQuanYi Micro Hei",
        "Noto Sans CJK SC", "Droid Sans Fallback",
    };
    private static final String[] ARABIC_FALLBACKS = {"Noto Sans Arabic", "Noto Naskh Arabic"};

    static {
        System.setProperty("java.awt.headless", "true");
    }

    private static final Map<String, Font> fileFonts = new HashMap<>();
    private static final Map<String, Font> families = new HashMap<>();
    private static final Map<String, Font> fallbackByRun = new HashMap<>();
    // Fonts at a label's size and style, and a line of each for empty lines: made once, since a
    // changed label (a counting score) is laid out again every frame.
    private static final Map<Font, Map<Float, Font>> sizedFonts = new HashMap<>();
    private static final Map<Font, LineShape> blankLines = new HashMap<>();
    private static List<Font> fallbackFonts;
    // Antialiased, fractional advances: the context every label is laid out and drawn in.
    static final FontRenderContext FRC = new FontRenderContext(null, true, true);

    private PhoneText() {}

    /**
     * Makes the font file {@code name} (an asset name) usable by that name and by its family, from
     * its bytes (the native side reads the asset). Returns the family, or "" (logged once) when
     * the bytes are missing or no font.
     */
    public static synchronized String registerFont(String name, byte[] bytes) {
        if (name == null) return "";
        Font known = fileFonts.get(name);
        if (known != null) return known.getFamily();
        if (bytes == null || bytes.length == 0) {
            PhoneLog.logOnce("font:" + name, "PhoneText: font file \"" + name + "\" is missing; the system's sans-serif stands in");
            return "";
        }
        try {
            Font font = Font.createFont(Font.TRUETYPE_FONT, new ByteArrayInputStream(bytes));
            GraphicsEnvironment.getLocalGraphicsEnvironment().registerFont(font);
            fileFonts.put(name, font);
            return font.getFamily();
        } catch (FontFormatException | IOException e) {
            PhoneLog.logOnce("font:" + name, "PhoneText: \"" + name + "\" is no font (" + e.getMessage()
                    + "); the system's sans-serif stands in");
            return "";
        }
    }

    /**
     * Draws {@code text} in {@code font} (a registered font file's name, or a family; "sans" is
     * the system's sans-serif) at {@code size} pixels. A box width of 0 keeps each paragraph on
     * one line; otherwise words wrap at it, and with {@code maxLines} above 0 the last line kept
     * ends in an ellipsis. A box height of 0 makes the image as tall as the text; otherwise the
     * text is aligned in it vertically (and clipped to it). Alignment is what the screen shows: a
     * right-aligned Arabic label sits at the right. {@code language} ("de", "ja", "" for none)
     * picks the line breaker.
     */
    public static synchronized int[] rasterize(String text, String font, float size, int boxWidth, int boxHeight,
            int hAlign, int vAlign, int maxLines, String language, int argb) {
        return new Layout(text, font, size, boxWidth, boxHeight, hAlign, vAlign, maxLines, language).draw(argb);
    }

    /** The header {@link #rasterize} would return, without drawing. */
    public static synchronized int[] measure(String text, String font, float size, int boxWidth, int boxHeight,
            int hAlign, int vAlign, int maxLines, String language) {
        return new Layout(text, font, size, boxWidth, boxHeight, hAlign, vAlign, maxLines, language).header(0);
    }

    /**
     * The label {@link #rasterize} would draw, as placed glyphs: the header, then the glyph count,
     * then per glyph its face, glyph code, the whole pixel of its origin in the image (x, y down)
     * and where the origin lies inside that pixel (x, y in 1/1024 pixel). An empty array when
     * the label is not one such line (several lines, cut, a character no font has, glyphs too
     * large to be drawn alone): it is then drawn whole. See {@link PhoneTextGlyphs}.
     */
    public static synchronized int[] layoutGlyphs(String text, String font, float size, int boxWidth, int boxHeight,
            int hAlign, int vAlign, int maxLines, String language) {
        int[] plain = layoutPlainGlyphs(text, font, size, boxWidth, boxHeight, hAlign, vAlign, maxLines, language);
        if (plain.length > 0) return plain;
        return layoutGlyphsInRuns(text, font, size, boxWidth, boxHeight, hAlign, vAlign, maxLines, language);
    }

    /**
     * {@link #layoutGlyphs} for a line of printable ASCII that fits its box width (if any), put
     * together from its characters laid out before (a changed label is laid out every frame; this
     * costs a fraction of laying it out); an empty array for any other line.
     */
    public static synchronized int[] layoutPlainGlyphs(String text, String font, float size, int boxWidth,
            int boxHeight, int hAlign, int vAlign, int maxLines, String language) {
        if (text == null || !(size > 0) || size > 1000) return PhoneTextGlyphs.NONE;
        Font base = sized(resolve(font), Font.PLAIN, size, false);
        int[] plain = PhoneTextGlyphs.plainLine(text, base, size, boxWidth, boxHeight, hAlign, vAlign);
        return plain != null ? plain : PhoneTextGlyphs.NONE;
    }

    /**
     * {@link #layoutGlyphs} with the line always laid out whole and shaped run by run, never put
     * together from characters laid out before (for tests that compare the two).
     */
    public static synchronized int[] layoutGlyphsInRuns(String text, String font, float size, int boxWidth,
            int boxHeight, int hAlign, int vAlign, int maxLines, String language) {
        if (text == null || text.isEmpty() || text.indexOf('\n') >= 0) return PhoneTextGlyphs.NONE;
        Layout laid = new Layout(text, font, size, boxWidth, boxHeight, hAlign, vAlign, maxLines, language);
        if (laid.onlyLine == null || laid.cut || laid.unknown[0] > 0 || !PhoneTextGlyphs.drawnAlone(laid.size)) {
            return PhoneTextGlyphs.NONE;
        }
        return PhoneTextGlyphs.place(laid.header(0), laid.onlyLine, laid.onlyStyled, laid.xs.get(0),
                laid.baselines.get(0));
    }

    /**
     * One glyph of a face {@link #layoutGlyphs} named, drawn alone with its origin at the given
     * place inside its pixel: left, top (the image's top-left pixel from the origin's), width,
     * height, then width x height premultiplied ARGB pixels; 0 x 0 for a glyph without ink. An
     * empty array for a face never named.
     */
    public static synchronized int[] rasterizeGlyph(int face, int glyph, int subX, int subY) {
        return PhoneTextGlyphs.rasterize(face, glyph, subX, subY);
    }

    /** What placing a line asks of it: its metrics and advances, and its ink from its origin (y down). */
    static final class LineShape {
        final float ascent, descent, leading, advance, visibleAdvance;
        final boolean leftToRight;
        final Rectangle2D bounds;

        LineShape(float ascent, float descent, float leading, float advance, float visibleAdvance,
                boolean leftToRight, Rectangle2D bounds) {
            this.ascent = ascent;
            this.descent = descent;
            this.leading = leading;
            this.advance = advance;
            this.visibleAdvance = visibleAdvance;
            this.leftToRight = leftToRight;
            this.bounds = bounds;
        }

        static LineShape of(TextLayout line) {
            return new LineShape(line.getAscent(), line.getDescent(), line.getLeading(), line.getAdvance(),
                    line.getVisibleAdvance(), line.isLeftToRight(), line.getBounds());
        }
    }

    // One laid-out label: its lines and where each goes.
    static final class Layout {
        final List<TextLayout> lines = new ArrayList<>();  // null: an empty line
        final List<LineShape> shapes = new ArrayList<>();  // the lines' shapes, as placed
        // A label that is one line, the whole text laid out as it stands: its text and runs.
        String onlyLine;
        AttributedString onlyStyled;
        float size;
        final List<Float> xs = new ArrayList<>(), baselines = new ArrayList<>();
        final int[] unknown = {0};
        boolean cut, brokeWord;
        int width, height;
        float sizeWidth, sizeHeight;
        Rectangle2D logical, ink;

        // One line already shaped, that fits the box width if there is one.
        Layout(LineShape line, Font base, float size, int boxWidth, int boxHeight, int hAlign, int vAlign) {
            this.size = size;
            shapes.add(line);
            place(base, boxWidth, boxHeight, hAlign, vAlign);
        }

        Layout(String text, String font, float size, int boxWidth, int boxHeight, int hAlign, int vAlign,
                int maxLines, String language) {
            if (text == null) text = "";
            if (!(size > 0) || size > 1000) size = 24;
            this.size = size;
            Font base = sized(resolve(font), Font.PLAIN, size, false);
            Locale locale = language == null || language.isEmpty() ? Locale.ROOT : Locale.forLanguageTag(language);
            int limit = boxWidth > 0 && maxLines > 0 ? maxLines : Integer.MAX_VALUE;

            String[] paragraphs = text.split("\n", -1);
            for (int p = 0; p < paragraphs.length; p++) {
                String paragraph = paragraphs[p];
                if (lines.size() >= limit) {
                    cut = true;
                    break;
                }
                boolean more = p < paragraphs.length - 1;
                if (paragraph.isEmpty()) {
                    lines.add(null);
                    continue;
                }
                AttributedString styled = styled(paragraph, base, unknown);
                if (paragraphs.length == 1) {
                    onlyLine = paragraph;
                    onlyStyled = styled;
                }
                if (boxWidth <= 0) {
                    lines.add(new TextLayout(styled.getIterator(), FRC));
                    continue;
                }
                BreakIterator breaker = new LineBreaks(locale);
                LineBreakMeasurer measurer = new LineBreakMeasurer(styled.getIterator(), breaker, FRC);
                BreakIterator boundaries = new LineBreaks(locale);
                boundaries.setText(paragraph);
                while (measurer.getPosition() < paragraph.length()) {
                    int start = measurer.getPosition();
                    if (lines.size() == limit - 1) {
                        // The last line allowed: the rest of the paragraph, cut to the width.
                        TextLayout whole = measurer.nextLayout(Float.MAX_VALUE);
                        if (whole.getVisibleAdvance() <= boxWidth && !more) {
                            lines.add(whole);
                        } else {
                            lines.add(ellipsized(paragraph.substring(start), base, boxWidth));
                            cut = true;
                        }
                        break;
                    }
                    TextLayout line = measurer.nextLayout(boxWidth);
                    int end = measurer.getPosition();
                    // A word broken at a soft hyphen shows the hyphen, as print does.
                    if (end < paragraph.length() && paragraph.charAt(end - 1) == SOFT_HYPHEN) {
                        line = layoutOf(paragraph.substring(start, end - 1) + "-", base);
                    }
                    lines.add(line);
                    if (end < paragraph.length() && !boundaries.isBoundary(end)) brokeWord = true;
                }
            }
            if (lines.size() != 1 || cut) onlyLine = null;
            if (lines.isEmpty()) lines.add(null);
            for (TextLayout line : lines) shapes.add(line == null ? null : LineShape.of(line));
            place(base, boxWidth, boxHeight, hAlign, vAlign);
        }

        // The start of `rest` that fits `boxWidth` with an ellipsis after it (at least the ellipsis).
        private TextLayout ellipsized(String rest, Font base, int boxWidth) {
            int low = 0, high = rest.length();
            TextLayout best = layoutOf(ELLIPSIS, base);
            while (low < high) {
                int mid = (low + high + 1) / 2;
                if (mid < rest.length() && Character.isLowSurrogate(rest.charAt(mid))) mid--;
                if (mid <= low) break;
                TextLayout candidate = layoutOf(rest.substring(0, mid).stripTrailing() + ELLIPSIS, base);
                if (candidate.getVisibleAdvance() <= boxWidth) {
                    best = candidate;
                    low = mid;
                } else {
                    high = mid - 1;
                }
            }
            return best;
        }

        private TextLayout layoutOf(String text, Font base) {
            return new TextLayout(styled(text, base, new int[1]).getIterator(), FRC);
        }

        private void place(Font base, int boxWidth, int boxHeight, int hAlign, int vAlign) {
            // An empty line is as tall as a line of the font.
            LineShape blank = blankLine(base);
            float linesHeight = 0, textWidth = 0;
            for (LineShape line : shapes) {
                LineShape l = line == null ? blank : line;
                linesHeight += l.ascent + l.descent + l.leading;
                if (line != null) textWidth = Math.max(textWidth, line.visibleAdvance);
            }
            // Marks of a fallback font (Arabic's below the line) may reach past the line's
            // metrics: the first and last lines make room for their ink.
            LineShape first = shapes.get(0) == null ? blank : shapes.get(0);
            LineShape last = shapes.get(shapes.size() - 1) == null ? blank : shapes.get(shapes.size() - 1);
            float topRoom = (float) Math.max(0, Math.ceil(-first.bounds.getMinY() - first.ascent));
            float bottomRoom = (float) Math.max(0, Math.ceil(last.bounds.getMaxY() - last.descent) + 1);
            float textHeight = linesHeight + topRoom + bottomRoom;
            sizeWidth = boxWidth > 0 ? boxWidth : (float) Math.ceil(textWidth);
            sizeHeight = boxHeight > 0 ? boxHeight : (float) Math.ceil(textHeight);
            width = side(sizeWidth);
            height = side(sizeHeight);

            float free = boxHeight > 0 ? boxHeight - textHeight : 0;
            float top = Math.round(vAlign == MIDDLE ? free / 2 : vAlign == BOTTOM ? free : 0);
            float y = top + topRoom;
            float left = Float.MAX_VALUE;
            for (LineShape line : shapes) {
                LineShape l = line == null ? blank : line;
                y += l.ascent;
                float x = 0;
                if (line != null) {
                    float visible = line.visibleAdvance;
                    // Trailing spaces of a right-to-left line sit at its left: skip them.
                    float skip = line.leftToRight ? 0 : line.advance - visible;
                    x = (hAlign == CENTER ? (width - visible) / 2 : hAlign == RIGHT ? width - visible : 0) - skip;
                    left = Math.min(left, x + skip);
                    Rectangle2D bounds = line.bounds;
                    Rectangle2D placed = new Rectangle2D.Double(bounds.getX() + x, bounds.getY() + y,
                            bounds.getWidth(), bounds.getHeight());
                    if (bounds.getWidth() > 0 && bounds.getHeight() > 0) {
                        if (ink == null) ink = placed;
                        else ink = ink.createUnion(placed);
                    }
                }
                xs.add(x);
                baselines.add(y);
                y += l.descent + l.leading;
            }
            if (left == Float.MAX_VALUE) left = hAlign == CENTER ? width / 2f : hAlign == RIGHT ? width : 0;
            logical = new Rectangle2D.Double(left, top + topRoom, textWidth, linesHeight);
            if (ink == null) ink = new Rectangle2D.Double(left, top + topRoom, 0, 0);
        }

        int[] header(int pixels) {
            int[] out = new int[HEADER + pixels];
            out[WIDTH] = width;
            out[HEIGHT] = height;
            out[LINES] = shapes.size();
            out[UNKNOWN] = unknown[0];
            out[FLAGS] = (cut ? CUT : 0) | (brokeWord ? BROKE_WORD : 0);
            out[SIZE_WIDTH] = Math.round(sizeWidth);
            out[SIZE_HEIGHT] = Math.round(sizeHeight);
            box(out, LOGICAL, logical);
            box(out, INK, ink);
            return out;
        }

        private static void box(int[] out, int at, Rectangle2D r) {
            int x0 = (int) Math.floor(r.getMinX()), y0 = (int) Math.floor(r.getMinY());
            int x1 = (int) Math.ceil(r.getMaxX()), y1 = (int) Math.ceil(r.getMaxY());
            out[at] = x0;
            out[at + 1] = y0;
            out[at + 2] = x1 - x0;
            out[at + 3] = y1 - y0;
        }

        int[] draw(int argb) {
            BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
            Graphics2D g = canvas(image, argb);
            for (int i = 0; i < lines.size(); i++) {
                if (lines.get(i) != null) lines.get(i).draw(g, xs.get(i), baselines.get(i));
            }
            g.dispose();
            int[] pixels = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
            int[] out = header(pixels.length);
            System.arraycopy(pixels, 0, out, HEADER, pixels.length);
            return out;
        }
    }

    // Text is drawn antialiased with fractional advances (as FRC lays it out) in one colour.
    static Graphics2D canvas(BufferedImage image, int argb) {
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_ON);
        g.setColor(new Color(argb, true));
        return g;
    }

    private static int side(double v) { return (int) Math.max(1, Math.min(MAX_SIDE, Math.ceil(v))); }

    // Spaces and invisible controls (the word joiners of line breaking) draw nothing.
    private static boolean needsNoGlyph(int cp) {
        return Character.isWhitespace(cp) || Character.getType(cp) == Character.FORMAT;
    }

    // The paragraph with every run of characters the font lacks set in a font that has them all
    // (so that an Arabic word stays in one face and its letters join), else character by character.
    private static AttributedString styled(String paragraph, Font base, int[] unknown) {
        AttributedString styled = new AttributedString(paragraph);
        styled.addAttribute(TextAttribute.FONT, base);
        // A bold face's fallback is bold too (emboldened when it has no bold face), as the
        // characters around it are.
        int style = base.isBold() || base.getFontName().toLowerCase(Locale.ROOT).contains("bold") ? Font.BOLD : Font.PLAIN;
        int i = 0;
        while (i < paragraph.length()) {
            int cp = paragraph.codePointAt(i);
            if (base.canDisplay(cp) || needsNoGlyph(cp)) {
                i += Character.charCount(cp);
                continue;
            }
            int end = i;
            while (end < paragraph.length()) {
                int c = paragraph.codePointAt(end);
                if (base.canDisplay(c) && !needsNoGlyph(c)) break;
                end += Character.charCount(c);
            }
            String run = paragraph.substring(i, end);
            Font whole = fallbackFor(run);
            if (whole != null) {
                styled.addAttribute(TextAttribute.FONT, sized(whole, style, base.getSize2D(), true), i, end);
            } else {
                for (int k = i; k < end; ) {
                    int c = paragraph.codePointAt(k);
                    int next = k + Character.charCount(c);
                    if (!needsNoGlyph(c)) {
                        Font one = fallbackFor(paragraph.substring(k, next));
                        if (one == null) unknown[0]++;
                        else styled.addAttribute(TextAttribute.FONT, sized(one, style, base.getSize2D(), true), k, next);
                    }
                    k = next;
                }
            }
            i = end;
        }
        return styled;
    }

    // The first installed font that draws every character of `run`, or null.
    private static Font fallbackFor(String run) {
        if (fallbackByRun.containsKey(run)) return fallbackByRun.get(run);
        if (fallbackFonts == null) {
            fallbackFonts = new ArrayList<>();
            Font[] installed = GraphicsEnvironment.getLocalGraphicsEnvironment().getAllFonts();
            for (String family : FALLBACKS) addFamily(fallbackFonts, installed, family);
            for (Font f : installed) if (f.getStyle() == Font.PLAIN) fallbackFonts.add(f);
        }
        List<Font> order = fallbackFonts;
        if (Character.UnicodeScript.of(run.codePointAt(0)) == Character.UnicodeScript.ARABIC) {
            order = new ArrayList<>();
            Font[] installed = GraphicsEnvironment.getLocalGraphicsEnvironment().getAllFonts();
            for (String family : ARABIC_FALLBACKS) addFamily(order, installed, family);
            order.addAll(fallbackFonts);
        }
        Font found = null;
        for (Font f : order) {
            if (f.canDisplayUpTo(run) == -1) {
                found = f;
                break;
            }
        }
        // Labels repeat; the cache stays small in a game's few hundred strings.
        if (fallbackByRun.size() > 4096) fallbackByRun.clear();
        fallbackByRun.put(run, found);
        return found;
    }

    // A line of the font without ink: the height of an empty line, the metrics of a plain one.
    static LineShape blankLine(Font base) {
        if (blankLines.size() > 1024) blankLines.clear();
        return blankLines.computeIfAbsent(base, f -> LineShape.of(new TextLayout(" ", f, FRC)));
    }

    // `font` at `size`, in `style` when asked to (else the font's own), kept for the next label.
    static Font sized(Font font, int style, float size, boolean withStyle) {
        Font key = withStyle ? font.deriveFont(style) : font;
        Map<Float, Font> bySize = sizedFonts.computeIfAbsent(key, f -> new HashMap<>());
        // A game has a few fonts at a few sizes; animated sizes would grow this without end.
        if (bySize.size() > 256) bySize.clear();
        return bySize.computeIfAbsent(size, key::deriveFont);
    }

    private static void addFamily(List<Font> into, Font[] installed, String family) {
        for (Font f : installed) {
            if (f.getFamily().equals(family) && f.getStyle() == Font.PLAIN) {
                into.add(f);
                return;
            }
        }
    }

    static Font resolve(String font) {
        if (font == null || font.isEmpty() || font.equalsIgnoreCase("sans")) return new Font(Font.SANS_SERIF, Font.PLAIN, 1);
        Font file = fileFonts.get(font);
        if (file != null) return file;
        String lower = font.toLowerCase(Locale.ROOT);
        if (lower.endsWith(".ttf") || lower.endsWith(".otf") || lower.endsWith(".ttc")) {
            PhoneLog.logOnce("font:" + font, "PhoneText: font file \"" + font
                    + "\" was never registered; the system's sans-serif stands in");
            return new Font(Font.SANS_SERIF, Font.PLAIN, 1);
        }
        Font known = families.get(font);
        if (known != null) return known;
        Font family = new Font(font, Font.PLAIN, 1);
        if (!family.getFamily().equalsIgnoreCase(font) && !family.getName().equalsIgnoreCase(font)) {
            PhoneLog.logOnce("family:" + font, "PhoneText: no font family \"" + font + "\"; the system's sans-serif stands in");
            family = new Font(Font.SANS_SERIF, Font.PLAIN, 1);
        }
        families.put(font, family);
        return family;
    }
}
