#pragma once

// The worded pictures: each prefix, the "pic_" key whose text it shows, its atlas, its place
// and its look. The generator draws one per language; the words sheet shows them in place.
#include "tools/assetgen/Places.h"

namespace assetgen {

enum class Look { Title, BigTitle, OnRed, OnGreen, Disabled, Score, Best };

struct WordedPicture {
    const char* prefix;
    const char* key;  // the "pic_" key of the string tables
    const char* atlas;
    places::Place place;  // fitted into its free width
    Look look;
};

inline const WordedPicture kPictures[] = {
    {"setting/setting_lan/setting_title_", "pic_setting_title", "plist/setting_lan.plist",
     places::kSettingTitle, Look::Title},
    {"setting/setting_lan/setting_replay_", "pic_setting_replay", "plist/setting_lan.plist",
     places::kSettingButtonWords, Look::OnRed},
    {"setting/setting_lan/setting_continue_", "pic_setting_continue", "plist/setting_lan.plist",
     places::kSettingButtonWords, Look::OnGreen},
    {"quit/label_quit_title_", "pic_quit_title", "img/common_ui.plist", places::kQuestionTitle, Look::Title},
    {"tips/label_tips_title_", "pic_tips_title", "img/common_ui.plist", places::kQuestionTitle, Look::Title},
    {"dialog/love_game_", "pic_love_game", "img/common_ui.plist", places::kTextBoxWords, Look::Title},
    {"dialog/write_reviews_", "pic_write_reviews", "img/common_ui.plist", places::kReviewButtonWords,
     Look::OnGreen},
    {"rate_intercept/label_rate_title_", "pic_rate_title", "img/new_ui.plist", places::kRateTitle,
     Look::Title},
    {"rate_intercept/label_btn_disable_rate_", "pic_btn_rate", "img/new_ui.plist", places::kDialogButtonWords,
     Look::Disabled},
    {"rate_intercept/label_btn_rate_", "pic_btn_rate", "img/new_ui.plist", places::kDialogButtonWords,
     Look::OnRed},
    {"rate_intercept/label_review_title_", "pic_review_title", "img/new_ui.plist", places::kRateTitle,
     Look::Title},
    {"rate_intercept/label_btn_close_", "pic_btn_close", "img/new_ui.plist", places::kDialogButtonWords,
     Look::OnRed},
    {"relive/lan/continue_", "pic_continue", "img/new_ui.plist", places::kReviveTitle, Look::Title},
    {"over/title_", "pic_over_title", "img/new_ui.plist", places::kOverTitle, Look::BigTitle},
    {"over/score_", "pic_over_score", "img/new_ui.plist", places::kOverHeading, Look::Score},
    {"over/best_", "pic_over_best", "img/new_ui.plist", places::kOverHeading, Look::Best},
};

}  // namespace assetgen
