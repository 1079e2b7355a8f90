#pragma once

#include <functional>

#include "tools/assetgen/Draw.h"

// Language-free icons, white with a dark outline, drawn into a box of size s centred at (cx, cy).
namespace assetgen::icons {

enum class Icon {
    Play,
    Replay,
    Check,
    Cross,
    SoundOn,
    SoundOff,
    BulbOn,
    BulbOff,
    Share,
    Shield,
    Book,
    Pause,
    Podium,
    Video,
    Star,
    Heart,
    Exit,
    Pencil
};

void draw(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb outline, Rgb fill = Rgb{1, 1, 1});
// An icon on its own transparent picture, with a soft shadow.
Surface picture(Icon icon, int size, Rgb outline, Rgb fill = Rgb{1, 1, 1});

}  // namespace assetgen::icons
