/*
 * Draws one sample dialog in English, Arabic, Chinese and Russian and compares each picture with a
 * stored golden image. The fixture sets up a 720 by 1280 view, search paths, a mask frame and an
 * empty running scene. For each language the test rebuilds the language singletons, adds a new
 * dialog, runs frames until the pop-in is over and renders the scene at half size. Nearly all of
 * this state lives in process-wide singletons, so the order of set-up matters and TearDown has to
 * undo it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GoldenImage.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/LanguageId.h"
#include "ui/MultiLangLabelTTF.h"
#include "ui/MultiLanguageManager.h"
#include "ui/MySprite.h"

namespace {

constexpr eng::Color3B kTitleColour{255, 240, 185};
constexpr eng::Color3B kLinkColour{70, 197, 250};

// A terms-style dialog as the kit builds them: mask, popped-in panel, a title, a wrapped text in
// a text box, two links and a button, every text a language label.
class SampleDialog : public eng::Layer {
public:
    bool init() override {
        if (!eng::Layer::init()) {
            return false;
        }
        // This comes first because everything below is added to the returned panel. Labels and
        // button are children of the panel, not of the layer, so they grow with it during the
        // pop-in and use its coordinates.
        _panel = zek_AddDialogMaskAndPanel(this, "img/bg_dialog_large.png");
        if (!_panel) {
            return false;
        }
        const float x = _panel->getContentSize().width / 2;
        addLabel(MultiLangLabelTTF::create("terms_dialog_title", 30, kTitleColour), {x, 580});

        eng::Sprite* box = eng::Sprite::create("img/textbox.png");
        box->setPosition(x, 380);
        _panel->addChild(box);
        // The 420 by 140 box makes long translations wrap, and centring keeps short ones in the
        // middle of it.
        MultiLangLabelTTF* tips =
            MultiLangLabelTTF::create("terms_dialog_tips", 24, eng::Size(420, 140),
                                      eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        tips->setColor(kTitleColour);
        addLabel(tips, {x, 440});
        addLabel(MultiLangLabelTTF::create("terms_dialog_terms_of_use", 28, kLinkColour), {x, 330});
        addLabel(MultiLangLabelTTF::create("terms_dialog_privacy_policy", 28, kLinkColour), {x, 260});

        // The button is here only to be drawn, so its click callback does nothing.
        MySprite* accept = zek_CreateMySprite(
            "img/btn_red.png", [](MySprite*) {}, kClickEffectScale);
        accept->setPosition(x, 112);
        _panel->addChild(accept);
        zek_SwallowAllTouches(this);
        return true;
    }
    eng::Sprite* getPanel() const { return _panel; }

private:
    void addLabel(MultiLangLabelTTF* label, const eng::Vec2& at) {
        // With the anchor in the middle, the position is the label's centre, so a longer or
        // shorter translation spreads evenly to both sides.
        label->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        label->setPosition(at);
        // Order 2 keeps the text above the text box picture, which is added with the default
        // order.
        _panel->addChild(label, 2);
    }
    // A plain pointer to a child of this layer; it stays null if the panel could not be made, and
    // init then fails.
    eng::Sprite* _panel = nullptr;
};

// The game's own string files (assets/db, config) with fixture pictures, so the goldens do not
// change with the art the generator draws.
class DialogRenderTest : public ::testing::Test {
protected:
    // The old settings are saved before anything is changed, so that TearDown can restore them.
    void SetUp() override {
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        _savedPaths = eng::FileUtils::getInstance().getSearchPaths();
        _savedFrame = view().getFrameSize();
        _savedDesign = view().getDesignResolutionSize();
        // canonical resolves the ".." parts to a plain absolute path and throws if the folder does
        // not exist.
        const std::string repo = std::filesystem::canonical(GAME_TEST_DATA_DIR "/../..").string();
        eng::FileUtils::getInstance().setAssetRoot(repo);
        // These are relative to the repository root. The fixture folders stand ahead of assets, so
        // their pictures are found first, while the string files come from assets.
        eng::FileUtils::getInstance().setSearchPaths({"tests/data/ui/dialog", "tests/data/ui/kit", "assets"});
        view().setFrameSize(eng::Size(720, 1280));
        // The design size equals the frame size, so one design unit is one pixel.
        view().setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::EXACT_FIT);
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        eng::Texture2D* mask = eng::TextureCache::getInstance().addImage("mask.png");
        ASSERT_NE(mask, nullptr);
        // The kit looks the mask up by this frame name. Without it the dialog would get a plain
        // dimming layer, and the pictures would differ.
        eng::SpriteFrameCache::getInstance().addSpriteFrame(
            eng::SpriteFrame::createWithTexture(mask, eng::Rect(0, 0, 8, 8)), "mask.9.png");
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        // One frame lets the director take up the empty scene, which the test later fetches with
        // getRunningScene.
        eng::Director::getInstance().mainLoop(1.0f / 60);
    }
    void TearDown() override {
        // The scene goes first, so its nodes are gone before the language singletons and the frame
        // and texture caches they draw on.
        eng::Director::getInstance().reset();
        MultiLanguageManager::destroyInstance();
        CSingleton<CStrinCfg>::destroyInstance();
        CStrinCfg::setStringFile("config/strMap.xml");
        eng::UserDefault::destroyInstance();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
        view().setFrameSize(_savedFrame);
        view().setDesignResolutionSize(_savedDesign.width, _savedDesign.height,
                                       eng::ResolutionPolicy::EXACT_FIT);
        eng::FileUtils::getInstance().setSearchPaths(_savedPaths);
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
    }
    static eng::View& view() { return eng::Director::getInstance().getView(); }

    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    eng::Size _savedFrame, _savedDesign;
};

TEST_F(DialogRenderTest, SameDialogInFourLanguages) {
    struct Case {
        LanguageId id;
        const char* golden;
    };
    for (const Case& c : {Case{language::english, "ui/golden/dialog_english.png"},
                          Case{language::arabic, "ui/golden/dialog_arabic.png"},
                          Case{language::chinese, "ui/golden/dialog_chinese.png"},
                          Case{language::russian, "ui/golden/dialog_russian.png"}}) {
        // Both singletons are dropped and the language is stored before the manager is created
        // again. Otherwise a later round could keep the strings or the language of the round
        // before.
        MultiLanguageManager::destroyInstance();
        CSingleton<CStrinCfg>::destroyInstance();
        CStrinCfg::setStringFile("config/strMap.xml");
        eng::UserDefault::getInstance().setIntegerForKey("game_lang", c.id);
        MultiLanguageManager* manager = MultiLanguageManager::getInstance();
        manager->init("db/language_support.json");
        ASSERT_TRUE(manager->isLanguageSupport(c.id)) << c.golden;
        // The game's font file is generated (a copy of DejaVu Sans Bold); the family draws the same.
        manager->bindLanguageFont(c.id, "DejaVu Sans Bold");

        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        SampleDialog* dialog = eng::makeAutoreleased<SampleDialog>();
        ASSERT_NE(dialog, nullptr) << c.golden;
        scene->addChild(dialog, kDialogZOrder);
        // Twenty frames are about 0.33 s, and the pop-in takes 0.25 s, so the panel is at rest
        // when it is drawn.
        for (int i = 0; i < 20; ++i) {  // past the pop-in
            eng::Director::getInstance().mainLoop(1.0f / 60);
        }
        // Half the design size keeps the golden small.
        scene->setScale(0.5f);
        // At scale 0.5 the 720 by 1280 scene fills exactly 360 by 640. The scene is shared by all
        // rounds, so its scale is put back right after.
        const eng::Image image = gametest::renderToImage(*scene, 360, 640, eng::Color4B(40, 90, 120, 255));
        scene->setScale(1.0f);
        // EXPECT lets the loop go on, so one run reports every language that differs.
        EXPECT_TRUE(gametest::matchesGolden(image, c.golden));
        // Without this the next language would be drawn over this dialog.
        dialog->removeFromParent();
    }
}

}  // namespace
