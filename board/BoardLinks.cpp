/*
 * Turns the board's requests into calls on the engine, the audio, the platform services and the
 * player data. Most picture makers test one shared flag, then look for the asset, and hand back a
 * node with no parent or null, so callers must check before using it. Sounds, music stops, events
 * and alerts go first to an optional recorder and then on to the real service; the network,
 * consent and ad calls skip the recorder. The player functions keep no state here and read or
 * write the game data on each call.
 */
#include "board/BoardLinks.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "flow/GameData.h"
#include "platform/AdManager.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GDPRSdk.h"
#include "ui/Audio.h"

namespace board::links {
namespace {
// Shared by the whole process, so switching it affects later pictures on any board; nodes already
// built stay as they are.
bool g_pictures = true;
// Empty until a recorder is set, and an empty one means nothing is recorded.
std::function<void(const std::string&, const std::string&)> g_recorder;

void record(const char* kind, const std::string& what) {
    if (g_recorder)
        g_recorder(kind, what);
}
}  // namespace

void setPicturesEnabled(bool enabled) {
    g_pictures = enabled;
}
bool picturesEnabled() {
    return g_pictures;
}

// The cache is asked before the sprite is built, so a missing frame ends as null here and never
// reaches the sprite factory.
eng::Node* makeFrameSprite(const std::string& frameName) {
    if (!g_pictures || !eng::SpriteFrameCache::getInstance().hasSpriteFrame(frameName))
        return nullptr;
    return eng::Sprite::createWithSpriteFrameName(frameName);
}
eng::Node* makeFileSprite(const std::string& file) {
    if (!g_pictures || !eng::FileUtils::getInstance().isFileExist(file))
        return nullptr;
    return eng::Sprite::create(file);
}
// The frame cache wins over a file of the same name. When neither has it, the pointer stays null
// and the size step is skipped.
eng::Node* makeScale9Sprite(const std::string& name, const eng::Size& size, const eng::Rect& capInsets) {
    if (!g_pictures)
        return nullptr;
    eng::Scale9Sprite* sprite = nullptr;
    if (eng::SpriteFrameCache::getInstance().hasSpriteFrame(name))
        sprite = eng::Scale9Sprite::createWithSpriteFrameName(name, capInsets);
    else if (eng::FileUtils::getInstance().isFileExist(name))
        sprite = eng::Scale9Sprite::create(name, capInsets);
    if (sprite)
        sprite->setPreferredSize(size);
    return sprite;
}
void setScale9Size(eng::Node* sprite, const eng::Size& size) {
    if (sprite)
        sprite->setContentSize(size);
}
// Ignores the picture flag: the panel holds other nodes, so it has to exist in a simulation
// without pictures too.
eng::Node* makeClippingPanel(const eng::Size& size) {
    eng::Node* panel = eng::ClippingRectangleNode::create();
    panel->setContentSize(size);
    return panel;
}
eng::Node* makeBitmapLabel(const std::string& font, const std::string& text, float extraKerning) {
    if (!g_pictures)
        return nullptr;
    eng::Label* label = eng::Label::createWithBMFont(font, text);
    if (label)
        label->setAdditionalKerning(extraKerning);
    return label;
}
// The cast yields null for a null pointer and for a node that is not a plain sprite, and the call
// then does nothing. Callers can therefore pass on a maker's result unchecked.
void setFlippedX(eng::Node* sprite, bool flipped) {
    if (auto* s = dynamic_cast<eng::Sprite*>(sprite))
        s->setFlippedX(flipped);
}
// The callback keeps its own copy of `onEnd`, so the caller's function may go out of scope. When
// null is returned `onEnd` never runs, so nothing the rules depend on should wait for it.
eng::Node* makeBlastAnimation(const std::string& name, std::function<void(eng::Node*)> onEnd) {
    if (!g_pictures)
        return nullptr;
    eng::Armature* armature = eng::Armature::create(name);
    if (!armature)
        return nullptr;
    armature->setFrameEventCallback([onEnd](eng::Armature* self, const std::string& event, int) {
        if (event == "end" && onEnd)
            onEnd(self);
    });
    // Started only after the callback is in place, so no frame event can pass unheard.
    armature->play("Animation1");
    return armature;
}
// Hides a moving flash behind a stencil cut from the picture's own frame, so the light shows on
// the jewels and not on the whole rectangle. Every check that can fail comes before anything is
// attached, so false means the picture was left unchanged.
bool addLightSweep(eng::Node* picture) {
    auto* sprite = dynamic_cast<eng::Sprite*>(picture);
    if (!g_pictures || !sprite || !sprite->getSpriteFrame())
        return false;
    // A loose file is tried first, then a cached frame of the same name.
    eng::Node* flash = makeFileSprite("flash.png");
    if (!flash)
        flash = makeFrameSprite("flash.png");
    if (!flash)
        return false;
    const eng::Size size = picture->getContentSize();
    eng::Sprite* stencil = eng::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    stencil->setPosition(size.width / 2, size.height / 2);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setContentSize(size);
    // This is the unscaled width, read before the scale below is set; it is the extra distance the
    // flash travels past the right edge.
    const float flashWidth = flash->getContentSize().width;
    const float flashHeight = flash->getContentSize().height;
    flash->setPosition(0, size.height / 2);
    // Fits the flash to the picture's height and avoids a division by zero. A 78-pixel picture
    // with a 39-pixel flash gives a scale of 2.
    if (flashHeight > 0)
        flash->setScale(size.height / flashHeight);
    flash->setOpacity(0);
    // The steps add up to 0.36 s: 0.01 + 0.01 + 0.02 + 0.2 + 0.02 + 0.1.
    flash->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.01f), eng::MoveTo::create(0.01f, eng::Vec2(0, size.height / 2)),
        eng::FadeIn::create(0.02f),
        eng::MoveTo::create(0.2f, eng::Vec2(size.width + flashWidth, size.height / 2)),
        eng::FadeOut::create(0.02f), eng::DelayTime::create(0.1f)));
    clip->addChild(flash);
    // The clip removes itself at 0.46 s, after the 0.36 s sweep has ended, and takes the flash
    // with it. If the sweep gets longer, this delay must grow too.
    clip->runAction(eng::Sequence::create(eng::DelayTime::create(0.46f), eng::RemoveSelf::create()));
    picture->addChild(clip);
    return true;
}

