#pragma once

#include <string>

namespace eng::text {

// The text with U+2060 WORD JOINERs where `language`'s own rules forbid a line break that the
// Unicode line-breaking algorithm (what Pango and Android's breakers follow) would allow:
//  - "ko": between the syllables of a word, so lines break only between words;
//  - "ja", "zh...": inside a word (ICU's dictionary word breaker), before small kana, the prolonged sound
//  mark and the iteration marks (they never
//    start a line), and between the last two characters of a paragraph, so no character stands
//    alone on its last line.
// Other languages come back unchanged: the algorithm already breaks them as they expect.
// The joiners are invisible, so a text that needs no break looks the same.
std::string withLineBreakRules(const std::string& utf8, const std::string& language);

}  // namespace eng::text
