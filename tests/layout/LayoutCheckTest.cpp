// The layout check: every text-bearing screen and dialog, built in each of the sixteen
// languages, and every label and worded picture on it measured against its box, its panel and
// its neighbours. It prints the worst offender per language; the bar is none at all.
// LAYOUT_PICTURES=1 also writes each screen as drawn to <build>/layout/<language>/<screen>.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "flow/NewGameOverLayer.h"
#include "flow/NewGameTopLayer.h"
#include "flow/ResInfo.h"
#include "flow/ReviveDialog.h"
#include "flow/ShowToast.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/layout/LayoutCheck.h"
#include "tests/support/GoldenImage.h"
#include "ui/LanguageId.h"
#include "ui/MySprite.h"
#include "ui/QuitGameDialog.h"
#include "ui/RateLayer_Intercept.h"
#include "ui/RestartDialog.h"
#include "ui/SettingDialog.h"
#include "ui/TermsAcceptDialog.h"

namespace {

// One language to measure: `id` is what the game is switched to, while `stem` keys the offender
// lists, names the picture folder and labels the report line.
struct Language {
    const char* stem;
    LanguageId id;
};
const Language kLanguages[] = {
    {"english", language::english},
    {"chinese", language::chinese},
    {"chinese_tradition", language::chineseTradition},
    {"french", language::french},
    {"italian", language::italian},
    {"german", language::german},
    {"spanish", language::spanish},
    {"russian", language::russian},
    {"korean", language::korean},
    {"japanese", language::japanese},
    {"portuguese", language::portuguese},
    {"arabic", language::arabic},
    {"turkish", language::turkish},
    {"vietnamese", language::vietnamese},
    {"indonesian", language::indonesian},
    {"farsi", language::farsi},
};

// Scores of 1, 6 and 10 digits for the top bar and the over screen.
const int kScores[] = {7, 123456, 1234567890};

// Used in a fixed order: begin() starts the game and loads its art, useLanguage() picks the
// language and the list that findings go to, and only then can check() build and measure screens.
// Findings gather in `offenders` over the whole run and are judged once at the end.
class LayoutCheck : public DialogFixture {
protected:
    // Runs once per consent setting, since the setting is part of the configuration the game
    // starts with. The art is loaded here, up front, because check() builds screens directly.
    void begin(bool consentCountry) {
        start(std::string("gdpr.country=") + (consentCountry ? "true" : "false") + "\n");
        for (const ResInfo& entry : startupLoadList()) {
            if (entry.type == ResInfo::kSpriteSheet || entry.type == ResInfo::kArmature ||
                entry.type == ResInfo::kImage) {
                loadResource(entry);
            }
        }
        // Created on the first call only, so the second pass reuses the picture extents already
        // read.
        if (!pictures) {
            pictures = std::make_unique<layout::Pictures>();
        }
    }

    // Must come before check(): checkNow() files its findings and pictures under `current`.
    void useLanguage(const Language& language) {
        MultiLanguageManager::getInstance()->changeLanguage(language.id);
        current = language.stem;
    }

    // Builds a screen on an empty scene, lets its animations settle, checks it, takes it down.
    void check(const std::string& screen, const std::function<void()>& build, float settle = 0.5f) {
        // The step between the swap and build() lets the empty scene take over, so that the new
        // screen lands on it and not on the previous one.
        director().replaceScene(eng::Scene::create());
        step();
        build();
        stepSeconds(settle);
        checkNow(screen);
    }

    // Checks the running scene as it is now.
    void checkNow(const std::string& screen) {
        layout::checkScreen(screen, scene(), *pictures, offenders[current]);
        if (std::getenv("LAYOUT_PICTURES")) {
            const std::filesystem::path folder = std::filesystem::path(GAME_BINARY_DIR) / "layout" / current;
            std::filesystem::create_directories(folder);
            // Half scale fits the 720x1280 design area into the 360x640 picture. The scale is put
            // back because the same scene may be checked again, as the rating prompt is after each
            // of its steps.
            scene()->setScale(0.5f);
            eng::Image image = gametest::renderToImage(*scene(), 360, 640, eng::Color4B(40, 90, 120, 255));
            scene()->setScale(1.0f);
            // PNG stores straight alpha, so the colours are divided by alpha before saving.
            image.unpremultiplyAlpha();
            image.savePNG((folder / (screen + ".png")).string());
        }
        // Counts measurements, not scenes: the four steps of the rating prompt add four.
        ++screens;
    }