void playEffect(const std::string& file) {
    record("sound", file);
    Audio::getInstance()->playEffect(file);
}
// The file name is built here for the recorder alone; the audio side gets just the number. For n =
// 3 the recorder sees "audio/blockExplode3.mp3".
void playComboEffect(int n) {
    record("sound", "audio/blockExplode" + std::to_string(n) + ".mp3");
    Audio::getInstance()->playComboEffect(n);
}
void stopBackMusic() {
    record("music", "stop");
    Audio::getInstance()->stopBackMusic();
}
void sendEvent(const std::string& name) {
    record("event", name);
    CPlatformDelegate::getInstance()->doEventByName(name);
}
bool isNetworkConnected() {
    return CPlatformDelegate::getInstance()->isNetworkConnected();
}
void doAlert(const std::string& text) {
    record("alert", text);
    CPlatformDelegate::getInstance()->doAlert(text);
}
int getAdLevels() {
    return GDPRSdk::getInstance()->getAdLevels();
}
void startGDPR(std::function<void(bool)> callback) {
    GDPRSdk::getInstance()->startGDPR(std::move(callback));
}
void initAds() {
    AdManager::getInstance()->initAds();
}

// Replaces the earlier recorder; passing an empty function stops recording.
void setRecorder(std::function<void(const std::string&, const std::string&)> recorder) {
    g_recorder = std::move(recorder);
}

}  // namespace board::links

namespace board::player {
namespace {
// The player functions below all go through this reference, so the game data instance must be
// available when they are called.
GameData& game() {
    return *GameData::getInstance();
}
}  // namespace

int getCellVersion() {
    return game().getCellVersion();
}
int getCurScoreNum() {
    return game().getCurScoreNum();
}
void setCurScoreNum(int score) {
    game().setCurScoreNum(score);
}
int getBestScoreNum() {
    return game().getBestScoreNum();
}
void setBestScoreNum(int score) {
    game().setBestScoreNum(score);
}
int getCurGameUsedTime() {
    return game().getCurGameUsedTime();
}
void setCurGameUsedTime(int seconds) {
    game().setCurGameUsedTime(seconds);
}
bool getIsTipsBtnOn() {
    return game().getIsTipsBtnOn();
}
int getFixedStep() {
    return game().getFixedStep();
}
void setFixedStep(int step) {
    game().setFixedStep(step);
}
int getReviveBeforeScore() {
    return game().getReviveBeforeScore();
}
int getReviveLaterAddScore() {
    return game().getReviveLaterAddScore();
}
void setReviveBeforeScore(int score) {
    game().setReviveBeforeScore(score);
}
void setReviveLaterAddScore(int score) {
    game().setReviveLaterAddScore(score);
}
void setHasLoadVedioAds(bool loaded) {
    game().setHasLoadVedioAds(loaded);
}
void setUseReviveTimes(int times) {
    game().setUseReviveTimes(times);
}
bool getIsGDPRShowed() {
    return game().getIsGDPRShowed();
}
}  // namespace board::player
