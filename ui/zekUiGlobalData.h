#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {
class Label;
}

// The kit's defaults for its label and sound shortcuts, made on first use.
class zekUiGlobalData {
public:
    static zekUiGlobalData& getInstance();

    // "fonts/jianti.ttf" when the game ships it, else the system font "DengXian" (fontconfig
    // substitutes what the machine has).
    std::string labelFont;
    float labelFontSize = 30;
    eng::Color3B labelColor = eng::Color3B::BLACK;
    std::string effectExtension = ".wav";
    std::string musicExtension = ".wav";
    eng::Size winSize;

private:
    // Applies the stored "enableMusic" / "enableMusicEff" switches (on unless stored off) to
    // the sound engine's volumes.
    zekUiGlobalData();
};

// A label in the kit's font: a bitmap-font label when the font is a ".fnt", else a system-font
// label of the kit's size and colour.
eng::Label* zek_CreateLabel(const std::string& text);

// Sound shortcuts; a name without an extension gets the kit's ".wav".
unsigned zek_PlayEffect(const std::string& file, bool loop = false);
void zek_PlayBgMusic(const std::string& file, bool loop);
// Volumes are stored as "bgValume" and "effectValume".
void zek_SetBgMusicValume(float volume);
float zek_GetBgMusicValume();
void zek_SetEffectValume(float volume);
float zek_GetEffectValume();
// `file` with `extension` appended when its last path part has no '.'.
std::string zek_WithDefaultExtension(const std::string& file, const std::string& extension);
