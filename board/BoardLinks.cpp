#include "board/BoardLinks.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace board::links {
namespace {
bool g_pictures = true;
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
// 9-slice sprites, clipping and skeletal animations join here as the engine provides them;
// until then those pictures are missing and the board plays without them.
eng::Node* makeScale9Sprite(const std::string&, const eng::Size&) {
    return nullptr;
}
void setScale9Size(eng::Node* sprite, const eng::Size& size) {
    if (sprite)
        sprite->setContentSize(size);
}
eng::Node* makeClippingPanel(const eng::Size& size) {
    eng::Node* panel = eng::Node::create();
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
void setFlippedX(eng::Node* sprite, bool flipped) {
    if (auto* s = dynamic_cast<eng::Sprite*>(sprite))
        s->setFlippedX(flipped);
}
eng::Node* makeBlastAnimation(const std::string&, std::function<void(eng::Node*)>) {
    return nullptr;
}
bool addLightSweep(eng::Node*) {
    return false;
}

void playEffect(const std::string& file) {
    record("sound", file);
}
void playComboEffect(int n) {
    record("sound", "audio/blockExplode" + std::to_string(n) + ".mp3");
}
void stopBackMusic() {
    record("music", "stop");
}
void sendEvent(const std::string& name) {
    record("event", name);
}
bool isNetworkConnected() {
    return false;
}
void doAlert(const std::string& text) {
    record("alert", text);
}
int getAdLevels() {
    return 0;
}
void startGDPR(std::function<void(bool)> callback) {
    record("event", "startGDPR");
    if (callback)
        callback(true);
}
void initAds() {
    record("event", "initAds");
}

void setRecorder(std::function<void(const std::string&, const std::string&)> recorder) {
    g_recorder = std::move(recorder);
}

}  // namespace board::links

namespace board::player {
namespace {
// Per-process values of the player data store.
int g_curScore = 0;
bool g_hasLoadVedioAds = false;

eng::UserDefault& store() {
    return eng::UserDefault::getInstance();
}
void setIntIfChanged(const char* key, int value, int fallback) {
    if (store().getIntegerForKey(key, fallback) != value)
        store().setIntegerForKey(key, value);
}
}  // namespace

int getCellVersion() {
    return 1;
}
int getCurScoreNum() {
    return g_curScore;
}
void setCurScoreNum(int score) {
    g_curScore = score;
}
int getBestScoreNum() {
    return store().getIntegerForKey("bestScoreNum", 0);
}
void setBestScoreNum(int score) {
    store().setIntegerForKey("bestScoreNum", score);
}
int getCurGameUsedTime() {
    return store().getIntegerForKey("cur_game_used_time", 0);
}
void setCurGameUsedTime(int seconds) {
    setIntIfChanged("cur_game_used_time", seconds, 0);
}
bool getIsTipsBtnOn() {
    return store().getBoolForKey("game_tips_on", true);
}
int getFixedStep() {
    return store().getIntegerForKey("fixedStep", 0);
}
void setFixedStep(int step) {
    setIntIfChanged("fixedStep", step, 0);
}
int getReviveBeforeScore() {
    return store().getIntegerForKey("revive_before_score", 0);
}
int getReviveLaterAddScore() {
    return store().getIntegerForKey("revive_later_add_score", 0);
}
void setReviveBeforeScore(int score) {
    setIntIfChanged("revive_before_score", score, 0);
}
void setReviveLaterAddScore(int score) {
    setIntIfChanged("revive_later_add_score", score, 0);
}
void setHasLoadVedioAds(bool loaded) {
    g_hasLoadVedioAds = loaded;
}
void setUseReviveTimes(int times) {
    store().setIntegerForKey("use_revive_times", times);
}
bool getIsGDPRShowed() {
    return false;
}
}  // namespace board::player
