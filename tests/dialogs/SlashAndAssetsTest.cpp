/*
 * Checks the light that sweeps across a button, and that the pictures the dialogs name are in the
 * asset manifest. The sweep tests build the clipped node with createSlashOnNode() and follow its
 * child through a pass by opacity and position, or read the sizes and offsets given to the
 * stencil. The manifest test needs no fixture: it collects the shipped names into one set, then
 * looks up fixed names, numbered star pictures and one worded picture per language.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>

#include "DialogFixture.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "ui/SlashOnNode.h"

namespace {

class SlashTest : public DialogFixture {};

TEST_F(SlashTest, SweepCrossesTheNodeAndComesBack) {
    eng::Sprite* button = eng::Sprite::createWithSpriteFrameName("over/play_btn.png");
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    // The button's own picture serves as the stencil, so the light shows only within the button's
    // outline.
    eng::ClippingNode* clip =
        createSlashOnNode(button, "over/play_btn.png", "flash.png", 0.6f, 0.01f, true, 2.0f, 0.01f);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    eng::Node* sweep = clip->getChildren().at(0);
    const eng::Size size = button->getContentSize();
    // Scale times unscaled height is the height on screen, which must equal the button's whatever
    // the size of the flash picture.
    EXPECT_FLOAT_EQ(sweep->getScaleY() * sweep->getContentSize().height, size.height)
        << "sized to the node's height";
    EXPECT_EQ(sweep->getOpacity(), 0);
    // The step counts add up: the checks stand at 18, 48 and 168 steps after the start, and a
    // change to the timings passed above moves the moments they are meant to hit.
    step(18);  // start delay, fade in, half of the pass
    EXPECT_GT(sweep->getOpacity(), 200);
    EXPECT_GT(sweep->getPosition().x, size.width * 0.3f);
    step(30);  // the pass is over: faded out at the far side
    EXPECT_EQ(sweep->getOpacity(), 0);
    // An x beyond the width means the light has left the button on the right, not just faded out
    // on the way.
    EXPECT_GT(sweep->getPosition().x, size.width);
    step(120);  // the pause, then it starts again from the left
    EXPECT_LT(sweep->getPosition().x, size.width * 0.5f);
}

TEST_F(SlashTest, SizedStencilSitsAboveTheCentre) {
    eng::Sprite* button = eng::Sprite::createWithSpriteFrameName("relive/btn_video.png");
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    // The last four arguments give the stencil a size of its own, 330 by 132, widen the light by
    // 1.5 and lift the stencil by 45 from the middle of the button's height.
    eng::ClippingNode* clip = createSlashOnNode(button, "over/play_btn.png", "flash.png", 0.6f, 0.01f, true,
                                                2.0f, 1.0f, true, eng::Size(330, 132), 1.5f, 45);
    ASSERT_NE(clip, nullptr);
    eng::Node* stencil = clip->getStencil();
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getContentSize(), eng::Size(330, 132));
    EXPECT_FLOAT_EQ(stencil->getPosition().y, button->getContentSize().height / 2 + 45);
    EXPECT_FLOAT_EQ(clip->getChildren().at(0)->getScaleX(), 1.5f);
    // Without a node there is nothing to build on, so the result is null and callers have to allow
    // for that.
    EXPECT_EQ(createSlashOnNode(nullptr, "a", "b", 1, 1, false, 0, 0), nullptr);
}

// Every picture these dialogs name is shipped.
TEST(DialogAssets, EveryNameIsInTheManifest) {
    // The path is joined from string literals, so GAME_TEST_DATA_DIR has to be one too. If the
    // file cannot be opened the text stays empty, and empty text is a parse error, so the
    // assertion below reports it.
    std::ifstream in(GAME_TEST_DATA_DIR "/../../assets/manifest.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_FALSE(doc.HasParseError());
    // Loose files and atlas frames share one set: a picture counts as shipped in whichever of the
    // two it comes.
    std::set<std::string> names;
    for (const auto& file : doc["files"].GetArray()) {
        names.insert(file.GetString());
    }
    // Each member is an atlas with an array of frame names; the atlas's own name is not collected
    // here.
    for (auto atlas = doc["atlases"].MemberBegin(); atlas != doc["atlases"].MemberEnd(); ++atlas) {
        for (const auto& frame : atlas->value.GetArray()) {
            names.insert(frame.GetString());
        }
    }
    std::vector<std::string> languages;
    for (const auto& language : doc["languages"].GetArray()) {
        languages.push_back(language.GetString());
    }
    // Guards the last loop, which would pass without checking anything if the list of languages
    // were empty.
    ASSERT_EQ(languages.size(), 16u);

    std::vector<std::string> plain = {"mask.9.png",
                                      "img/bg_revive.png",
                                      "img/bg_dialog.png",
                                      "img/bg_dialog_small.png",
                                      "flash.png",
                                      "over/play_btn.png",
                                      "relive/gem_btn_close.png",
                                      "dialog/textbox.png",
                                      "dialog/close.png",
                                      "dialog/btn_red.png",
                                      "dialog/btn_bottom_grey.png",
                                      "dialog/rate_five.png",
                                      "dialog/split.png",
                                      "dialog/write_reviews.png",
                                      "quit/btn_quit.png",
                                      "quit/btn_quit2.png",
                                      "quit/btn_playon.png",
                                      "quit/btn_playon2.png",
                                      "setting/setting_btn_red.png",
                                      "setting/setting_btn_green.png",
                                      "setting/setting_replay_sign.png",
                                      "setting/setting_continue_sign.png",
                                      "setting/setting_btn_bg.png",
                                      "setting/setting_soundon_sign.png",
                                      "setting/setting_soundoff_sign.png",
                                      "setting/setting_tips_on.png",
                                      "setting/setting_tips_off.png",
                                      "setting/setting_share_sign.png",
                                      "setting/setting_cmp.png",
                                      "setting/setting_line.png",
                                      "setting/setting_book.png",
                                      "terms_accept/label_line.png",
                                      "terms_accept/book.png",
                                      "terms_accept/accept.png",
                                      "rate_intercept/rate_txt_bg.png",
                                      "rate_intercept/checkbox_no.png",
                                      "rate_intercept/checkbox_yes.png",
                                      "audio/click.mp3"};
    // Adds ten names, from star_0_0 to star_4_1: five stars, each in two states.
    for (int star = 0; star < 5; ++star) {
        for (int lit = 0; lit < 2; ++lit) {
            plain.push_back("rate_intercept/star_" + std::to_string(star) + "_" + std::to_string(lit) +
                            ".png");
        }
    }
    for (const std::string& name : plain) {
        // EXPECT rather than ASSERT, so one run lists all the missing names.
        EXPECT_TRUE(names.count(name)) << name;
    }
    // Worded pictures, one per language.
    for (const char* prefix :
         {"setting/setting_lan/setting_title_", "setting/setting_lan/setting_replay_",
          "setting/setting_lan/setting_continue_", "tips/label_tips_title_", "quit/label_quit_title_",
          "rate_intercept/label_rate_title_", "rate_intercept/label_review_title_",
          "rate_intercept/label_btn_disable_rate_", "rate_intercept/label_btn_rate_",
          "rate_intercept/label_btn_close_", "dialog/love_game_", "dialog/write_reviews_"}) {
        // Twelve prefixes by sixteen languages make 192 names, so a new language needs a picture
        // for each prefix.
        for (const std::string& language : languages) {
            EXPECT_TRUE(names.count(prefix + language + ".png")) << prefix << language;
        }
    }
}

}  // namespace
