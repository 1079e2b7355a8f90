#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

// Everything the board reaches outside itself goes through here: pictures, sound, analytics,
// the player data and the consent and ad bridges. One place to see the board's dependencies,
// to switch pictures off for simulations and to watch sounds and events in tests.
namespace board::links {

// --- pictures ---------------------------------------------------------------------------------
// Off: every picture maker returns null (a block is still a block without its picture).
void setPicturesEnabled(bool enabled);
bool picturesEnabled();

// A sprite from a cached frame; null when the frame is missing.
eng::Node* makeFrameSprite(const std::string& frameName);
// A sprite from an image file; null when the file is missing.
eng::Node* makeFileSprite(const std::string& file);
// A 9-slice sprite from a cached frame (or, failing that, a file) at `size`; null when missing.
eng::Node* makeScale9Sprite(const std::string& name, const eng::Size& size,
                            const eng::Rect& capInsets = eng::Rect());
void setScale9Size(eng::Node* sprite, const eng::Size& size);
// A panel of `size` that clips its children to its rectangle (a plain node without a renderer).
eng::Node* makeClippingPanel(const eng::Size& size);
// A bitmap-font label; null when the font is missing.
eng::Node* makeBitmapLabel(const std::string& font, const std::string& text, float extraKerning);
void setFlippedX(eng::Node* sprite, bool flipped);
// A skeletal animation by name playing "Animation1"; `onEnd` runs at its "end" frame event.
// Null when the animation is unknown.
eng::Node* makeBlastAnimation(const std::string& name, std::function<void(eng::Node*)> onEnd);
// The light sweep across a rainbow block's picture; false when it cannot be built.
bool addLightSweep(eng::Node* picture);

// --- sound, analytics, platform ----------------------------------------------------------------
void playEffect(const std::string& file);
void playComboEffect(int n);
void stopBackMusic();
void sendEvent(const std::string& name);
bool isNetworkConnected();
void doAlert(const std::string& text);
int getAdLevels();
void startGDPR(std::function<void(bool)> callback);
void initAds();

// Tests see every sound, event and alert: kind is "sound", "event", "alert" or "music".
void setRecorder(std::function<void(const std::string& kind, const std::string& what)> recorder);

}  // namespace board::links

// The player data the board reads and writes (the player data store's fields).
namespace board::player {
int getCellVersion();
int getCurScoreNum();
void setCurScoreNum(int score);
int getBestScoreNum();
void setBestScoreNum(int score);
int getCurGameUsedTime();
void setCurGameUsedTime(int seconds);
bool getIsTipsBtnOn();
int getFixedStep();
void setFixedStep(int step);
int getReviveBeforeScore();
int getReviveLaterAddScore();
void setReviveBeforeScore(int score);
void setReviveLaterAddScore(int score);
void setHasLoadVedioAds(bool loaded);
void setUseReviveTimes(int times);
bool getIsGDPRShowed();
}  // namespace board::player
