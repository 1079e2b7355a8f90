#pragma once

// What a build of the game is configured with, in one place: the two legal pages the settings
// and terms dialogs open, and the two leaderboards the over screen submits to.
namespace build_settings {

inline constexpr const char* kTermsOfUseUrl = "https://jewelblocks.example.com/terms.html";
inline constexpr const char* kPrivacyPolicyUrl = "https://jewelblocks.example.com/privacy.html";

// Scores up to 100000 go to the normal board, higher ones to the high board.
inline constexpr const char* kNormalLeaderboardId = "jewel_blocks_normal";
inline constexpr const char* kHighLeaderboardId = "jewel_blocks_high";

}  // namespace build_settings
