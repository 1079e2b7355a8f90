/*
 * Keeps characters together by putting a U+2060 before each one that must not open a line after
 * its neighbour. The text is decoded into characters that remember their byte ranges, and a
 * parallel vector of flags says which of them are tied to the one before. Korean fills the flags
 * from a single test on neighbouring characters. Chinese and Japanese start from the small-kana
 * rule, and the dictionary and paragraph-end steps then only add flags. The result is rebuilt from
 * the original bytes, and nothing is kept between calls.
 */
#include "engine/text/LineBreakRules.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <vector>

namespace eng::text {

namespace {

constexpr const char* kWordJoiner = "\u2060";

// A character and where its bytes lie.
struct Char {
    uint32_t code;
    size_t begin, end;
};

// The high bits of the lead byte give the sequence length, and each following byte adds six bits:
// E7 8F BE gives 0x7000 + 0x3C0 + 0x3E = U+73FE. A byte that is no valid lead counts as a
// character of its own, so every byte belongs to some range.
std::vector<Char> decode(const std::string& s) {
    std::vector<Char> chars;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        uint32_t code = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        }
        // A sequence cut short by the end of the string ends there, so the later copy stays within
        // the text.
        chars.push_back(Char{code, i, std::min(s.size(), i + n)});
        i += n;
    }
    return chars;
}

bool isHangul(uint32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == 0x3000 || c == 0xA0;
}

// Small kana, the prolonged sound mark and the iteration marks: never at the start of a line.
bool neverStartsLine(uint32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
        case 0x3005:
        case 0x303B:
        case 0x309D:
        case 0x309E:
        case 0x30FD:
        case 0x30FE:
            return true;
        default:
            return c >= 0x31F0 && c <= 0x31FF;
    }
}

// Closing and stopping punctuation: it follows the character before it onto the last line anyway.
bool isClosingPunctuation(uint32_t c) {
    switch (c) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1A:
        case 0xFF1B:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0xFF09:
        case 0x3009:
        case 0x300B:
        case 0x2026:
        case '.':
        case ',':
        case '!':
        case '?':
        case ')':
        case ':':
        case ';':
            return true;
        default:
            return false;
    }
}

// U+3005 is listed alone because it lies below the kana range and outside the ideograph blocks.
bool isIdeographOrKana(uint32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x31F0 && c <= 0x31FF) || c == 0x3005;
}

// Marks join[i] for the characters inside each dictionary word of a Chinese or Japanese text
// (ICU's word breaker), so "現在" is never split across lines. Without ICU's data nothing changes.
void joinWords(const std::vector<Char>& chars, const std::string& utf8, const std::string& language,
               std::vector<bool>& join) {
    UErrorCode status = U_ZERO_ERROR;
    // UTF-16 needs no more units than UTF-8 has bytes, so this size plus a terminator is enough.
    // Malformed UTF-8 makes the conversion fail, and the flags then stay as they were.
    std::vector<UChar> text(utf8.size() + 1);
    int32_t length = 0;
    u_strFromUTF8(text.data(), int32_t(text.size()), &length, utf8.c_str(), int32_t(utf8.size()), &status);
    if (U_FAILURE(status)) {
        return;
    }
    const std::string locale = language.rfind("ja", 0) == 0 ? "ja" : "zh";
    UBreakIterator* words = ubrk_open(UBRK_WORD, locale.c_str(), text.data(), length, &status);
    if (U_FAILURE(status)) {
        return;
    }
    // UTF-16 offset of each character.
    std::vector<int32_t> offsets;
    // ICU reports boundaries in UTF-16 units, where a character above U+FFFF takes two, so
    // character indexes cannot be compared with them directly.
    int32_t at = 0;
    for (const Char& c : chars) {
        offsets.push_back(at);
        at += c.code > 0xFFFF ? 2 : 1;
    }
    size_t index = 0;
    for (int32_t start = ubrk_first(words), end = ubrk_next(words); end != UBRK_DONE;
         start = end, end = ubrk_next(words)) {
        while (index < chars.size() && offsets[index] < start) {
            ++index;
        }
        // Starting one past the word's first character leaves the break before the word open. If
        // the words are [0, 2) and [2, 3), only join[1] is set.
        for (size_t i = index + 1; i < chars.size() && offsets[i] < end; ++i) {
            if (isIdeographOrKana(chars[i - 1].code) && isIdeographOrKana(chars[i].code)) {
                join[i] = true;
            }
        }
    }
    ubrk_close(words);
}

bool isCjk(const std::string& language) {
    return language.rfind("ja", 0) == 0 || language.rfind("zh", 0) == 0;
}

}  // namespace

std::string withLineBreakRules(const std::string& utf8, const std::string& language) {
    const bool korean = language.rfind("ko", 0) == 0;
    const bool cjk = isCjk(language);
    if (!korean && !cjk) {
        return utf8;
    }
    const std::vector<Char> chars = decode(utf8);
    // join[i]: no break between chars[i - 1] and chars[i].
    std::vector<bool> join(chars.size(), false);
    for (size_t i = 1; i < chars.size(); ++i) {
        const uint32_t before = chars[i - 1].code, code = chars[i].code;
        if (korean) {
            // One Hangul neighbour is enough, so a digit or Latin letter touching a syllable stays
            // with it, as in "3개". Pairs without Hangul are left to the line breaker.
            join[i] = !isSpace(before) && !isSpace(code) && (isHangul(before) || isHangul(code));
        } else {
            join[i] = neverStartsLine(code);
        }
    }
    if (cjk) {
        joinWords(chars, utf8, language, join);
        // The last two characters of each paragraph, trailing punctuation left aside, stay together.
        size_t end = chars.size();
        // Walks the paragraphs from last to first. For "あい。\nうえ", end is 6 and join[5] is set; end
        // then becomes 3, the full stop is passed over and join[1] is set. Newlines count as
        // spaces, so empty paragraphs are passed over too.
        while (end > 0) {
            size_t last = end;
            while (last > 0 &&
                   (isClosingPunctuation(chars[last - 1].code) || isSpace(chars[last - 1].code))) {
                --last;
            }
            // A paragraph of one character has a newline or nothing before it, and must not be
            // tied to that.
            if (last >= 2 && chars[last - 2].code != '\n') {
                join[last - 1] = true;
            }
            // The paragraph before this one.
            size_t newline = last;
            while (newline > 0 && chars[newline - 1].code != '\n') {
                --newline;
            }
            end = newline > 0 ? newline - 1 : 0;
        }
    }
    std::string out;
    out.reserve(utf8.size() + 16);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (join[i]) {
            out += kWordJoiner;
        }
        // Copying the source bytes instead of encoding the code again leaves malformed input as it
        // came.
        out.append(utf8, chars[i].begin, chars[i].end - chars[i].begin);
    }
    return out;
}

}  // namespace eng::text
