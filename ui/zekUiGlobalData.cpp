/*
 * Keeps shared defaults for labels and sounds, with short functions that use them. The instance is
 * built on first use, by a label or play call for example, and its constructor also sets the
 * engine's volumes. A volume set before that moment is therefore replaced by 0 or 1. The volume
 * functions go straight to the audio engine and the settings.
 */
#include "ui/zekUiGlobalData.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Label.h"

zekUiGlobalData& zekUiGlobalData::getInstance() {
    static zekUiGlobalData data;
    return data;
}

zekUiGlobalData::zekUiGlobalData() {
    labelFont =
        eng::FileUtils::getInstance().isFileExist("fonts/jianti.ttf") ? "fonts/jianti.ttf" : "DengXian";
    // Copied once, so the Director must know its window size by the first use, and later changes
    // are not followed.
    winSize = eng::Director::getInstance().getWinSize();
    const eng::UserDefault& settings = eng::UserDefault::getInstance();
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(settings.getBoolForKey("enableMusic", true) ? 1.0f : 0.0f);
    audio.setEffectsVolume(settings.getBoolForKey("enableMusicEff", true) ? 1.0f : 0.0f);
}

eng::Label* zek_CreateLabel(const std::string& text) {
    const zekUiGlobalData& kit = zekUiGlobalData::getInstance();
    if (kit.labelFont.find(".fnt") != std::string::npos) {
        // A bitmap label is returned without the kit's size and colour; if it cannot be made, the
        // system-font path below is tried.
        if (eng::Label* label = eng::Label::createWithBMFont(kit.labelFont, text)) {
            return label;
        }
    }
    eng::Label* label = eng::Label::createWithSystemFont(text, kit.labelFont, kit.labelFontSize);
    if (label) {
        label->setColor(kit.labelColor);
    }
    return label;
}

std::string zek_WithDefaultExtension(const std::string& file, const std::string& extension) {
    const size_t slash = file.find_last_of('/');
    const size_t dot = file.find_last_of('.');
    // A dot counts only after the last slash. In "v1.2/click" the dot is at 2 and the slash at 4,
    // so ".wav" is appended, while "sfx/click.mp3" stays as it is.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? file : file + extension;
}

unsigned zek_PlayEffect(const std::string& file, bool loop) {
    // The extension is read on each call, so a changed effectExtension applies from the next sound
    // on.
    const std::string name = zek_WithDefaultExtension(file, zekUiGlobalData::getInstance().effectExtension);
    return eng::AudioEngine::getInstance().playEffect(name, loop, 1.0f, 0.0f, 1.0f);
}

void zek_PlayBgMusic(const std::string& file, bool loop) {
    const std::string name = zek_WithDefaultExtension(file, zekUiGlobalData::getInstance().musicExtension);
    eng::AudioEngine::getInstance().playBackgroundMusic(name, loop);
}

void zek_SetBgMusicValume(float volume) {
    eng::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
    eng::UserDefault::getInstance().setFloatForKey("bgValume", volume);
}

float zek_GetBgMusicValume() {
    // Asks the engine, not the stored "bgValume", so the 0 or 1 set by the constructor shows here
    // too.
    return eng::AudioEngine::getInstance().getBackgroundMusicVolume();
}

void zek_SetEffectValume(float volume) {
    eng::AudioEngine::getInstance().setEffectsVolume(volume);
    eng::UserDefault::getInstance().setFloatForKey("effectValume", volume);
}

float zek_GetEffectValume() {
    return eng::AudioEngine::getInstance().getEffectsVolume();
}
