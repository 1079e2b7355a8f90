package org.hostapp.phone;

import java.text.BreakIterator;
import java.text.CharacterIterator;
import java.text.StringCharacterIterator;
import java.util.Arrays;
import java.util.Locale;

/**
 * The JDK's line breaker with the rules of a few languages it does not know (the ones the
 * desktop's Pango text follows too):
 * <ul>
 *   <li>never next to a WORD JOINER (U+2060), which the JDK honours only between letters;
 *   <li>"ko": between words only, never between the syllables of one;
 *   <li>"ja", "zh": never before small kana, the prolonged sound mark or an iteration mark (they
 *       never start a line), nor between the last two characters of a paragraph, so that none
 *       stands alone on its last line.
 * </ul>
 * The boundaries are found once per text, so the measurer's many questions are cheap.
 */
final class LineBreaks extends BreakIterator {
    private static final char WORD_JOINER = '\u2060';
    private static final String NEVER_FIRST = "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーゝゞヽヾ々〻";

    private final BreakIterator base;
    private final boolean korean, cjk;
    private CharacterIterator text = new StringCharacterIterator("");
    private int[] bounds = {0};
    private int at;

    LineBreaks(Locale locale) {
        base = BreakIterator.getLineInstance(locale);
        String language = locale.getLanguage();
        korean = language.equals("ko");
        cjk = language.equals("ja") || language.equals("zh");
    }

    @Override
    public void setText(CharacterIterator newText) {
        text = newText;
        StringBuilder chars = new StringBuilder();
        for (char c = newText.first(); c != CharacterIterator.DONE; c = newText.next()) chars.append(c);
        int begin = newText.getBeginIndex();
        String s = chars.toString();
        base.setText(s);
        int[] found = new int[s.length() + 1];
        int count = 0;
        for (int b = base.first(); b != DONE; b = base.next()) {
            if (b == 0 || b == s.length() || allowed(s, b)) found[count++] = b + begin;
        }
        bounds = Arrays.copyOf(found, count);
        at = 0;
    }

    // May a line start at `i` (0 < i < length)?
    private boolean allowed(String s, int i) {
        char before = s.charAt(i - 1), after = s.charAt(i);
        if (before == WORD_JOINER || after == WORD_JOINER) return false;
        if (korean && isHangul(before) && isHangul(after)) return false;
        if (cjk) {
            if (NEVER_FIRST.indexOf(after) >= 0) return false;
            int last = s.length() - Character.charCount(s.codePointBefore(s.length()));
            if (i == last) return false;
        }
        return true;
    }

    private static boolean isHangul(char c) {
        return Character.UnicodeScript.of(c) == Character.UnicodeScript.HANGUL;
    }

    @Override
    public int first() { return bounds[at = 0]; }

    @Override
    public int last() { return bounds[at = bounds.length - 1]; }

    @Override
    public int next(int n) {
        int result = current();
        while (n > 0) {
            result = next();
            --n;
        }
        while (n < 0) {
            result = previous();
            ++n;
        }
        return result;
    }

    @Override
    public int next() {
        if (at >= bounds.length - 1) return DONE;
        return bounds[++at];
    }

    @Override
    public int previous() {
        if (at <= 0) return DONE;
        return bounds[--at];
    }

    @Override
    public int following(int offset) {
        for (int i = 0; i < bounds.length; i++) {
            if (bounds[i] > offset) return bounds[at = i];
        }
        at = bounds.length - 1;
        return DONE;
    }

    @Override
    public int preceding(int offset) {
        for (int i = bounds.length - 1; i >= 0; i--) {
            if (bounds[i] < offset) return bounds[at = i];
        }
        at = 0;
        return DONE;
    }

    @Override
    public boolean isBoundary(int offset) { return Arrays.binarySearch(bounds, offset) >= 0; }

    @Override
    public int current() { return bounds[at]; }

    @Override
    public CharacterIterator getText() { return text; }
}