    void checkDialogs() {
        check("terms", [] { scene()->addChild(TermsAcceptDialog::create(), 101); });
        check("restart", [] { scene()->addChild(RestartDialog::create(), 101); });
        check("quit", [] { scene()->addChild(QuitGameDialog::create(), 101); });
        check(
            "revive", [this] { openCentred(ReviveDialog::create()); }, 1.0f);
        for (const char* key : {"ads_loading_tip", "ads_no_fill_tip", "ads_no_net_tip"}) {
            check(std::string("toast_") + key, [key] { showToast(getLocalString(key), nullptr); });
        }
        // Set by the build callback below and used by the steps after it. The prompt lives in the
        // running scene, so no check() may come between these steps: it would replace the scene
        // under the pointer.
        RateLayer_Intercept* prompt = nullptr;
        check("rate_stars", [&] {
            prompt = RateLayer_Intercept::create();
            scene()->addChild(prompt, 101);
        });
        // The steps go on from the stars on the same prompt.
        auto onPrompt = [&](const std::string& screen, const std::function<void()>& act) {
            act();
            checkNow(screen);
        };
        onPrompt("rate_stars_chosen", [&] {
            step(20);
            tapNode(prompt->getStar(2));
        });
        // The rate button is tapped twice over these steps: here to bring up the feedback rows,
        // one of which is then chosen, and next to reach the thanks.
        onPrompt("rate_feedback", [&] {
            tapNode(prompt->getRateButton());
            tapNode(prompt->getFeedbackRow(0));
        });
        onPrompt("rate_thanks", [&] { tapNode(prompt->getRateButton()); });
        for (int score : kScores) {
            // The inner to_string gives the score's text and its size the digit count: 123456
            // becomes "6", hence "top_bar_6_digits".
            const std::string digits = std::to_string(std::to_string(score).size());
            check("top_bar_" + digits + "_digits", [score] {
                GameData::getInstance()->setBestScoreNum(score);
                GameData::getInstance()->setCurScoreNum(score);
                NewGameTopLayer* bar = NewGameTopLayer::create(eng::Size(664, 130));
                // 664 wide at x = 28 leaves 28 units on either side of 720; y is 1280 - 130 - 20 =
                // 1130.
                bar->setPosition(28, 1280 - 130 - 20);
                scene()->addChild(bar);
            });
            check(
                "over_" + digits + "_digits",
                [score] {
                    GameData::getInstance()->setBestScoreNum(score);
                    GameData::getInstance()->setCurScoreNum(score);
                    // This screen is a scene of its own, so it replaces the empty one instead of
                    // being added to it. The step makes it the running scene before the three
                    // seconds of settling begin.
                    director().replaceScene(NewGameOverLayer::createScene(false));
                    step();
                },
                3.0f);
        }
    }

    std::unique_ptr<layout::Pictures> pictures;
    std::string current;
    std::map<std::string, std::vector<layout::Offender>> offenders;
    int screens = 0;
};

// The first pass measures everything with consent on; the second repeats only the settings dialog,
// under another name so that its pictures do not overwrite the first ones. That makes 18 + 1
// measurements per language, 304 in all.
TEST_F(LayoutCheck, EveryTextFitsItsPlaceInEveryLanguage) {
    const auto started = std::chrono::steady_clock::now();
    for (bool consent : {true, false}) {
        begin(consent);
        for (const Language& language : kLanguages) {
            useLanguage(language);
            check(consent ? "settings_consent" : "settings_elsewhere",
                  [this] { openCentred(SettingDialog::create()); });
            if (consent) {
                checkDialogs();
            }
        }
    }
    // check() clears a screen only when the next one is built, so the last one is taken down here.
    director().replaceScene(eng::Scene::create());
    step();

    size_t total = 0;
    for (const Language& language : kLanguages) {
        const std::vector<layout::Offender>& list = offenders[language.stem];
        total += list.size();
        const layout::Offender* worst = nullptr;
        for (const layout::Offender& o : list) {
            // A strict comparison, so the first of equally bad offenders is the one reported.
            if (!worst || o.by > worst->by) {
                worst = &o;
            }
        }
        if (worst) {
            // The column is 17 wide to fit the longest stem, "chinese_tradition".
            std::printf("layout %-17s %3zu offenders; worst: %s: %s %s by %.0f\n", language.stem, list.size(),
                        worst->screen.c_str(), worst->item.c_str(), worst->what.c_str(), worst->by);
        } else {
            std::printf("layout %-17s   0 offenders\n", language.stem);
        }
    }
    if (std::getenv("LAYOUT_ALL")) {
        for (const Language& language : kLanguages) {
            for (const layout::Offender& o : offenders[language.stem]) {
                std::printf("  %s %s: %s %s by %.1f\n", language.stem, o.screen.c_str(), o.item.c_str(),
                            o.what.c_str(), o.by);
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("layout: %d screens in 16 languages checked in %.1f s\n", screens, seconds);
    // Judged after the printing, so a failing run still shows its report.
    EXPECT_EQ(total, 0u) << "texts that do not fit their place (LAYOUT_ALL=1 lists every one)";
}

}  // namespace
