#pragma once

#include <cstdint>
#include <string>

// A language of the interface, as stored under "game_lang". Ids are fixed by the shipped data
// (file stems, worded images), so they are plain numbers rather than an enum class.
using LanguageId = int32_t;

namespace language {
inline constexpr LanguageId english = 0;
inline constexpr LanguageId chinese = 1;
inline constexpr LanguageId chineseTradition = 2;
inline constexpr LanguageId french = 3;
inline constexpr LanguageId italian = 4;
inline constexpr LanguageId german = 5;
inline constexpr LanguageId spanish = 6;
inline constexpr LanguageId dutch = 7;
inline constexpr LanguageId russian = 8;
inline constexpr LanguageId korean = 9;
inline constexpr LanguageId japanese = 10;
inline constexpr LanguageId hungarian = 11;
inline constexpr LanguageId portuguese = 12;
inline constexpr LanguageId arabic = 13;
inline constexpr LanguageId norwegian = 14;
inline constexpr LanguageId polish = 15;
inline constexpr LanguageId turkish = 16;
inline constexpr LanguageId ukrainian = 17;
inline constexpr LanguageId romanian = 18;
inline constexpr LanguageId bulgarian = 19;
inline constexpr LanguageId belarusian = 20;
inline constexpr LanguageId vietnamese = 21;
inline constexpr LanguageId thai = 22;
inline constexpr LanguageId indonesian = 23;
inline constexpr LanguageId farsi = 24;

// The word that names the language's files and images ("english", "chinese_tradition", ...);
// "english" for ids without files of their own and for any unknown id.
const char* fileStem(LanguageId id);
// The id a support-list "type" names; english for a name the list may not use.
LanguageId fromTypeName(const char* typeName);
// The id for the device's language and country codes (the first two characters of each; the
// language case-sensitively, the country in either case): "zh" with "hk", "mo", "sg" or "tw" is
// traditional Chinese; "id", "he" and "yi" count as "in", "iw" and "ji"; an unlisted language is
// English.
LanguageId fromDeviceCodes(const std::string& languageCode, const std::string& countryCode);
// The display-name field of MultiLanguageName for the id ("nameEN" when it has none of its own).
const char* displayNameField(LanguageId id);
// Texts in these languages run right to left.
bool isRightToLeft(LanguageId id);
}  // namespace language
