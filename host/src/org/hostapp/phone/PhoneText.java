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
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.text.AttributedString;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Lays out and draws a label the way a phone's canvas does for an engine, here with the JVM's
 * own text stack in headless mode: TextLayout shapes Arabic and Farsi and orders right-to-left
 * runs, LineBreakMeasurer wraps words at the box, and characters the font lacks (Chinese in a
 * Latin font) are drawn with an installed font that has them.
 *
 * <p>{@link #rasterize} hands back everything in one array: width, height, line count, the
 * number of characters no installed font could draw, then width x height premultiplied ARGB
 * pixels, rows top to bottom.
 */
public final class PhoneText {
    public static final int LEFT = 0, CENTER = 1, RIGHT = 2;
    public static final int TOP = 0, MIDDLE = 1, BOTTOM = 2;
    /** Where the pixels start in the array {@link #rasterize} returns. */
    public static final int HEADER = 4;
    // Larger than any texture a phone GPU of our range takes; text beyond it is clipped.
    private static final int MAX_SIDE = 4096;
    // Families tried, in this order, for characters the label's font cannot draw.
    private static final String[] FALLBACKS = {
        "DejaVu Sans", "Noto Sans", "Noto Sans Arabic", "Noto Naskh Arabic", "WenQuanYi Micro Hei",
        "Noto Sans CJK SC", "Droid Sans Fallback",
    };

    static {
        System.setProperty("java.awt.headless", "true");
    }

    private static PhoneAssets assets;
    private static final Map<String, Font> fileFonts = new HashMap<>();
    private static final Map<Integer, Font> fallbackByCodePoint = new HashMap<>();
    private static List<Font> fallbackFonts;

    private PhoneText() {}

    /** Where font files named by labels are read from. */
    public static synchronized void useAssets(PhoneAssets source) {
        assets = source;
        fileFonts.clear();
    }

    /**
     * Draws {@code text} in {@code font} (an asset name ending in .ttf/.otf/.ttc, or a family;
     * "sans" is the system's sans-serif) at {@code size} pixels. A box width of 0 keeps each
     * paragraph on one line; otherwise words wrap at it. A box height of 0 makes the image as
     * tall as the text; otherwise the text is aligned in it vertically (and clipped to it).
     * Alignment is what the screen shows: a right-aligned Arabic label sits at the right.
     */
    public static synchronized int[] rasterize(String text, String font, float size, int boxWidth, int boxHeight,
            int hAlign, int vAlign, int argb) {
        if (text == null) text = "";
        if (!(size > 0) || size > 1000) size = 24;
        Font base = resolve(font).deriveFont(size);
        FontRenderContext frc = new FontRenderContext(null, true, true);

        List<TextLayout> lines = new ArrayList<>();
        int[] unknown = {0};
        for (String paragraph : text.split("\n", -1)) {
            if (paragraph.isEmpty()) {
                lines.add(null);
                continue;
            }
            AttributedString styled = styled(paragraph, base, unknown);
            if (boxWidth > 0) {
                LineBreakMeasurer measurer = new LineBreakMeasurer(styled.getIterator(), frc);
                while (measurer.getPosition() < paragraph.length()) lines.add(measurer.nextLayout(boxWidth));
            } else {
                lines.add(new TextLayout(styled.getIterator(), frc));
            }
        }
        // An empty line is as tall as a line of the font.
        TextLayout blank = new TextLayout(" ", base, frc);
        float textHeight = 0, textWidth = 0;
        for (TextLayout line : lines) {
            TextLayout l = line == null ? blank : line;
            textHeight += l.getAscent() + l.getDescent() + l.getLeading();
            if (line != null) textWidth = Math.max(textWidth, line.getVisibleAdvance());
        }
        // Marks of a fallback font (Arabic's below the line) may reach past the line's metrics:
        // the first and last lines make room for their ink.
        TextLayout first = lines.get(0) == null ? blank : lines.get(0);
        TextLayout last = lines.get(lines.size() - 1) == null ? blank : lines.get(lines.size() - 1);
        float topRoom = (float) Math.max(0, Math.ceil(-first.getBounds().getMinY() - first.getAscent()));
        float bottomRoom = (float) Math.max(0, Math.ceil(last.getBounds().getMaxY() - last.getDescent()) + 1);
        textHeight += topRoom + bottomRoom;
        int width = side(boxWidth > 0 ? boxWidth : Math.ceil(textWidth));
        int height = side(boxHeight > 0 ? boxHeight : Math.ceil(textHeight));

        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS, RenderingHints.VALUE_FRACTIONALMETRICS_ON);
        g.setColor(new Color(argb, true));
        float free = boxHeight > 0 ? boxHeight - textHeight : 0;
        float y = (vAlign == MIDDLE ? free / 2 : vAlign == BOTTOM ? free : 0) + topRoom;
        for (TextLayout line : lines) {
            TextLayout l = line == null ? blank : line;
            y += l.getAscent();
            if (line != null) {
                float visible = line.getVisibleAdvance();
                // Trailing spaces of a right-to-left line sit at its left: skip them.
                float skip = line.isLeftToRight() ? 0 : line.getAdvance() - visible;
                float x = hAlign == CENTER ? (width - visible) / 2 : hAlign == RIGHT ? width - visible : 0;
                line.draw(g, x - skip, y);
            }
            y += l.getDescent() + l.getLeading();
        }
        g.dispose();

        int[] pixels = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
        int[] out = new int[HEADER + pixels.length];
        out[0] = width;
        out[1] = height;
        out[2] = lines.size();
        out[3] = unknown[0];
        System.arraycopy(pixels, 0, out, HEADER, pixels.length);
        return out;
    }

    private static int side(double v) { return (int) Math.max(1, Math.min(MAX_SIDE, v)); }

    // The paragraph with every run of characters the font lacks set in a font that has them.
    private static AttributedString styled(String paragraph, Font base, int[] unknown) {
        AttributedString styled = new AttributedString(paragraph);
        styled.addAttribute(TextAttribute.FONT, base);
        for (int i = 0; i < paragraph.length(); ) {
            int cp = paragraph.codePointAt(i);
            int next = i + Character.charCount(cp);
            if (!base.canDisplay(cp) && !Character.isWhitespace(cp) && Character.getType(cp) != Character.FORMAT) {
                Font fallback = fallbackFor(cp);
                if (fallback == null) unknown[0]++;
                else styled.addAttribute(TextAttribute.FONT, fallback.deriveFont(base.getSize2D()), i, next);
            }
            i = next;
        }
        return styled;
    }

    private static Font fallbackFor(int cp) {
        if (fallbackByCodePoint.containsKey(cp)) return fallbackByCodePoint.get(cp);
        if (fallbackFonts == null) {
            fallbackFonts = new ArrayList<>();
            Font[] installed = GraphicsEnvironment.getLocalGraphicsEnvironment().getAllFonts();
            for (String family : FALLBACKS) {
                for (Font f : installed) {
                    if (f.getFamily().equals(family) && f.getStyle() == Font.PLAIN) {
                        fallbackFonts.add(f);
                        break;
                    }
                }
            }
            for (Font f : installed) if (f.getStyle() == Font.PLAIN) fallbackFonts.add(f);
        }
        Font found = null;
        for (Font f : fallbackFonts) {
            if (f.canDisplay(cp)) {
                found = f;
                break;
            }
        }
        fallbackByCodePoint.put(cp, found);
        return found;
    }

    private static Font resolve(String font) {
        if (font == null || font.isEmpty() || font.equalsIgnoreCase("sans")) return new Font(Font.SANS_SERIF, Font.PLAIN, 1);
        String lower = font.toLowerCase();
        if (lower.endsWith(".ttf") || lower.endsWith(".otf") || lower.endsWith(".ttc")) {
            Font cached = fileFonts.get(font);
            if (cached != null) return cached;
            byte[] bytes = assets == null ? null : assets.read(font);
            Font loaded = null;
            if (bytes != null) {
                try {
                    loaded = Font.createFont(Font.TRUETYPE_FONT, new ByteArrayInputStream(bytes));
                } catch (FontFormatException | IOException e) {
                    PhoneLog.logOnce("font:" + font, "PhoneText: \"" + font + "\" is no font (" + e.getMessage()
                            + "); the system's sans-serif stands in");
                }
            } else {
                PhoneLog.logOnce("font:" + font, "PhoneText: font file \"" + font + "\" is missing; the system's sans-serif stands in");
            }
            if (loaded == null) loaded = new Font(Font.SANS_SERIF, Font.PLAIN, 1);
            fileFonts.put(font, loaded);
            return loaded;
        }
        Font family = new Font(font, Font.PLAIN, 1);
        if (!family.getFamily().equalsIgnoreCase(font) && !family.getName().equalsIgnoreCase(font)) {
            PhoneLog.logOnce("family:" + font, "PhoneText: no font family \"" + font + "\"; the system's sans-serif stands in");
            return new Font(Font.SANS_SERIF, Font.PLAIN, 1);
        }
        return family;
    }
}
