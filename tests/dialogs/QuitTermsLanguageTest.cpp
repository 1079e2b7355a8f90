/*
 * Opens the quit, restart, rating and terms dialogs and the language picker on the fixture's
 * scene, taps them, and reads back what the tap left behind: events, host calls, stored settings
 * and whether the node still has a parent. Most tests run in the same order: create, add to the
 * scene, step so the layout settles, then tap. The table-driven tests call start() for each row,
 * because they change state shared through singletons, such as the sprite frame cache or the
 * consent flag. Where a tap removes the node under test, the test holds its own reference so the
 * node can still be examined.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "flow/BuildSettings.h"
#include "flow/SceneManager.h"
#include "platform/DeviceCountry.h"
#include "ui/LanguageSettingLayer.h"
#include "ui/MySprite.h"
#include "ui/QuitGameDialog.h"
#include "ui/RateLayer_Intercept.h"
#include "ui/RestartDialog.h"
#include "ui/TermsAcceptDialog.h"

namespace {

using javaclass::kFunctionLibrary;

// Gives nullptr for a null parent, for a name that isn't among the direct children, and for a
// child of another type, since dynamic_cast passes a null pointer through.
MySprite* childButton(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<MySprite*>(parent->getChildByName(name)) : nullptr;
}

class QuitDialogTest : public DialogFixture {};

TEST_F(QuitDialogTest, QuitSendsItsEventThenEndsTheApplication) {
    QuitGameDialog* dialog = QuitGameDialog::create();
    scene()->addChild(dialog, 101);
    step();
    ASSERT_NE(dialog->getPanel(), nullptr);
    // The event must already be out when the end is asked for.
    bool endedBeforeEvent = true;
    // The handler samples the end request at the moment the event arrives. The flag starts out
    // true, so the test also fails if the event is never sent at all.
    host->registerMethod(kFunctionLibrary, "doEventByName", "(Ljava/lang/String;)V",
                         [&](const eng::jni::JavaArgs&) {
                             endedBeforeEvent = director().isEndRequested();
                             return eng::jni::JavaResult{};
                         });
    tapNode(childButton(dialog->getPanel(), "quit/btn_quit.png"));
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_FALSE(endedBeforeEvent);
}

TEST_F(QuitDialogTest, PlayOnClosesThenSendsItsEvent) {
    QuitGameDialog* dialog = QuitGameDialog::create();
    // Closing takes the dialog off the scene, which drops the scene's reference. This extra one
    // keeps getParent() readable afterwards, and the release() at the end balances it.
    dialog->retain();
    scene()->addChild(dialog, 101);
    step();
    tapNode(childButton(dialog->getPanel(), "quit/btn_playon.png"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"quit_playon"}));
    EXPECT_FALSE(director().isEndRequested());
    dialog->release();
}

// Without the dimming picture the questions still open, dimmed by a plain layer, and close
// from their own buttons: a missing picture never ends the game.
class MissingMaskTest : public DialogFixture {};

TEST_F(MissingMaskTest, QuestionsStillOpenAndClose) {
    struct Case {
        const char* name;
        eng::Layer* (*make)();
        uint8_t dim;
        const char* close;
        const char* event;
    } cases[] = {
        {"quit", []() -> eng::Layer* { return QuitGameDialog::create(); }, 150, "quit/btn_playon.png",
         "quit_playon"},
        {"restart", []() -> eng::Layer* { return RestartDialog::create(); }, 150, "quit/btn_playon.png",
         "restart_playon"},
        {"rating", []() -> eng::Layer* { return RateLayer_Intercept::create(); }, 200, "dialog/close.png",
         "rate_ignore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("");
        // The frame has to be gone before make() builds the dialog, and it is taken out again in
        // each round because start() comes first.
        eng::SpriteFrameCache::getInstance().removeSpriteFrameByName("mask.9.png");
        eng::Layer* dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        dialog->retain();
        scene()->addChild(dialog, 101);
        step(20);
        EXPECT_FALSE(director().isEndRequested());
        // Exactly one message per round: a second lookup of the picture within one dialog would
        // fail here, and so would messages left over from the round before.
        EXPECT_EQ(countLogs("no sprite frame \"mask.9.png\"; a plain dim layer stands in"), 1u);

        eng::LayerColor* dim = nullptr;  // the rating prompt's own background layer is clear
        // Layers with zero opacity are passed over, so a clear background layer can't be mistaken
        // for the dimming one. If several visible ones existed, the last would be kept.
        for (eng::Node* child : dialog->getChildren()) {
            auto* layer = dynamic_cast<eng::LayerColor*>(child);
            dim = layer && layer->getOpacity() > 0 ? layer : dim;
        }
        ASSERT_NE(dim, nullptr);
        // A z order of -1 draws the layer beneath the dialog's children at 0 and above, so it
        // darkens the game and not the panel.
        EXPECT_EQ(dim->getLocalZOrder(), -1);
        EXPECT_EQ(dim->getOpacity(), c.dim);
        EXPECT_EQ(dim->getColor(), (eng::Color3B{0, 0, 0}));
        EXPECT_EQ(dim->getBoundingBox(), eng::Rect(eng::Vec2::ZERO, director().getWinSize()));

        eng::Node* panel = nullptr;
        // The three dialogs are handled here only as plain layers, so the panel is recognised as
        // the child that directly holds the close button.
        for (eng::Node* child : dialog->getChildren()) {
            panel = child->getChildByName(c.close) ? child : panel;
        }
        ASSERT_NE(panel, nullptr) << "no " << c.close;
        tapNode(panel->getChildByName(c.close));
        EXPECT_EQ(dialog->getParent(), nullptr);
        // Stops the test before back() is called on an empty vector, which would be undefined.
        // Only the last event is compared, so events sent while opening don't matter.
        ASSERT_FALSE(events().empty());
        EXPECT_EQ(events().back(), c.event);
        EXPECT_FALSE(director().isEndRequested());
        dialog->release();
    }
}

class TermsDialogTest : public DialogFixture {};

TEST_F(TermsDialogTest, ShownOnlyInConsentCountriesUntilAccepted) {
    struct Case {
        const char* country;
        bool accepted;
        bool shown;
    } cases[] = {{"de", false, true}, {"de", true, false}, {"us", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        start(std::string("country=") + c.country + "\n");
        // The acceptance is made before init() runs again, so the second row checks that the
        // answer survives a fresh initialisation.
        if (c.accepted) {
            GDPRChecker::getInstance()->accept();
        }
        GDPRChecker::getInstance()->init();
        EXPECT_EQ(TermsAcceptDialog::isNeedShow(), c.shown) << c.country << " accepted=" << c.accepted;
        // Undoes the acceptance before the next row. If it carried over, the "us" row would expect
        // false and get it whatever the country check did.
        eng::UserDefault::getInstance().setBoolForKey("gdpr_accept", false);
        GDPRChecker::getInstance()->init();
    }
}

TEST_F(TermsDialogTest, AcceptHandsTheDialogToItsActionAndStays) {
    TermsAcceptDialog* dialog = TermsAcceptDialog::create();
    scene()->addChild(dialog, 101);
    step();
    TermsAcceptDialog* accepted = nullptr;
    dialog->setOnAcceptCallback([&](TermsAcceptDialog* d) { accepted = d; });
    // The tap height is 1280 * 0.54 = 691.2 for the panel's centre, less 340 for its bottom edge
    // at 351.2, plus 112 up to the button: 463.2. A change to the panel's height or position has
    // to be followed here and in the links test.
    tapAt(eng::Vec2(360, 1280 * 0.54f - 340 + 112));
    EXPECT_EQ(accepted, dialog);
    EXPECT_NE(dialog->getParent(), nullptr) << "the opener removes it";

    dialog->setOnAcceptCallback(nullptr);
    tapAt(eng::Vec2(360, 1280 * 0.54f - 340 + 112));  // nothing happens, nothing breaks
    EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(TermsDialogTest, LinksOpenTheSamePagesAsTheSettings) {
    TermsAcceptDialog* dialog = TermsAcceptDialog::create();
    scene()->addChild(dialog, 101);
    step();
    const float bottom = 1280 * 0.54f - 340;
    // With the bottom edge at 351.2 the terms link is tapped at 701.2 and the privacy link below
    // it at 631.2. Each tap is checked before the next, as only the latest openWebUrl argument is
    // read.
    tapAt(eng::Vec2(360, bottom + 350));
    EXPECT_EQ(lastStringArg(kFunctionLibrary, "openWebUrl"), build_settings::kTermsOfUseUrl);
    tapAt(eng::Vec2(360, bottom + 280));
    EXPECT_EQ(lastStringArg(kFunctionLibrary, "openWebUrl"), build_settings::kPrivacyPolicyUrl);
    EXPECT_TRUE(effectsPlayed().empty());
}

class LanguagePickerTest : public DialogFixture {};

TEST_F(LanguagePickerTest, OneItemPerOfferedLanguageAndEachChoiceSwitches) {
    LanguageSettingLayer* picker = LanguageSettingLayer::create();
    scene()->addChild(picker);
    step();
    eng::Menu* menu = nullptr;
    // Keeps the first menu found among the picker's children.
    for (eng::Node* child : picker->getChildren()) {
        menu = menu ? menu : dynamic_cast<eng::Menu*>(child);
    }
    ASSERT_NE(menu, nullptr);
    MultiLanguageManager* languages = MultiLanguageManager::getInstance();
    // The first check ties the items to the manager's own count. The fixed 16 below catches both
    // shrinking together, so adding a language means changing that number.
    ASSERT_EQ(menu->getChildrenCount(), static_cast<size_t>(languages->getSupportLanguageCount()));
    EXPECT_EQ(menu->getChildrenCount(), 16u);

    // Each item is looked up by its language value as the tag, so the test doesn't depend on the
    // order in which the items are laid out.
    auto* german = dynamic_cast<eng::MenuItem*>(menu->getChildByTag(language::german));
    ASSERT_NE(german, nullptr);
    tapNode(german);
    EXPECT_EQ(languages->getCurLanguageType(), language::german);
    // The choice must reach storage as well as the running manager. The default of -1 makes a
    // value that was never written show up as a mismatch.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("game_lang", -1), language::german);
}

// With the manager destroyed, the picker meets one whose language list hasn't been loaded, and has
// to build without failing. Items are summed over every menu child, so having no menu at all also
// counts as zero.
TEST_F(LanguagePickerTest, BuiltBeforeTheListIsReadShowsNoItems) {
    MultiLanguageManager::destroyInstance();
    LanguageSettingLayer* picker = LanguageSettingLayer::create();
    size_t items = 0;
    for (eng::Node* child : picker->getChildren()) {
        if (auto* menu = dynamic_cast<eng::Menu*>(child)) {
            items += menu->getChildrenCount();
        }
    }
    EXPECT_EQ(items, 0u);
}

TEST_F(LanguagePickerTest, CloseRemovesThePicker) {
    LanguageSettingLayer* picker = LanguageSettingLayer::create();
    picker->retain();
    scene()->addChild(picker);
    step();
    // Here the close button is a direct child of the picker, with no panel in between.
    tapNode(childButton(picker, "dialog/close.png"));
    EXPECT_EQ(picker->getParent(), nullptr);
    picker->release();
}

// The scene table must give the layer its own table name as node name, as that is how it is found
// here. The cast then confirms that the right class was built.
TEST_F(LanguagePickerTest, TheSceneTableBuildsThePickerByName) {
    eng::Scene* built = SceneManager::getInstance()->createScene("LanguageSettingLayer");
    ASSERT_NE(built, nullptr);
    EXPECT_NE(dynamic_cast<LanguageSettingLayer*>(built->getChildByName("LanguageSettingLayer")), nullptr);
}

}  // namespace
