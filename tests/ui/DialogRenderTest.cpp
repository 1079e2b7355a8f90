#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GoldenImage.h"
#include "ui/BasicDialog.h"
#include "ui/CStrinCfg.h"
#include "ui/DeviceLocale.h"
#include "ui/LanguageId.h"
#include "ui/LanguageSprite.h"
#include "ui/MultiLangLabelTTF.h"
#include "ui/MultiLanguageManager.h"
#include "ui/MySprite.h"

namespace {

// The quit question as the kit builds dialogs: mask, popped-in panel, a worded title picture,
// a text box with a language label and two buttons; drawn over the game's real assets.
class SampleDialog : public BasicDialogLayer {
public:
    void initView() override {
        _panel = eng::Sprite::create("img/bg_dialog_small.png");
        if (!_panel) {
            return;
        }
        const eng::Size win = eng::Director::getInstance().getWinSize();
        _panel->setPosition(win.width * 0.5f, win.height * 0.54f);
        addChild(_panel, 1);
        const eng::Size panel = _panel->getContentSize();

        eng::Sprite* title = createLanguageSprite("quit/label_quit_title_");
        title->setPosition(panel.width / 2, panel.height - 88);
        _panel->addChild(title);

        eng::Sprite* box = eng::Sprite::createWithSpriteFrameName("dialog/textbox.png");
        if (box) {
            box->setPosition(panel.width / 2, panel.height - 222);
            _panel->addChild(box);
            const eng::Size boxSize = box->getContentSize();
            MultiLangLabelTTF* text = MultiLangLabelTTF::create(
                "quit_dialog_desc", 32, eng::Size(boxSize.width - 40, boxSize.height - 40),
                eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
            text->setPosition(boxSize.width / 2, boxSize.height / 2);
            box->addChild(text);
        }
        const float x[] = {panel.width / 2 - 145, panel.width / 2 + 145};
        const char* buttons[] = {"quit/btn_quit.png", "quit/btn_playon.png"};
        for (int i = 0; i < 2; ++i) {
            if (MySprite* button = zek_CreateMySprite(
                    buttons[i], [](MySprite*) {}, kClickEffectScale)) {
                button->setPosition(x[i], 100);
                _panel->addChild(button);
            }
        }
    }
};

class DialogRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string assets = GAME_BINARY_DIR "/assets";
        ASSERT_TRUE(std::filesystem::exists(assets + "/img/common_ui.plist"))
            << "the asset tree is built by the 'assets' target into " << assets;
        _savedRoot = eng::FileUtils::getInstance().getAssetRoot();
        _savedFrame = view().getFrameSize();
        _savedDesign = view().getDesignResolutionSize();
        eng::FileUtils::getInstance().setAssetRoot(assets);
        view().setFrameSize(eng::Size(720, 1280));
        view().setDesignResolutionSize(720, 1280, eng::ResolutionPolicy::EXACT_FIT);
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/common_ui.plist"));
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        eng::Director::getInstance().mainLoop(1.0f / 60);
    }
    void TearDown() override {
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
        eng::FileUtils::getInstance().setAssetRoot(_savedRoot);
    }
    static eng::View& view() { return eng::Director::getInstance().getView(); }

    std::string _savedRoot;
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
        MultiLanguageManager::destroyInstance();
        CSingleton<CStrinCfg>::destroyInstance();
        CStrinCfg::setStringFile("config/strMap.xml");
        eng::UserDefault::getInstance().setIntegerForKey("game_lang", c.id);
        MultiLanguageManager::getInstance()->init("db/language_support.json");
        ASSERT_TRUE(MultiLanguageManager::getInstance()->isLanguageSupport(c.id)) << c.golden;

        eng::Scene* scene = eng::Director::getInstance().getRunningScene();
        SampleDialog* dialog = eng::makeAutoreleased<SampleDialog>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->getPanel(), nullptr);
        scene->addChild(dialog, 101);
        for (int i = 0; i < 20; ++i) {  // past the pop-in
            eng::Director::getInstance().mainLoop(1.0f / 60);
        }
        // Half the design size keeps the golden small.
        scene->setScale(0.5f);
        const eng::Image image = gametest::renderToImage(*scene, 360, 640, eng::Color4B(40, 90, 120, 255));
        scene->setScale(1.0f);
        EXPECT_TRUE(gametest::matchesGolden(image, c.golden));
        dialog->removeFromParent();
    }
}

}  // namespace
