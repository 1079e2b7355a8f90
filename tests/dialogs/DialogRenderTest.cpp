#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "tests/support/GoldenImage.h"
#include "ui/MySprite.h"
#include "ui/QuitGameDialog.h"
#include "ui/RateLayer_Intercept.h"
#include "ui/RestartDialog.h"
#include "ui/SettingDialog.h"
#include "ui/TermsAcceptDialog.h"

namespace {

// The dialogs as the player sees them, drawn over a plain backdrop at half the design size.
class DialogRenderTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        useTestFont();
    }
    // The game's font file is generated (a copy of DejaVu Sans Bold); the family draws the same.
    static void useTestFont() {
        MultiLanguageManager* manager = MultiLanguageManager::getInstance();
        manager->bindLanguageFont(manager->getCurLanguageType(), "DejaVu Sans Bold");
    }
    ::testing::AssertionResult looksLike(const std::string& golden) {
        step(20);  // past the pop-in
        scene()->setScale(0.5f);
        const eng::Image image = gametest::renderToImage(*scene(), 360, 640, eng::Color4B(40, 90, 120, 255));
        scene()->setScale(1.0f);
        return gametest::matchesGolden(image, golden);
    }
};

TEST_F(DialogRenderTest, SettingsInAConsentCountryAndElsewhere) {
    for (bool consent : {true, false}) {
        start(std::string("gdpr.country=") + (consent ? "true" : "false") + "\n");
        useTestFont();
        openCentred(SettingDialog::create());
        EXPECT_TRUE(looksLike(consent ? "dialogs/settings_consent.png" : "dialogs/settings_elsewhere.png"));
    }
}

// Without the mask picture too: it is plain black, and the layer standing in for it dims the same.
TEST_F(DialogRenderTest, QuitQuestion) {
    for (bool maskPicture : {true, false}) {
        SCOPED_TRACE(maskPicture ? "with the mask picture" : "without it");
        start("");
        useTestFont();
        if (!maskPicture) {
            eng::SpriteFrameCache::getInstance().removeSpriteFrameByName("mask.9.png");
        }
        scene()->addChild(QuitGameDialog::create(), 101);
        EXPECT_TRUE(looksLike("dialogs/quit.png"));
    }
}

TEST_F(DialogRenderTest, RestartQuestion) {
    scene()->addChild(RestartDialog::create(), 101);
    EXPECT_TRUE(looksLike("dialogs/restart.png"));
}

TEST_F(DialogRenderTest, TermsNotice) {
    scene()->addChild(TermsAcceptDialog::create(), 101);
    EXPECT_TRUE(looksLike("dialogs/terms.png"));
}

TEST_F(DialogRenderTest, RatingPromptsThreeSteps) {
    RateLayer_Intercept* prompt = RateLayer_Intercept::create();
    scene()->addChild(prompt, 101);
    step(20);
    tapNode(prompt->getStar(2));
    EXPECT_TRUE(looksLike("dialogs/rate_stars.png"));
    tapNode(prompt->getRateButton());
    tapNode(prompt->getFeedbackRow(0));
    tapNode(prompt->getFeedbackRow(2));
    EXPECT_TRUE(looksLike("dialogs/rate_feedback.png"));
    tapNode(prompt->getRateButton());
    EXPECT_TRUE(looksLike("dialogs/rate_thanks.png"));
}

}  // namespace
